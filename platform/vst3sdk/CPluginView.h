// Base of an editor view: keeps the view rectangle, the parent window it is attached to and
// the host's frame (not counted: the host keeps it alive while the view is attached).
#pragma once

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IPlugView.h"

namespace vst {

class CPluginView : public FObject, public IPlugView {
public:
  explicit CPluginView(const ViewRect* rect = nullptr);
  ~CPluginView() override;

  const ViewRect& getRect() const { return rect_; }
  void setRect(const ViewRect& rect) { rect_ = rect; }
  void* getSystemWindow() const { return systemWindow_; }
  bool isAttached() const { return systemWindow_ != nullptr; }
  IPlugFrame* getFrame() const { return frame_; }

  // Hooks for subclasses, called after the parent is stored and after it is cleared.
  virtual void attachedToParent() {}
  virtual void removedFromParent() {}

  const char8* className() const override { return "CPluginView"; }
  bool isTypeOf(const char8* name, bool askBaseClass = true) const override;

  // FUnknown: FUnknown and IPlugView.
  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) noexcept override;
  VST_REFCOUNT_METHODS(FObject)

  tresult PLUGIN_API isPlatformTypeSupported(FIDString type) noexcept override;  // kResultFalse
  tresult PLUGIN_API attached(void* parent, FIDString type) noexcept override;
  tresult PLUGIN_API removed() noexcept override;
  tresult PLUGIN_API onWheel(float distance) noexcept override;
  tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) noexcept override;
  tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) noexcept override;
  tresult PLUGIN_API getSize(ViewRect* size) noexcept override;
  tresult PLUGIN_API onSize(ViewRect* newSize) noexcept override;  // stores a given rectangle
  tresult PLUGIN_API onFocus(TBool state) noexcept override;
  tresult PLUGIN_API setFrame(IPlugFrame* frame) noexcept override;
  tresult PLUGIN_API canResize() noexcept override;
  tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) noexcept override;

private:
  ViewRect rect_;
  void* systemWindow_ = nullptr;
  IPlugFrame* frame_ = nullptr;
};

}  // namespace vst
