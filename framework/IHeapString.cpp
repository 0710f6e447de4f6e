/*
 * Keeps a growable text that is written only through Set, which reuses storage that is large
 * enough and otherwise allocates and fills a new block before dropping the old one.
 */
#include "framework/IHeapString.h"

#include <cstring>
#include <new>

IHeapString::IHeapString() = default;

IHeapString::IHeapString(const char* text) {
  Set(text);
}

IHeapString::IHeapString(const IHeapString& other) {
  Set(other.Get());
}

IHeapString& IHeapString::operator=(const IHeapString& other) {
  if (this != &other)
    Set(other.Get());
  return *this;
}

bool IHeapString::Set(const char* text, int maxLength) {
  if (!text)
    text = "";
  size_t n = 0;
  // The limit is tested before text[n] is read, so a source cut by maxLength needs no NUL.
  while ((maxLength < 0 || n < static_cast<size_t>(maxLength)) && text[n] != '\0')
    ++n;

  if (n > capacity || !data) {
    // The source may lie inside the old storage: copy before releasing it.
    std::unique_ptr<char[]> grown(new (std::nothrow) char[n + 1]);
    if (!grown)
      return false;
    std::memcpy(grown.get(), text, n);
    grown[n] = '\0';
    data = std::move(grown);
    capacity = n;
  } else {
    std::memmove(data.get(), text, n);  // overlapping source is fine
    data[n] = '\0';
  }
  length = n;
  return true;
}
