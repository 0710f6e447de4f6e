/*
 * Finds a resource in a Windows module and returns a pointer to its bytes in place, without
 * copying.
 */
#include "platform/kit/KIT_Resource.h"

#include <windows.h>

bool KIT_FindResource(KIT_Module module, const char* type, int number, KIT_ResourceData* out) {
  if (!out)
    return false;
  *out = KIT_ResourceData();
  // Resource numbers are 16-bit ordinals; anything else cannot name one.
  if (!module || !type || number < 1 || number > 0xFFFF)
    return false;
  HMODULE handle = static_cast<HMODULE>(module);
  // MAKEINTRESOURCEA passes the number as an ordinal in a pointer argument, while type is looked
  // up as a name.
  HRSRC found = FindResourceA(handle, MAKEINTRESOURCEA(number), type);
  if (!found)
    return false;
  const DWORD size = SizeofResource(handle, found);
  HGLOBAL loaded = LoadResource(handle, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes)
    return false;
  out->data = static_cast<const unsigned char*>(bytes);
  out->size = size;
  return true;
}
