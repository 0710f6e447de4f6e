// Velmora's editor as a Linux host shows it: an X11 child window of the host's window on the
// host's run loop, on a private Xvfb screen. Input goes through the X server (XTest) as a user's
// does; pixels are read back from the server and compared with the headless snapshot of the
// same state.
#include "effect/VelmoraEditor.h"
#include "graphics/IGraphicsHeadless.h"
#include "tests/x11/PrivateDisplay.h"
#include "tests/x11/ProbedVelmora.h"
#include "tests/x11/X11HostWindow.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/MonoBlock.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/PlugFrame.h"
#include "tools/vst3host/RunLoop.h"
#include "vst3/IEffectVST3View.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace vst;
using namespace std::chrono_literals;

namespace {

class DisplayEnvironment : public ::testing::Environment {
public:
  void SetUp() override { display = std::make_unique<PrivateDisplay>(); }
  void TearDown() override { display.reset(); }

private:
  std::unique_ptr<PrivateDisplay> display;
};
[[maybe_unused]] ::testing::Environment* const kDisplay =
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

constexpr ParamID kDelay = 0, kBlend = 1, kFeedforward = 2, kFeedback = 3;
constexpr int kWidth = 300, kHeight = 100;
constexpr uint32_t kReturn = 0xFF0D, kEscape = 0xFF1B, kShiftL = 0xFFE1;

struct Knob {
  ParamID id;
  int x, y;         // the centre of its picture
  int top, bottom;  // its control's area: the drag's scale
};
const Knob kKnobs[] = {{kDelay, 46, 47, 26, 90},
                       {kBlend, 115, 47, 26, 69},
                       {kFeedforward, 184, 47, 26, 69},
                       {kFeedback, 253, 47, 26, 69}};

int OpenDescriptors() {
  int n = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir))
      ++n;
    closedir(dir);
  }
  return n;
}

// One Velmora instance as a host holds it, with its editor view.
struct Instance {
  Instance(FUnknown* host, IComponentHandler* handler) : effect(new ProbedVelmora) {
    EXPECT_EQ(effect->initialize(host), kResultOk);
    effect->setComponentHandler(handler);
    view = IPtr<IPlugView>::adopt(effect->createView("editor"));
  }
  ~Instance() {
    view.reset();
    effect->setComponentHandler(nullptr);
    effect->terminate();
    effect->release();
  }
  // The view's own editor.
  ProbedX11Editor* Editor() const { return EditorOf(view.get()); }
  static ProbedX11Editor* EditorOf(IPlugView* view) {
    auto* own = dynamic_cast<IEffectVST3View*>(view);
    return own ? dynamic_cast<ProbedX11Editor*>(own->Editor()) : nullptr;
  }
  double Normalized(ParamID id) const { return effect->getParamNormalized(id); }

  ProbedVelmora* effect;
  IPtr<IPlugView> view;
};

class X11Editor : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_unique<host::X11HostWindow>(400, 200);
    plugin = std::make_unique<Instance>(hostApp->asUnknown(), handler.get());
    ASSERT_EQ(plugin->view->isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
    ASSERT_EQ(plugin->view->setFrame(frame.get()), kResultOk);
    Attach();
  }
  void TearDown() override {
    if (plugin)
      plugin->view->removed();
    plugin.reset();
  }

  void Attach() {
    ASSERT_EQ(plugin->view->attached(window->Handle(), "X11EmbedWindowID"), kResultOk);
    editor = plugin->Editor();
    ASSERT_NE(editor, nullptr);
    // The first tick paints the whole editor.
    ASSERT_TRUE(loop->RunUntil([&] { return editor->WindowPresentCount() > 0; }, 2s));
  }
  uint32_t EditorWindow() const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(editor->EditorWindowHandle()));
  }
  // A few ticks: what was sent has been read and painted.
  void Settle() {
    window->Sync();
    loop->Run(100ms);
  }
  std::vector<uint32_t> OnScreen() const {
    return window->Pixels(EditorWindow(), 0, 0, kWidth, kHeight);
  }
  // The headless snapshot of a fresh instance in the same state as ours (set through the state
  // stream, as a host restoring a project would).
  std::vector<uint32_t> Snapshot() {
    auto state = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
    EXPECT_EQ(plugin->effect->getState(state.get()), kResultOk);
    state->rewind();
    Instance reference(hostApp->asUnknown(), nullptr);
    EXPECT_EQ(reference.effect->setState(state.get()), kResultOk);
    IGraphicsHeadless* headless = HeadlessVelmoraEditor(*reference.effect);
    EXPECT_TRUE(headless && headless->PaintAll());
    const KIT_IBitmap& screen = *headless->GetScreen();
    std::vector<uint32_t> pixels(screen.Pixels(), screen.Pixels() + kWidth * kHeight);
    for (uint32_t& p : pixels)
      p &= 0xFFFFFF;
    return pixels;
  }
  // Pixels differ: how many (for the message).
  static long Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size())
      return -1;
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      n += a[i] != b[i];
    }
    return n;
  }
  // The same inside the "Delay" control's area, which is what a change of it puts on screen: a
  // read-out wider than the control (1000.0 ms) is drawn whole into the back buffer, but only
  // the control's area is presented.
  static long DifferingInDelayControl(const std::vector<uint32_t>& a,
                                      const std::vector<uint32_t>& b) {
    if (a.size() != b.size())
      return -1;
    long n = 0;
    for (int y = 26; y < 90; ++y)
      for (int x = 25; x < 68; ++x)
        n += a[static_cast<size_t>(y * kWidth + x)] != b[static_cast<size_t>(y * kWidth + x)];
    return n;
  }
  std::vector<host::HandlerCall> EditCalls(ParamID id) const {
    std::vector<host::HandlerCall> calls;
    for (const host::HandlerCall& c : handler->calls())
      if (c.kind != host::HandlerCall::RestartComponent && c.id == id)
        calls.push_back(c);
    return calls;
  }
  // A press, two moves up by 10 pixels, a release, on `knob`; the moves' exact values.
  std::vector<double> DragUp(const Knob& knob, bool shift) {
    const double g = shift ? 40.0 : 4.0;
    double v = plugin->Normalized(knob.id);
    std::vector<double> expected;
    // The fine drag presses 4 pixels lower: no double click with the plain drag's press.
    const int y = shift ? knob.y + 4 : knob.y;
    window->MovePointer(knob.x, y);
    if (shift)
      window->Key(kShiftL, true);
    window->Button(1, true);
    // A window manager may hold the pointer for a moment after a press (to focus the host's
    // window): the moves come after it let go, as a user's do.
    Settle();
    for (int step = 1; step <= 2; ++step) {
      window->MovePointer(knob.x, y - 10 * step);
      v = std::clamp(
          v + static_cast<double>(-10) / (static_cast<double>(knob.top) - knob.bottom) / g, 0.0,
          1.0);
      expected.push_back(v);
    }
    window->Button(1, false);
    if (shift)
      window->Key(kShiftL, false);
    Settle();
    return expected;
  }
  // A press on the read-out; each a few pixels from the last, so two in a row make no double
  // click.
  void OpenEntry() {
    entryX = entryX >= 62 ? 30 : entryX + 4;
    window->MovePointer(entryX, 80);
    window->Click(1);
    Settle();
    ASSERT_TRUE(editor->IsTextEntryOpen());
  }
  std::string DelayText() const {
    char text[32];
    plugin->effect->GetParameter(0)->FormatValue(plugin->effect->GetParameter(0)->GetValue(), false,
                                                 text, sizeof text, true);
    return text;
  }

  IPtr<host::HostApplication> hostApp =
      IPtr<host::HostApplication>::adopt(new host::HostApplication(u"X11 Test Host"));
  IPtr<host::ComponentHandler> handler =
      IPtr<host::ComponentHandler>::adopt(new host::ComponentHandler(true));
  IPtr<host::RunLoop> loop = IPtr<host::RunLoop>::adopt(new host::RunLoop);
  IPtr<host::PlugFrame> frame = IPtr<host::PlugFrame>::adopt(new host::PlugFrame(loop));
  std::unique_ptr<host::X11HostWindow> window;
  std::unique_ptr<Instance> plugin;
  ProbedX11Editor* editor = nullptr;
  int entryX = 26;
};

TEST_F(X11Editor, OpensAChildWindowOnTheHostsRunLoop) {
  EXPECT_EQ(window->Children(), std::vector<uint32_t>{EditorWindow()});
  EXPECT_EQ(loop->HandlerCount(), 1);
  EXPECT_EQ(loop->TimerCount(), 1);
  EXPECT_EQ(loop->LastTimerPeriod(), 40u);
  EXPECT_STREQ(editor->DrawingApiName(), "X11");
}

// What a host may do to the window: make it wider than the editor (the rest is the editor's own
// shade, the editor unchanged), destroy its own window first, or hand over no window at all.
TEST_F(X11Editor, HostsThatSizeDestroyOrGiveNoWindow) {
  window->Resize(EditorWindow(), 380, 130);
  Settle();
  const auto wide = window->Pixels(EditorWindow(), 0, 0, 380, 130);
  ASSERT_EQ(wide.size(), 380u * 130u);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 380; ++x)
      if (x >= kWidth || y >= kHeight) {
        ASSERT_EQ(wide[static_cast<size_t>(y * 380 + x)] & 0xFFFFFFu, 0x1B1E22u) << x << "," << y;
      }
  EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0);

  plugin->view->removed();
  {
    host::X11HostWindow doomed(200, 200, 500, 0);
    ASSERT_EQ(plugin->view->attached(doomed.Handle(), "X11EmbedWindowID"), kResultOk);
    loop->Run(50ms);
  }  // the host's window, and the editor's inside it, are gone before removed()
  loop->Run(50ms);
  EXPECT_EQ(plugin->view->removed(), kResultOk);
  EXPECT_EQ(loop->HandlerCount() + loop->TimerCount(), 0);

  const int registrations = loop->Registrations();
  EXPECT_EQ(
      plugin->view->attached(reinterpret_cast<void*>(uintptr_t{0x1F00001}), "X11EmbedWindowID"),
      kResultFalse);  // no such window
  EXPECT_EQ(plugin->view->attached(nullptr, "X11EmbedWindowID"), kResultFalse);
  EXPECT_EQ(loop->Registrations(), registrations);
  Attach();
}

// A host that sizes its window twice before the editor reads its events (one embedding at
// its natural size, then at the host's width): the editor follows the last size and its loop
// returns, so the timer ticks again and a typed value is committed by Return.
TEST_F(X11Editor, TwoHostSizesInARowLeaveTheLoopAndTheEntryWorking) {
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 200 && !done; ++i)
      std::this_thread::sleep_for(100ms);
    if (!done) {
      std::fprintf(stderr, "the editor's event loop did not return after two host sizes\n");
      std::_Exit(1);
    }
  });
  window->Resize(window->Id(), 300, 200);
  window->Resize(window->Id(), 392, 100);
  Settle();
  done = true;
  watchdog.join();
  EXPECT_EQ(window->Pixels(EditorWindow(), 0, 0, 392, 100).size(), 392u * 100u);
  EXPECT_TRUE(window->Pixels(EditorWindow(), 0, 0, 393, 100).empty());
  EXPECT_TRUE(window->Pixels(EditorWindow(), 0, 0, 392, 101).empty());
  OpenEntry();
  ASSERT_TRUE(window->TypeText("9.5"));
  ASSERT_TRUE(window->TypeKeysym(kReturn));
  Settle();
  EXPECT_FALSE(editor->IsTextEntryOpen());
  EXPECT_EQ(DelayText(), "9.5");
}

TEST_F(X11Editor, ShowsTheSnapshotAtTheDefaultsAndAfterEachPreset) {
  EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0) << "defaults";
  for (int preset = 0; preset < plugin->effect->PresetCount(); ++preset) {
    ASSERT_TRUE(plugin->effect->LoadPreset(preset));
    Settle();
    EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0) << "preset " << preset;
  }
}

TEST_F(X11Editor, DragsGiveExactValuesAndTheNewFrame) {
  for (const bool shift : {false, true}) {
    for (const Knob& knob : kKnobs) {
      handler->clearCalls();
      const std::vector<double> expected = DragUp(knob, shift);
      const auto calls = EditCalls(knob.id);
      const char* what = shift ? "fine drag" : "drag";
      ASSERT_GE(calls.size(), 4u) << what << " on " << knob.id;
      EXPECT_EQ(calls.front().kind, host::HandlerCall::BeginEdit);
      EXPECT_EQ(calls.back().kind, host::HandlerCall::EndEdit);
      std::vector<double> moves;
      for (const host::HandlerCall& c : calls)
        if (c.kind == host::HandlerCall::PerformEdit)
          moves.push_back(c.value);
      ASSERT_GE(moves.size(), 2u);
      EXPECT_EQ(std::vector<double>(moves.end() - 2, moves.end()), expected)
          << what << " on " << knob.id;
      EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0) << what << " on " << knob.id;
    }
  }
}

TEST_F(X11Editor, WheelDoubleClickMiddleAndRightButtons) {
  const Knob& blend = kKnobs[1];
  const Knob& feedback = kKnobs[3];
  window->MovePointer(feedback.x, feedback.y);
  const double before = plugin->Normalized(kFeedback);
  window->Click(4);  // one notch up
  Settle();
  EXPECT_EQ(plugin->Normalized(kFeedback), before + 0.01);
  window->Click(5);
  window->Click(5);
  Settle();
  EXPECT_NEAR(plugin->Normalized(kFeedback), before - 0.01, 1e-12);
  window->Click(6);  // sideways: nothing
  window->Click(7);
  Settle();
  EXPECT_NEAR(plugin->Normalized(kFeedback), before - 0.01, 1e-12);

  // A double click puts the knob back to its default. The second click follows once the first
  // has reached the editor, as a user's does: a window manager that focuses on click holds the
  // first press until it has focused the host's window, and openbox drops a second press that
  // arrives in the same instant.
  const double defaultValue = plugin->Normalized(kFeedback) + 0.01;
  handler->clearCalls();
  window->Click(1);
  ASSERT_TRUE(loop->RunUntil(
      [&] {
        const auto calls = EditCalls(kFeedback);
        return !calls.empty() && calls.back().kind == host::HandlerCall::EndEdit;
      },
      5s));
  window->Click(1);
  Settle();
  EXPECT_EQ(plugin->Normalized(kFeedback), defaultValue);
  EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0);

  // A middle press edits like a left one (begin at the press, end at the release).
  loop->Run(600ms);  // no double click with what came before
  window->MovePointer(blend.x, blend.y);
  handler->clearCalls();
  window->Button(2, true);
  Settle();
  ASSERT_FALSE(EditCalls(kBlend).empty());
  EXPECT_EQ(EditCalls(kBlend).front().kind, host::HandlerCall::BeginEdit);
  window->Button(2, false);
  Settle();
  EXPECT_EQ(EditCalls(kBlend).back().kind, host::HandlerCall::EndEdit);

  // A right press asks the host for its parameter menu.
  handler->clearCalls();
  window->Click(3);
  Settle();
  // Its release ends no edit: none began.
  const auto calls = handler->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, host::HandlerCall::CreateContextMenu);
  EXPECT_TRUE(calls[0].hasParamId);
  EXPECT_EQ(calls[0].id, kBlend);
  ASSERT_TRUE(handler->lastMenu());
  EXPECT_EQ(handler->lastMenu()->popups().size(), 1u);
}

TEST_F(X11Editor, AReleaseOutsideTheWindowEndsTheEdit) {
  const Knob& ff = kKnobs[2];
  window->MovePointer(ff.x, ff.y);
  window->Button(1, true);
  window->MovePointer(ff.x, ff.y + 120);  // below the editor, in the host's window
  window->MovePointer(380, 190);
  window->Button(1, false);
  Settle();
  const auto calls = EditCalls(kFeedforward);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, host::HandlerCall::BeginEdit);
  EXPECT_EQ(calls.back().kind, host::HandlerCall::EndEdit);
  EXPECT_EQ(plugin->Normalized(kFeedforward), 0.0);  // dragged down past the end
  EXPECT_EQ(editor->GetCaptureIndex(), -1);
}

TEST_F(X11Editor, TypedEntry) {
  struct Case {
    const char* typed;
    uint32_t end;
    const char* shown;
  };
  const Case cases[] = {
      {"1a.5", kReturn, "1.5"}, {"2500", kReturn, "1000.0"}, {"7", kEscape, "1000.0"}};
  for (const Case& c : cases) {
    const uint32_t focusBefore = window->FocusWindow();
    OpenEntry();
    // The box is drawn over the read-out, holding the value, all of it selected.
    EXPECT_EQ(editor->EntryBoxText(), DelayText());
    EXPECT_NE(Differing(OnScreen(), Snapshot()), 0);
    ASSERT_TRUE(window->TypeText(c.typed));
    ASSERT_TRUE(window->TypeKeysym(c.end));
    Settle();
    if (std::strcmp(c.typed, "1a.5") == 0) {
      EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0) << "the read-out shows 1.5 ms";
    }
    EXPECT_FALSE(editor->IsTextEntryOpen()) << c.typed;
    EXPECT_EQ(window->FocusWindow(), focusBefore) << "the focus stays where it was";
    EXPECT_EQ(DelayText(), c.shown) << c.typed;
    EXPECT_EQ(DifferingInDelayControl(OnScreen(), Snapshot()), 0) << c.typed;
  }
}

TEST_F(X11Editor, EntryKeysAndAPressElsewhere) {
  OpenEntry();
  // End, Backspace twice, Home, Delete: "1.0" -> "1" -> "" is too short; use the keys on "1.0".
  window->TypeKeysym(0xFF57);  // End
  window->TypeKeysym(0xFF08);  // BackSpace: "1."
  window->TypeKeysym(0xFF51);  // Left: caret after "1"
  window->TypeText("2");       // "12."
  window->TypeKeysym(0xFF50);  // Home
  window->TypeKeysym(0xFFFF);  // Delete: "2."
  window->TypeKeysym(0xFF53);  // Right
  window->TypeText("5");       // "25."
  Settle();
  EXPECT_EQ(editor->EntryBoxText(), "25.");
  // A press elsewhere on the editor commits.
  window->MovePointer(150, 10);
  window->Click(1);
  Settle();
  EXPECT_FALSE(editor->IsTextEntryOpen());
  EXPECT_EQ(DelayText(), "25.0");
  // A wheel turn cancels.
  OpenEntry();
  window->TypeText("9");
  window->MovePointer(150, 10);
  window->Click(4);
  Settle();
  EXPECT_FALSE(editor->IsTextEntryOpen());
  EXPECT_EQ(DelayText(), "25.0");
}

// The entry box as users meet it (under a window manager too, whose click-to-focus must not
// close it): a double click on the read-out opens it, presses inside it keep it open, Return
// commits; a press outside the editor, in the host's window or anywhere else, commits too.
TEST_F(X11Editor, TheEntryBoxStaysOpenUntilReturnOrAPressOutsideTheEditor) {
  window->MovePointer(46, 80);
  window->Click(1);
  window->Click(1);
  Settle();
  ASSERT_TRUE(editor->IsTextEntryOpen()) << "a double click opens the box";
  for (const int x : {5, 46, 88}) {
    window->MovePointer(x, 82);
    window->Click(1);
    Settle();
    ASSERT_TRUE(editor->IsTextEntryOpen()) << "a press at " << x << " in the box keeps it open";
  }
  ASSERT_TRUE(window->TypeText("12"));
  Settle();
  EXPECT_EQ(editor->EntryBoxText(), "12") << "the keys reach the box";
  ASSERT_TRUE(window->TypeKeysym(kReturn));
  Settle();
  EXPECT_FALSE(editor->IsTextEntryOpen());
  EXPECT_EQ(DelayText(), "12.0");

  struct Outside {
    int x, y;
    const char* where;
  };
  const Outside presses[] = {{350, 150, "in the host's window"}, {700, 600, "on the root"}};
  const char* typed[] = {"3", "4"};
  for (int i = 0; i < 2; ++i) {
    OpenEntry();
    ASSERT_TRUE(window->TypeText(typed[i]));
    window->MovePointer(presses[i].x, presses[i].y);
    window->Click(1);
    Settle();
    EXPECT_FALSE(editor->IsTextEntryOpen()) << presses[i].where;
    EXPECT_EQ(DelayText(), std::string(typed[i]) + ".0") << presses[i].where;
  }
  loop->Run(600ms);  // no double click with what follows
}

// The box covers the whole read-out, also where the text is wider than the control.
TEST_F(X11Editor, TheEntryBoxCoversTheWholeReadout) {
  const std::vector<uint32_t> shortReadout = Snapshot();  // "1.0 ms"
  OpenEntry();
  ASSERT_TRUE(window->TypeText("1000"));
  ASSERT_TRUE(window->TypeKeysym(kReturn));
  Settle();
  ASSERT_EQ(DelayText(), "1000.0");
  const std::vector<uint32_t> longReadout = Snapshot();  // "1000.0 ms", wider than the control
  OpenEntry();
  Settle();
  const std::vector<uint32_t> open = OnScreen();
  // Where the long text has ink the short one has not: the long text's ends.
  int textLeft = kWidth, textRight = -1;
  for (int y = 70; y < 90; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (longReadout[static_cast<size_t>(y * kWidth + x)] !=
          shortReadout[static_cast<size_t>(y * kWidth + x)]) {
        textLeft = std::min(textLeft, x);
        textRight = std::max(textRight, x);
      }
  ASSERT_LT(textLeft, 25) << "the text is wider than the control";
  ASSERT_GT(textRight, 68);
  // The box: its white background along its bottom row, below the text.
  int boxLeft = kWidth, boxRight = -1;
  for (int x = 0; x < kWidth; ++x)
    if (open[static_cast<size_t>(89 * kWidth + x)] == 0xFFFFFFu) {
      boxLeft = std::min(boxLeft, x);
      boxRight = std::max(boxRight, x);
    }
  EXPECT_LE(boxLeft, textLeft);
  EXPECT_GE(boxRight, textRight);
  window->TypeKeysym(kEscape);
  Settle();
}

TEST_F(X11Editor, RemovingWithTheBoxOpenAndAttachingAgainStartsClean) {
  OpenEntry();
  window->TypeText("3");
  plugin->view->removed();
  EXPECT_TRUE(window->Children().empty());
  EXPECT_FALSE(editor->IsTextEntryOpen());
  Attach();
  Settle();
  EXPECT_FALSE(editor->IsTextEntryOpen());
  EXPECT_EQ(editor->GetEntryState(), EntryIdle);
  EXPECT_EQ(DelayText(), "1.0");
  EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0);
}

TEST_F(X11Editor, KeysTheEditorDoesNotUseReachTheHost) {
  window->TakeKeyPresses();
  window->MovePointer(115, 47);
  window->TypeText("q");
  int presses = 0;
  // Through the editor to the host's window (the server delivers fake input in its own time).
  EXPECT_TRUE(loop->RunUntil([&] { return (presses += window->TakeKeyPresses()) >= 1; }, 2s));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(plugin->view->onKeyDown(u'q', 0, 0), kResultFalse);
  // With the box open, keys are the box's, from the window and from the host alike.
  OpenEntry();
  window->TakeKeyPresses();
  window->TypeText("4");
  ASSERT_TRUE(loop->RunUntil([&] { return editor->EntryBoxText() == "4"; }, 2s));
  Settle();
  EXPECT_EQ(window->TakeKeyPresses(), 0);
  EXPECT_EQ(plugin->view->onKeyDown(u'2', 0, 0), kResultTrue);
  EXPECT_EQ(editor->EntryBoxText(), "42");
  EXPECT_EQ(plugin->view->onKeyDown(u'\r', 0, 0), kResultTrue);
  Settle();
  EXPECT_EQ(DelayText(), "42.0");
}

// The audio thread ramps "Delay" through the processor while the editor is open; the knob and
// read-out follow on screen. Under the thread sanitizer this is the race check.
TEST_F(X11Editor, TheKnobFollowsTheAudioThread) {
  ProcessSetup setup{kRealtime, kSample64, 64, 48000.0};
  ASSERT_EQ(plugin->effect->activateBus(kAudio, kInput, 0, true), kResultOk);
  ASSERT_EQ(plugin->effect->activateBus(kAudio, kOutput, 0, true), kResultOk);
  ASSERT_EQ(plugin->effect->setupProcessing(setup), kResultOk);
  ASSERT_EQ(plugin->effect->setActive(true), kResultOk);
  constexpr int kBlocks = 200;
  // Down from 360.0 ms to 9.1 ms (knob frame 5), whose read-out fits the control as the
  // default's does.
  const auto rampValue = [](int block) {
    return 0.6 - 0.505 * block / (kBlocks - 1);
  };
  std::atomic<bool> done{false};
  std::thread audio([&] {
    double in[64] = {}, out[64];
    for (int block = 0; block < kBlocks; ++block) {
      auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
      changes->addChange(kDelay, 0, rampValue(block));
      host::MonoBlock data(in, out, 64, changes.get());
      plugin->effect->process(data.data());
      std::this_thread::sleep_for(1ms);
    }
    done = true;
  });
  const int before = editor->WindowPresentCount();
  loop->RunUntil([&] { return done.load(); }, 20s);
  audio.join();
  Settle();
  EXPECT_GT(editor->WindowPresentCount(), before + 1);  // it moved on screen while ramping
  EXPECT_EQ(plugin->Normalized(kDelay), rampValue(kBlocks - 1));
  EXPECT_EQ(DelayText(), "9.1");
  EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0);
  plugin->effect->setActive(false);
}

TEST_F(X11Editor, NothingDirtyPutsNothingOnScreen) {
  Settle();
  const int presents = editor->WindowPresentCount();
  loop->Run(2s);
  EXPECT_EQ(editor->WindowPresentCount(), presents);
  EXPECT_GE(loop->TimerCalls(), 40);  // the timer ran all along
}

TEST_F(X11Editor, TwoInstancesAtOnce) {
  host::X11HostWindow otherWindow(400, 200, 0, 250);
  auto otherLoop = IPtr<host::RunLoop>::adopt(new host::RunLoop);
  auto otherFrame = IPtr<host::PlugFrame>::adopt(new host::PlugFrame(otherLoop));
  Instance other(hostApp->asUnknown(), nullptr);
  ASSERT_EQ(other.view->setFrame(otherFrame.get()), kResultOk);
  ASSERT_EQ(other.view->attached(otherWindow.Handle(), "X11EmbedWindowID"), kResultOk);
  ASSERT_TRUE(other.effect->LoadPreset(2));
  otherLoop->Run(100ms);
  Settle();
  const auto otherPixels = otherWindow.Pixels(
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(other.Editor()->EditorWindowHandle())), 0,
      0, kWidth, kHeight);
  EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0);
  EXPECT_NE(Differing(otherPixels, OnScreen()), 0);  // each shows its own state
  EXPECT_EQ(otherWindow.Children().size(), 1u);
  other.view->removed();
  EXPECT_EQ(otherLoop->HandlerCount() + otherLoop->TimerCount(), 0);
  EXPECT_EQ(window->Children().size(), 1u);  // ours is still there
}

// Two views of one instance, each in a host window of its own: each has its own window, which
// neither attaching, removing nor releasing the other touches; both show the instance's state.
TEST_F(X11Editor, TwoViewsOfOneInstanceEachOwnTheirWindow) {
  host::X11HostWindow otherWindow(400, 200, 0, 250);
  auto second = IPtr<IPlugView>::adopt(plugin->effect->createView("editor"));
  ASSERT_TRUE(second);
  ASSERT_EQ(second->setFrame(frame.get()), kResultOk);
  ASSERT_EQ(second->attached(otherWindow.Handle(), "X11EmbedWindowID"), kResultOk);
  ProbedX11Editor* secondEditor = Instance::EditorOf(second.get());
  ASSERT_NE(secondEditor, nullptr);
  ASSERT_NE(secondEditor, editor);
  const auto secondId =
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(secondEditor->EditorWindowHandle()));
  ASSERT_TRUE(loop->RunUntil([&] { return secondEditor->WindowPresentCount() > 0; }, 2s));
  EXPECT_EQ(window->Children(), std::vector<uint32_t>{EditorWindow()}) << "ours stays";
  EXPECT_EQ(otherWindow.Children(), std::vector<uint32_t>{secondId});
  EXPECT_EQ(loop->HandlerCount(), 2);
  EXPECT_EQ(loop->TimerCount(), 2);

  // An edit in one window shows in both.
  DragUp(kKnobs[1], false);
  Settle();
  EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0);
  EXPECT_EQ(Differing(otherWindow.Pixels(secondId, 0, 0, kWidth, kHeight), Snapshot()), 0);

  // Removing ours leaves the other open and following the instance.
  ASSERT_EQ(plugin->view->removed(), kResultOk);
  EXPECT_TRUE(window->Children().empty());
  EXPECT_EQ(otherWindow.Children(), std::vector<uint32_t>{secondId});
  ASSERT_TRUE(plugin->effect->LoadPreset(3));
  loop->Run(100ms);
  otherWindow.Sync();
  EXPECT_EQ(Differing(otherWindow.Pixels(secondId, 0, 0, kWidth, kHeight), Snapshot()), 0);

  // Attached again, ours does not touch the other's; the other released without removed()
  // takes only its own window, and nothing of it stays on the loop.
  Attach();
  EXPECT_EQ(otherWindow.Children(), std::vector<uint32_t>{secondId});
  second.reset();
  otherWindow.Sync();
  EXPECT_TRUE(otherWindow.Children().empty());
  EXPECT_EQ(window->Children(), std::vector<uint32_t>{EditorWindow()});
  EXPECT_EQ(loop->HandlerCount(), 1);
  EXPECT_EQ(loop->TimerCount(), 1);
  Settle();
  EXPECT_EQ(Differing(OnScreen(), Snapshot()), 0);
}

// attached makes a window or answers kResultFalse: a type this build does not embed into, none,
// or no parent opens nothing and registers nothing on the host's loop.
TEST_F(X11Editor, OnlyItsOwnWindowTypeInAParentIsAttached) {
  plugin->view->removed();
  const int registrations = loop->Registrations();
  struct Case {
    void* parent;
    FIDString type;
  };
  for (const Case& c : {Case{window->Handle(), "HWND"}, Case{window->Handle(), "NSView"},
                        Case{window->Handle(), nullptr}, Case{window->Handle(), "x11embedwindowid"},
                        Case{nullptr, "X11EmbedWindowID"}}) {
    EXPECT_EQ(plugin->view->attached(c.parent, c.type), kResultFalse)
        << (c.type ? c.type : "(null)");
    window->Sync();
    EXPECT_TRUE(window->Children().empty());
    EXPECT_EQ(plugin->view->removed(), kResultOk);
  }
  EXPECT_EQ(loop->Registrations(), registrations);
  Attach();
}

TEST_F(X11Editor, AttachAndRemoveCyclesLeaveNothingBehind) {
  plugin->view->removed();
  const int descriptors = OpenDescriptors();
  const int registrations = loop->Registrations();
  for (int cycle = 0; cycle < 200; ++cycle) {
    ASSERT_EQ(plugin->view->attached(window->Handle(), "X11EmbedWindowID"), kResultOk);
    if (cycle % 50 == 0)
      loop->Run(50ms);  // now and then with events and ticks in between
    ASSERT_EQ(plugin->view->removed(), kResultOk);
  }
  EXPECT_EQ(loop->Registrations(), registrations + 400);
  EXPECT_EQ(loop->HandlerCount(), 0);
  EXPECT_EQ(loop->TimerCount(), 0);
  EXPECT_EQ(window->DescendantCount(), 0);
  EXPECT_EQ(OpenDescriptors(), descriptors);
  Attach();  // TearDown removes it
}

}  // namespace
