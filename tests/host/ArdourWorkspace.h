#pragma once
#include <string>
#include <vector>

namespace VelmoraHostTest {

// A private place to run Debian's Ardour 7 headless against one VST 3 bundle and, if given, one
// LV2 bundle: a temporary folder with Ardour's own configuration and cache folders (so ~/.config
// and ~/.cache are neither read nor written) and a copy of each bundle in a folder of its own,
// which is all Ardour's VST 3 search path holds, and what its LV2 search path holds before the
// system's LV2 folder. Removed with everything in it when destroyed.
class ArdourWorkspace {
public:
  // Throws std::runtime_error when the folder or the copy cannot be made.
  explicit ArdourWorkspace(const std::string& bundle, const std::string& lv2Bundle = "");
  ~ArdourWorkspace();
  ArdourWorkspace(const ArdourWorkspace&) = delete;
  ArdourWorkspace& operator=(const ArdourWorkspace&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Bundle() const { return bundle_; }  // the copy Ardour sees

  // Runs Ardour's VST 3 scanner on the bundle and returns the cache file it wrote, or "" when it
  // wrote none (the scanner's exit status says nothing: it is 0 also when loading fails). Its
  // output goes to scan.log.
  std::string Scan() const;

  // Runs `script` in luasession (through Debian's ardour7-lua, which sets Ardour's own paths),
  // with export formats also taken from `exportFolder` and Ardour's configuration in
  // `configFolder` (made if missing). Runs at the same time need a configuration folder each:
  // every session rewrites its scan log, plug-in statistics and recent-session list there. The
  // scan's cache is shared; sessions only read it. Returns the exit status, -1 if it could not
  // be started; output in `log`.
  //
  // Ardour 7's exporter corrupts its own heap now and then (glibc aborts luasession, or it
  // crashes, in ExportGraphBuilder::reset or the export objects' destructors, also with none of
  // our code loaded): a run that ends by SIGABRT or SIGSEGV is run again, up to kLuaAttempts
  // times in all, after `resetFolders` (what the script makes, e.g. its session) are removed.
  // `log` holds the last attempt's output, `log`.crashes the crashed ones'.
  static constexpr int kLuaAttempts = 6;
  int RunLua(const std::string& script, const std::vector<std::string>& args,
             const std::string& exportFolder, const std::string& configFolder,
             const std::string& log, const std::vector<std::string>& resetFolders = {}) const;

private:
  std::vector<std::string> Environment(const std::string& configFolder) const;

  std::string path_;
  std::string bundle_;
};

}  // namespace VelmoraHostTest
