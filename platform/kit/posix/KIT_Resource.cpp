/*
 * Finds an embedded resource by scanning the table that the module handle points to.
 */
#include "platform/kit/KIT_Resource.h"

#include <cstring>

bool KIT_FindResource(KIT_Module module, const char* type, int number, KIT_ResourceData* out) {
  if (!out)
    return false;
  *out = KIT_ResourceData();
  if (!module || !type)
    return false;
  const auto* table = static_cast<const KIT_ResourceTable*>(module);
  for (size_t i = 0; i < table->count; ++i) {
    const KIT_ResourceEntry& e = table->entries[i];
    // The first match wins, so a later duplicate is never reached.
    if (e.number == number && e.type && std::strcmp(e.type, type) == 0) {
      out->data = e.data;
      out->size = e.size;
      return true;
    }
  }
  return false;
}
