/*
 * Creates a uniquely named hidden folder next to the target and deletes it on destruction. Sharing
 * the target's directory is what lets rename move a finished file into place.
 */
#include "tools/render/ScratchFolder.h"

#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace VelmoraRender {

ScratchFolder::ScratchFolder(const std::string& target) {
  const std::filesystem::path path(target);
  // A bare file name has no parent path, so plot.png uses the current directory.
  const std::string folder =
      path.has_parent_path() ? path.parent_path().string() : std::string(".");
  std::string pattern = folder + "/.velmora-render-XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable, terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr)
    throw Failure("cannot create a scratch folder beside " + Quoted(target) + ": " +
                  std::strerror(errno));
  path_ = name.data();
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace VelmoraRender
