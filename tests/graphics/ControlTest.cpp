// The controls on their own: knob arithmetic, values from the plug-in and from the user, the
// double-click reset, clamping, greying, and the prompt a right-click asks for.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/IKnobMultiControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 43-frame strip of 43 x 43 frames, without pixels: the arithmetic does not need them.
IBitmapStrip KnobStrip() {
  IBitmapStrip strip;
  strip.width = 43;
  // 43 frames stacked, 1849 / 43 = 43 pixels each.
  strip.height = 1849;
  strip.frameCount = 43;
  return strip;
}

class KnobTest : public ::testing::Test {
protected:
  KnobTest() {
    knob = new IKnobMultiControl(&plugin, 94, 26, 1, KnobStrip(), DirectionVertical, 4.0);
    graphics.AddControl(knob);
  }

  // Sets the starting value and then empties the log, so a test sees only the pushes caused by
  // what it does next.
  void Start(double value) {
    knob->SetValue(value);
    plugin.log.clear();
  }

  // Declared before graphics, which is given its address: members are destroyed in reverse order,
  // so the plug-in outlives the graphics.
  RecordingPlugin plugin;
  TestGraphics graphics{&plugin};
  IKnobMultiControl* knob;
};

TEST_F(KnobTest, AreaIsOneFrameAtItsCorner) {
  EXPECT_EQ(knob->GetDrawArea(), IRectangle(94, 26, 137, 69));
}

TEST_F(KnobTest, DragArithmetic) {
  // Full travel is the 43-pixel frame times the gearing of 4.0, that is 172 pixels. 43 pixels are
  // 43 / 172 = 0.25, so 0.5 becomes 0.75, or 0.525 with a modifier key. Up is negative dY and
  // raises the value.
  struct Case {
    const char* name;
    int dX, dY;
    bool shift, control;
    double expected;
  } cases[] = {
      {"up 43 px: a quarter", 0, -43, false, false, 0.75},
      {"down 43 px", 0, 43, false, false, 0.25},
      {"with Shift: a tenth of that", 0, -43, true, false, 0.525},
      {"with Ctrl likewise", 0, -43, false, true, 0.525},
      {"sideways movement is ignored", 100, 0, false, false, 0.5},
  };
  for (const Case& c : cases) {
    Start(0.5);
    knob->MouseDrag(0, 0, c.dX, c.dY, Left(c.shift, c.control));
    EXPECT_DOUBLE_EQ(knob->GetValue(), c.expected) << c.name;
    ASSERT_EQ(plugin.log.size(), 1u) << c.name;
    EXPECT_EQ(plugin.log[0], "perform 1 " + RecordingPlugin::Number(c.expected))
        << c.name << ": pushed at once";
  }
  // The last case pushed 0.5, which parameter 1 holds as 50.0 in its own units.
  EXPECT_DOUBLE_EQ(plugin.GetParameter(1)->GetValue(), 50.0);
}

TEST_F(KnobTest, MovementBeyondTheEndIsLost) {
  // The first drag would reach 0.9 + 100 / 172, about 1.48, and stops at 1.0. Nothing of the
  // excess is remembered, so one pixel down takes off 1 / 172 at once.
  Start(0.9);
  knob->MouseDrag(0, 0, 0, -100, Left());
  knob->MouseDrag(0, 0, 0, -100, Left());
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0);
  knob->MouseDrag(0, 0, 0, 1, Left());
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1.0 - 1.0 / 172.0)
      << "falls as soon as the pointer moves down";
}

TEST_F(KnobTest, HorizontalKnobFollowsX) {
  auto* slider = new IKnobMultiControl(&plugin, 0, 0, 2, KnobStrip(), DirectionHorizontal, 4.0);
  graphics.AddControl(slider);
  slider->SetValue(0.5);
  // Moving right raises the value by 43 / 172 = 0.25, and the large vertical movement counts for
  // nothing.
  slider->MouseDrag(0, 0, 43, -500, Left());
  EXPECT_DOUBLE_EQ(slider->GetValue(), 0.75);
}

TEST_F(KnobTest, WheelArithmetic) {
  // A notch is worth 0.01, or 0.001 with Shift: two notches down from 0.5 give 0.48. The first and
  // last rows would pass the ends, at 1.005 and -0.0005, and stop at 1.0 and 0.0.
  struct Case {
    double start;
    int notches;
    bool shift;
    double expected;
  } cases[] = {{0.995, 1, false, 1.0},
               {0.5, -2, false, 0.48},
               {0.5, 1, true, 0.501},
               {0.0005, -1, true, 0.0}};
  for (const Case& c : cases) {
    Start(c.start);
    knob->MouseWheel(0, 0, Left(c.shift), c.notches);
    // Steps of 0.01 have no exact binary form, hence the tolerance.
    EXPECT_NEAR(knob->GetValue(), c.expected, 1e-12) << c.start << " " << c.notches;
    EXPECT_EQ(plugin.log.size(), 1u) << "pushed";
  }
}

TEST_F(KnobTest, FirstValueFromThePluginIsTheResetValue) {
  // -1.0 lies outside the 0 to 1 range of values and marks a reset value that has not been set.
  EXPECT_DOUBLE_EQ(knob->GetResetValue(), -1.0);
  knob->MouseDoubleClick(0, 0, Left());
  EXPECT_TRUE(plugin.log.empty()) << "no reset value yet: a double click does nothing";

  knob->SetValueFromPlugin(0.3);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.3);
  EXPECT_DOUBLE_EQ(knob->GetResetValue(), 0.3);
  // The knob must be clean here, or the dirty checks below could not tell which call marked it.
  graphics.CleanAll();
  graphics.CleanAll();
  ASSERT_FALSE(knob->IsMarkedDirty());

  knob->SetValueFromPlugin(0.3);
  EXPECT_FALSE(knob->IsMarkedDirty()) << "the value it already shows";
  knob->SetValueFromPlugin(0.6);
  EXPECT_TRUE(knob->IsMarkedDirty());
  EXPECT_TRUE(knob->IsRedrawRequested());
  EXPECT_DOUBLE_EQ(knob->GetResetValue(), 0.3) << "the reset value never changes";
  EXPECT_TRUE(plugin.log.empty()) << "values from the plug-in are not pushed back";

  // The first double click goes from 0.6 back to 0.3; the second finds 0.3 already there and still
  // pushes.
  knob->MouseDoubleClick(0, 0, Left());
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.3);
  knob->MouseDoubleClick(0, 0, Left());
  EXPECT_EQ(plugin.log, (std::vector<std::string>{"perform 1 0.3", "perform 1 0.3"}))
      << "pushed even when unchanged";
}

TEST_F(KnobTest, ValuesFromTheUserArePushedWhenTheyChange) {
  Start(0.5);
  // The knob already shows 0.5, so nothing reaches the plug-in, unlike a double click, which
  // pushes regardless.
  knob->SetValueFromUser(0.5);
  EXPECT_TRUE(plugin.log.empty());
  knob->SetValueFromUser(0.25);
  EXPECT_EQ(plugin.log, std::vector<std::string>{"perform 1 0.25"});
  EXPECT_DOUBLE_EQ(plugin.GetParameter(1)->GetValue(), 25.0);
  EXPECT_TRUE(knob->IsRedrawRequested());
}

TEST_F(KnobTest, MarkDirtyClampsIntoTheClampRange) {
  struct Case {
    double value;
    // NaN compares false with everything, so plain comparisons could let it through; it has to end
    // at the lower bound. HUGE_VAL is infinity and ends at the upper one.
    double expected;
  } cases[] = {{1.7, 0.8}, {-3.0, 0.2}, {std::nan(""), 0.2}, {HUGE_VAL, 0.8}, {0.5, 0.5}};
  knob->SetClamp(0.2, 0.8);
  for (const Case& c : cases) {
    Start(c.value);
    // Clamping comes before the push: for 1.7 the log holds 0.8, so the plug-in does not see the
    // value out of range.
    knob->MarkDirty(true);
    EXPECT_DOUBLE_EQ(knob->GetValue(), c.expected) << c.value;
    EXPECT_EQ(plugin.log,
              std::vector<std::string>{"perform 1 " + RecordingPlugin::Number(c.expected)});
  }
}

TEST_F(KnobTest, GreyingSetsTheWeight) {
  knob->SetGrayed(true);
  // Greying shows only in the blend weight: a quarter when grayed, full again afterwards.
  EXPECT_FLOAT_EQ(knob->GetBlend().weight, 0.25f);
  knob->SetGrayed(false);
  EXPECT_FLOAT_EQ(knob->GetBlend().weight, 1.0f);
}

TEST(ControlWithoutParameter, NeverPushes) {
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  ProbeControl* picture = graphics.AddProbe(IRectangle(0, 0, 300, 100));
  // Gives the control a reset value. Without one the double click below would do nothing anyway
  // and would prove nothing about the missing parameter.
  picture->SetValueFromPlugin(0.5);
  picture->MouseDoubleClick(0, 0, Left());
  picture->SetValueFromUser(0.7);
  // Prompts are off by default, so they are allowed here to leave the missing parameter as the
  // reason that no entry is requested.
  picture->SetPromptDisabled(false);
  picture->MouseDown(5, 5, Right());
  EXPECT_TRUE(plugin.log.empty());
  EXPECT_EQ(graphics.TextEntryRequestCount(), 0);
}

// A right-click reaches RequestValueEntry, which prompts only when entry is allowed: over a
// 40 x 16 box on the control's centre, or over the whole control for named values.
TEST(RequestValueEntry, PromptAreaAndPermission) {
  RecordingPlugin plugin;
  // One named value is enough to make the second control prompt over its whole area.
  plugin.GetParameter(2)->AddValueText(0, "Off");
  TestGraphics graphics(&plugin);
  ProbeControl* knob = graphics.AddProbe(IRectangle(94, 26, 137, 69), 1);
  ProbeControl* named = graphics.AddProbe(IRectangle(163, 26, 206, 69), 2);

  knob->MouseDown(100, 30, Right());
  EXPECT_EQ(graphics.TextEntryRequestCount(), 0) << "prompts are disabled by default";

  knob->SetPromptDisabled(false);
  knob->MouseDown(100, 30, Left());
  EXPECT_EQ(graphics.TextEntryRequestCount(), 0) << "the left button does not prompt";
  knob->MouseDown(100, 30, Right());
  ASSERT_EQ(graphics.TextEntryRequestCount(), 1);
  // The centre comes from whole-number halves, (94 + 137) / 2 = 115 and (26 + 69) / 2 = 47. Half
  // of 40 x 16 on each side gives 95 to 135 and 39 to 55.
  EXPECT_EQ(graphics.LastTextEntryRequest().area, IRectangle(95, 39, 135, 55));  // centre (115, 47)
  EXPECT_TRUE(knob->IsRedrawRequested());

  // Ends the first prompt before the second control asks for its own.
  graphics.CancelTextEntry();
  graphics.Tick();
  named->SetPromptDisabled(false);
  named->RequestValueEntry();
  ASSERT_EQ(graphics.TextEntryRequestCount(), 2);
  EXPECT_EQ(graphics.LastTextEntryRequest().area, IRectangle(163, 26, 206, 69));
}

}  // namespace
