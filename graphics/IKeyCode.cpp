#include "graphics/IKeyCode.h"

IKeyCode KeyCodeForCharacter(int ch) {
  if (ch == ' ')
    return KeySpace;
  if (ch >= '0' && ch <= '9')
    return static_cast<IKeyCode>(KeyDigit0 + (ch - '0'));
  if (ch >= 'a' && ch <= 'z')
    ch -= 'a' - 'A';
  if (ch >= 'A' && ch <= 'Z')
    return static_cast<IKeyCode>(KeyLetterA + (ch - 'A'));
  return KeyNotMapped;
}
