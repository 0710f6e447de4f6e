/*
 * Tries the German locale names in order and stops at the first that gives a decimal comma, after
 * saving the locale in force so that it can be put back.
 */
#include "testing/CommaLocale.h"

#include <clocale>
#include <cstring>

namespace testsupport {

namespace {

// The names under which each C run-time knows a German locale.
#ifdef _WIN32
constexpr const char* kNames[] = {"de-DE", "German_Germany.1252", "German"};
#else
constexpr const char* kNames[] = {"de_DE.UTF-8", "de_DE.utf8"};
#endif

}  // namespace

CommaLocale::CommaLocale() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  previous_ = current ? current : "C";
  for (const char* name : kNames) {
    name_ += name_.empty() ? name : std::string(", ") + name;
    // Acceptance of the name is not enough: the decimal point in force must be a comma.
    if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
      name_ = name;
      active_ = true;
      return;
    }
  }
  // A name that was accepted but gave no comma has already switched the locale, so undo that.
  std::setlocale(LC_ALL, previous_.c_str());
}

CommaLocale::~CommaLocale() {
  std::setlocale(LC_ALL, previous_.c_str());
}

}  // namespace testsupport
