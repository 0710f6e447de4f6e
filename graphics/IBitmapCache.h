#pragma once

#include "platform/kit/KIT_IBitmap.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The decoded pictures of the process, by resource number, shared by every editor of every
// plug-in object. Searched and extended under its own lock; never evicted; freed when the
// library unloads (unless a graphics host is still alive then, see IEditorCount).
class IBitmapCache {
public:
  using Loader = std::function<std::unique_ptr<KIT_IBitmap>()>;

  static IBitmapCache& Instance();

  // The bitmap cached under number; if there is none, the one load() gives, cached under number.
  // The number alone is the key. A null result is not cached, so a later call tries again.
  // Null when there is no bitmap; throws nothing (a loader's exception counts as no bitmap).
  const KIT_IBitmap* FindOrLoad(int number, const Loader& load);
  int Count() const;

  IBitmapCache(const IBitmapCache&) = delete;
  IBitmapCache& operator=(const IBitmapCache&) = delete;
  ~IBitmapCache();

private:
  IBitmapCache() = default;

  struct Entry {
    int number;
    std::unique_ptr<KIT_IBitmap> bitmap;
  };
  mutable std::mutex lock;
  std::vector<Entry> entries;
};
