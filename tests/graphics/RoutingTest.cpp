// Mouse routing and parameter binding: which control takes an event, capture from press to
// release, the begin and end notifications, the host's parameter menu, and host changes
// reaching the bound controls.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/IKeyCode.h"
#include "graphics/IKnobMultiControl.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Log = std::vector<std::string>;

// Two probes share the editor: the background at index 0 covers all 300 by 100 pixels and is bound
// to no parameter, and the knob at index 1 lies over it, bound to parameter 1. So (100, 50) meets
// both and (10, 10) only the background. The probes record what reaches them and the plug-in
// records what the editor reports, which lets each test compare both sides of one event.
class RoutingTest : public ::testing::Test {
protected:
  // With binding kind 1 a right press on a bound control goes to the host's menu; OtherBindingTest
  // passes 0 to see the press handled without one.
  explicit RoutingTest(int bindingKind = 1) : plugin(bindingKind), graphics(&plugin) {
    background = graphics.AddProbe(IRectangle(0, 0, 300, 100));
    knob = graphics.AddProbe(IRectangle(94, 26, 137, 69), 1);
  }

  // Declared before graphics, which takes its address: members are constructed in this order and
  // destroyed in reverse.
  RecordingPlugin plugin;
  TestGraphics graphics;
  ProbeControl* background;
  ProbeControl* knob;
};

// Drags arrive as differences from the last position, not from the press: 50 to 40 gives -10, then
// 100 to 103 gives 3. The probe records a drag without changing its value, so no "perform" stands
// between begin and end.
TEST_F(RoutingTest, PressDragReleaseIsOneEdit) {
  graphics.HandleMouseDown(100, 50, Left());
  graphics.HandleMouseDrag(100, 50, Left());  // no movement: not passed on
  graphics.HandleMouseDrag(100, 40, Left());
  graphics.HandleMouseDrag(103, 40, Left());
  graphics.HandleMouseUp(103, 40, Left());
  EXPECT_EQ(knob->events, (Log{"down 100 50", "drag 0 -10", "drag 3 0", "up"}));
  EXPECT_EQ(plugin.log, (Log{"begin 1", "end 1"}));
  EXPECT_EQ(graphics.GetCaptureIndex(), -1);
}

// Capture outranks the hit test, so positions over another control or outside the editor still go
// to the knob. From (100, 50) to (10, 90) is -90 40, and from there to (-400, 900) is -410 810.
TEST_F(RoutingTest, CapturedControlTakesEverythingUntilRelease) {
  graphics.HandleMouseDown(100, 50, Left());
  graphics.HandleMouseDrag(10, 90, Left());     // over the background
  graphics.HandleMouseDrag(-400, 900, Left());  // outside the editor
  graphics.HandleMouseUp(-400, 900, Left());
  EXPECT_EQ(knob->events, (Log{"down 100 50", "drag -90 40", "drag -410 810", "up"}));
  EXPECT_TRUE(background->events.empty());
  EXPECT_EQ(plugin.log, (Log{"begin 1", "end 1"}));
  graphics.HandleMouseDrag(0, 0, Left());
  EXPECT_EQ(knob->events.size(), 4u) << "no drag without capture";
}

// The host's menu replaces the whole press: no event to the control, no begin and no capture, so
// there is no edit left waiting for a release.
TEST_F(RoutingTest, RightPressOnABoundControlShowsTheHostMenu) {
  graphics.HandleMouseDown(100, 50, Right());
  EXPECT_EQ(plugin.log, Log{"menu 1 100 50"});
  EXPECT_TRUE(knob->events.empty()) << "the control sees nothing of the click";
  EXPECT_EQ(graphics.GetCaptureIndex(), -1);

  // A control without a parameter has nothing to offer a host menu, and its press sends no begin
  // either, so the plug-in's log stays at one entry.
  graphics.HandleMouseDown(10, 10, Right());
  EXPECT_EQ(background->events, Log{"down 10 10"}) << "no parameter: the background takes it";
  EXPECT_EQ(plugin.log.size(), 1u);
}

// The same two probes under binding kind 0, where a right press takes the ordinary path.
class OtherBindingTest : public RoutingTest {
protected:
  OtherBindingTest() : RoutingTest(0) {}
};

TEST_F(OtherBindingTest, RightPressReachesTheControl) {
  graphics.HandleMouseDown(100, 50, Right());
  EXPECT_EQ(plugin.log, Log{"begin 1"});
  EXPECT_EQ(knob->events, Log{"down 100 50"});
}

// The double click goes back to the 0.4 that came from the plug-in, not to the 0.9 set afterwards
// nor to Blend's own default of 100 %. SetValue sends nothing by itself, since the log starts with
// the begin of the double click.
TEST_F(RoutingTest, DoubleClickIsAnEditThatItsReleaseEnds) {
  knob->SetValueFromPlugin(0.4);
  knob->SetValue(0.9);
  EXPECT_FALSE(graphics.HandleDoubleClick(100, 50, Left()));
  graphics.HandleMouseUp(100, 50, Left());
  EXPECT_EQ(knob->events, (Log{"double", "up"}));
  EXPECT_EQ(plugin.log, (Log{"begin 1", "perform 1 0.4", "end 1"}));
}

// The result tells whether the double click was handled as a press: true here, false in the test
// above. The control then gets "down" instead of "double", and the edit stays open because no
// release follows.
TEST_F(RoutingTest, DoubleClickAsSinglePressCaptures) {
  knob->SetDoubleClickAsSingle(true);
  EXPECT_TRUE(graphics.HandleDoubleClick(100, 50, Left()));
  EXPECT_EQ(graphics.GetCaptureIndex(), 1);
  EXPECT_EQ(knob->events, Log{"down 100 50"});
  EXPECT_EQ(plugin.log, Log{"begin 1"});
}

// A wheel turn has no release to end it, so begin and end are both sent within the one call. The
// background gets its event too, but being unbound it adds nothing to the plug-in's log.
TEST_F(RoutingTest, WheelReachesTheControlUnderThePointerAsAnEditOfItsOwn) {
  graphics.HandleMouseWheel(100, 50, Left(), -2);
  graphics.HandleMouseWheel(10, 10, Left(), 1);
  EXPECT_EQ(knob->events, Log{"wheel -2"});
  EXPECT_EQ(background->events, Log{"wheel 1"});
  EXPECT_EQ(plugin.log, (Log{"begin 1", "end 1"}));
}

// The last argument of ControlIndexAt asks for a hover hit. A greyed control is found only if that
// is true and the control takes hover when greyed; a hidden one is passed over even then. The
// search falls through to the control below, index 0, and gives -1 when none is left.
TEST_F(RoutingTest, HiddenAndGreyedControlsAreNotHit) {
  EXPECT_EQ(graphics.ControlIndexAt(100, 50, false), 1);
  knob->SetGrayed(true);
  EXPECT_EQ(graphics.ControlIndexAt(100, 50, false), 0);
  knob->SetHoverWhenGrayed(true);
  EXPECT_EQ(graphics.ControlIndexAt(100, 50, false), 0);
  EXPECT_EQ(graphics.ControlIndexAt(100, 50, true), 1) << "greyed but taking hover";
  knob->SetGrayed(false);
  knob->SetHidden(true);
  EXPECT_EQ(graphics.ControlIndexAt(100, 50, true), 0);
  background->SetHidden(true);
  EXPECT_EQ(graphics.ControlIndexAt(100, 50, false), -1);
  graphics.HandleMouseDown(100, 50, Left());
  graphics.HandleMouseUp(100, 50, Left());
  EXPECT_TRUE(plugin.log.empty()) << "an event meeting no control is dropped";
}

// Controls added later lie on top. The new probe covers the knob completely, and only the upper
// one hears of the press.
TEST_F(RoutingTest, TopMostControlWins) {
  ProbeControl* over = graphics.AddProbe(IRectangle(90, 20, 140, 70), 3);
  graphics.HandleMouseDown(100, 50, Left());
  EXPECT_EQ(over->events, Log{"down 100 50"});
  EXPECT_TRUE(knob->events.empty());
}

// The result is the control's own answer, so the first key is recorded although the knob declines
// it. A key that is not mapped never gets as far as the control, which leaves two entries for
// three presses over the knob.
TEST_F(RoutingTest, KeysReachTheControlUnderThePointerButNotTheBackground) {
  EXPECT_FALSE(graphics.HandleKeyDown(100, 50, KeySpace)) << "a knob that does not use keys";
  knob->usesKeys = true;
  EXPECT_TRUE(graphics.HandleKeyDown(100, 50, KeyLetterA + 2));
  background->usesKeys = true;
  EXPECT_FALSE(graphics.HandleKeyDown(10, 90, KeySpace)) << "the background never takes keys";
  EXPECT_FALSE(graphics.HandleKeyDown(100, 50, KeyNotMapped));
  EXPECT_EQ(knob->events, (Log{"key 0", "key 17"}));
  EXPECT_TRUE(background->events.empty());
}

// A real knob: a press pushes nothing, a drag of 43 pixels up moves "Blend" by a quarter.
TEST(KnobGesture, DragSetsTheParameterInsideOneEdit) {
  // The press is at y 60 and the drag ends at 17, 43 pixels higher. Over a knob 43 pixels high
  // with a gearing of 4 that is 43 / 43 / 4 = 0.25, so 0.5 becomes 0.75, or 75 on Blend's range of
  // 0 to 100.
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  IBitmapStrip strip;
  strip.width = 43;
  strip.height = 1849;
  strip.frameCount = 43;
  auto* knob = new IKnobMultiControl(&plugin, 94, 26, 1, strip, DirectionVertical, 4.0);
  graphics.AddControl(knob);
  // Gives the knob its starting value the way a host change does, which logs no edit.
  graphics.UpdateControlsFromParam(1, 0.5, true);
  graphics.HandleMouseDown(110, 60, Left());
  graphics.HandleMouseDrag(110, 17, Left());
  graphics.HandleMouseUp(110, 17, Left());
  EXPECT_EQ(plugin.log, (Log{"begin 1", "perform 1 0.75", "end 1"}));
  EXPECT_DOUBLE_EQ(plugin.GetParameter(1)->GetValue(), 75.0);
}

// Follows host changes to the controls by primary and auxiliary binding, with normalised values
// (last argument true) and plain ones (false).
TEST(UpdateControlsFromParam, ReachesExactlyTheBoundControls) {
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  ProbeControl* delay = graphics.AddProbe(IRectangle(25, 26, 68, 90), 0);
  ProbeControl* blend = graphics.AddProbe(IRectangle(94, 26, 137, 69), 1);
  ProbeControl* feedback = graphics.AddProbe(IRectangle(232, 26, 275, 69), 3);
  ProbeControl* twin = graphics.AddProbe(IRectangle(0, 0, 10, 10), 3);
  ProbeControl* follower = graphics.AddProbe(IRectangle(10, 0, 20, 10), 1);
  // Auxiliary entries count from 0 in the order they are added, so parameter 2 is entry 0 and
  // parameter 3 is entry 1, the one read below.
  follower->AddAuxParam(2);
  follower->AddAuxParam(3);
  for (int i = 0; i < 4; ++i)
    graphics.UpdateControlsFromParam(i, 0.5, true);
  // The dirty marks left by the seeding must be gone before the next update, or the checks below
  // could not tell which controls that update reached.
  graphics.CleanAll();
  graphics.CleanAll();

  graphics.UpdateControlsFromParam(3, 0.8, true);
  EXPECT_DOUBLE_EQ(feedback->GetValue(), 0.8);
  EXPECT_DOUBLE_EQ(twin->GetValue(), 0.8) << "every control bound to the parameter";
  EXPECT_DOUBLE_EQ(follower->GetAuxValue(1), 0.8) << "and the auxiliary entry";
  EXPECT_TRUE(feedback->IsMarkedDirty());
  EXPECT_FALSE(delay->IsMarkedDirty());
  EXPECT_FALSE(blend->IsMarkedDirty());

  // Delay runs from 0.1 to 1000 with a curve exponent of 2: (250.075 - 0.1) / 999.9 = 0.25, whose
  // square root is 0.5. The 5000 further down lies beyond the range and ends at 1.
  graphics.UpdateControlsFromParam(0, 250.075, false);
  EXPECT_NEAR(delay->GetValue(), 0.5, 1e-12) << "plain values are normalised by the parameter";
  graphics.UpdateControlsFromParam(0, 5000.0, false);
  EXPECT_DOUBLE_EQ(delay->GetValue(), 1.0);
  graphics.UpdateControlsFromParam(9, 0.1, false);  // no such parameter
  graphics.UpdateControlsFromParam(9, 0.1, true);   // nothing bound to it
  EXPECT_DOUBLE_EQ(delay->GetValue(), 1.0);
  EXPECT_TRUE(plugin.log.empty()) << "nothing is pushed back";
}

// Whether the log holds edits in pairs: every perform inside a begin ... end of its parameter,
// no begin inside another, every begin ended. The first fault, or "" when there is none.
std::string EditPairFault(const Log& log) {
  // Index of the parameter whose edit is open, kept as text so that empty can mean none, while
  // parameter 0 is still "0".
  std::string open;
  for (const std::string& entry : log) {
    const std::string kind = entry.substr(0, entry.find(' '));
    const std::string rest = entry.substr(entry.find(' ') + 1);
    // For "perform 1 0.75" this cuts the value off and leaves "1"; "begin 1" has no further space,
    // so the rest is taken whole.
    const std::string param = rest.substr(0, rest.find(' '));
    if (kind == "begin") {
      if (!open.empty())
        return entry + " inside an open edit";
      open = param;
    } else if (kind == "perform" && open != param) {
      return entry + " outside its edit";
    } else if (kind == "end") {
      if (open != param)
        return entry + " without its begin";
      open.clear();
    }
  }
  return open.empty() ? "" : "edit of " + open + " left open";
}

// Every gesture that edits, as a window hands it over, brackets its changes with one begin and
// one end: drag, wheel, double-click reset, typed entry (a right press prompts in a binding
// without a host menu) and a menu choice.
TEST(EditPairs, EveryEditingGestureSendsBeginAndEndInPairs) {
  struct Gesture {
    const char* name;
    std::function<void(TestGraphics&)> act;
  };
  const Gesture gestures[] = {
      {"drag",
       [](TestGraphics& g) {
         g.HandleMouseDown(115, 47, Left());
         g.HandleMouseDrag(115, 37, Left());
         g.HandleMouseUp(115, 37, Left());
       }},
      {"wheel",
       [](TestGraphics& g) {
         g.HandleMouseWheel(115, 47, IMouseState(), 2);
       }},
      {"double-click reset",
       [](TestGraphics& g) {
         // The first click's press and release form a pair of their own before the double click
         // opens the second one.
         g.HandleMouseDown(115, 47, Left());
         g.HandleMouseUp(115, 47, Left());
         g.HandleDoubleClick(115, 47, Left());
         g.HandleMouseUp(115, 47, Left());
       }},
      {"typed entry",
       [](TestGraphics& g) {
         g.HandleMouseDown(115, 47, Right());
         g.HandleMouseUp(115, 47, IMouseState());
         g.TypeIntoEntryBox("25\r");
         // Enter only requests the commit; the tick carries it out, and without it no perform
         // would be logged.
         g.Tick();
       }},
      {"menu choice",
       [](TestGraphics& g) {
         // The choice has to be waiting before the press, because the press itself opens the menu.
         g.ChooseInNextMenu(2);
         g.HandleMouseDown(250, 47, Right());
         g.HandleMouseUp(250, 47, IMouseState());
       }},
  };
  for (const Gesture& gesture : gestures) {
    // Built anew for each gesture so that none inherits another's state. Binding kind 0 lets right
    // presses through to the controls, and the fifth parameter, left undefined by the plug-in,
    // becomes the list of named values.
    RecordingPlugin plugin(0, 5);
    IParameter* mode = plugin.GetParameter(4);
    mode->DefineEnum("Mode", 0, 3, "");
    for (int i = 0; i < 3; ++i)
      mode->AddValueText(i, i == 0 ? "Slow" : i == 1 ? "Medium" : "Fast");
    TestGraphics graphics(&plugin);
    graphics.AddProbe(IRectangle(0, 0, 300, 100));
    KIT_MemBitmap pixels(43, 43 * 43);
    IBitmapStrip strip;
    strip.bitmap = &pixels;
    strip.width = 43;
    strip.height = 43 * 43;
    strip.frameCount = 43;
    auto* knob = new IKnobMultiControl(&plugin, 94, 26, 1, strip, DirectionVertical, 4.0);
    // The typed entry and the menu choice both depend on prompting being allowed, here and on the
    // probe for "Mode".
    knob->SetPromptDisabled(false);
    graphics.AddControl(knob);
    graphics.AddProbe(IRectangle(232, 26, 275, 69), 4)->SetPromptDisabled(false);
    for (int i = 0; i < 5; ++i)
      graphics.UpdateControlsFromParam(i, plugin.GetParameter(i)->GetNormalizedValue(), true);
    plugin.SetParameterFromEditor(1, 0.3);  // away from the default, so a reset changes it
    graphics.UpdateControlsFromParam(1, 0.3, true);
    // Drops whatever the setup logged, so that only the gesture is judged.
    plugin.log.clear();

    gesture.act(graphics);
    EXPECT_EQ(EditPairFault(plugin.log), "") << gesture.name;
    // An empty log has no pairing fault either, so at least one perform is required as well.
    EXPECT_NE(std::count_if(plugin.log.begin(), plugin.log.end(),
                            [](const std::string& e) { return e.rfind("perform", 0) == 0; }),
              0)
        << gesture.name << ": it edits";
  }
}

// A right press that shows the host's menu begins no edit, so its release ends none.
TEST_F(RoutingTest, TheReleaseOfAHostMenuPressEndsNothing) {
  graphics.HandleMouseDown(100, 50, Right());
  graphics.HandleMouseUp(100, 50, IMouseState());
  EXPECT_EQ(plugin.log, Log{"menu 1 100 50"});
}

}  // namespace
