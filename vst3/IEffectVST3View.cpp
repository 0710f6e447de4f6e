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
  // The null test must come first, since strcmp needs a real string; a null type simply doesn't
  // match.
  return type && std::strcmp(type, kWindowType) == 0;
}

}  // namespace

IEffectVST3View::IEffectVST3View(IEffectVST3& owner) : plugin(owner) {
  plugin.addRef();
}

IEffectVST3View::~IEffectVST3View() {
  // Released while attached: the window goes with its view. The editor's controls refer to the
  // plug-in, so the editor goes before the plug-in is let go.
  GuardedCall([&] {
    CloseWindow();
    editor.reset();
    return kResultOk;
  });
  plugin.ForgetView(this);
  plugin.release();  // may destroy the plug-in
}

bool IEffectVST3View::isTypeOf(const char8* name, bool askBaseClass) const {
  return namesEqual(name, "IEffectVST3View") || (askBaseClass && CPluginView::isTypeOf(name, true));
}

IEditorGraphics* IEffectVST3View::Editor() {
  if (!editorMade) {
    editorMade = true;
    editor.reset(plugin.CreateEditor());
  }
  return editor.get();
}

tresult PLUGIN_API IEffectVST3View::isPlatformTypeSupported(FIDString type) noexcept {
  return GuardedCall([&] { return IsWindowType(type) && Editor() ? kResultTrue : kResultFalse; });
}

tresult PLUGIN_API IEffectVST3View::attached(void* parent, FIDString type) noexcept {
  return GuardedCall([&] {
    if (!IsWindowType(type) || !parent || !Editor())
      return kResultFalse;
    // Attached again while attached: an X11 window goes with its run loop first; a Windows
    // editor reopens in place of its own window.
    if (kNeedsRunLoop || !windowOpen)
      CloseWindow();
    // Showing first: the window opens with the current values.
    plugin.ShowEditor(*editor, true);
    showing = true;
    if (kNeedsRunLoop) {
      runLoop.reset(EditorRunLoop::Find(getFrame(), plugin.getHostContext()));
      if (runLoop)
        editor->SetRunLoop(runLoop.get());
    }
    // A window that could not be made is no success: the host would show an empty frame.
    windowOpen = (!kNeedsRunLoop || runLoop) && editor->OpenEditorWindow(parent);
    if (!windowOpen) {
      CloseWindow();
      return kResultFalse;
    }
    plugin.EditorOpened();
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3View::removed() noexcept {
  const tresult result = GuardedCall([&] {
    if (windowOpen)
      plugin.EditorClosing();
    CloseWindow();
    return kResultOk;
  });
  CPluginView::removed();  // the parent is cleared in every case
  return result;
}

void IEffectVST3View::CloseWindow() {
  if (!editor)
    return;
  if (windowOpen)
    editor->CloseEditorWindow();
  windowOpen = false;
  if (runLoop) {
    editor->SetRunLoop(nullptr);
    runLoop.reset();
  }
  if (showing)
    plugin.ShowEditor(*editor, false);
  showing = false;
}

tresult PLUGIN_API IEffectVST3View::getSize(ViewRect* size) noexcept {
  return GuardedCall([&] {
    const IEditorGraphics* graphics = Editor();
    if (!graphics)
      return kResultFalse;
    if (!size)
      return kInvalidArgument;
    *size = ViewRect{0, 0, graphics->GetWidth(), graphics->GetHeight()};
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3View::onKeyDown(char16 key, int16 /*keyCode*/,
                                              int16 /*modifiers*/) noexcept {
  return GuardedCall(
      [&] { return editor && editor->KeyFromHost(key, true) ? kResultTrue : kResultFalse; });
}

tresult PLUGIN_API IEffectVST3View::onKeyUp(char16 key, int16 /*keyCode*/,
                                            int16 /*modifiers*/) noexcept {
  return GuardedCall(
      [&] { return editor && editor->KeyFromHost(key, false) ? kResultTrue : kResultFalse; });
}
