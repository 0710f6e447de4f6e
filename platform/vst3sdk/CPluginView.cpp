/*
 * Default behaviour for an editor view: it stores what the host hands over and answers
 * kResultFalse to platform types, input, focus and resizing until a subclass overrides those
 * methods. Attaching and removing update the parent window pointer first and then call the
 * subclass hook. getSize and onSize share one rectangle, which starts from the constructor
 * argument or as all zeros.
 */
#include "platform/vst3sdk/CPluginView.h"

namespace vst {

CPluginView::CPluginView(const ViewRect* rect)
    : rect_(rect != nullptr ? *rect : ViewRect{0, 0, 0, 0}) {}

CPluginView::~CPluginView() = default;

bool CPluginView::isTypeOf(const char8* name, bool askBaseClass) const {
  return namesEqual(name, "CPluginView") || (askBaseClass && FObject::isTypeOf(name, true));
}

tresult PLUGIN_API CPluginView::queryInterface(const TUID queriedIid, void** obj) noexcept {
  if (obj == nullptr)
    return kInvalidArgument;
  // Passing `this` as IPlugView converts it to that base before it is stored as void*; an
  // unconverted pointer could reach the caller with the wrong vtable.
  if (answerQuery<IPlugView>(queriedIid, this, obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

tresult PLUGIN_API CPluginView::isPlatformTypeSupported(FIDString) noexcept {
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::attached(void* parent, FIDString) noexcept {
  systemWindow_ = parent;
  attachedToParent();
  return kResultOk;
}

tresult PLUGIN_API CPluginView::removed() noexcept {
  // Cleared before the hook, so removedFromParent already sees isAttached() false and a null
  // getSystemWindow().
  systemWindow_ = nullptr;
  removedFromParent();
  return kResultOk;
}

tresult PLUGIN_API CPluginView::onWheel(float) noexcept {
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::onKeyDown(char16, int16, int16) noexcept {
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::onKeyUp(char16, int16, int16) noexcept {
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::getSize(ViewRect* size) noexcept {
  if (size == nullptr)
    return kInvalidArgument;
  *size = rect_;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::onSize(ViewRect* newSize) noexcept {
  if (newSize != nullptr)
    rect_ = *newSize;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::onFocus(TBool) noexcept {
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::setFrame(IPlugFrame* frame) noexcept {
  frame_ = frame;
  return kResultOk;
}

tresult PLUGIN_API CPluginView::canResize() noexcept {
  return kResultFalse;
}

tresult PLUGIN_API CPluginView::checkSizeConstraint(ViewRect*) noexcept {
  return kResultFalse;
}

}  // namespace vst
