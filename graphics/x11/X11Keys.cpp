/*
 * Translates raw keysym numbers with pure functions that keep no state. KeysymOfRow picks the
 * keysym from a mapping row and the modifier state, and its result suits either of the other two.
 * They read the same number differently: 0xFF51 is an editing key for an entry box but an arrow
 * key code for a control.
 */
#include "graphics/x11/X11Keys.h"

namespace {

constexpr uint16_t kShiftMask = 1;
constexpr uint16_t kMod2Mask = 16;  // NumLock in every common layout

// Spans the keypad block of the X keysym table, KP_Space to KP_Equal.
bool IsKeypad(uint32_t keysym) {
  return keysym >= 0xFF80 && keysym <= 0xFFBD;
}

}  // namespace

X11EntryInput EntryInputForKeysym(uint32_t keysym) {
  X11EntryInput in;
  auto key = [&in](IEntryKey k) {
    in.isKey = true;
    in.key = k;
    return in;
  };
  switch (keysym) {
    case 0xFF0D:  // Return
    case 0xFF8D:  // KP_Enter
      return key(EntryKeyEnter);
    case 0xFF1B:
      return key(EntryKeyEscape);
    case 0xFF08:
      return key(EntryKeyBackspace);
    case 0xFFFF:  // Delete
    case 0xFF9F:  // KP_Delete
      return key(EntryKeyDelete);
    case 0xFF51:
    case 0xFF96:  // KP_Left
      return key(EntryKeyLeft);
    case 0xFF53:
    case 0xFF98:  // KP_Right
      return key(EntryKeyRight);
    case 0xFF50:
    case 0xFF95:  // KP_Home
      return key(EntryKeyHome);
    case 0xFF57:
    case 0xFF9C:  // KP_End
      return key(EntryKeyEnd);
    default:
      break;
  }
  int ch = -1;
  // Keypad digits count up from 0xFFB0, so 0xFFB7 gives '0' + 7, which is '7'. Anything unmatched
  // leaves ch at -1 and both flags false.
  if (keysym >= 0x20 && keysym <= 0xFF)
    ch = static_cast<int>(keysym);  // Latin-1 keysyms are their characters
  else if (keysym >= 0xFFB0 && keysym <= 0xFFB9)
    ch = '0' + static_cast<int>(keysym - 0xFFB0);
  else if (keysym == 0xFFAB)
    ch = '+';
  else if (keysym == 0xFFAD)
    ch = '-';
  else if (keysym == 0xFFAE || keysym == 0xFFAC)  // KP_Decimal, KP_Separator
    ch = '.';
  if (ch >= 0) {
    in.isCharacter = true;
    in.character = ch;
  }
  return in;
}

int KeyCodeForKeysym(uint32_t keysym) {
  switch (keysym) {
    case 0xFF52:
      return KeyArrowUp;
    case 0xFF54:
      return KeyArrowDown;
    case 0xFF51:
      return KeyArrowLeft;
    case 0xFF53:
      return KeyArrowRight;
    default:
      break;
  }
  // Keypad digits lie far above this bound, so they give KeyNotMapped here although they type into
  // an entry box.
  return keysym <= 0x7E ? KeyCodeForCharacter(static_cast<int>(keysym)) : KeyNotMapped;
}

uint32_t KeysymOfRow(const uint32_t* row, int perKeycode, uint16_t state) {
  if (!row || perKeycode <= 0)
    return 0;
  const uint32_t plain = row[0];
  const uint32_t shifted = perKeycode > 1 ? row[1] : 0;
  bool useShifted = (state & kShiftMask) != 0;
  // Column 1 decides whether the key is a keypad key, so NumLock leaves letters alone. For a row
  // of 0xFF95, 0xFFB7, state 16 gives 0xFFB7 and state 17 gives 0xFF95.
  if (IsKeypad(shifted) && (state & kMod2Mask))
    useShifted = !useShifted;  // NumLock turns the keypad's second column on (Shift off again)
  return useShifted && shifted ? shifted : plain;
}
