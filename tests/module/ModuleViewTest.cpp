// Editor views through the interfaces of the module that ships, which has an editor of
// 300 x 100 pixels.
#include "tests/module/ModuleHost.h"

namespace moduletest {
namespace {

IPtr<IPlugView> CreateView(IEditController& controller, FIDString name = "editor") {
  return IPtr<IPlugView>::adopt(controller.createView(name));
}

TEST_F(ModuleTest, OnlyTheExactNameMakesAView) {
  Plugin p = CreateReady();
  for (FIDString name :
       {"Editor", "EDITOR", "editor ", "editor2", "edito", "", static_cast<const char*>(nullptr)})
    EXPECT_EQ(p.controller->createView(name), nullptr) << (name ? name : "(null)");

  const uint32 before = RefCount(p.component.get());
  auto first = CreateView(*p.controller);
  auto second = CreateView(*p.controller);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(RefCount(p.component.get()), before + 2);
  first.reset();
  second.reset();
  EXPECT_EQ(RefCount(p.component.get()), before);
}

TEST_F(ModuleTest, SizeAndPlatformTypes) {
  Plugin p = CreateReady();
  auto view = CreateView(*p.controller);
  ASSERT_TRUE(view);
  ViewRect rect{-1, -2, -3, -4};
  ASSERT_EQ(view->getSize(&rect), kResultOk);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 300);
  EXPECT_EQ(rect.bottom, 100);
#ifdef _WIN32
  const FIDString own = "HWND", other = "X11EmbedWindowID";
#else
  const FIDString own = "X11EmbedWindowID", other = "HWND";
#endif
  EXPECT_EQ(view->isPlatformTypeSupported(own), kResultTrue);
  for (FIDString type : {other, "NSView", "hwnd", "HWND2", "X11EmbedWindowID ", "",
                         static_cast<const char*>(nullptr)})
    EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse) << (type ? type : "(null)");
  // attached answers kResultOk only for a window it made: never for a type this build does not
  // embed into, no type, or no parent (an X11 window not without the host's run loop either).
  int parent = 0;
  struct Case {
    void* parent;
    FIDString type;
  };
  for (const Case& c : {Case{nullptr, own}, Case{&parent, other}, Case{&parent, "NSView"},
                        Case{&parent, nullptr}, Case{nullptr, other}, Case{&parent, ""}}) {
    EXPECT_EQ(view->attached(c.parent, c.type), kResultFalse)
        << (c.type ? c.type : "(null)") << (c.parent ? " in a parent" : " without a parent");
    EXPECT_EQ(view->removed(), kResultOk);
  }
  EXPECT_EQ(view->removed(), kResultOk);
}

TEST_F(ModuleTest, TheRestOfTheViewProtocol) {
  Plugin p = CreateReady();
  auto view = CreateView(*p.controller);
  ViewRect rect{0, 0, 300, 100};
  EXPECT_EQ(view->onSize(&rect), kResultOk);
  EXPECT_EQ(view->onSize(nullptr), kResultOk);
  EXPECT_EQ(view->setFrame(nullptr), kResultOk);
  EXPECT_EQ(view->onWheel(-1.5f), kResultFalse);
  EXPECT_EQ(view->onKeyDown(u'x', 0, 0), kResultFalse);
  EXPECT_EQ(view->onKeyUp(u'x', 0, 0), kResultFalse);
  EXPECT_EQ(view->onFocus(1), kResultFalse);
  EXPECT_EQ(view->canResize(), kResultFalse);
  EXPECT_EQ(view->checkSizeConstraint(&rect), kResultFalse);
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(view->queryInterface(IEditController::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  ASSERT_EQ(view->queryInterface(FUnknown::iid, &obj), kResultOk);
  static_cast<FUnknown*>(obj)->release();
}

TEST_F(ModuleTest, AViewOutlivesThePluginsOtherReferences) {
  Plugin p = CreateReady();
  auto view = CreateView(*p.controller);
  auto later = CreateView(*p.controller);
  EXPECT_EQ(p.component->terminate(), kResultOk);
  p = Plugin{};  // the host lets go of the plug-in; the views keep it
  ViewRect rect{};
  const tresult size = view->getSize(&rect);
  EXPECT_TRUE(size == kResultOk || size == kResultFalse);
  EXPECT_EQ(view->removed(), kResultOk);
  view.reset();
  EXPECT_EQ(later->onSize(&rect), kResultOk);
  later.reset();  // the last reference: the plug-in goes with it
}

}  // namespace
}  // namespace moduletest
