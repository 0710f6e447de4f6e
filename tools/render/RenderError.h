#pragma once
#include <stdexcept>
#include <string>

namespace VelmoraRender {

// A failure the program reports as one line and an exit code. Usage errors (a malformed option, an
// unknown name, a value out of range) exit with 2, everything else (files, engine, plotting) with 1.
class RenderError : public std::runtime_error {
public:
  enum Kind { Usage = 2, Failure = 1 };
  RenderError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

private:
  Kind kind_;
};

inline RenderError UsageError(const std::string& message) {
  return RenderError(RenderError::Usage, message);
}
inline RenderError Failure(const std::string& message) {
  return RenderError(RenderError::Failure, message);
}

}  // namespace VelmoraRender
