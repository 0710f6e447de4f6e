#pragma once

#include "graphics/ITextStyle.h"
#include "platform/kit/KIT_CachedFont.h"

#include <memory>
#include <mutex>
#include <vector>

// The fonts of the process, one per style key (size, orientation, font style and the exact,
// case-sensitive face), shared by every editor. Searched and extended under its own lock;
// never evicted; freed when the library unloads (unless a graphics host is still alive then,
// see IEditorCount). Colour, alignment and quality are not part of the key.
class IFontCache {
public:
  static IFontCache& Instance();

  // The font for the style's key, made on first use; null when no font can be made (nothing is
  // cached then, so a later call tries again). Throws nothing.
  KIT_IFont* FindOrMake(const ITextStyle& style);
  int Count() const;

  // A shared font takes its colour and then draws: hold this around both, so two editors
  // drawing at once do not swap colours.
  std::mutex& DrawingLock() { return drawing; }

  IFontCache(const IFontCache&) = delete;
  IFontCache& operator=(const IFontCache&) = delete;
  ~IFontCache();

private:
  IFontCache() = default;

  struct Entry {
    int32_t size;
    int32_t orientation;
    int32_t fontStyle;
    char face[ITextStyle::kFaceSize];
    std::unique_ptr<KIT_CachedFont> font;
  };
  mutable std::mutex lock;
  std::mutex drawing;
  std::vector<Entry> entries;
};
