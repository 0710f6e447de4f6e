/*
 * Compares each press with the one before; unsigned subtraction survives a counter wrap: 0x10
 * after 0xFFFFFFF0 is 32 ms.
 */
#include "graphics/IDoubleClick.h"

#include <cstdlib>

bool IDoubleClick::Press(unsigned time, int x, int y, int button) {
  const bool isDouble = pending && button == lastButton && time - lastTime <= kMaxInterval &&
                        std::abs(x - lastX) <= kMaxDistance && std::abs(y - lastY) <= kMaxDistance;
  pending = !isDouble;
  lastTime = time;
  lastX = x;
  lastY = y;
  lastButton = button;
  return isDouble;
}
