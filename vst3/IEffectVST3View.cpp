#include "vst3/IEffectVST3View.h"

#include "vst3/GuardedCall.h"
#include "vst3/IEffectVST3.h"

#include <cstring>

using namespace vst;

namespace {

bool IsHwnd(FIDString type) {
  return type && std::strcmp(type, kPlatformTypeHWND) == 0;
}

// The window types this build's editor opens in: a Win32 HWND in Windows builds only.
bool IsSupportedType(FIDString type) {
#ifdef _WIN32
  return IsHwnd(type);
#else
  (void)type;
  return false;
#endif
}

}  // namespace

IEffectVST3View::IEffectVST3View(IEffectVST3& owner) : plugin(owner) {
  plugin.addRef();
}

IEffectVST3View::~IEffectVST3View() {
  Show(false);
  plugin.ForgetView(this);
  plugin.release();  // may destroy the plug-in
}

bool IEffectVST3View::isTypeOf(const char8* name, bool askBaseClass) const {
  return namesEqual(name, "IEffectVST3View") || (askBaseClass && CPluginView::isTypeOf(name, true));
}

tresult PLUGIN_API IEffectVST3View::isPlatformTypeSupported(FIDString type) {
  return plugin.GetEditor() && IsSupportedType(type) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IEffectVST3View::attached(void* parent, FIDString type) {
  return GuardedCall([&] {
    IEditorGraphics* editor = plugin.GetEditor();
    if (!editor)
      return kResultFalse;
    // Showing first: the window opens with the current values.
    const bool wasShowing = showing;
    Show(true);
    // A window that could not be made is no success: the host would show an empty frame.
    if (IsHwnd(type) && !editor->OpenEditorWindow(parent)) {
      Show(wasShowing);
      return kResultFalse;
    }
    plugin.EditorOpened();
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3View::removed() {
  const tresult result = GuardedCall([&] {
    if (IEditorGraphics* editor = plugin.GetEditor()) {
      plugin.EditorClosing();
      editor->CloseEditorWindow();
    }
    Show(false);
    return kResultOk;
  });
  CPluginView::removed();  // the parent is cleared in every case
  return result;
}

void IEffectVST3View::Show(bool show) {
  if (show != showing) {
    plugin.ShowEditor(show);
    showing = show;
  }
}

tresult PLUGIN_API IEffectVST3View::getSize(ViewRect* size) {
  return GuardedCall([&] {
    const IEditorGraphics* editor = plugin.GetEditor();
    if (!editor)
      return kResultFalse;
    if (!size)
      return kInvalidArgument;
    *size = ViewRect{0, 0, editor->GetWidth(), editor->GetHeight()};
    return kResultOk;
  });
}
