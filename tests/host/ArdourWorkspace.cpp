/*
 * Builds a throwaway folder tree holding copies of the plug-in bundles, then runs Ardour's scanner
 * and Lua sessions against it through RunHostProcess. The constructor must finish its copies
 * before a scan, and the scan must come before Lua runs that need the VST 3 plug-in, since both
 * find the cache through the same XDG_CACHE_HOME. The configuration folder is instead chosen per
 * run, which lets sessions run side by side. The destructor deletes the whole tree, logs included.
 */
#include "tests/host/ArdourWorkspace.h"

#include "tests/host/HostProcess.h"

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace VelmoraHostTest {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";
constexpr const char* kLuaSession = "/usr/bin/ardour7-lua";
constexpr const char* kArdourLibraries = "/usr/lib/ardour7";

// Gives an empty string when the file cannot be opened.
std::string ReadLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

namespace {

// A copy of `source` in `folder`, dated back: Ardour takes a scan for stale unless the module is
// older than the cache, in whole seconds; a module copied or built this very second would be
// ignored.
std::string CopyBundle(const std::string& source, const std::string& folder) {
  const fs::path from = fs::path(source).lexically_normal();
  // A path ending in a slash has no filename: "build/X.vst3/" takes its name from the parent path,
  // "X.vst3", as "build/X.vst3" does directly.
  const std::string name = (from.has_filename() ? from : from.parent_path()).filename().string();
  const std::string copy = folder + "/" + name;
  std::error_code error;
  fs::copy(from, copy, fs::copy_options::recursive, error);
  if (error)
    throw std::runtime_error("cannot copy " + source + ": " + error.message());
  const auto past = fs::file_time_type::clock::now() - std::chrono::seconds(10);
  for (const auto& entry : fs::recursive_directory_iterator(copy))
    fs::last_write_time(entry.path(), past);
  return copy;
}

}  // namespace

ArdourWorkspace::ArdourWorkspace(const std::string& bundle, const std::string& lv2Bundle) {
  // mkdtemp overwrites the six X's in place, so the pattern must be a writable string; afterwards
  // it holds the real folder's path.
  std::string pattern = (fs::temp_directory_path() / "velmora-ardour-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  for (const char* folder : {"config/ardour7", "cache/ardour7", "vst3", "lv2"})
    fs::create_directories(File(folder));
  bundle_ = CopyBundle(bundle, File("vst3"));
  if (!lv2Bundle.empty())
    CopyBundle(lv2Bundle, File("lv2"));
}

ArdourWorkspace::~ArdourWorkspace() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::vector<std::string> ArdourWorkspace::Environment(const std::string& configFolder) const {
  return {"XDG_CONFIG_HOME=" + configFolder, "XDG_CACHE_HOME=" + File("cache"),
          "VST3_PATH=" + File("vst3"), "LV2_PATH=" + File("lv2") + ":/usr/lib/lv2",
          std::string("LD_LIBRARY_PATH=") + kArdourLibraries};
}

std::string ArdourWorkspace::Scan() const {
  const int status = RunHostProcess({kScanner, "-f", "-v", bundle_}, Environment(File("config")),
                                    path_, File("scan.log"));
  if (status != 0)
    return "";
  // With an error code, a missing cache folder gives an empty loop and so the "" result, not an
  // exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(File("cache/ardour7/vst"), error))
    if (entry.path().extension() == ".v3i")
      return entry.path().string();
  return "";
}

int ArdourWorkspace::RunLua(const std::string& script, const std::vector<std::string>& args,
                            const std::string& exportFolder, const std::string& configFolder,
                            const std::string& log,
                            const std::vector<std::string>& resetFolders) const {
  std::vector<std::string> argv = {kLuaSession, script};
  argv.insert(argv.end(), args.begin(), args.end());
  std::error_code error;
  fs::create_directories(configFolder + "/ardour7", error);
  if (error)
    return -1;
  std::vector<std::string> environment = Environment(configFolder);
  environment.push_back("ARDOUR_EXPORT_FORMATS_PATH=" + exportFolder);
  std::string crashed;
  int status = -1;
  for (int attempt = 1; attempt <= kLuaAttempts; ++attempt) {
    // Also runs before the first attempt, so what the script makes must not hold its inputs.
    for (const std::string& folder : resetFolders)
      fs::remove_all(folder, error);
    status = RunHostProcess(argv, environment, path_, log);
    // A death by signal shows as 128 plus its number: 134 for SIGABRT, 139 for SIGSEGV. Any other
    // status, failures included, ends the loop at once.
    if (status != 128 + SIGABRT && status != 128 + SIGSEGV)
      break;
    // The log must be read here, before the next attempt replaces it.
    crashed += "---- attempt " + std::to_string(attempt) + ": luasession ended with status " +
               std::to_string(status) + " (a crash); its output:\n" + ReadLog(log);
  }
  if (!crashed.empty())
    std::ofstream(log + ".crashes", std::ios::binary | std::ios::trunc) << crashed;
  return status;
}

}  // namespace VelmoraHostTest
