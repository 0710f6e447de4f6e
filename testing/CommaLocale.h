#pragma once

#include <string>

namespace testsupport {

// Switches the process's C locale to one that writes numbers with a decimal comma (German), as a
// host may do, and back to the previous one when destroyed. The set-up script generates the
// locale, so a test that needs it fails, never skips, where it is missing: Active() says
// whether it took.
class CommaLocale {
public:
  CommaLocale();
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool Active() const { return active_; }
  const std::string& Name() const { return name_; }  // the locale that took, or what was tried

private:
  std::string previous_;
  std::string name_;
  bool active_ = false;
};

}  // namespace testsupport
