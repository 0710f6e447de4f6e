#include "tools/render/AtomicOutputFile.h"

#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace VelmoraRender {

namespace {
std::string SystemError() {
  return std::strerror(errno);
}
}  // namespace

AtomicOutputFile::AtomicOutputFile(const std::string& target) : target_(target) {
  const std::filesystem::path path(target);
  const std::string folder =
      path.has_parent_path() ? path.parent_path().string() : std::string(".");
  static unsigned counter = 0;
  // O_EXCL makes the name ours alone; the mode goes through the umask like any new file's.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    // A short name of its own, so a target name near the length limit still gets a partner.
    temporary_ = folder + "/.velmora-render-" + std::to_string(getpid()) + "-" +
                 std::to_string(counter++) + ".tmp";
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST)
      break;
  }
  if (fd_ < 0)
    throw Failure("cannot create " + Quoted(target) + ": " + SystemError());
}

AtomicOutputFile::~AtomicOutputFile() {
  if (fd_ >= 0)
    close(fd_);
  if (!committed_)
    unlink(temporary_.c_str());
}

void AtomicOutputFile::Commit() {
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0)
    throw Failure("cannot write " + Quoted(target_) + ": " + SystemError());
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
    throw Failure("cannot write " + Quoted(target_) + ": " + SystemError());
  committed_ = true;
}

}  // namespace VelmoraRender
