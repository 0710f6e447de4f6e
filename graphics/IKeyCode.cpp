/*
 * Maps a character to its key code by its offset within its range: 'c' folds to 'C' and gives 15 +
 * 2 = 17.
 */
#include "graphics/IKeyCode.h"

int KeyCodeForCharacter(int ch) {
  if (ch == ' ')
    return KeySpace;
  if (ch >= '0' && ch <= '9')
    return KeyDigit0 + (ch - '0');
  if (ch >= 'a' && ch <= 'z')
    ch -= 'a' - 'A';
  if (ch >= 'A' && ch <= 'Z')
    return KeyLetterA + (ch - 'A');
  return KeyNotMapped;
}
