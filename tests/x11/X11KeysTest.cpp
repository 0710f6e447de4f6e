// Keysyms as the X11 editor reads them (no display needed).
#include "graphics/x11/X11Keys.h"

#include <gtest/gtest.h>

namespace {

// Each row names the one result a keysym must give, either an entry key or a character. A -1 means
// the matching flag has to be false, and a row with -1 twice must give neither.
TEST(X11Keys, EntryKeysAndCharacters) {
  struct Case {
    uint32_t keysym;
    int key;        // IEntryKey, or -1
    int character;  // or -1
  } cases[] = {
      {0xFF0D, EntryKeyEnter, -1},
      {0xFF8D, EntryKeyEnter, -1},  // Return, KP_Enter
      {0xFF1B, EntryKeyEscape, -1},
      {0xFF08, EntryKeyBackspace, -1},
      {0xFFFF, EntryKeyDelete, -1},
      {0xFF9F, EntryKeyDelete, -1},
      {0xFF51, EntryKeyLeft, -1},
      {0xFF53, EntryKeyRight, -1},
      {0xFF50, EntryKeyHome, -1},
      {0xFF57, EntryKeyEnd, -1},
      {'1', -1, '1'},
      {'.', -1, '.'},
      {'a', -1, 'a'},
      {' ', -1, ' '},
      {0xFFB7, -1, '7'},
      {0xFFAE, -1, '.'},  // KP_7, KP_Decimal
      {0xFFAB, -1, '+'},
      {0xFFAD, -1, '-'},
      {0xFFE1, -1, -1},
      {0xFF52, -1, -1},      // Shift_L, Up: nothing for the box
      {0x010020AC, -1, -1},  // a Unicode keysym
  };
  for (const Case& c : cases) {
    const X11EntryInput in = EntryInputForKeysym(c.keysym);
    // The value is read only when its flag is set, so a clear flag compares as -1. The hex keysym
    // in the message tells which row failed.
    EXPECT_EQ(in.isKey ? static_cast<int>(in.key) : -1, c.key) << std::hex << c.keysym;
    EXPECT_EQ(in.isCharacter ? in.character : -1, c.character) << std::hex << c.keysym;
  }
}

TEST(X11Keys, ControlKeyCodes) {
  EXPECT_EQ(KeyCodeForKeysym(' '), KeySpace);
  EXPECT_EQ(KeyCodeForKeysym(0xFF52), KeyArrowUp);
  EXPECT_EQ(KeyCodeForKeysym(0xFF54), KeyArrowDown);
  EXPECT_EQ(KeyCodeForKeysym(0xFF51), KeyArrowLeft);
  EXPECT_EQ(KeyCodeForKeysym(0xFF53), KeyArrowRight);
  EXPECT_EQ(KeyCodeForKeysym('5'), KeyDigit0 + 5);
  // Letter codes run on from A, and q is the 17th letter, hence the offset of 16.
  EXPECT_EQ(KeyCodeForKeysym('q'), KeyLetterA + 16);
  EXPECT_EQ(KeyCodeForKeysym(0xFF0D), KeyNotMapped);
}

TEST(X11Keys, ColumnsOfAKeyboardRow) {
  const uint32_t digit[] = {'1', '!'};
  const uint32_t keypad[] = {0xFF9C /* KP_End */, 0xFFB1 /* KP_1 */};
  const uint32_t single[] = {0xFF0D, 0};
  // These are the X11 state bits ShiftMask and Mod2Mask, the latter being where Num Lock usually
  // sits.
  constexpr uint16_t shift = 1, numLock = 16;
  EXPECT_EQ(KeysymOfRow(digit, 2, 0), uint32_t('1'));
  EXPECT_EQ(KeysymOfRow(digit, 2, shift), uint32_t('!'));
  EXPECT_EQ(KeysymOfRow(digit, 2, numLock), uint32_t('1'));
  EXPECT_EQ(KeysymOfRow(keypad, 2, 0), 0xFF9Cu);
  EXPECT_EQ(KeysymOfRow(keypad, 2, numLock), 0xFFB1u);
  // On a keypad row Shift undoes Num Lock, so both together select column 0 again.
  EXPECT_EQ(KeysymOfRow(keypad, 2, numLock | shift), 0xFF9Cu);
  EXPECT_EQ(KeysymOfRow(single, 2, shift), 0xFF0Du);  // no shifted symbol: the plain one
  // With a row length of 1 the '!' behind it must not be used.
  EXPECT_EQ(KeysymOfRow(digit, 1, shift), uint32_t('1'));
  EXPECT_EQ(KeysymOfRow(nullptr, 2, 0), 0u);
}

}  // namespace
