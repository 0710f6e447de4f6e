/*
 * Builds text styles; both constructors set the face through SetFontFace, so the length limit
 * applies to each.
 */
#include "graphics/ITextStyle.h"

#include "framework/TextField.h"

ITextStyle::ITextStyle() {
  SetFontFace("Verdana");
}

ITextStyle::ITextStyle(const char* face, int32_t size, IArgbColor color, IArgbColor entryBackground,
                       IArgbColor entryForeground, int32_t fontStyle, int32_t alignment,
                       int32_t orientation, int32_t quality)
    : size(size),
      color(color),
      entryBackground(entryBackground),
      entryForeground(entryForeground),
      fontStyle(fontStyle),
      alignment(alignment),
      orientation(orientation),
      quality(quality) {
  SetFontFace(face);
}

void ITextStyle::SetFontFace(const char* face) {
  CopyTextField(fontFace, kFaceSize, face);
  // Only the pointer is dropped: the font cache owns the font, so nothing is deleted here.
  cachedFont = nullptr;
}
