#pragma once

#include "framework/IEditorResizeHost.h"
#include "platform/vst3sdk/CPluginView.h"
#include "platform/vst3sdk/IPlugViewContentScaleSupport.h"
#include "vst3/EditorRunLoop.h"

#include <memory>

class IEffectVST3;

// The host's view of the plug-in's editor. It holds a counted reference to the plug-in that
// made it, and leaves the plug-in's list of open views as it goes. Without an editor
// attached to the plug-in, the editor calls answer kResultFalse (removed: kResultOk).
class IEffectVST3View : public vst::CPluginView,
                        public vst::IPlugViewContentScaleSupport,
                        private IEditorResizeHost {
public:
  explicit IEffectVST3View(IEffectVST3& plugin);
  ~IEffectVST3View() override;

  const vst::char8* className() const override { return "IEffectVST3View"; }
  bool isTypeOf(const vst::char8* name, bool askBaseClass = true) const override;
  // FUnknown: IPlugView, IPlugViewContentScaleSupport and FUnknown.
  vst::tresult PLUGIN_API queryInterface(const vst::TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(CPluginView)

  // kResultTrue, with an editor, only for this platform's window type: exactly "HWND" on
  // Windows, exactly "X11EmbedWindowID" on Linux.
  vst::tresult PLUGIN_API isPlatformTypeSupported(vst::FIDString type) override;
  // The editor shows (the plug-in's ShowEditor), then its window opens for this platform's type;
  // then, for any type, the plug-in's EditorOpened(). When no window could be made, kResultFalse
  // and the showing undone. An X11 window runs on the host's run loop (from the frame, else the
  // host context): without one, the same.
  vst::tresult PLUGIN_API attached(void* parent, vst::FIDString type) override;
  // The plug-in's EditorClosing(), then the window is closed, the run loop let go and the editor
  // no longer shows in this view; the parent is cleared. A view destroyed while attached closes
  // its window on the host's loop and stops showing too.
  vst::tresult PLUGIN_API removed() override;
  // Keys the host forwards: kResultTrue only when the editor used the key.
  vst::tresult PLUGIN_API onKeyDown(vst::char16 key, vst::int16 keyCode,
                                    vst::int16 modifiers) override;
  vst::tresult PLUGIN_API onKeyUp(vst::char16 key, vst::int16 keyCode,
                                  vst::int16 modifiers) override;
  // (0, 0, width, height) of the editor's window in device pixels: the editor at its scale, or
  // the size onSize gave it.
  vst::tresult PLUGIN_API getSize(vst::ViewRect* size) override;
  // The window becomes the given size; the editor draws at the largest scale that fits in it
  // and fills the rest with its own background. kResultOk, also for no rectangle.
  vst::tresult PLUGIN_API onSize(vst::ViewRect* newSize) override;
  // With an editor kResultTrue: the user may make it from 1 to 4 times its size.
  vst::tresult PLUGIN_API canResize() override;
  // The rectangle becomes the nearest editor size within it (its own proportions, 1 to 4 times
  // its size); kResultTrue. Without an editor kResultFalse; no rectangle kInvalidArgument.
  vst::tresult PLUGIN_API checkSizeConstraint(vst::ViewRect* rect) override;
  // The editor draws at factor (limited to 1..4) and, while attached, asks the frame for its
  // size at it; a refused request leaves the window as it is, the editor fitted into it.
  // kResultTrue; kResultFalse without an editor; kInvalidArgument for a factor that is no
  // number.
  vst::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

  IEffectVST3& Plugin() const { return plugin; }

private:
  // Counts this view once among those the plug-in's editor shows in, or no more.
  void Show(bool show);
  // The editor's grip: asks the frame, which calls onSize when it grants the size.
  bool RequestEditorSize(int width, int height) override;
  // Asks the frame for the editor's window size; false without a frame or when refused.
  bool RequestFrameSize(int width, int height);

  IEffectVST3& plugin;
  std::unique_ptr<EditorRunLoop> runLoop;  // while an X11 window is open
  bool showing = false;                    // attached, and counted by the plug-in
  bool hostGaveScale = false;              // setContentScaleFactor was called
};
