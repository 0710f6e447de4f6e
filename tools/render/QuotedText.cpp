/*
 * Builds the quoted text byte by byte, giving newline and tab their short escapes and other
 * control bytes a hexadecimal one; bytes from 0x80 up pass unchanged, which keeps UTF-8 names
 * readable.
 */
#include "tools/render/QuotedText.h"

#include <cstdio>

namespace VelmoraRender {

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace VelmoraRender
