#pragma once
#include <string>

namespace VelmoraRender {

// A private folder created beside a target file (so its files can be renamed onto the target) and
// removed with everything in it when destroyed.
class ScratchFolder {
public:
  explicit ScratchFolder(const std::string& target);  // throws a failure RenderError
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

}  // namespace VelmoraRender
