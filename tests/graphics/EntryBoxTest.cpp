// The drawn entry box's pieces that need no window: the text model with caret and selection,
// the double-click detector, and the box's picture.
#include "graphics/IDoubleClick.h"
#include "graphics/IEntryBox.h"
#include "graphics/IEntryBoxPainter.h"
#include "graphics/IKeyCode.h"
#include "platform/kit/KIT_MemBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keys as letters: typed characters as they are, B Backspace, D Delete, L/R Left/Right,
// H Home, E End.
std::string Edit(const char* start, int limit, const char* keys) {
  IEntryBox box;
  box.Open(start, limit);
  for (const char* k = keys; *k; ++k) {
    switch (*k) {
      case 'B':
        box.Edit(EntryKeyBackspace);
        break;
      case 'D':
        box.Edit(EntryKeyDelete);
        break;
      case 'L':
        box.Edit(EntryKeyLeft);
        break;
      case 'R':
        box.Edit(EntryKeyRight);
        break;
      case 'H':
        box.Edit(EntryKeyHome);
        break;
      case 'E':
        box.Edit(EntryKeyEnd);
        break;
      default:
        box.Type(*k);
        break;
    }
  }
  // The caret shown as '|', a selection as [ ].
  std::string shown;
  const std::string& t = box.Text();
  for (int i = 0; i <= static_cast<int>(t.size()); ++i) {
    if (box.HasSelection() && i == box.SelectionStart())
      shown += '[';
    if (box.HasSelection() && i == box.SelectionEnd())
      shown += ']';
    if (!box.HasSelection() && i == box.Caret())
      shown += '|';
    if (i < static_cast<int>(t.size()))
      shown += t[static_cast<size_t>(i)];
  }
  return shown;
}

TEST(EntryBox, EditsAsASingleLineField) {
  struct Case {
    const char* start;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"1.0", "", "[1.0]"},  // opens all selected
      {"1.0", "2", "2|"},    // typing replaces the selection
      {"1.0", "B", "|"},     // so do Backspace and Delete
      {"1.0", "D", "|"},
      {"1.0", "L", "|1.0"},  // Left goes to the selection's start
      {"1.0", "R", "1.0|"},  // Right to its end
      {"1.0", "EB", "1.|"},
      {"1.0", "EBLL7", "7|1."},
      {"1.0", "HD", "|.0"},
      {"1.0", "HDDDD", "|"},    // Delete at the end does nothing
      {"1.0", "HBLL", "|1.0"},  // nor Backspace or Left at the start
      {"1.0", "ERRR", "1.0|"},
      {"1.0", "E12345", "1.01234|"},  // seven characters at most
      {"1234567", "8", "8|"},         // a full box still takes a replacement
      {"1234567", "E8", "1234567|"},
      {"1234567", "H8", "|1234567"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Edit(c.start, 7, c.keys), c.shown) << c.start << " + " << c.keys;
}

TEST(EntryBox, InsertRespectsTheLimitAndAClosedBoxTakesNothing) {
  IEntryBox box;
  EXPECT_FALSE(box.Type('1'));
  EXPECT_FALSE(box.Edit(EntryKeyHome));
  box.Open("", 3);
  EXPECT_TRUE(box.Insert("abcdef"));
  EXPECT_EQ(box.Text(), "abc");
  EXPECT_FALSE(box.Insert("x"));
  EXPECT_FALSE(box.Edit(EntryKeyEnter));  // not an editing key
  box.Close();
  EXPECT_FALSE(box.IsOpen());
  EXPECT_EQ(box.Text(), "");
}

TEST(DoubleClick, SecondPressOfTheSameButtonSoonAndNear) {
  struct Press {
    unsigned time;
    int x, y, button;
    bool isDouble;
  };
  const Press presses[] = {
      {1000, 10, 10, 1, false},
      {1500, 12, 8, 1, true},   // 500 ms and 2 px away: a double click
      {1600, 12, 8, 1, false},  // a third press starts again
      {1700, 12, 8, 3, false},  // another button
      {1800, 12, 8, 3, true},
      {3000, 12, 8, 1, false},
      {3501, 12, 8, 1, false},  // 501 ms: too late
      {3600, 15, 8, 1, false},  // 3 px: too far
      {0xFFFFFF00u, 0, 0, 1, false},
      {0x40u, 0, 0, 1, true},  // across the wrap of the server's 32-bit clock
  };
  IDoubleClick detector;
  for (const Press& p : presses)
    EXPECT_EQ(detector.Press(p.time, p.x, p.y, p.button), p.isDouble) << p.time;
  detector.Reset();
  EXPECT_FALSE(detector.Press(0x41u, 0, 0, 1));
}

TEST(KeyCodes, CharactersOfTheKeyTable) {
  EXPECT_EQ(KeyCodeForCharacter(' '), KeySpace);
  EXPECT_EQ(KeyCodeForCharacter('0'), KeyDigit0);
  EXPECT_EQ(KeyCodeForCharacter('9'), KeyDigit0 + 9);
  EXPECT_EQ(KeyCodeForCharacter('a'), KeyLetterA);
  EXPECT_EQ(KeyCodeForCharacter('Z'), KeyLetterA + 25);
  for (int ch : {0, int('.'), int('\r'), 27, int('@'), int('['), 0xE9})
    EXPECT_EQ(KeyCodeForCharacter(ch), KeyNotMapped) << ch;
}

// The box covers its area and one pixel more, white, with the selection inverted; outside it
// nothing changes. (Without a font the white box alone is drawn.)
TEST(EntryBoxPainter, CoversItsAreaAndNothingElse) {
  KIT_MemBitmap target(60, 40);
  target.Fill(0xFF102030u);
  ITextStyle style;
  IEntryBox box;
  box.Open("", 7);
  DrawEntryBox(target, box, style, IRectangle(10, 10, 30, 20));
  EXPECT_EQ(EntryBoxArea(IRectangle(10, 10, 30, 20)), IRectangle(10, 10, 31, 21));
  int white = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      const bool inside = x >= 10 && x < 31 && y >= 10 && y < 21;
      if (!inside) {
        ASSERT_EQ(target.PixelAt(x, y), 0xFF102030u) << x << "," << y;
      }
      white += target.PixelAt(x, y) == 0xFFFFFFFFu;
    }
  EXPECT_GE(white, 21 * 11 - 11);  // all but a caret's column
}

}  // namespace
