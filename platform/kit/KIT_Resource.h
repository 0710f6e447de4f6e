#pragma once

#include <cstddef>

// Where resources are looked up. On Windows the HMODULE (HINSTANCE) whose
// resource section holds them; elsewhere a pointer to a KIT_ResourceTable.
// kit_embed_resources() (KitResources.cmake) makes a function answering the
// right handle for a set of files on each platform.
using KIT_Module = void*;

// One embedded file, as the generated tables hold it.
struct KIT_ResourceEntry {
  const char* type;  // e.g. "PNG"
  int number;
  const unsigned char* data;
  size_t size;
};

struct KIT_ResourceTable {
  const KIT_ResourceEntry* entries;
  size_t count;
};

// The bytes of a found resource; they stay valid while the module is loaded.
struct KIT_ResourceData {
  const unsigned char* data = nullptr;
  size_t size = 0;
};

// Finds the resource of this type (exact, case-sensitive on tables) and
// number. False, with *out cleared, for a null module or type, or when there
// is no such resource.
bool KIT_FindResource(KIT_Module module, const char* type, int number, KIT_ResourceData* out);
