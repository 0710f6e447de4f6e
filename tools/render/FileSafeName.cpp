/*
 * Reduces names to a portable character set, then makes a list of them distinct by comparing their
 * lower-case forms.
 */
#include "tools/render/FileSafeName.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace VelmoraRender {

namespace {

constexpr std::size_t kMaxLength = 64;

// Spelled-out ASCII ranges do not depend on the locale, and each byte of a multi-byte UTF-8
// character falls outside them.
bool Kept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

std::string Folded(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return name;
}

}  // namespace

// For example, "..My Preset!" becomes "..My-Preset-" and is then trimmed to "My-Preset".
std::string FileSafeName(const std::string& name, const std::string& fallback) {
  std::string safe;
  for (const char c : name) {
    if (Kept(c))
      safe += c;
    else if (safe.empty() || safe.back() != '-')
      safe += '-';
  }
  const auto trimmed = [](char c) {
    return c == '-' || c == '.';
  };
  while (!safe.empty() && trimmed(safe.front()))
    safe.erase(safe.begin());
  // Cut between the two trims, because shortening can leave a '-' or '.' at the new end.
  if (safe.size() > kMaxLength)
    safe.resize(kMaxLength);
  while (!safe.empty() && trimmed(safe.back()))
    safe.pop_back();
  return safe.empty() ? fallback : safe;
}

std::vector<std::string> UniqueFileSafeNames(const std::vector<std::string>& names) {
  std::vector<std::string> result;
  std::set<std::string> taken;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string index = std::to_string(i);
    std::string candidate = FileSafeName(names[i], "preset-" + index);
    // Repeats until free: "a-2", "a", "a" gives "a-2-2" for the last. A suffix can take a name
    // past kMaxLength.
    while (taken.count(Folded(candidate)) != 0)
      candidate += "-" + index;
    taken.insert(Folded(candidate));
    result.push_back(candidate);
  }
  return result;
}

}  // namespace VelmoraRender
