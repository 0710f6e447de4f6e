#include "vst3/IEffectVST3View.h"

#include "platform/target/TargetPlatform.h"
#include "vst3/EditorSizeConstraint.h"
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

tresult PLUGIN_API IEffectVST3View::queryInterface(const TUID queriedIid, void** obj) noexcept {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IPlugViewContentScaleSupport>(queriedIid, this, obj))
    return kResultOk;
  return CPluginView::queryInterface(queriedIid, obj);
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
    // Where the host gives no scale, the desktop's (the window then opens at it, and the frame
    // is asked for that size once it is open).
    const int desktopScale =
        hostGaveScale ? editor->GetScalePercent() : editor->DesktopScalePercent(parent);
    const bool rescaled = desktopScale != editor->GetScalePercent();
    if (rescaled)
      editor->SetScalePercent(desktopScale);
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
    editor->SetResizeHost(this);
    if (rescaled)
      RequestFrameSize(editor->GetSurfaceWidth(), editor->GetSurfaceHeight());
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
  editor->SetResizeHost(nullptr);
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
    *size = ViewRect{0, 0, graphics->GetSurfaceWidth(), graphics->GetSurfaceHeight()};
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3View::onSize(ViewRect* newSize) noexcept {
  return GuardedCall([&] {
    CPluginView::onSize(newSize);
    IEditorGraphics* graphics = Editor();
    if (graphics && newSize) {
      graphics->FitToSize(newSize->getWidth(), newSize->getHeight());
      hostGaveScale = true;  // the host's size stands; the desktop's scale no longer applies
    }
    return kResultOk;
  });
}

tresult PLUGIN_API IEffectVST3View::canResize() noexcept {
  return GuardedCall([&] { return Editor() ? kResultTrue : kResultFalse; });
}

tresult PLUGIN_API IEffectVST3View::checkSizeConstraint(ViewRect* rect) noexcept {
  return GuardedCall([&] {
    const IEditorGraphics* graphics = Editor();
    if (!graphics)
      return kResultFalse;
    if (!rect)
      return kInvalidArgument;
    *rect = ConstrainEditorSize(*rect, graphics->GetWidth(), graphics->GetHeight());
    return kResultTrue;
  });
}

tresult PLUGIN_API IEffectVST3View::setContentScaleFactor(ScaleFactor factor) noexcept {
  return GuardedCall([&] {
    IEditorGraphics* graphics = Editor();
    if (!graphics)
      return kResultFalse;
    if (!(factor == factor))
      return kInvalidArgument;
    const double limited = factor < 1.0f ? 1.0 : (factor > 4.0f ? 4.0 : factor);
    hostGaveScale = true;
    const int percent = static_cast<int>(limited * 100.0 + 0.5);
    const ViewRect before{0, 0, graphics->GetSurfaceWidth(), graphics->GetSurfaceHeight()};
    graphics->SetScalePercent(percent);
    if (windowOpen && !RequestFrameSize(graphics->GetSurfaceWidth(), graphics->GetSurfaceHeight()))
      graphics->FitToSize(before.right, before.bottom);  // the window keeps its size
    return kResultTrue;
  });
}

bool IEffectVST3View::RequestEditorSize(int width, int height) {
  if (!editor)
    return false;
  const ViewRect wanted =
      ConstrainEditorSize(ViewRect{0, 0, width, height}, editor->GetWidth(), editor->GetHeight());
  return RequestFrameSize(wanted.right, wanted.bottom);
}

bool IEffectVST3View::RequestFrameSize(int width, int height) {
  IPlugFrame* frame = getFrame();
  if (!frame)
    return false;
  ViewRect rect{0, 0, width, height};
  const tresult result = frame->resizeView(this, &rect);
  return result == kResultTrue;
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
