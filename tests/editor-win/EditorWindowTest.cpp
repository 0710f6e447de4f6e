// The editor in a host's window: what the first tick paints, that an idle editor paints nothing,
// and mouse and key messages as the system delivers them.
#include "tests/editor-win/EditorHost.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace editorwin {
namespace {

using host::HandlerCall;

// GDI rasterises the read-out's text; the band it may spill over ("1000.0 ms" is wider than
// its 43-pixel area) is compared with a tolerance, everything else exactly.
constexpr RECT kTextBand = {0, 68, 110, 92};
constexpr int kTextTolerance = 40;
constexpr RECT kNowhere = {0, 0, 0, 0};

constexpr ParamID kDelay = 0, kBlend = 1, kFeedforward = 2, kFeedback = 3;

void ExpectShowsItsState(const EditorHost& host, const char* what) {
  const Picture screen = host.Screen();
  EXPECT_EQ(Compare(screen, host.BackBuffer(), kNowhere).outside, 0) << what << ": back buffer";
  const Differences d = Compare(screen, host.Headless(), kTextBand);
  EXPECT_EQ(d.outside, 0) << what << ": headless picture, outside the text";
  EXPECT_LE(d.inside, kTextTolerance) << what << ": headless picture, the text";
}

TEST_F(EditorWindowTest, TheFirstTickPaintsTheWholeEditorAndAnIdleOneNothing) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  const ULONGLONG opened = GetTickCount64();
  ASSERT_TRUE(host->WaitForPresent(1000)) << "nothing painted";
  const ULONGLONG firstPaint = GetTickCount64() - opened;
  std::printf("first paint %llu ms after attached(); read-out font: \"%s\"\n", firstPaint,
              host->Probe().fontFamily);
  EXPECT_LE(firstPaint, 200u) << "the 40 ms timer paints at its first tick";

  const Picture screen = host->Screen();
  EXPECT_GT(Compare(screen, Picture(), kNowhere).outside, kWidth * kHeight * 9 / 10)
      << "the window shows the editor, not a blank frame";
  ExpectShowsItsState(*host, "at the defaults");
  std::printf("text band: %d pixels differ from the headless picture\n",
              Compare(screen, host->Headless(), kTextBand).inside);
  SavePng(screen, VELMORA_ARTIFACT_DIR "/editor-window-defaults.png");

  const long long presents = host->Probe().presents;
  Pump(2000);
  EXPECT_EQ(host->Probe().presents, presents) << "an idle editor presents nothing";
}

TEST_F(EditorWindowTest, DragsTurnKnobsAsBeginPerformEnd) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  ASSERT_TRUE(host->WaitForPresent());
  const struct {
    const char* name;
    ParamID id;
    int x;
    int dy;  // pixels; up is negative
    WPARAM keys;
    double change;
  } rows[] = {
      {"Delay (64 px high with its read-out)", kDelay, 46, -64, 0, 0.25},
      {"Blend (down, from its maximum)", kBlend, 115, 43, 0, -0.25},
      {"Feedforward", kFeedforward, 184, -43, 0, 0.25},
      {"Feedback", kFeedback, 253, -43, 0, 0.25},
      {"Feedback, fine with Shift", kFeedback, 253, -43, MK_SHIFT, 0.025},
  };
  for (const auto& row : rows) {
    const double before = host->Normalized(row.id);
    host->Handler().clearCalls();
    Drag(host->Editor(), row.x, 47, row.dy, row.keys);
    const std::vector<HandlerCall> calls = host->Handler().calls();
    ASSERT_GE(calls.size(), 3u) << row.name;
    EXPECT_EQ(calls.front().kind, HandlerCall::BeginEdit) << row.name;
    EXPECT_EQ(calls.back().kind, HandlerCall::EndEdit) << row.name;
    for (size_t i = 1; i + 1 < calls.size(); ++i) {
      EXPECT_EQ(calls[i].kind, HandlerCall::PerformEdit) << row.name;
      EXPECT_EQ(calls[i].id, row.id) << row.name;
    }
    EXPECT_EQ(calls.front().id, row.id) << row.name;
    EXPECT_NEAR(calls[calls.size() - 2].value, before + row.change, 1e-9) << row.name;
    EXPECT_NEAR(host->Normalized(row.id), before + row.change, 1e-9) << row.name;
    EXPECT_NE(GetCapture(), host->Editor()) << row.name << ": the release frees the mouse";
    ASSERT_TRUE(host->WaitForPresent()) << row.name;
    ExpectShowsItsState(*host, row.name);
  }
}

TEST_F(EditorWindowTest, WheelDoubleClickMiddleAndRightPresses) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  HWND editor = host->Editor();

  // A notch is 120; a half notch turns nothing.
  const struct {
    int delta;
    double change;
  } turns[] = {{120, 0.01}, {60, 0.0}, {-240, -0.02}};
  for (const auto& turn : turns) {
    const double before = host->Normalized(kFeedback);
    host->Handler().clearCalls();
    Wheel(editor, 253, 47, turn.delta);
    EXPECT_NEAR(host->Normalized(kFeedback), before + turn.change, 1e-9) << turn.delta;
    // Each turn that edits is an edit of its own; one that turns nothing tells the host nothing.
    const std::vector<HandlerCall> calls = host->Handler().calls();
    if (turn.change == 0.0) {
      EXPECT_TRUE(calls.empty()) << turn.delta;
      continue;
    }
    ASSERT_GE(calls.size(), 3u) << turn.delta;
    EXPECT_EQ(calls.front().kind, HandlerCall::BeginEdit) << turn.delta;
    EXPECT_EQ(calls.back().kind, HandlerCall::EndEdit) << turn.delta;
    for (size_t i = 1; i + 1 < calls.size(); ++i)
      EXPECT_EQ(calls[i].kind, HandlerCall::PerformEdit) << turn.delta;
  }

  // A double click returns the knob to its default, inside an edit of its own.
  Drag(editor, 184, 47, 20);
  ASSERT_NE(host->Normalized(kFeedforward), 0.75);
  host->Handler().clearCalls();
  Press(editor, 184, 47);
  Release(editor, 184, 47);
  Press(editor, 184, 47, WM_LBUTTONDBLCLK);
  Release(editor, 184, 47);
  EXPECT_DOUBLE_EQ(host->Normalized(kFeedforward), 0.75);
  std::vector<HandlerCall::Kind> kinds;
  for (const HandlerCall& call : host->Handler().calls())
    if (call.kind != HandlerCall::PerformEdit || kinds.empty() ||
        kinds.back() != HandlerCall::PerformEdit)
      kinds.push_back(call.kind);  // runs of performs counted once
  // The first press and release move nothing; the double click resets inside its own edit.
  EXPECT_EQ(kinds, (std::vector<HandlerCall::Kind>{HandlerCall::BeginEdit, HandlerCall::EndEdit,
                                                   HandlerCall::BeginEdit, HandlerCall::PerformEdit,
                                                   HandlerCall::EndEdit}));

  // A middle press acts as a left one; its release ends the edit and frees the mouse.
  host->Handler().clearCalls();
  Press(editor, 115, 47, WM_MBUTTONDOWN, MK_MBUTTON);
  EXPECT_EQ(GetCapture(), editor);
  Release(editor, 115, 47, WM_MBUTTONUP);
  EXPECT_NE(GetCapture(), editor);
  std::vector<HandlerCall> calls = host->Handler().calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, HandlerCall::BeginEdit);
  EXPECT_EQ(calls[1].kind, HandlerCall::EndEdit);
  EXPECT_EQ(calls[1].id, kBlend);

  // A right press on a knob asks the host for its menu of that parameter, there.
  host->Handler().clearCalls();
  Press(editor, 120, 50, WM_RBUTTONDOWN, MK_RBUTTON);
  calls = host->Handler().calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, HandlerCall::CreateContextMenu);
  EXPECT_TRUE(calls[0].hasParamId);
  EXPECT_EQ(calls[0].id, kBlend);
  EXPECT_EQ(calls[0].view, host->View());
  ASSERT_TRUE(host->Handler().lastMenu());
  const auto popups = host->Handler().lastMenu()->popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].x, 120);
  EXPECT_EQ(popups[0].y, 50);
  Release(editor, 120, 50, WM_RBUTTONUP);
  EXPECT_EQ(host->Handler().calls().size(), 1u) << "its release ends no edit: none began";
}

// No control of the editor uses a key, so every key pressed over it reaches the host's
// top-level window, its release too, and the host's shortcuts keep working.
TEST_F(EditorWindowTest, KeysReachTheHostsTopLevelWindow) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  POINT overKnob = {184, 47};
  ClientToScreen(host->Editor(), &overKnob);
  SetCursorPos(overKnob.x, overKnob.y);
  const double before = host->Normalized(kFeedforward);
  for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{'A'}, WPARAM{VK_UP}, WPARAM{VK_F5}}) {
    SendMessageA(host->Editor(), WM_KEYDOWN, key, 1);
    SendMessageA(host->Editor(), WM_KEYUP, key, 0xC0000001);
  }
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}, {WM_KEYDOWN, 'A'},   {WM_KEYUP, 'A'},
      {WM_KEYDOWN, VK_UP},    {WM_KEYUP, VK_UP},    {WM_KEYDOWN, VK_F5}, {WM_KEYUP, VK_F5}};
  EXPECT_EQ(HostKeyMessages(), expected);
  EXPECT_EQ(host->Normalized(kFeedforward), before);
}

// Not part of the suite: scripts/editor-screenshot.sh runs it to photograph the screen while the
// editor is open, after a few drags and a typed value. With VELMORA_SCREENSHOT_DIR (a folder) set,
// the editor's own picture of itself (its back buffer) is written there as editor-own.png, then
// a file "open" tells that the window is up and painted, and the editor stays open until a file
// "taken" appears there (at most 60 s): program output is no signal, wine may hold it until the
// program ends. Without it, the editor stays open for 5 s.
TEST_F(EditorWindowTest, DISABLED_StaysOpenForAScreenshot) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open(60, 60));
  Drag(host->Editor(), 115, 47, 30);
  Drag(host->Editor(), 184, 47, -20);
  Drag(host->Editor(), 253, 47, -15);
  Press(host->Editor(), 46, 80);
  Release(host->Editor(), 46, 80);
  HWND box = FindWindowExA(host->Editor(), nullptr, "EDIT", nullptr);
  ASSERT_NE(box, nullptr);
  for (char c : std::string("250"))
    SendMessageA(box, WM_CHAR, static_cast<WPARAM>(c), 1);
  SendMessageA(box, WM_KEYDOWN, VK_RETURN, 1);
  ASSERT_TRUE(Pump(1000, [box] { return !IsWindow(box); }));
  EXPECT_NEAR(host->Plain(kDelay), 250.0, 1e-9);
  // Shown when the window's pixels are the back buffer's (the tick after the typed value paints).
  ASSERT_TRUE(Pump(2000, [&host] {
    return Compare(host->Screen(), host->BackBuffer(), kNowhere).outside == 0;
  })) << "the window does not show the editor's back buffer";
  std::printf("editor open at (60, 60) of the screen, Delay %.1f ms\n", host->Plain(kDelay));
  const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR");
  if (!folder) {
    Pump(5000);
    return;
  }
  const std::string dir(folder);
  SavePng(host->BackBuffer(), dir + "\\editor-own.png");
  std::FILE* open = std::fopen((dir + "\\open").c_str(), "w");
  ASSERT_NE(open, nullptr) << dir;
  std::fclose(open);
  const std::string taken = dir + "\\taken";
  EXPECT_TRUE(Pump(60000, [&taken] {
    return GetFileAttributesA(taken.c_str()) != INVALID_FILE_ATTRIBUTES;
  })) << "no screenshot taken within 60 s";
  EXPECT_EQ(Compare(host->Screen(), host->BackBuffer(), kNowhere).outside, 0)
      << "the window changed while it was photographed";
}

}  // namespace
}  // namespace editorwin
