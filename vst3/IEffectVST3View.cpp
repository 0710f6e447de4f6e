#include "vst3/IEffectVST3View.h"

#include "platform/target/TargetPlatform.h"
#include "vst3/GuardedCall.h"
#include "vst3/IEffectVST3.h"

#include <cstring>

using namespace vst;

namespace {

#if VELMORA_PLATFORM_WINDOWS
constexpr FIDString kWindowType = kPlatformTypeHWND;
constexpr bool kNeedsRunLoop = false;
#else
constexpr FIDString kWindowType = kPlatformTypeX11EmbedWindowID;
constexpr bool kNeedsRunLoop = true;  // X11: the window runs on the host's event loop
#endif

bool IsWindowType(FIDString type) {
  return type && std::strcmp(type, kWindowType) == 0;
}

}  // namespace

IEffectVST3View::IEffectVST3View(IEffectVST3& owner) : plugin(owner) {
  plugin.addRef();
}

IEffectVST3View::~IEffectVST3View() {
  if (runLoop) {
    // Released while attached: the window it opened on the host's loop goes with the loop.
    if (IEditorGraphics* editor = plugin.GetEditor()) {
      editor->CloseEditorWindow();
      editor->SetRunLoop(nullptr);
    }
    runLoop.reset();
  }
  Show(false);
  plugin.ForgetView(this);
  plugin.release();  // may destroy the plug-in
}

bool IEffectVST3View::isTypeOf(const char8* name, bool askBaseClass) const {
  return namesEqual(name, "IEffectVST3View") || (askBaseClass && CPluginView::isTypeOf(name, true));
}

tresult PLUGIN_API IEffectVST3View::isPlatformTypeSupported(FIDString type) noexcept {
  return plugin.GetEditor() && IsWindowType(type) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API IEffectVST3View::attached(void* parent, FIDString type) noexcept {
  return GuardedCall([&] {
    IEditorGraphics* editor = plugin.GetEditor();
    if (!editor)
      return kResultFalse;
    // Showing first: the window opens with the current values.
    const bool wasShowing = showing;
    Show(true);
    if (IsWindowType(type)) {
      // A window that could not be made is no success: the host would show an empty frame.
      if (kNeedsRunLoop) {
        runLoop.reset(EditorRunLoop::Find(getFrame(), plugin.getHostContext()));
        if (runLoop)
          editor->SetRunLoop(runLoop.get());
        if (!runLoop || !editor->OpenEditorWindow(parent)) {
          if (runLoop)
            editor->SetRunLoop(nullptr);
          runLoop.reset();
          Show(wasShowing);
          return kResultFalse;
        }
      } else if (!editor->OpenEditorWindow(parent)) {
        Show(wasShowing);
        return kResultFalse;
      }
    }
    plugin.EditorOpened();
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3View::removed() noexcept {
  const tresult result = GuardedCall([&] {
    if (IEditorGraphics* editor = plugin.GetEditor()) {
      plugin.EditorClosing();
      editor->CloseEditorWindow();
      if (runLoop)
        editor->SetRunLoop(nullptr);
    }
    runLoop.reset();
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

tresult PLUGIN_API IEffectVST3View::getSize(ViewRect* size) noexcept {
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

tresult PLUGIN_API IEffectVST3View::onKeyDown(char16 key, int16 /*keyCode*/,
                                              int16 /*modifiers*/) noexcept {
  return GuardedCall([&] {
    IEditorGraphics* editor = plugin.GetEditor();
    return editor && editor->KeyFromHost(key, true) ? kResultTrue : kResultFalse;
  });
}

tresult PLUGIN_API IEffectVST3View::onKeyUp(char16 key, int16 /*keyCode*/,
                                            int16 /*modifiers*/) noexcept {
  return GuardedCall([&] {
    IEditorGraphics* editor = plugin.GetEditor();
    return editor && editor->KeyFromHost(key, false) ? kResultTrue : kResultFalse;
  });
}
