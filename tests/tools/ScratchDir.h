#pragma once
#include <string>
#include <vector>

namespace VelmoraRender {

// A fresh folder for one test, removed with its contents afterwards.
class ScratchDir {
public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> Entries() const;  // names in the folder, hidden ones included, sorted

private:
  std::string path_;
};

// The outcome of running a program.
struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `args` in `folder`, its output and errors captured separately.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder);

}  // namespace VelmoraRender
