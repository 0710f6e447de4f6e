// The editor view on a test plug-in, with and without an editor attached.
#include "tests/vst3/TestPlugin.h"

#include "tools/vst3host/PlugFrame.h"
#include "tools/vst3host/RunLoop.h"
#include "vst3/IEffectVST3View.h"

#include <gtest/gtest.h>

using namespace vst;

namespace {

IPtr<IPlugView> CreateView(IEffectVST3& plugin, FIDString name = "editor") {
  return IPtr<IPlugView>::adopt(plugin.createView(name));
}

TEST(EffectVST3View, OnlyTheExactNameMakesAView) {
  auto plugin = MakePlugin();
  for (FIDString name : {"Editor", "EDITOR", "editor ", " editor", "editors", "edit", "",
                         static_cast<const char*>(nullptr)})
    EXPECT_EQ(plugin->createView(name), nullptr) << (name ? name : "(null)");
  EXPECT_TRUE(plugin->OpenViews().empty());
  EXPECT_EQ(RefCount(static_cast<IComponent*>(plugin.get())), 1u);
}

TEST(EffectVST3View, ViewsAreListedAndHoldThePlugin) {
  auto plugin = MakePlugin();
  IComponent* component = plugin.get();
  auto first = CreateView(*plugin);
  auto second = CreateView(*plugin);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(RefCount(component), 3u);
  ASSERT_EQ(plugin->OpenViews().size(), 2u);
  EXPECT_EQ(static_cast<IPlugView*>(plugin->OpenViews()[0]), first.get());
  EXPECT_STREQ(plugin->OpenViews()[0]->className(), "IEffectVST3View");

  first.reset();
  ASSERT_EQ(plugin->OpenViews().size(), 1u);
  EXPECT_EQ(static_cast<IPlugView*>(plugin->OpenViews()[0]), second.get());
  EXPECT_EQ(RefCount(component), 2u);

  // terminate forgets the views without touching them; the view still works and goes quietly.
  EXPECT_EQ(plugin->terminate(), kResultOk);
  EXPECT_TRUE(plugin->OpenViews().empty());
  ViewRect rect{1, 2, 3, 4};
  EXPECT_EQ(second->onSize(&rect), kResultOk);
  second.reset();
  EXPECT_EQ(RefCount(component), 1u);
}

TEST(EffectVST3View, TheViewOutlivesThePluginsOtherReferences) {
  bool destroyed = false;
  auto plugin = MakePlugin();
  plugin->destroyed = &destroyed;
  EventLog editorLog;
  plugin->editorLog = &editorLog;
  auto view = CreateView(*plugin);
  plugin.reset();
  EXPECT_FALSE(destroyed);
  ViewRect rect{};
  EXPECT_EQ(view->getSize(&rect), kResultOk);
  EXPECT_EQ(rect.right, 300);
  view.reset();
  EXPECT_TRUE(destroyed);
}

// A plug-in with a recording editor, and a view of it.
class ViewWithEditor : public ::testing::Test {
protected:
  void SetUp() override {
    plugin->editorLog = &editorLog;
    ViewRect rect{};
    ASSERT_EQ(view->getSize(&rect), kResultOk);  // the view makes its editor
    editor = plugin->lastEditor;
    ASSERT_NE(editor, nullptr);
    editorLog.clear();
  }
  IPtr<TestPlugin> plugin = MakePlugin();
  EventLog editorLog;
  IPtr<IPlugView> view = CreateView(*plugin);
  FakeEditor* editor = nullptr;  // the view's
};

TEST_F(ViewWithEditor, AnswersTheProtocol) {
  EXPECT_EQ(view->isPlatformTypeSupported(kOwnType), kResultTrue);
  for (FIDString type : {kOtherType, "hwnd", "HWND ", "x11embedwindowid", "NSView", "",
                         static_cast<const char*>(nullptr)})
    EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse) << (type ? type : "(null)");

  ViewRect rect{7, 7, 7, 7};
  ASSERT_EQ(view->getSize(&rect), kResultOk);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, 300);
  EXPECT_EQ(rect.bottom, 100);
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);

  auto runLoop = IPtr<host::RunLoop>::adopt(new host::RunLoop);
  auto frame = IPtr<host::PlugFrame>::adopt(new host::PlugFrame(runLoop));
  ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
  int parent = 0;
  ASSERT_EQ(view->attached(&parent, kOwnType), kResultOk);
  EXPECT_EQ(editor->openedIn, &parent);
  ASSERT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(plugin->log, (EventLog{"EditorOpened", "EditorClosing"}));
#ifdef _WIN32
  EXPECT_EQ(WithoutUpdates(editorLog), (EventLog{"open-window", "close-window"}));
#else
  // The window ran on the frame's run loop, and left nothing registered there.
  EXPECT_EQ(WithoutUpdates(editorLog),
            (EventLog{"run-loop", "open-window", "close-window", "no-run-loop"}));
  EXPECT_EQ(runLoop->Registrations(), 2);
  EXPECT_EQ(runLoop->HandlerCount() + runLoop->TimerCount(), 0);
  EXPECT_EQ(RefCount(static_cast<IRunLoop*>(runLoop.get())), 2u);  // ours and the frame's
#endif

  // Another type, none, or no parent opens no window and tells the plug-in nothing.
  editorLog.clear();
  plugin->log.clear();
  for (FIDString type : {kOtherType, "NSView", static_cast<const char*>(nullptr)})
    EXPECT_EQ(view->attached(&parent, type), kResultFalse) << (type ? type : "(null)");
  EXPECT_EQ(view->attached(nullptr, kOwnType), kResultFalse);
  EXPECT_TRUE(WithoutUpdates(editorLog).empty());
  EXPECT_TRUE(plugin->log.empty());
}

#ifdef _WIN32
// A host that is told its view is attached shows it; a window the editor could not make must
// not be reported as attached, nor may the plug-in hear that its editor opened.
TEST_F(ViewWithEditor, AWindowThatCouldNotBeMadeIsNotAttached) {
  editor->failsToOpen = true;
  int parent = 0;
  EXPECT_EQ(view->attached(&parent, "HWND"), kResultFalse);
  EXPECT_EQ(WithoutUpdates(editorLog), (EventLog{"open-window"}));
  EXPECT_TRUE(plugin->log.empty()) << "EditorOpened is not called";

  editor->failsToOpen = false;
  EXPECT_EQ(view->attached(&parent, "HWND"), kResultOk);
  EXPECT_EQ(plugin->log, (EventLog{"EditorOpened"}));
}
#endif

#ifndef _WIN32
// An X11 window cannot live without the host's loop, nor when it fails to open: the view then
// answers kResultFalse, tells the plug-in nothing and keeps no reference to the loop.
TEST_F(ViewWithEditor, AnX11WindowNeedsTheHostsRunLoop) {
  int parent = 0;

  auto noLoop = IPtr<host::PlugFrame>::adopt(new host::PlugFrame);
  ASSERT_EQ(view->setFrame(noLoop.get()), kResultOk);
  EXPECT_EQ(view->attached(&parent, kOwnType), kResultFalse);
  EXPECT_TRUE(WithoutUpdates(editorLog).empty());

  auto runLoop = IPtr<host::RunLoop>::adopt(new host::RunLoop);
  auto frame = IPtr<host::PlugFrame>::adopt(new host::PlugFrame(runLoop));
  ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
  editor->failsToOpen = true;
  EXPECT_EQ(view->attached(&parent, kOwnType), kResultFalse);
  EXPECT_EQ(WithoutUpdates(editorLog), (EventLog{"run-loop", "open-window", "no-run-loop"}));
  EXPECT_TRUE(plugin->log.empty());
  EXPECT_EQ(RefCount(static_cast<IRunLoop*>(runLoop.get())), 2u);
}

// A host that releases an attached view without removing it: the window does not outlive the
// run loop it was registered with, and the editor goes with the view.
TEST_F(ViewWithEditor, AViewReleasedWhileAttachedClosesItsWindow) {
  auto runLoop = IPtr<host::RunLoop>::adopt(new host::RunLoop);
  auto frame = IPtr<host::PlugFrame>::adopt(new host::PlugFrame(runLoop));
  ASSERT_EQ(view->setFrame(frame.get()), kResultOk);
  int parent = 0;
  ASSERT_EQ(view->attached(&parent, kOwnType), kResultOk);
  view.reset();
  EXPECT_EQ(WithoutUpdates(editorLog),
            (EventLog{"run-loop", "open-window", "close-window", "no-run-loop"}));
  EXPECT_EQ(runLoop->HandlerCount() + runLoop->TimerCount(), 0);
}
#endif

// Keys the host forwards reach the editor; only a key it used is answered kResultTrue.
TEST_F(ViewWithEditor, ForwardedKeysGoToTheEditor) {
  EXPECT_EQ(view->onKeyDown(u'k', 0, 0), kResultTrue);
  EXPECT_EQ(view->onKeyDown(u'x', 0, 0), kResultFalse);
  EXPECT_EQ(view->onKeyUp(u'x', 0, 0), kResultFalse);
  EXPECT_EQ(WithoutUpdates(editorLog), (EventLog{"key-down k", "key-down x", "key-up x"}));
}

TEST(EffectVST3View, WithoutAnEditor) {
  auto plugin = MakePlugin();
  auto view = CreateView(*plugin);
  ASSERT_TRUE(view);  // a view exists whether or not there is an editor
  EXPECT_EQ(view->isPlatformTypeSupported("HWND"), kResultFalse);
  int parent = 0;
  EXPECT_EQ(view->attached(&parent, "HWND"), kResultFalse);
  ViewRect rect{1, 2, 3, 4};
  EXPECT_EQ(view->getSize(&rect), kResultFalse);
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_TRUE(plugin->log.empty());
}

TEST(EffectVST3View, TheRestOfTheViewProtocol) {
  auto plugin = MakePlugin();
  EventLog editorLog;
  plugin->editorLog = &editorLog;
  auto view = CreateView(*plugin);
  ViewRect rect{10, 20, 310, 120};
  EXPECT_EQ(view->onSize(&rect), kResultOk);
  EXPECT_EQ(view->onSize(nullptr), kResultOk);
  EXPECT_EQ(static_cast<IEffectVST3View*>(view.get())->getRect().right, 310);
  EXPECT_EQ(view->setFrame(nullptr), kResultOk);
  EXPECT_EQ(view->onWheel(1.0f), kResultFalse);
  EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);
  EXPECT_EQ(view->onKeyUp(u'a', 0, 0), kResultFalse);
  EXPECT_EQ(view->onFocus(1), kResultFalse);
  EXPECT_EQ(view->canResize(), kResultFalse);
  EXPECT_EQ(view->checkSizeConstraint(&rect), kResultFalse);
  void* obj = nullptr;
  ASSERT_EQ(view->queryInterface(IPlugView::iid, &obj), kResultOk);
  EXPECT_EQ(obj, view.get());
  static_cast<IPlugView*>(obj)->release();
  EXPECT_EQ(view->queryInterface(IEditController::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

}  // namespace
