/*
 * Hands out shared font objects, making each on first request and keeping it for later ones.
 * FindOrMake searches the entries by key under the lock; on a miss it turns the style into a font
 * request, creates the font and stores it before returning a plain pointer. The cache keeps
 * ownership, and each font sits behind its own unique_ptr, so a pointer given out stays valid when
 * the vector grows.
 */
#include "graphics/IFontCache.h"

#include "framework/Unexpected.h"
#include "graphics/IEditorCount.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Tenths of a degree, limited to what an int holds.
int Tenths(int32_t degrees) {
  // Widened before multiplying, so a large angle cannot overflow: 45 gives 450, while 300000000
  // gives 3000000000, which is cut to the largest int.
  const int64_t tenths = static_cast<int64_t>(degrees) * 10;
  return static_cast<int>(std::min<int64_t>(
      std::max<int64_t>(tenths, std::numeric_limits<int>::min()), std::numeric_limits<int>::max()));
}

KIT_FontRequest RequestFor(const ITextStyle& style) {
  KIT_FontRequest request;
  request.face.assign(style.fontFace, strnlen(style.fontFace, ITextStyle::kFaceSize));
  request.height = style.size;
  request.bold = style.fontStyle == StyleBold;
  request.italic = style.fontStyle == StyleItalic;
  request.escapement = Tenths(style.orientation);
  request.orientation = Tenths(style.orientation);
  request.quality = style.quality;
  return request;
}

}  // namespace

IFontCache& IFontCache::Instance() {
  // Made on first use, destroyed when the library unloads.
  static IFontCache cache;
  return cache;
}

KIT_IFont* IFontCache::FindOrMake(const ITextStyle& style) {
  try {
    std::lock_guard<std::mutex> guard(lock);
    for (const Entry& entry : entries) {
      if (entry.size == style.size && entry.orientation == style.orientation &&
          entry.fontStyle == style.fontStyle &&
          strncmp(entry.face, style.fontFace, ITextStyle::kFaceSize) == 0)
        return entry.font.get();
    }
    // Made with the lock still held, so two threads asking for the same new key end up with one
    // font. Its quality is that of the style that asked first.
    std::unique_ptr<KIT_CachedFont> font = KIT_CachedFont::Create(RequestFor(style));
    if (!font)
      return nullptr;
    entries.reserve(entries.size() + 1);  // may throw before anything is handed over
    Entry entry{style.size, style.orientation, style.fontStyle, {}, std::move(font)};
    std::memcpy(entry.face, style.fontFace, ITextStyle::kFaceSize);
    entry.face[ITextStyle::kFaceSize - 1] = '\0';
    entries.push_back(std::move(entry));
    return entries.back().font.get();
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("making a font");
    return nullptr;
  }
}

int IFontCache::Count() const {
  std::lock_guard<std::mutex> guard(lock);
  return static_cast<int>(entries.size());
}

IFontCache::~IFontCache() {
  if (IEditorCount::Current() == 0)
    return;  // the entries go with the cache
  // Live editors still hold plain pointers to these fonts in their styles, so the fonts are let go
  // without being destroyed.
  for (Entry& entry : entries)
    (void)entry.font.release();
}
