#pragma once

#include "platform/vst3sdk/CPluginView.h"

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

  // kResultTrue only for exactly "HWND" in a Windows build, with an editor.
  vst::tresult PLUGIN_API isPlatformTypeSupported(vst::FIDString type) override;
  // The editor shows (the plug-in's ShowEditor), then its window opens for "HWND" (kResultFalse,
  // and the showing undone, when no window could be made); then, for any type, the plug-in's
  // EditorOpened().
  vst::tresult PLUGIN_API attached(void* parent, vst::FIDString type) override;
  // The plug-in's EditorClosing(), then the window is closed and the editor no longer shows in
  // this view; the parent is cleared. A view destroyed while attached stops showing too.
  vst::tresult PLUGIN_API removed() override;
  // (0, 0, editor width, editor height).
  vst::tresult PLUGIN_API getSize(vst::ViewRect* size) override;

  IEffectVST3& Plugin() const { return plugin; }

private:
  // Counts this view once among those the plug-in's editor shows in, or no more.
  void Show(bool show);

  IEffectVST3& plugin;
  bool showing = false;  // attached, and counted by the plug-in
};
