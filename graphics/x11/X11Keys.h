#pragma once

#include "graphics/IEntryBox.h"
#include "graphics/IKeyCode.h"

#include <cstdint>

// X keysyms as the editor reads them. Pure functions, so they are tested without a display.

// What a keysym means to an open entry box: an editing key, or a character (a byte value), or
// nothing (both false).
struct X11EntryInput {
  bool isKey = false;
  IEntryKey key = EntryKeyEnter;
  bool isCharacter = false;
  int character = 0;
};
X11EntryInput EntryInputForKeysym(uint32_t keysym);

// The control key code of a keysym (space, arrows, digits, letters), else KeyNotMapped.
int KeyCodeForKeysym(uint32_t keysym);

// The keysym of a key press: column 0 of the key's row in the keyboard mapping, column 1 with
// Shift, and column 1 for keypad keys while NumLock (Mod2) is on; a missing (0) column 1 falls
// back to column 0. row points at `perKeycode` keysyms.
uint32_t KeysymOfRow(const uint32_t* row, int perKeycode, uint16_t state);
