// The effect's editor as its constructor builds it: the layout, what it shows at the defaults,
// the read-out with its typed entry, and the knob's gestures.
#include "effect/IKnobMultiControlText.h"
#include "effect/Velmora.h"
#include "effect/VelmoraEditor.h"
#include "graphics/IBitmapControl.h"
#include "graphics/IGraphicsHeadless.h"
#include "graphics/IKnobMultiControl.h"
#include "platform/kit/KIT_Blit.h"
#include "platform/kit/KIT_MemBitmap.h"
#include "platform/kit/KIT_PngLoader.h"
#include "resources/VelmoraResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the host's parameter menu, which the binding would show.
class MenuVelmora : public Velmora {
public:
  // Each call appends one string, index, x and y parted by blanks: a call with 0, 40 and 40 leaves
  // "0 40 40". A test can so compare targets, places and order in one go, and no real menu opens.
  void ShowHostParameterMenu(int index, int x, int y) override {
    menus.push_back(std::to_string(index) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  std::vector<std::string> menus;
};

// Fields other than the two buttons keep their defaults. Button(false) is the state for the wheel,
// with neither button held.
IMouseState Button(bool left, bool right = false) {
  IMouseState state;
  state.leftButton = left;
  state.rightButton = right;
  return state;
}

class VelmoraEditorTest : public ::testing::Test {
protected:
  // Host views make their own editors; these tests drive the layout in the headless host, which
  // stands in for a window and its timer.
  VelmoraEditorTest() : editor(HeadlessVelmoraEditor(effect)) {}

  // The editor made for a view is owned by the unique_ptr and gone again when SetUp returns; the
  // tests use the headless one. A fatal failure here keeps the test body from running, so the
  // bodies may use the editor without a check of their own.
  void SetUp() override {
    const std::unique_ptr<IEditorGraphics> forAView(effect.CreateEditor());
    EXPECT_NE(forAView, nullptr) << "a host view gets an editor of its own";
    ASSERT_NE(editor, nullptr);
  }

  // Null if control 1 has another type. Layout asserts on that, while the other tests use the
  // result directly, so a changed control order shows most clearly in Layout.
  IKnobMultiControlText* Readout() const {
    return dynamic_cast<IKnobMultiControlText*>(editor->GetControl(1));
  }
  // Takes the control's index, which is one above its parameter's: control 2 is bound to parameter
  // 1.
  IKnobMultiControl* Knob(int index) const {
    return dynamic_cast<IKnobMultiControl*>(editor->GetControl(index));
  }
  // The parameter in its own units, such as 1.0 for the Delay default. A control's GetValue() is
  // normalized instead, so the two can't be compared with each other.
  double Value(int parameter) { return effect.GetParameter(parameter)->GetValue(); }

  // Must stay declared before the editor: members are initialized in declaration order, and the
  // constructor hands the effect to HeadlessVelmoraEditor.
  MenuVelmora effect;
  IGraphicsHeadless* editor;
};

TEST_F(VelmoraEditorTest, Layout) {
  EXPECT_EQ(editor->GetWidth(), 300);
  EXPECT_EQ(editor->GetHeight(), 100);
  EXPECT_EQ(editor->GetFramesPerSecond(), 25);
  ASSERT_EQ(editor->ControlCount(), 5);

  auto* background = dynamic_cast<IBitmapControl*>(editor->GetControl(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->GetDrawArea(), IRectangle(0, 0, 300, 100));
  // Bound to no parameter, which is why a right click on the background later adds no menu entry.
  EXPECT_EQ(background->GetParamIndex(), -1);
  EXPECT_EQ(background->GetBlend().method, BlendClobber);
  ASSERT_NE(background->GetStrip().bitmap, nullptr) << "picture 101";

  IKnobMultiControlText* readout = Readout();
  ASSERT_NE(readout, nullptr);
  EXPECT_EQ(readout->GetParamIndex(), 0);
  // Drawn and presented beyond its sides, where its longest read-out reaches.
  EXPECT_EQ(readout->GetDrawArea(), IRectangle(1, 26, 92, 90));
  // Right and bottom edges are exclusive: 25 to 68 is 43 pixels, one knob frame. Mouse target and
  // drawing differ on purpose here, since the target keeps to the knob's column while the drawing
  // reaches from 1 to 92. Row 69 lies between the image and the text and belongs to neither, yet
  // is inside the target.
  EXPECT_EQ(readout->GetTargetArea(), IRectangle(25, 26, 68, 90));
  EXPECT_EQ(readout->GetTextArea(), IRectangle(25, 70, 68, 90));
  EXPECT_EQ(readout->GetImageArea(), IRectangle(25, 26, 68, 69));
  EXPECT_STREQ(readout->GetUnit(), "ms");
  EXPECT_EQ(readout->GetDirection(), DirectionVertical);
  EXPECT_EQ(readout->GetGearing(), 4.0);
  EXPECT_FALSE(readout->IsPromptDisabled());
  const ITextStyle& style = readout->GetTextStyle();
  EXPECT_STREQ(style.fontFace, "Verdana");
  EXPECT_EQ(style.size, 10);
  EXPECT_EQ(style.fontStyle, StyleBold);
  EXPECT_EQ(style.alignment, AlignCenter);
  EXPECT_EQ(style.color.ToPixel(), 0xFF000000u);
  EXPECT_EQ(style.entryBackground.ToPixel(), 0xFFFFFFFFu);
  EXPECT_EQ(style.entryForeground.ToPixel(), 0xFF000000u);

  const IBitmapStrip& unipolar = readout->GetStrip();
  ASSERT_NE(unipolar.bitmap, nullptr) << "picture 102";
  EXPECT_EQ(unipolar.frameCount, 43);
  struct KnobCase {
    int index;
    IRectangle area;
    bool bipolar;
  } knobs[] = {{2, IRectangle(94, 26, 137, 69), false},
               {3, IRectangle(163, 26, 206, 69), true},
               {4, IRectangle(232, 26, 275, 69), true}};
  for (const KnobCase& k : knobs) {
    IKnobMultiControl* knob = Knob(k.index);
    ASSERT_NE(knob, nullptr) << k.index;
    EXPECT_EQ(knob->GetParamIndex(), k.index - 1);
    EXPECT_EQ(knob->GetDrawArea(), k.area) << k.index;
    EXPECT_EQ(knob->GetDirection(), DirectionVertical);
    EXPECT_EQ(knob->GetGearing(), 4.0);
    EXPECT_EQ(knob->GetStrip().frameCount, 43);
    // Checks sharing both ways: control 2 must use the very bitmap of the Delay knob, controls 3
    // and 4 must not.
    EXPECT_EQ(knob->GetStrip().bitmap == unipolar.bitmap, !k.bipolar) << k.index;
    ASSERT_NE(knob->GetStrip().bitmap, nullptr) << "picture 103";
  }

  // Each effect gets its own editor, but the strip is compared by pointer, so decoding an equal
  // picture again would fail.
  Velmora second;
  auto* other = HeadlessVelmoraEditor(second);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, editor);
  EXPECT_EQ(dynamic_cast<IKnobMultiControlText*>(other->GetControl(1))->GetStrip().bitmap,
            unipolar.bitmap)
      << "a second instance shares the decoded pictures";
}

// The whole editor at the defaults equals the background with each knob's frame blended on at
// its place (Delay 2, Blend 43, Feedforward 33, Feedback 22) and "1.0 ms" written in the read-out.
TEST_F(VelmoraEditorTest, SnapshotAtTheDefaults) {
  ASSERT_TRUE(editor->PaintAll());
  const KIT_IBitmap& screen = *editor->GetScreen();

  std::unique_ptr<KIT_IBitmap> background = KIT_LoadPngResource(VelmoraResourceModule(), 101);
  std::unique_ptr<KIT_IBitmap> unipolar = KIT_LoadPngResource(VelmoraResourceModule(), 102);
  std::unique_ptr<KIT_IBitmap> bipolar = KIT_LoadPngResource(VelmoraResourceModule(), 103);
  ASSERT_TRUE(background && unipolar && bipolar);
  KIT_MemBitmap expected(300, 100);
  KIT_Blit(&expected, background.get(), 0, 0, KIT_Rect{0, 0, 300, 100}, 1.0f, KIT_BlitCopy);
  struct Frame {
    const KIT_IBitmap* strip;
    int x, frame;
  } frames[] = {{unipolar.get(), 25, 2},
                {unipolar.get(), 94, 43},
                {bipolar.get(), 163, 33},
                {bipolar.get(), 232, 22}};
  for (const Frame& f : frames) {
    // Frames count from 1 and lie below one another, 43 rows each: frame 33 starts at row 32 * 43
    // = 1376 and ends before row 1419.
    const int top = (f.frame - 1) * 43;
    KIT_Blit(&expected, f.strip, f.x, 26, KIT_Rect{0, top, 43, top + 43}, 1.0f,
             KIT_BlitCopy | KIT_BlitSourceAlpha);
  }
  // The knobs are compared one by one before the whole editor, so a wrong frame is reported with
  // its knob and not just as a number of differing pixels.
  for (const Frame& f : frames) {
    int wrong = 0;
    for (int y = 26; y < 69; ++y)
      for (int x = f.x; x < f.x + 43; ++x)
        wrong += screen.PixelAt(x, y) != expected.PixelAt(x, y);
    EXPECT_EQ(wrong, 0) << "knob at x " << f.x << " should show frame " << f.frame;
  }

  // The read-out: dark ink on the background, centred in the text area.
  int ink = 0;
  double meanX = 0.0;
  // The columns reach past the text area on both sides, so text that is off centre still counts. A
  // pixel is ink only if it is dark and differs from the expected picture, which leaves out dark
  // parts of the background. The area's middle is (25 + 68) / 2 = 46.5.
  for (int y = 70; y < 90; ++y) {
    for (int x = 20; x < 74; ++x) {
      const uint32_t p = screen.PixelAt(x, y);
      const int luminance =
          static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      if (p != expected.PixelAt(x, y) && luminance < 100) {
        ++ink;
        meanX += x;
      }
    }
  }
  ASSERT_GT(ink, 20) << "the read-out is written";
  EXPECT_NEAR(meanX / ink, 46.5, 2.5) << "centred";

  // Exactly "1.0 ms", as the same style writes it over the same pixels.
  IGraphicsHeadless scratch(nullptr, 300, 100, 25, nullptr);
  // The scratch graphics has no effect and no controls of the editor. It gets the expected picture
  // first and the text over it, because the text's soft edges depend on the pixels beneath.
  scratch.PrepareDrawing();
  KIT_Blit(scratch.GetBackBuffer(), &expected, 0, 0, KIT_Rect{0, 0, 300, 100}, 1.0f, KIT_BlitCopy);
  ITextStyle style = Readout()->GetTextStyle();
  ASSERT_TRUE(scratch.DrawStyledText(style, "1.0 ms", Readout()->GetTextArea()));
  int different = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x)
      different += screen.PixelAt(x, y) != scratch.GetBackBuffer()->PixelAt(x, y);
  EXPECT_EQ(different, 0) << "the whole editor";
}

TEST_F(VelmoraEditorTest, LongReadoutIsDrawnInFull) {
  effect.GetParameter(0)->SetValue(1000.0);
  editor->PaintAll();
  const KIT_IBitmap& before = *editor->GetScreen();
  int outside = 0;
  // Three columns on either side of the text area, 22 to 24 and 68 to 70, are searched for a dark
  // green channel. One such pixel is enough to pass.
  for (int y = 70; y < 90; ++y)
    for (int x : {22, 23, 24, 68, 69, 70})
      outside += ((before.PixelAt(x, y) >> 8) & 0xFF) < 100;
  EXPECT_GT(outside, 0) << "\"1000.0 ms\" is wider than the 43-pixel area and is not clipped";
}

// On screen only the dirty area is repainted: a read-out that grows ("1.0 ms" to "1000.0 ms")
// must show whole, and one that shrinks again must leave nothing of the longer text behind.
TEST_F(VelmoraEditorTest, AChangedReadoutShowsWholeOnScreen) {
  MenuVelmora other;
  IGraphicsHeadless* fresh = HeadlessVelmoraEditor(other);
  ASSERT_NE(fresh, nullptr);
  // Gives the screen a complete "1.0 ms" picture to start from. From here on this editor is only
  // ticked, while the fresh one is painted whole at each value.
  editor->PaintAll();
  for (double delay : {1000.0, 1.0, 360.0}) {
    SCOPED_TRACE(delay);
    effect.GetParameter(0)->SetValue(delay);
    // With false the value is passed in the parameter's own units; elsewhere true goes with a
    // normalized one. Mixing them up would send 1000.0 as a normalized position.
    editor->UpdateControlsFromParam(0, delay, false);
    editor->Tick();
    other.GetParameter(0)->SetValue(delay);
    fresh->UpdateControlsFromParam(0, delay, false);
    fresh->PaintAll();
    int different = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 300; ++x)
        different += editor->GetScreen()->PixelAt(x, y) != fresh->GetScreen()->PixelAt(x, y);
    EXPECT_EQ(different, 0) << "the screen after the tick against a whole new paint";
  }
}

TEST_F(VelmoraEditorTest, PressOnTheReadoutOpensTheEntry) {
  editor->HandleMouseDown(40, 80, Button(true));
  editor->HandleMouseUp(40, 80, Button(true));
  ASSERT_EQ(editor->TextEntryRequestCount(), 1);
  const auto& request = editor->LastTextEntryRequest();
  EXPECT_EQ(request.control, Readout());
  EXPECT_EQ(request.parameter, effect.GetParameter(0));
  EXPECT_EQ(request.area, IRectangle(1, 70, 92, 90)) << "the whole read-out, up to the next knob";
  EXPECT_EQ(request.text, "1.0") << "the value without its unit";
  EXPECT_EQ(request.style.size, 10);
  EXPECT_EQ(Readout()->GetTextEntryLength(), 7);
}

// A press on the knob image (y 26 to 69, the row between image and read-out included) starts a
// drag and pushes the value unchanged; the read-out's rows open the entry.
TEST_F(VelmoraEditorTest, PressOnTheKnobImagePushesTheUnchangedValue) {
  const double normalized = Readout()->GetValue();
  // 26 is the image's first row and 69 the row between image and text. Row 70, pressed after the
  // loop, is the first that opens the entry. Releasing where the press was made leaves no movement
  // to change the value.
  for (int y : {26, 50, 69}) {
    editor->HandleMouseDown(40, y, Button(true));
    editor->HandleMouseUp(40, y, Button(true));
    EXPECT_EQ(editor->TextEntryRequestCount(), 0) << y;
    EXPECT_DOUBLE_EQ(Readout()->GetValue(), normalized) << y;
    EXPECT_DOUBLE_EQ(Value(0), 1.0) << y;
  }
  editor->HandleMouseDown(40, 70, Button(true));
  EXPECT_EQ(editor->TextEntryRequestCount(), 1);
}

TEST_F(VelmoraEditorTest, TypedDelayValues) {
  struct Case {
    const char* keys;
    const char* pasted;
    double delay;
    const char* shown;
  } cases[] = {
      {"2500\r", nullptr, 1000.0, "1000.0"},
      {"-5\r", nullptr, 0.1, "0.1"},
      {"\r", "abc", 0.1, "0.1"},  // not a number: 0, clamped to the minimum
      {"12.5\r", nullptr, 12.5, "12.5"},
  };
  for (const Case& c : cases) {
    // Every case starts again from 1.0, in the parameter and in the control, so a result left by
    // the case before can't pass for this one's.
    effect.GetParameter(0)->SetValue(1.0);
    editor->UpdateControlsFromParam(0, effect.GetParameter(0)->GetNormalizedValue(), true);
    editor->HandleMouseDown(40, 80, Button(true));
    editor->HandleMouseUp(40, 80, Button(true));
    ASSERT_TRUE(editor->IsTextEntryOpen()) << c.keys;
    // Pasting comes before typing because the keys end in the return that closes the entry: "abc"
    // is in the box when "\r" arrives.
    if (c.pasted)
      editor->PasteIntoEntryBox(c.pasted);
    editor->TypeIntoEntryBox(c.keys);
    editor->Tick();
    EXPECT_NEAR(Value(0), c.delay, 1e-9) << c.keys;
    char text[32];
    effect.GetParameter(0)->FormatValue(Value(0), false, text, sizeof text, true);
    EXPECT_STREQ(text, c.shown);
    EXPECT_FALSE(editor->IsTextEntryOpen());
  }
}

TEST_F(VelmoraEditorTest, EscapeKeepsTheDelay) {
  editor->HandleMouseDown(40, 80, Button(true));
  // The typed 500 is within the range, so an unchanged Delay shows that escape dropped it and not
  // that it was clamped.
  editor->TypeIntoEntryBox("500\x1b");
  editor->Tick();
  EXPECT_DOUBLE_EQ(Value(0), 1.0);
  EXPECT_FALSE(editor->IsTextEntryOpen());
}

TEST_F(VelmoraEditorTest, DelayKnobTurnsOverItsWholeHeight) {
  const double start = Readout()->GetValue();
  editor->HandleMouseDown(40, 60, Button(true));
  // The read-out control is 64 pixels high (26 to 90) and geared by 4, so a full turn takes 256
  // pixels and 64 / 256 = 0.25. Measured on the 43-pixel image alone, the same drag would give
  // about 0.37. It ends at y -4, above the editor, and must still count.
  editor->HandleMouseDrag(40, -4, Button(true));  // 64 pixels up: a quarter of the range
  editor->HandleMouseUp(40, -4, Button(true));
  EXPECT_NEAR(Readout()->GetValue(), start + 0.25, 1e-12);
  EXPECT_NEAR(effect.GetParameter(0)->GetNormalizedValue(), start + 0.25, 1e-12);
  editor->HandleMouseWheel(100, 40, Button(false), 1);
  EXPECT_DOUBLE_EQ(Value(1), 100.0) << "Blend is at its top already";
  // Each notch moves the normalized value by 0.01, so ten take 0.1 * 180 = 18 off the default of
  // 0.
  editor->HandleMouseWheel(240, 40, Button(false), -10);
  EXPECT_NEAR(Value(3), -18.0, 1e-9) << "Feedback: ten notches down is a tenth of 180 %";
}

TEST_F(VelmoraEditorTest, DoubleClickRestoresTheDefault) {
  // Moves Feedforward off its default in both the effect and the control; otherwise the double
  // click would have nothing to restore and the test would pass regardless.
  effect.SetParameterFromEditor(2, 0.1);
  editor->UpdateControlsFromParam(2, 0.1, true);
  editor->HandleDoubleClick(180, 40, Button(true));
  EXPECT_DOUBLE_EQ(Value(2), 50.0);
}

TEST_F(VelmoraEditorTest, RightClickOnAKnobShowsTheHostMenu) {
  for (int x : {40, 100, 180, 250})
    editor->HandleMouseDown(x, 40, Button(false, true));
  editor->HandleMouseDown(40, 80, Button(false, true));
  editor->HandleMouseDown(150, 10, Button(false, true));  // the background: nothing happens
  // Vector equality checks order and count as well: four knobs, then the read-out with Delay's
  // index 0, and no sixth entry for the background.
  EXPECT_EQ(effect.menus,
            (std::vector<std::string>{"0 40 40", "1 100 40", "2 180 40", "3 250 40", "0 40 80"}));
  EXPECT_EQ(editor->TextEntryRequestCount(), 0);
}

}  // namespace
