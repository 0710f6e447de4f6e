#pragma once

#include "graphics/IKeyCode.h"

// The editor's key code (IKeyCode) of a Win32 virtual key: space, the four arrows, the digits
// and the letters; KeyNotMapped for every other key.
int KeyCodeFromVirtualKey(int virtualKey);
