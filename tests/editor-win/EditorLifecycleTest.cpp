// The editor window over its life: changes from the audio thread, two editors at once and the one
// window class they share, reopening in place, and many openings that leave nothing behind.
#include "tests/editor-win/EditorHost.h"

#include <cstdio>
#include <thread>

namespace editorwin {
namespace {

constexpr ParamID kDelay = 0;
constexpr RECT kDelayKnob = {25, 26, 68, 69};

bool ClassRegistered(HWND editor) {
  WNDCLASSA info;
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(editor, GWLP_HINSTANCE));
  return GetClassInfoA(instance, "IEffectWndClass", &info) != 0;
}

// Every window of this thread, children included.
int ThreadWindowCount() {
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND top, LPARAM data) -> BOOL {
        auto* n = reinterpret_cast<int*>(data);
        ++*n;
        EnumChildWindows(
            top,
            [](HWND, LPARAM inner) -> BOOL {
              ++*reinterpret_cast<int*>(inner);
              return TRUE;
            },
            data);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

TEST_F(EditorWindowTest, AudioThreadChangesReachTheWindowAtTheNextTick) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  ASSERT_TRUE(host->WaitForPresent());
  const Picture before = host->Screen();

  // A block with a Delay queue, on a thread of its own as a host's audio thread.
  auto changes = moduletest::Changes({{kDelay, 0.5}});
  IAudioProcessor& processor = *host->Instance().processor;
  tresult processed = kResultFalse;
  std::thread audio([&] {
    double in[64] = {}, out[64] = {};
    processed = moduletest::ProcessMono(processor, in, out, 64, changes.get());
  });
  audio.join();
  ASSERT_EQ(processed, kResultOk);
  ASSERT_TRUE(host->WaitForPresent()) << "the change is painted";
  const Picture after = host->Screen();
  EXPECT_GT(Compare(after, before, kDelayKnob).inside, 50) << "the knob turned on screen";
  EXPECT_EQ(Compare(after, host->Headless(), RECT{0, 68, 110, 92}).outside, 0);
}

// Two views of one instance, each in a host window of its own: each has its own editor window,
// which attaching, removing or releasing the other never touches; a view released without
// removed() takes its own window with it.
TEST_F(EditorWindowTest, TwoViewsOfOneInstanceEachOwnTheirWindow) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open(40, 40));
  HWND first = host->Editor();
  HWND otherHost = MakeHostWindow(420, 40);
  ASSERT_NE(otherHost, nullptr);
  auto second = IPtr<IPlugView>::adopt(host->Instance().controller->createView("editor"));
  ASSERT_TRUE(second);
  ASSERT_EQ(second->attached(otherHost, "HWND"), kResultOk);
  HWND other = FindWindowExA(otherHost, nullptr, "IEffectWndClass", nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_TRUE(IsWindow(first)) << "attaching the second view leaves the first window";
  EXPECT_EQ(host->Probe().openWindows, 2);
  EXPECT_TRUE(Pump(500, [&] { return host->Probe().presents > 0; }));

  // Removing the second leaves the first; attached again, the first still stays.
  ASSERT_EQ(second->removed(), kResultOk);
  EXPECT_FALSE(IsWindow(other));
  EXPECT_TRUE(IsWindow(first));
  ASSERT_EQ(second->attached(otherHost, "HWND"), kResultOk);
  other = FindWindowExA(otherHost, nullptr, "IEffectWndClass", nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(IsWindow(first));

  // Released without removed(): its own window goes, the other stays and still paints.
  second = nullptr;
  EXPECT_FALSE(IsWindow(other));
  EXPECT_EQ(FindWindowExA(otherHost, nullptr, "IEffectWndClass", nullptr), nullptr);
  ASSERT_TRUE(IsWindow(first));
  EXPECT_EQ(host->Probe().openWindows, 1);
  const long long presents = host->Probe().presents;
  InvalidateRect(first, nullptr, FALSE);
  EXPECT_TRUE(Pump(500, [&] { return host->Probe().presents > presents; }));
  DestroyWindow(otherHost);
}

// attached answers kResultOk only for a window it made: another platform's type, none, or no
// parent opens nothing.
TEST_F(EditorWindowTest, OnlyAnHwndInAParentIsAttached) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open(40, 40));
  ASSERT_EQ(host->View()->removed(), kResultOk);
  for (FIDString type : {"NSView", "X11EmbedWindowID", "hwnd", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(host->View()->attached(host->HostWindow(), type), kResultFalse)
        << (type ? type : "(null)");
    EXPECT_EQ(FindWindowExA(host->HostWindow(), nullptr, "IEffectWndClass", nullptr), nullptr);
  }
  EXPECT_EQ(host->View()->attached(nullptr, "HWND"), kResultFalse);
  EXPECT_TRUE(host->Reattach());
}

TEST_F(EditorWindowTest, TwoEditorsShareOneWindowClassUntilTheLastCloses) {
  auto first = NewHost();
  auto second = NewHost();
  ASSERT_TRUE(first->Open(40, 40));
  ASSERT_TRUE(second->Open(420, 40));
  EXPECT_EQ(first->Probe().openWindows, 2);
  EXPECT_TRUE(Pump(500, [&] {
    return first->Probe().presents > 0 && second->Probe().presents > 0;
  })) << "both paint";
  EXPECT_TRUE(ClassRegistered(second->Editor()));
  HWND stillOpen = second->Editor();

  first->Close();
  EXPECT_EQ(second->Probe().openWindows, 1);
  EXPECT_TRUE(ClassRegistered(stillOpen)) << "the other editor still holds the class";
  WNDCLASSA info;
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(stillOpen, GWLP_HINSTANCE));
  second->Close();
  EXPECT_FALSE(GetClassInfoA(instance, "IEffectWndClass", &info)) << "unregistered with the last";
}

// In place inside the parent's client area, also when the parent has a frame of its own.
TEST_F(EditorWindowTest, AttachingWhileOpenReopensInPlace) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  MoveWindow(host->Editor(), 7, 9, 280, 90, TRUE);
  ASSERT_TRUE(host->Reattach());
  RECT r;
  GetWindowRect(host->Editor(), &r);
  MapWindowPoints(nullptr, host->HostWindow(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 7);
  EXPECT_EQ(r.top, 9);
  EXPECT_EQ(r.right - r.left, 280);
  EXPECT_EQ(r.bottom - r.top, 90);
  EXPECT_EQ(host->Probe().openWindows, 1) << "the old window is gone";
}

// Opening, painting, typing and closing many times leaves the process's window and GDI objects
// where they were.
TEST_F(EditorWindowTest, ManyOpeningsLeaveNothingBehind) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  IPlugView& view = *host->View();
  HWND parent = host->HostWindow();
  std::vector<HGDIOBJ> fonts;  // wine counts no GDI objects; the ones made here are checked
  auto cycle = [&](bool paint) {
    ASSERT_EQ(view.attached(parent, "HWND"), kResultOk);
    HWND editor = FindWindowExA(parent, nullptr, "IEffectWndClass", nullptr);
    ASSERT_NE(editor, nullptr);
    Press(editor, 46, 80);  // a box with its font
    Release(editor, 46, 80);
    HWND box = FindWindowExA(editor, nullptr, "EDIT", nullptr);
    ASSERT_NE(box, nullptr);
    fonts.push_back(reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0)));
    Pump(paint ? 60 : 0);
    ASSERT_EQ(view.removed(), kResultOk);
  };
  ASSERT_EQ(view.removed(), kResultOk);
  cycle(true);  // pictures, fonts and the class made once
  Pump(0);
  const HANDLE process = GetCurrentProcess();
  const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
  const int windows = ThreadWindowCount();
  for (int i = 0; i < 200; ++i)
    cycle(i % 50 == 0);
  Pump(0);
  std::printf("GDI objects %lu -> %lu, USER objects %lu -> %lu, windows %d -> %d\n", gdi,
              GetGuiResources(process, GR_GDIOBJECTS), user,
              GetGuiResources(process, GR_USEROBJECTS), windows, ThreadWindowCount());
  EXPECT_EQ(GetGuiResources(process, GR_GDIOBJECTS), gdi);
  EXPECT_EQ(GetGuiResources(process, GR_USEROBJECTS), user);
  EXPECT_EQ(ThreadWindowCount(), windows);
  int fontsLeft = 0;
  for (HGDIOBJ font : fonts)
    fontsLeft += GetObjectType(font) != 0;
  EXPECT_EQ(fontsLeft, 0) << "of " << fonts.size() << " entry box fonts";
}

}  // namespace
}  // namespace editorwin
