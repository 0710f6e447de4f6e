/*
 * Builds the small pieces of Turtle text that the bundle's description is put together from. The
 * functions keep no changing state; TurtleUnit quotes labels outside its table through
 * TurtleString.
 */
#include "tools/lv2ttl/TurtleText.h"

#include <cctype>
#include <charconv>

std::string TurtleString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string TurtleSymbol(const std::string& text) {
  std::string out;
  // A gap is written only once another letter or digit follows, so "Dry/Wet (%)" gives "dry_wet"
  // with no trailing '_'.
  bool gap = false;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      if (gap && !out.empty())
        out += '_';
      gap = false;
      out += static_cast<char>(std::tolower(c));
    } else {
      gap = true;
    }
  }
  // A symbol may not begin with a digit, so "2nd" becomes "_2nd".
  if (out.empty() || std::isdigit(static_cast<unsigned char>(out[0])))
    out = "_" + out;
  return out;
}

std::string TurtleNumber(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string out(buffer, result.ptr);
  // to_chars writes 50.0 as "50", which Turtle reads as an integer; it becomes "50.0".
  if (out.find_first_of(".e") == std::string::npos)
    out += ".0";
  return out;
}

std::string TurtleUnit(const std::string& label) {
  static const struct {
    const char* label;
    const char* unit;
  } kUnits[] = {{"ms", "units:ms"},
                {"%", "units:pc"},
                {"Hz", "units:hz"},
                {"dB", "units:db"},
                {"s", "units:s"}};
  for (const auto& u : kUnits) {
    if (label == u.label)
      return u.unit;
  }
  return "[ a units:Unit ; rdfs:label " + TurtleString(label) + " ; units:symbol " +
         TurtleString(label) + " ; units:render " + TurtleString("%f " + label) + " ]";
}
