// Typed value entry and value menus: the character filter, reading a committed text, the
// entry states as the window's timer carries them out, and menus of named values.
#include "tests/graphics/GraphicsTestSupport.h"

#include "graphics/ValueEntry.h"

#include "testing/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Log = std::vector<std::string>;

// A decimal point passes for a real parameter but not for a whole one, and the decimal comma is
// refused. Backspace has to pass because it edits the text. Without a parameter there is no number
// to protect, so letters and blanks are accepted.
TEST(EntryFilter, CharactersByKind) {
  IParameter real;
  real.DefineDouble("Delay", 1.0, 0.1, 1000.0, 0.1, "ms", "", 1.0);
  IParameter whole;
  whole.DefineInt("Steps", 0, 0, 10, "", "");
  struct Case {
    const IParameter* parameter;
    char ch;
    bool accepted;
  } cases[] = {
      {&real, '1', true},  {&real, 'a', false},  {&real, '.', true},   {&real, '5', true},
      {&real, ' ', false}, {&real, '+', true},   {&real, '-', true},   {&real, ',', false},
      {&real, '\b', true}, {&real, '\t', false}, {&whole, '.', false}, {&whole, '7', true},
      {&whole, '-', true}, {nullptr, 'a', true}, {nullptr, ' ', true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EntryAcceptsCharacter(c.parameter, c.ch), c.accepted)
        << "'" << c.ch << "' " << (c.parameter ? c.parameter->GetName() : "no parameter");
}

// Reading skips leading blanks and stops at the first character that cannot continue a plain
// decimal, so "1.2.3" gives 1.2 and "1e3" gives 1, exponents not being read. Text without digits
// gives 0. Four hundred nines exceed a double's range and give HUGE_VAL, while a 1 after four
// hundred zeros is too small and gives 0. The comparison is exact, so "0.1" must yield the very
// double the literal does.
TEST(EntryText, LeadingNumber) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"2500", 2500.0},
      {"-5", -5.0},
      {"abc", 0.0},
      {"1.5x", 1.5},
      {"  12", 12.0},
      {"+.5", 0.5},
      {"7.", 7.0},
      {".", 0.0},
      {"-", 0.0},
      {"", 0.0},
      {"1e3", 1.0},
      {"1.2.3", 1.2},
      {"0.1", 0.1},
      {std::string(400, '9'), HUGE_VAL},
      {"0." + std::string(400, '0') + "1", 0.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LeadingNumber(c.text.c_str()), c.value) << "\"" << c.text << "\"";
  EXPECT_EQ(LeadingNumber(nullptr), 0.0);
}

// A text is turned into a plain value according to the parameter's kind: numbers are read and,
// where the display is negated, negated back; named values are looked up by their text.
TEST(EntryText, ValueByKind) {
  IParameter negated;
  negated.DefineDouble("Gain", 0.0, -10.0, 10.0, 0.1, "dB", "", 1.0);
  negated.SetNegateDisplay(true);
  EXPECT_EQ(EntryTextValue(negated, "5"), -5.0) << "shown negated, read back negated";

  IParameter mode;
  mode.DefineEnum("Mode", 0, 3, "");
  mode.AddValueText(0, "Off");
  // Value 1 has no text, so "Fast" giving 2 shows that the lookup returns the value stored with
  // the text and not its place among the texts.
  mode.AddValueText(2, "Fast");
  EXPECT_EQ(EntryTextValue(mode, "Fast"), 2.0);
  EXPECT_EQ(EntryTextValue(mode, "fast"), 0.0)
      << "value texts match case-sensitively; none gives 0";
  EXPECT_EQ(EntryTextValue(mode, "2"), 0.0) << "numbers are not read for named values";
}

// A readout bound to Delay, which starts at 1.0 in a range of 0.1 to 1000. The tests drive the box
// in three steps: prompt, type, tick.
class TextEntryTest : public ::testing::Test {
protected:
  TextEntryTest() {
    readout = graphics.AddProbe(IRectangle(25, 70, 68, 90), 0);
    ITextStyle style("Verdana", 10, IArgbColor(), IArgbColor(255, 255, 255, 255), IArgbColor(),
                     StyleBold, AlignCenter, 0, QualityDefault);
    readout->SetTextStyle(style);
    // Brings the control in line with the parameter before anything is measured.
    graphics.UpdateControlsFromParam(0, plugin.GetParameter(0)->GetNormalizedValue(), true);
    graphics.CleanAll();
    graphics.CleanAll();
    // The paints above count as draws, so the counter restarts here for the tests that check when
    // the readout is drawn.
    readout->draws = 0;
  }

  void Prompt() {
    graphics.PromptForValue(readout, plugin.GetParameter(0), readout->GetDrawArea());
  }

  // Reads the plug-in's parameter rather than the control, so a test sees whether a commit got all
  // the way through.
  double Delay() { return plugin.GetParameter(0)->GetValue(); }

  RecordingPlugin plugin;
  TestGraphics graphics{&plugin};
  ProbeControl* readout;
};

// The box opens with "1.0": one decimal, and without the "ms" that would not pass the entry
// filter. The request carries the control's area and text style along, so the box can match the
// readout it covers.
TEST_F(TextEntryTest, PromptOpensAnEntryHoldingTheValueWithoutUnit) {
  Prompt();
  ASSERT_EQ(graphics.TextEntryRequestCount(), 1);
  const auto& request = graphics.LastTextEntryRequest();
  EXPECT_EQ(request.control, readout);
  EXPECT_EQ(request.parameter, plugin.GetParameter(0));
  EXPECT_EQ(request.text, "1.0");
  EXPECT_EQ(request.area, IRectangle(25, 70, 68, 90));
  EXPECT_EQ(request.style.size, 10);
  EXPECT_EQ(request.style.fontStyle, StyleBold);
  EXPECT_TRUE(graphics.IsTextEntryOpen());
  EXPECT_EQ(graphics.GetEntryState(), EntryIdle);

  Prompt();
  EXPECT_EQ(graphics.TextEntryRequestCount(), 1) << "one entry at a time";
  graphics.PromptForValue(readout, plugin.GetParameter(0), IRectangle());
  graphics.PromptForValue(nullptr, plugin.GetParameter(0), readout->GetDrawArea());
  graphics.PromptForValue(readout, nullptr, readout->GetDrawArea());
  EXPECT_EQ(graphics.TextEntryRequestCount(), 1);
}

// What is typed replaces the text the box opened with: "2500" appended to "1.0" would read as
// 1.025, not as the 2500 that is clamped to 1000. Enter merely sets the state to EntryCommit, and
// the following tick applies the value, closes the box and returns the state to idle.
TEST_F(TextEntryTest, TypedValuesCommitAtTheNextTick) {
  struct Case {
    const char* keys;
    const char* pasted;
    double delay;
  } cases[] = {
      {"2500\r", nullptr, 1000.0},
      {"-5\r", nullptr, 0.1},
      {"250.5\r", nullptr, 250.5},
      {"1a.5\r", nullptr, 1.5},         // the letter is swallowed
      {"12345678\r", nullptr, 1000.0},  // seven characters at most: 1234567, clamped
      {"\r", "abc", 0.1},               // pasted past the filter: not a number, 0, clamped
  };
  for (const Case& c : cases) {
    // Each row starts from 1.0 again, in the parameter and in the control, so the check before the
    // tick holds for every row.
    plugin.GetParameter(0)->SetValue(1.0);
    graphics.UpdateControlsFromParam(0, plugin.GetParameter(0)->GetNormalizedValue(), true);
    Prompt();
    ASSERT_TRUE(graphics.IsTextEntryOpen()) << c.keys;
    if (c.pasted)
      graphics.PasteIntoEntryBox(c.pasted);
    graphics.TypeIntoEntryBox(c.keys);
    EXPECT_EQ(graphics.GetEntryState(), EntryCommit) << c.keys;
    EXPECT_DOUBLE_EQ(Delay(), 1.0) << c.keys << ": nothing applied before the tick";
    graphics.Tick();
    EXPECT_NEAR(Delay(), c.delay, 1e-9) << c.keys;
    EXPECT_FALSE(graphics.IsTextEntryOpen()) << c.keys;
    EXPECT_EQ(graphics.GetEntryState(), EntryIdle);
  }
}

// Under a host's decimal-comma locale the box opens with the C locale's text, and Enter keeps
// the value it shows.
TEST_F(TextEntryTest, AnEntryOpenedAndClosedUnderACommaLocaleKeepsTheValue) {
  // Formatting by this locale would give "250,1", and reading that would stop at the comma and
  // turn the value into 250.
  testsupport::CommaLocale comma;
  // Without a comma locale the test would pass and prove nothing, so it fails instead.
  ASSERT_TRUE(comma.Active()) << "no locale with a decimal comma (" << comma.Name()
                              << "); scripts/setup.sh generates one";
  plugin.GetParameter(0)->SetValue(250.1);
  graphics.UpdateControlsFromParam(0, plugin.GetParameter(0)->GetNormalizedValue(), true);
  Prompt();
  ASSERT_TRUE(graphics.IsTextEntryOpen());
  EXPECT_EQ(graphics.LastTextEntryRequest().text, "250.1");
  graphics.TypeIntoEntryBox("\r");  // Enter on the text as it opened
  graphics.Tick();
  EXPECT_DOUBLE_EQ(Delay(), 250.1);
}

// The letter and the trailing blank never enter the text. The two backspaces then remove "5" and
// "." one at a time.
TEST_F(TextEntryTest, BoxKeepsFilteredText) {
  Prompt();
  graphics.TypeIntoEntryBox("1a.5 ");
  EXPECT_EQ(graphics.EntryBoxText(), "1.5");
  graphics.TypeIntoEntryBox("\b\b");
  EXPECT_EQ(graphics.EntryBoxText(), "1");
}

// Escape, like Enter, only leaves a request for the tick. The typed 500 is dropped, and the
// plug-in hears neither a begin nor an end.
TEST_F(TextEntryTest, EscapeKeepsTheValue) {
  Prompt();
  graphics.TypeIntoEntryBox("500");
  graphics.TypeIntoEntryBox("\x1b");
  EXPECT_EQ(graphics.GetEntryState(), EntryCancel);
  graphics.Tick();
  EXPECT_DOUBLE_EQ(Delay(), 1.0);
  EXPECT_FALSE(graphics.IsTextEntryOpen());
  EXPECT_TRUE(plugin.log.empty());
}

TEST_F(TextEntryTest, TickWithARequestPaintsNothing) {
  Prompt();
  // Clears the mark so that the one found after the tick can only come from the commit.
  readout->MarkDirty(false);
  graphics.TypeIntoEntryBox("5\r");
  EXPECT_FALSE(graphics.Tick()) << "the commit ends the tick";
  EXPECT_TRUE(readout->IsMarkedDirty());
  EXPECT_EQ(readout->draws, 0);
  EXPECT_TRUE(graphics.Tick()) << "the following tick repaints";
  EXPECT_EQ(readout->draws, 1);
}

// With no request pending, a tick merely switches the state between idle and refreshed and leaves
// the box open. Cancelling also waits for a tick before the box goes.
TEST_F(TextEntryTest, TicksAlternateWhileTheBoxIsOpen) {
  Prompt();
  graphics.Tick();
  EXPECT_EQ(graphics.GetEntryState(), EntryRefreshed);
  graphics.Tick();
  EXPECT_EQ(graphics.GetEntryState(), EntryIdle);
  EXPECT_TRUE(graphics.IsTextEntryOpen()) << "no request: the box stays";
  graphics.CancelTextEntry();
  graphics.Tick();
  EXPECT_FALSE(graphics.IsTextEntryOpen());
}

// Closing the window removes the box at once, with no tick in between. The second request shows
// that the rule of one entry at a time no longer holds the next prompt back.
TEST_F(TextEntryTest, ClosingTheWindowTakesTheBoxAlong) {
  graphics.SimulateWindow(true);
  graphics.OpenEditorWindow(nullptr);
  Prompt();
  graphics.CloseEditorWindow();
  EXPECT_FALSE(graphics.IsTextEntryOpen());
  EXPECT_EQ(graphics.GetEntryState(), EntryIdle);
  Prompt();
  EXPECT_EQ(graphics.TextEntryRequestCount(), 2) << "the next prompt starts afresh";
}

// With no parameter to set, the committed text goes to the control's TextFromEntry as typed, blank
// included.
TEST(FreeTextEntry, CommitsThroughTheControl) {
  RecordingPlugin plugin;
  TestGraphics graphics(&plugin);
  ProbeControl* label = graphics.AddProbe(IRectangle(0, 0, 50, 20));
  graphics.OpenTextEntry(label, label->GetTextStyle(), label->GetDrawArea(), "name", nullptr);
  graphics.TypeIntoEntryBox("ab c\r");
  graphics.Tick();
  EXPECT_EQ(label->events, Log{"text ab c"}) << "without a parameter every character passes";
}

// The probe is bound to a parameter of three named values whose default is 1, "Medium".
class ValueMenuTest : public ::testing::Test {
protected:
  ValueMenuTest() {
    IParameter* mode = plugin.GetParameter(4);
    mode->DefineEnum("Mode", 1, 3, "");
    mode->AddValueText(0, "Slow");
    mode->AddValueText(1, "Medium");
    mode->AddValueText(2, "Fast");
    control = graphics.AddProbe(IRectangle(232, 26, 275, 69), 4);
    graphics.UpdateControlsFromParam(4, mode->GetNormalizedValue(), true);
  }

  // Five parameters, because the plug-in defines only the first four and the fixture needs index 4
  // for "Mode".
  RecordingPlugin plugin{1, 5};
  TestGraphics graphics{&plugin};
  ProbeControl* control;
};

// A parameter with named values prompts with a menu and opens no entry box. The check mark is on
// the second item, since the current value is 1. With no choice prepared the menu closes without
// an edit.
TEST_F(ValueMenuTest, MenuListsTheValueTextsWithTheCurrentChecked) {
  graphics.PromptForValue(control, plugin.GetParameter(4), control->GetDrawArea());
  EXPECT_EQ(graphics.TextEntryRequestCount(), 0);
  ASSERT_EQ(graphics.MenuRequestCount(), 1);
  EXPECT_EQ(graphics.LastMenuRequest().items, (Log{"Slow", "Medium", "Fast"}));
  EXPECT_EQ(graphics.LastMenuRequest().flags, (std::vector<int>{0, ItemChecked, 0}));
  EXPECT_TRUE(plugin.log.empty()) << "nothing chosen, nothing changes";
}

// The choice is prepared first because the prompt consumes it before returning; no tick is needed.
// Item 2 of 0 to 2 is the plain value 2 and normalised 2 / 2 = 1, which is what the host is sent.
TEST_F(ValueMenuTest, ChoiceBecomesTheValue) {
  graphics.ChooseInNextMenu(2);
  graphics.PromptForValue(control, plugin.GetParameter(4), control->GetDrawArea());
  EXPECT_DOUBLE_EQ(plugin.GetParameter(4)->GetValue(), 2.0);
  EXPECT_EQ(plugin.log, (Log{"begin 4", "perform 4 1", "end 4"}));
}

}  // namespace
