#pragma once

#include <cstddef>

// Copies src into a fixed field of `size` bytes: cut to size - 1 characters, always
// NUL-terminated. A null src gives the empty text.
inline void CopyTextField(char* field, size_t size, const char* src) {
  if (size == 0)
    return;
  size_t n = 0;
  if (src) {
    while (n + 1 < size && src[n] != '\0') {
      field[n] = src[n];
      ++n;
    }
  }
  field[n] = '\0';
}
