#pragma once

#include <cstdint>

// What sort of value a parameter holds. The codes are stable: presets, the host
// binding and the editor branch on them.
enum ParameterKind : int32_t {
  KindNone = 0,    // not yet defined (a fresh parameter)
  KindBool = 1,    // two-state value
  KindInt = 2,     // integer range
  KindEnum = 3,    // list of named integer values
  KindDouble = 4,  // continuous value
};
