#pragma once

#include "framework/IEditorGraphics.h"
#include "platform/vst3sdk/CPluginView.h"
#include "vst3/EditorRunLoop.h"

#include <memory>

class IEffectVST3;

// The host's view of the plug-in's editor. Each view has an editor of its own, made by the
// plug-in (CreateEditor) when first needed, and with it its own window: attaching, removing or
// releasing one view never touches another's. It holds a counted reference to the plug-in that
// made it, destroys its editor before letting the plug-in go, and leaves the plug-in's list of
// open views as it goes. When the plug-in makes no editor, the editor calls answer kResultFalse
// (removed: kResultOk).
class IEffectVST3View : public vst::CPluginView {
public:
  explicit IEffectVST3View(IEffectVST3& plugin);
  ~IEffectVST3View() override;

  const vst::char8* className() const override { return "IEffectVST3View"; }
  bool isTypeOf(const vst::char8* name, bool askBaseClass = true) const override;

  // kResultTrue, with an editor, only for this platform's window type: exactly "HWND" on
  // Windows, exactly "X11EmbedWindowID" on Linux.
  vst::tresult PLUGIN_API isPlatformTypeSupported(vst::FIDString type) noexcept override;
  // kResultOk only when a window was made: for this platform's type and a parent, the editor
  // shows (the plug-in's ShowEditor), its window opens in the parent, then the plug-in's
  // EditorOpened(). Anything else (another type, none, no parent, no editor, no window; for X11
  // no run loop from the frame or the host context) is kResultFalse with nothing left open.
  // Attached again while attached: an X11 window goes first; a Windows one reopens in place.
  vst::tresult PLUGIN_API attached(void* parent, vst::FIDString type) noexcept override;
  // When attached: the plug-in's EditorClosing(), then the window is closed, the run loop let go
  // and the editor no longer shows. The parent is cleared. A view destroyed while attached
  // closes its window (on the host's loop) the same way, without EditorClosing.
  vst::tresult PLUGIN_API removed() noexcept override;
  // Keys the host forwards: kResultTrue only when the editor used the key.
  vst::tresult PLUGIN_API onKeyDown(vst::char16 key, vst::int16 keyCode,
                                    vst::int16 modifiers) noexcept override;
  vst::tresult PLUGIN_API onKeyUp(vst::char16 key, vst::int16 keyCode,
                                  vst::int16 modifiers) noexcept override;
  // (0, 0, editor width, editor height).
  vst::tresult PLUGIN_API getSize(vst::ViewRect* size) noexcept override;

  IEffectVST3& Plugin() const { return plugin; }
  // This view's editor, made now if it was not yet; null when the plug-in makes none.
  IEditorGraphics* Editor();
  // Whether the editor's window is open (the view attached).
  bool IsAttached() const { return windowOpen; }

private:
  // Closes the window and stops showing; harmless when not attached.
  void CloseWindow();

  IEffectVST3& plugin;
  std::unique_ptr<IEditorGraphics> editor;
  bool editorMade = false;                 // CreateEditor was asked (once)
  std::unique_ptr<EditorRunLoop> runLoop;  // while an X11 window is open
  bool windowOpen = false;
  bool showing = false;  // the plug-in pushes host changes to the editor
};
