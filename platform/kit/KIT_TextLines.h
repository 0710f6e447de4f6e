#pragma once

// Helpers for walking 8-bit text, shared by the platform fonts.
namespace kit_text {

// Bytes to draw: up to the first NUL, and no more than length when length is
// not negative.
inline int Length(const char* text, int length) {
  if (!text)
    return 0;
  int n = 0;
  while ((length < 0 || n < length) && text[n] != '\0')
    ++n;
  return n;
}

// Finds the line starting at begin (before end): *lineEnd is where its text
// stops, the result is where the next line starts (after CR, LF or CR LF).
// A break at the very end starts no further line.
inline int NextLine(const char* text, int begin, int end, int* lineEnd) {
  int i = begin;
  while (i < end && text[i] != '\r' && text[i] != '\n')
    ++i;
  *lineEnd = i;
  if (i >= end)
    return end;
  if (text[i] == '\r' && i + 1 < end && text[i + 1] == '\n')
    return i + 2;
  return i + 1;
}

}  // namespace kit_text
