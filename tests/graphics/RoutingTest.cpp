// Mouse routing and parameter binding: which control takes an event, capture from press to
// release, the begin and end notifications, the host's parameter menu, and host changes
// reaching the bound controls.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/IKeyCode.h"
#include "graphics/IKnobMultiControl.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// Two controls are enough for routing: a background without a parameter at index 0 and a knob
// above it at index 1, bound to parameter 1. What the controls receive is read from their events,
// what the host is told from plugin.log.
class RoutingTest : public ::testing::Test {
protected:
  // The binding kind is an argument so that a derived fixture can choose another one; the default
  // serves TEST_F, which constructs the fixture without arguments. The plug-in is declared before
  // graphics because graphics is given its address.
  explicit RoutingTest(int bindingKind = 1) : plugin(bindingKind), graphics(&plugin) {
    background = graphics.AddProbe(IRectangle(0, 0, 300, 100));
    knob = graphics.AddProbe(IRectangle(94, 26, 137, 69), 1);
  }

  RecordingPlugin plugin;
  TestGraphics graphics;
  ProbeControl* background;
  ProbeControl* knob;
};

TEST_F(RoutingTest, PressDragReleaseIsOneEdit) {
  graphics.HandleMouseDown(100, 50, Left());
  graphics.HandleMouseDrag(100, 50, Left());  // no movement: not passed on
  // Deltas run from the previous position, not from the press: 50 to 40 gives "0 -10", and the
  // next move from (100, 40) to (103, 40) gives "3 0".
  graphics.HandleMouseDrag(100, 40, Left());
  graphics.HandleMouseDrag(103, 40, Left());
  graphics.HandleMouseUp(103, 40, Left());
  EXPECT_EQ(knob->events, (Log{"down 100 50", "drag 0 -10", "drag 3 0", "up"}));
  // No "perform" stands between the two, because ProbeControl records a drag without changing its
  // value. Begin and end come from the press and the release themselves.
  EXPECT_EQ(plugin.log, (Log{"begin 1", "end 1"}));
  EXPECT_EQ(graphics.GetCaptureIndex(), -1);
}

TEST_F(RoutingTest, CapturedControlTakesEverythingUntilRelease) {
  graphics.HandleMouseDown(100, 50, Left());
  graphics.HandleMouseDrag(10, 90, Left());     // over the background
  // The position is not held to the editor's bounds: from (10, 90) to (-400, 900) the control gets
  // the full -410 and 810.
  graphics.HandleMouseDrag(-400, 900, Left());  // outside the editor
  graphics.HandleMouseUp(-400, 900, Left());
  EXPECT_EQ(knob->events, (Log{"down 100 50", "drag -90 40", "drag -410 810", "up"}));
  EXPECT_TRUE(background->events.empty());
  EXPECT_EQ(plugin.log, (Log{"begin 1", "end 1"}));
  graphics.HandleMouseDrag(0, 0, Left());
  EXPECT_EQ(knob->events.size(), 4u) << "no drag without capture";
}

TEST_F(RoutingTest, RightPressOnABoundControlShowsTheHostMenu) {
  graphics.HandleMouseDown(100, 50, Right());
  EXPECT_EQ(plugin.log, Log{"menu 1 100 50"});
  EXPECT_TRUE(knob->events.empty()) << "the control sees nothing of the click";
  EXPECT_EQ(graphics.GetCaptureIndex(), -1);

  graphics.HandleMouseDown(10, 10, Right());
  EXPECT_EQ(background->events, Log{"down 10 10"}) << "no parameter: the background takes it";
  EXPECT_EQ(plugin.log.size(), 1u);
}

class OtherBindingTest : public RoutingTest {
protected:
  // With binding kind 0 a right press is handled like any other press: it opens an edit and goes
  // to the control, and no host menu is asked for.
  OtherBindingTest() : RoutingTest(0) {}
};

TEST_F(OtherBindingTest, RightPressReachesTheControl) {
  graphics.HandleMouseDown(100, 50, Right());
  EXPECT_EQ(plugin.log, Log{"begin 1"});
  EXPECT_EQ(knob->events, Log{"down 100 50"});
}

TEST_F(RoutingTest, DoubleClickSendsNoBeginButItsReleaseEnds) {
  // Two different values, to tell which one the double click brings back: IControl's handler
  // returns to the 0.4 given by SetValueFromPlugin, not to the 0.9 set after it.
  knob->SetValueFromPlugin(0.4);
  knob->SetValue(0.9);
  // False, as a double click takes no capture. The release that follows still finds the knob under
  // the pointer and sends "end 1", so the host sees an end without a begin.
  EXPECT_FALSE(graphics.HandleDoubleClick(100, 50, Left()));
  graphics.HandleMouseUp(100, 50, Left());
  EXPECT_EQ(knob->events, (Log{"double", "up"}));
  EXPECT_EQ(plugin.log, (Log{"perform 1 0.4", "end 1"}));
}

TEST_F(RoutingTest, DoubleClickAsSinglePressCaptures) {
  // With this set the second press arrives as MouseDown and captures the knob, so that a drag can
  // follow. Even then no begin is sent.
  knob->SetDoubleClickAsSingle(true);
  EXPECT_TRUE(graphics.HandleDoubleClick(100, 50, Left()));
  EXPECT_EQ(graphics.GetCaptureIndex(), 1);
  EXPECT_EQ(knob->events, Log{"down 100 50"});
  EXPECT_TRUE(plugin.log.empty());
}

TEST_F(RoutingTest, WheelReachesTheControlUnderThePointerWithoutNotifications) {
  graphics.HandleMouseWheel(100, 50, Left(), -2);
  graphics.HandleMouseWheel(10, 10, Left(), 1);
  EXPECT_EQ(knob->events, Log{"wheel -2"});
  EXPECT_EQ(background->events, Log{"wheel 1"});
  EXPECT_TRUE(plugin.log.empty());
}

TEST_F(RoutingTest, HiddenAndGreyedControlsAreNotHit) {
  EXPECT_EQ(graphics.ControlIndexAt(100, 50, false), 1);
  knob->SetGrayed(true);
  EXPECT_EQ(graphics.ControlIndexAt(100, 50, false), 0);
  knob->SetHoverWhenGrayed(true);
  // The last argument asks for hover. Without it a greyed control is passed over even if it takes
  // hover, and the search goes on to the background at index 0.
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

TEST_F(RoutingTest, TopMostControlWins) {
  // Added last, it gets the highest index and lies above the knob. Where areas overlap, the
  // control added later takes the event.
  ProbeControl* over = graphics.AddProbe(IRectangle(90, 20, 140, 70), 3);
  graphics.HandleMouseDown(100, 50, Left());
  EXPECT_EQ(over->events, Log{"down 100 50"});
  EXPECT_TRUE(knob->events.empty());
}

TEST_F(RoutingTest, KeysReachTheControlUnderThePointerButNotTheBackground) {
  EXPECT_FALSE(graphics.HandleKeyDown(100, 50, KeySpace)) << "a knob that does not use keys";
  knob->usesKeys = true;
  EXPECT_TRUE(graphics.HandleKeyDown(100, 50, KeyLetterA + 2));
  background->usesKeys = true;
  EXPECT_FALSE(graphics.HandleKeyDown(10, 90, KeySpace)) << "the background never takes keys";
  EXPECT_FALSE(graphics.HandleKeyDown(100, 50, KeyNotMapped));
  // The first key was passed on too: its false was the probe's own answer. KeyNotMapped is missing
  // here because it is turned away before any control sees it.
  EXPECT_EQ(knob->events, (Log{"key 0", "key 17"}));
  EXPECT_TRUE(background->events.empty());
}

// A real knob: a press pushes nothing, a drag of 43 pixels up moves "Blend" by a quarter.
TEST(KnobGesture, DragSetsTheParameterInsideOneEdit) {
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  IBitmapStrip strip;
  strip.width = 43;
  strip.height = 1849;
  strip.frameCount = 43;
  auto* knob = new IKnobMultiControl(&plugin, 94, 26, 1, strip, DirectionVertical, 4.0);
  graphics.AddControl(knob);
  graphics.UpdateControlsFromParam(1, 0.5, true);
  graphics.HandleMouseDown(110, 60, Left());
  // From y = 60 to y = 17 is 43 pixels up, the height of one frame. With the factor of 4.0 given
  // to the knob that is 43 / (43 x 4) = 0.25, so 0.5 becomes 0.75, or 75 on Blend's range of 0 to
  // 100.
  graphics.HandleMouseDrag(110, 17, Left());
  graphics.HandleMouseUp(110, 17, Left());
  EXPECT_EQ(plugin.log, (Log{"begin 1", "perform 1 0.75", "end 1"}));
  EXPECT_DOUBLE_EQ(plugin.GetParameter(1)->GetValue(), 75.0);
}

TEST(UpdateControlsFromParam, ReachesExactlyTheBoundControls) {
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  ProbeControl* delay = graphics.AddProbe(IRectangle(25, 26, 68, 90), 0);
  ProbeControl* blend = graphics.AddProbe(IRectangle(94, 26, 137, 69), 1);
  ProbeControl* feedback = graphics.AddProbe(IRectangle(232, 26, 275, 69), 3);
  ProbeControl* twin = graphics.AddProbe(IRectangle(0, 0, 10, 10), 3);
  ProbeControl* follower = graphics.AddProbe(IRectangle(10, 0, 20, 10), 1);
  // Auxiliary entries are numbered in the order added: parameter 2 is entry 0 and parameter 3 is
  // entry 1, which is the one read below. The control's main parameter stays 1.
  follower->AddAuxParam(2);
  follower->AddAuxParam(3);
  for (int i = 0; i < 4; ++i)
    graphics.UpdateControlsFromParam(i, 0.5, true);
  // Painted twice, since a redraw request keeps a control dirty for one more paint. With a single
  // paint the dirty checks below could see marks left by the loop above.
  graphics.CleanAll();
  graphics.CleanAll();

  graphics.UpdateControlsFromParam(3, 0.8, true);
  EXPECT_DOUBLE_EQ(feedback->GetValue(), 0.8);
  EXPECT_DOUBLE_EQ(twin->GetValue(), 0.8) << "every control bound to the parameter";
  EXPECT_DOUBLE_EQ(follower->GetAuxValue(1), 0.8) << "and the auxiliary entry";
  EXPECT_TRUE(feedback->IsMarkedDirty());
  EXPECT_FALSE(delay->IsMarkedDirty());
  EXPECT_FALSE(blend->IsMarkedDirty());

  graphics.UpdateControlsFromParam(0, 250.075, false);
  // Delay runs from 0.1 to 1000 with a curve exponent of 2: (250.075 - 0.1) / 999.9 = 0.25, and
  // its square root is 0.5.
  EXPECT_NEAR(delay->GetValue(), 0.5, 1e-12) << "plain values are normalised by the parameter";
  graphics.UpdateControlsFromParam(0, 5000.0, false);
  // 5000 lies above the maximum of 1000 and is held to the top of the range.
  EXPECT_DOUBLE_EQ(delay->GetValue(), 1.0);
  graphics.UpdateControlsFromParam(9, 0.1, false);  // no such parameter
  graphics.UpdateControlsFromParam(9, 0.1, true);   // nothing bound to it
  EXPECT_DOUBLE_EQ(delay->GetValue(), 1.0);
  EXPECT_TRUE(plugin.log.empty()) << "nothing is pushed back";
}

}  // namespace
