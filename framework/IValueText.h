#pragma once

#include <cstdint>

// A text shown in place of one particular integer value of a parameter.
struct IValueText {
  static constexpr int kTextSize = 32;  // at most 31 characters, always NUL-terminated

  int32_t value = 0;
  char text[kTextSize] = {};
};
