#pragma once
#include <string>

namespace VelmoraRender {

// A new file written under a temporary name beside its target and renamed onto the target by
// Commit(), so a failed or interrupted write never leaves a partial target behind. Destroyed
// without Commit(), it removes the temporary file.
class AtomicOutputFile {
public:
  explicit AtomicOutputFile(const std::string& target);  // throws a failure RenderError
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  int Descriptor() const { return fd_; }
  const std::string& TemporaryPath() const { return temporary_; }
  void Commit();  // closes and renames; throws a failure RenderError

private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace VelmoraRender
