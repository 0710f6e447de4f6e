/*
 * Maps Win32 virtual keys by a switch and by offset: Windows gives digits and letters their
 * upper-case ASCII codes, so 'C' becomes KeyLetterA + 2.
 */
#include "graphics/win32/IWinKeys.h"

#include <windows.h>

int KeyCodeFromVirtualKey(int virtualKey) {
  switch (virtualKey) {
    case VK_SPACE:
      return KeySpace;
    case VK_UP:
      return KeyArrowUp;
    case VK_DOWN:
      return KeyArrowDown;
    case VK_LEFT:
      return KeyArrowLeft;
    case VK_RIGHT:
      return KeyArrowRight;
    default:
      break;
  }
  if (virtualKey >= '0' && virtualKey <= '9')
    return KeyDigit0 + (virtualKey - '0');
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return KeyLetterA + (virtualKey - 'A');
  return KeyNotMapped;
}
