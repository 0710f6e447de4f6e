#pragma once

#include <cstddef>
#include <memory>

// A growable NUL-terminated 8-bit text. Assigning stays correct when the source
// lies inside this string's own storage (the old storage is released only after
// the copy).
class IHeapString {
public:
  IHeapString();
  explicit IHeapString(const char* text);
  IHeapString(const IHeapString& other);
  IHeapString& operator=(const IHeapString& other);

  // Copies text up to its first NUL or up to maxLength bytes, whichever comes first;
  // a negative maxLength means no limit, a null text means the empty text.
  // False (and the string unchanged) when it cannot grow.
  bool Set(const char* text, int maxLength = -1);
  const char* Get() const { return data ? data.get() : ""; }
  size_t Length() const { return length; }

private:
  std::unique_ptr<char[]> data;
  size_t length = 0;
  size_t capacity = 0;  // bytes of text that fit, not counting the NUL
};
