// Typed entry on the "Delay" read-out: the EDIT box a press opens, what it takes, and how the
// next tick applies or drops what was typed.
#include "tests/editor-win/EditorHost.h"

#include <string>

namespace editorwin {
namespace {

constexpr ParamID kDelay = 0;

// A press on the read-out; the box it opened, or null.
HWND OpenEntry(HWND editor) {
  // The point lies in the middle of the read-out's area, x 25 to 68 and y 70 to 90.
  Press(editor, 46, 80);
  Release(editor, 46, 80);
  return FindWindowExA(editor, nullptr, "EDIT", nullptr);
}

std::string Text(HWND box) {
  char text[64] = {};
  GetWindowTextA(box, text, sizeof text);
  return text;
}

// Characters as the keyboard would deliver them to the focused box.
void Type(HWND box, const char* keys) {
  // SendMessage returns only after the box has handled the character, so its text can be read at
  // once. The cast through unsigned char keeps codes above 127 from being sign-extended.
  for (const char* k = keys; *k; ++k)
    SendMessageA(box, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*k)), 1);
}

void Key(HWND box, WPARAM key) {
  // Only the key-down is sent, and no WM_CHAR follows from it.
  SendMessageA(box, WM_KEYDOWN, key, 1);
}

bool WaitUntilClosed(HWND box) {
  // The tick that closes the box runs inside Pump; false means it was still open after a second.
  return Pump(1000, [box] { return !IsWindow(box); });
}

TEST_F(EditorWindowTest, ATypedValueIsAppliedAtTheNextTick) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  ASSERT_TRUE(host->WaitForPresent());
  HWND box = OpenEntry(host->Editor());
  ASSERT_NE(box, nullptr) << "a press on the read-out opens a box";

  // Over the whole read-out as drawn (1, 70, 92, 90), one pixel wider and higher; the value, all
  // selected.
  RECT r;
  GetWindowRect(box, &r);
  MapWindowPoints(nullptr, host->Editor(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 70);
  EXPECT_EQ(r.right - r.left, 92);
  EXPECT_EQ(r.bottom - r.top, 21);
  EXPECT_EQ(Text(box), "1.0");
  DWORD start = 99, end = 99;
  SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  EXPECT_EQ(GetFocus(), box);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT)) << "the box has its own font";

  Type(box, "1a.5 ");
  EXPECT_EQ(Text(box), "1.5") << "letters and spaces are swallowed";
  Key(box, VK_RETURN);
  EXPECT_TRUE(IsWindow(box)) << "applied by the timer, not at once";
  EXPECT_DOUBLE_EQ(host->Plain(kDelay), 1.0);
  host->Handler().clearCalls();
  ASSERT_TRUE(WaitUntilClosed(box));
  EXPECT_NEAR(host->Plain(kDelay), 1.5, 1e-9);
  // The host hears the value inside an edit of its own.
  const auto calls = host->Handler().calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, host::HandlerCall::BeginEdit);
  EXPECT_EQ(calls[1].kind, host::HandlerCall::PerformEdit);
  EXPECT_EQ(calls[2].kind, host::HandlerCall::EndEdit);
  for (const auto& call : calls)
    EXPECT_EQ(call.id, kDelay);
  EXPECT_DOUBLE_EQ(calls[1].value, host->Normalized(kDelay)) << "the host hears the value";
  EXPECT_EQ(GetObjectType(font), 0u) << "the box's font goes with the box";

  // The read-out shows the new value at a later tick.
  ASSERT_TRUE(host->WaitForPresent());
  const Picture screen = host->Screen();
  EXPECT_EQ(Compare(screen, host->Headless(), RECT{0, 68, 110, 92}).outside, 0);
  SavePng(screen, VELMORA_ARTIFACT_DIR "/editor-window-typed.png");

  // Beyond the range: clamped to its end.
  box = OpenEntry(host->Editor());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Text(box), "1.5");
  Type(box, "2500");
  Key(box, VK_RETURN);
  ASSERT_TRUE(WaitUntilClosed(box));
  EXPECT_DOUBLE_EQ(host->Plain(kDelay), 1000.0);
}

TEST_F(EditorWindowTest, EscapeAndAWheelTurnDropTheEntryAPressElsewhereOrLeavingCommitIt) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  HWND editor = host->Editor();
  // The rows share one host and run in order. The two that drop the entry come first and expect
  // the initial 1.0; placed after the press elsewhere they would find 3.0.
  const struct {
    const char* name;
    const char* typed;
    void (*act)(HWND editor, HWND box);
    double expected;
  } rows[] = {
      {"Escape", "7", [](HWND, HWND box) { Key(box, VK_ESCAPE); }, 1.0},
      {"a wheel turn", "9", [](HWND e, HWND) { Wheel(e, 150, 50, 120); }, 1.0},
      {"a press elsewhere", "3",
       [](HWND e, HWND) {
         Press(e, 150, 10);
         Release(e, 150, 10);
       },
       3.0},
      {"the box losing the focus", "4", [](HWND e, HWND) { SetFocus(e); }, 4.0},
  };
  for (const auto& row : rows) {
    HWND box = OpenEntry(editor);
    ASSERT_NE(box, nullptr) << row.name;
    Type(box, row.typed);
    // Return is never pressed, so the action alone decides whether the text is applied.
    row.act(editor, box);
    ASSERT_TRUE(WaitUntilClosed(box)) << row.name;
    EXPECT_DOUBLE_EQ(host->Plain(kDelay), row.expected) << row.name;
  }
}

TEST_F(EditorWindowTest, ClosingWithABoxOpenThenOpeningAgainStartsClean) {
  auto host = NewHost();
  ASSERT_TRUE(host->Open());
  HWND box = OpenEntry(host->Editor());
  ASSERT_NE(box, nullptr);
  // Fetched while the box still exists, since a destroyed window cannot be asked for its font.
  const HFONT font = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
  Type(box, "7");
  Key(box, VK_RETURN);  // a commit pending when the window goes
  // Nothing is pumped between Return and this call, so the commit is still waiting for its tick.
  ASSERT_EQ(host->View()->removed(), kResultOk);
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(GetObjectType(font), 0u) << "the box's font is released";

  // The same view goes back into the same host window, so any entry state it had kept would show
  // in the probe.
  ASSERT_TRUE(host->Reattach());
  const VelmoraEditorProbe probe = host->Probe();
  EXPECT_EQ(probe.entryOpen, 0);
  EXPECT_EQ(probe.entryWindow, nullptr);
  EXPECT_EQ(probe.entryState, 0) << "EntryIdle";
  ASSERT_TRUE(host->WaitForPresent()) << "the editor paints as usual";
  // Waiting for the present has pumped messages, so a commit left over from before would have had
  // its chance to run.
  EXPECT_DOUBLE_EQ(host->Plain(kDelay), 1.0) << "what was typed is not applied";

  box = OpenEntry(host->Editor());
  ASSERT_NE(box, nullptr) << "a new entry opens";
  EXPECT_EQ(Text(box), "1.0");
}

}  // namespace
}  // namespace editorwin
