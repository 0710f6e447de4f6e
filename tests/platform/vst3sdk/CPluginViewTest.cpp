// The view base: rectangle, parent window and the uncounted frame.
#include <gtest/gtest.h>

#include "platform/vst3sdk/CPluginView.h"
#include "platform/vst3sdk/IPtr.h"

namespace vst {
namespace {

// Offers IPlugFrame itself and leaves other interfaces to FObject. Its reference count lets the
// test see whether the view retains it.
class Frame : public FObject, public IPlugFrame {
public:
  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override {
    if (obj != nullptr && answerQuery<IPlugFrame>(queriedIid, this, obj))
      return kResultOk;
    return FObject::queryInterface(queriedIid, obj);
  }
  VST_REFCOUNT_METHODS(FObject)
  tresult PLUGIN_API resizeView(IPlugView*, ViewRect*) override { return kResultOk; }
};

// Counts the hook calls, to show that attached and removed each reach the subclass exactly once.
class HookedView : public CPluginView {
public:
  using CPluginView::CPluginView;
  void attachedToParent() override { ++attachedCalls; }
  void removedFromParent() override { ++removedCalls; }
  int attachedCalls = 0;
  int removedCalls = 0;
};

TEST(CPluginView, KeepsRectParentAndFrame) {
  const ViewRect initial{0, 0, 300, 100};
  auto view = IPtr<HookedView>::adopt(new HookedView(&initial));
  IPlugView* plugView = view.get();
  ViewRect size{};
  ASSERT_EQ(plugView->getSize(&size), kResultOk);
  EXPECT_EQ(size.getWidth(), 300);
  EXPECT_EQ(size.getHeight(), 100);
  EXPECT_EQ(plugView->getSize(nullptr), kInvalidArgument);

  auto frame = IPtr<Frame>::adopt(new Frame);
  EXPECT_EQ(plugView->setFrame(frame.get()), kResultOk);
  EXPECT_EQ(view->getFrame(), frame.get());
  // The view stores a bare pointer, so whoever sets the frame must keep it alive for as long as
  // the view may use it.
  EXPECT_EQ(frame->getRefCount(), 1u);  // not counted

  // The address of a local stands in for a window handle; the test only compares it.
  int parent = 0;
  EXPECT_EQ(plugView->attached(&parent, kPlatformTypeHWND), kResultOk);
  EXPECT_EQ(view->getSystemWindow(), &parent);
  EXPECT_EQ(view->attachedCalls, 1);
  EXPECT_EQ(plugView->removed(), kResultOk);
  EXPECT_FALSE(view->isAttached());
  EXPECT_EQ(view->removedCalls, 1);

  ViewRect bigger{10, 20, 410, 220};
  EXPECT_EQ(plugView->onSize(&bigger), kResultOk);
  // A null rectangle is accepted and changes nothing: left 10 and bottom 220 from the call before
  // are still there.
  EXPECT_EQ(plugView->onSize(nullptr), kResultOk);
  EXPECT_EQ(view->getRect().left, 10);
  EXPECT_EQ(view->getRect().bottom, 220);
}

TEST(CPluginView, DefaultsRefuseWhatASubclassMustOffer) {
  // Built without a rectangle, the view starts with an empty one.
  auto view = IPtr<CPluginView>::adopt(new CPluginView);
  IPlugView* plugView = view.get();
  EXPECT_EQ(view->getRect().getWidth(), 0);
  EXPECT_EQ(plugView->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
  EXPECT_EQ(plugView->canResize(), kResultFalse);
  EXPECT_EQ(plugView->onKeyDown(u'a', 0, 0), kResultFalse);
  EXPECT_EQ(plugView->onWheel(1.0f), kResultFalse);
  void* obj = nullptr;
  ASSERT_EQ(plugView->queryInterface(IPlugView::iid, &obj), kResultOk);
  EXPECT_EQ(obj, plugView);
  // Gives back the reference added by the successful query; the IPtr still holds its own.
  plugView->release();
  EXPECT_EQ(plugView->queryInterface(IPlugFrame::iid, &obj), kNoInterface);
  // obj still held the view from the earlier query, so null shows that a failed query clears its
  // output.
  EXPECT_EQ(obj, nullptr);
}

}  // namespace
}  // namespace vst
