#pragma once

#include "platform/vst3sdk/CPluginView.h"
#include "vst3/EditorRunLoop.h"

#include <memory>

class IEffectVST3;

// The host's view of the plug-in's editor. It holds a counted reference to the plug-in that
// made it, and leaves the plug-in's list of open views as it goes. Without an editor
// attached to the plug-in, the editor calls answer kResultFalse (removed: kResultOk).
class IEffectVST3View : public vst::CPluginView {
public:
  explicit IEffectVST3View(IEffectVST3& plugin);
  ~IEffectVST3View() override;

  const vst::char8* className() const override { return "IEffectVST3View"; }
  bool isTypeOf(const vst::char8* name, bool askBaseClass = true) const override;

  // kResultTrue, with an editor, only for this platform's window type: exactly "HWND" on
  // Windows, exactly "X11EmbedWindowID" on Linux.
  vst::tresult PLUGIN_API isPlatformTypeSupported(vst::FIDString type) noexcept override;
  // The editor shows (the plug-in's ShowEditor), then its window opens for this platform's type;
  // then, for any type, the plug-in's EditorOpened(). When no window could be made, kResultFalse
  // and the showing undone. An X11 window runs on the host's run loop (from the frame, else the
  // host context): without one, the same.
  vst::tresult PLUGIN_API attached(void* parent, vst::FIDString type) noexcept override;
  // The plug-in's EditorClosing(), then the window is closed, the run loop let go and the editor
  // no longer shows in this view; the parent is cleared. A view destroyed while attached closes
  // its window on the host's loop and stops showing too.
  vst::tresult PLUGIN_API removed() noexcept override;
  // Keys the host forwards: kResultTrue only when the editor used the key.
  vst::tresult PLUGIN_API onKeyDown(vst::char16 key, vst::int16 keyCode,
                                    vst::int16 modifiers) noexcept override;
  vst::tresult PLUGIN_API onKeyUp(vst::char16 key, vst::int16 keyCode,
                                  vst::int16 modifiers) noexcept override;
  // (0, 0, editor width, editor height).
  vst::tresult PLUGIN_API getSize(vst::ViewRect* size) noexcept override;

  IEffectVST3& Plugin() const { return plugin; }

private:
  // Counts this view once among those the plug-in's editor shows in, or no more.
  void Show(bool show);

  IEffectVST3& plugin;
  std::unique_ptr<EditorRunLoop> runLoop;  // while an X11 window is open
  bool showing = false;                    // attached, and counted by the plug-in
};
