#include "graphics/IBitmapCache.h"

#include "framework/Unexpected.h"
#include "graphics/IEditorCount.h"

IBitmapCache& IBitmapCache::Instance() {
  // Made on first use, destroyed when the library unloads.
  static IBitmapCache cache;
  return cache;
}

const KIT_IBitmap* IBitmapCache::FindOrLoad(int number, const Loader& load) {
  try {
    std::lock_guard<std::mutex> guard(lock);
    for (const Entry& entry : entries) {
      if (entry.number == number)
        return entry.bitmap.get();
    }
    std::unique_ptr<KIT_IBitmap> bitmap = load ? load() : nullptr;
    if (!bitmap)
      return nullptr;
    entries.reserve(entries.size() + 1);  // may throw before anything is handed over
    entries.push_back(Entry{number, std::move(bitmap)});
    return entries.back().bitmap.get();
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("loading a picture into the cache");
    return nullptr;
  }
}

int IBitmapCache::Count() const {
  std::lock_guard<std::mutex> guard(lock);
  return static_cast<int>(entries.size());
}

IBitmapCache::~IBitmapCache() {
  if (IEditorCount::Current() == 0)
    return;  // the entries go with the cache
  for (Entry& entry : entries)
    (void)entry.bitmap.release();
}
