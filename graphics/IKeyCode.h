#pragma once

// The key codes the editor hands to controls (IControl::KeyDown). Every window system maps its own
// keys onto these; a key without a code here is not the editor's and goes back to the host.
enum IKeyCode {
  KeySpace = 0,
  KeyArrowUp = 1,
  KeyArrowDown = 2,
  KeyArrowLeft = 3,
  KeyArrowRight = 4,
  KeyDigit0 = 5,    // KeyDigit0 + d for the digit d (5 ... 14)
  KeyLetterA = 15,  // KeyLetterA + n for the n-th letter from A (15 ... 40)
  KeyNotMapped = -1
};

// The key code (IKeyCode) of a character key: space, digits and letters (either case);
// KeyNotMapped for every other character. Arrows have no character; each window system maps
// them itself. An int: digit and letter codes lie beyond the enumeration's named values.
int KeyCodeForCharacter(int ch);
