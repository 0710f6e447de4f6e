#pragma once
#include <string>
#include <vector>

namespace VelmoraRender {

// A name fit for a file on any system: ASCII letters, digits, '.', '_' and '-' stay, each run of
// other characters becomes one '-', no '-' or '.' at either end, at most 64 characters;
// `fallback` if nothing is left.
std::string FileSafeName(const std::string& name, const std::string& fallback);

// File-safe names for a list (fallback "preset-<i>"), unique even where file systems ignore case:
// a clash gets "-<i>" appended, i being the entry's index.
std::vector<std::string> UniqueFileSafeNames(const std::vector<std::string>& names);

}  // namespace VelmoraRender
