#pragma once

#include <string>

// One more reference to a module binary that is already loaded, with its entry points, so a
// test can call them itself while the binary stays loaded after the loader lets go.
class LibraryReference {
public:
  explicit LibraryReference(const std::string& binary);
  ~LibraryReference();
  LibraryReference(const LibraryReference&) = delete;
  LibraryReference& operator=(const LibraryReference&) = delete;

  bool IsLoaded() const { return handle != nullptr; }
  void* Symbol(const char* name) const;  // null when absent
  // The OS's entry and exit points, as a host calls them (InitDll / ModuleEntry, ExitDll / ModuleExit).
  bool Enter() const;
  bool Leave() const;

private:
  void* handle = nullptr;
};
