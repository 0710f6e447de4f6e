#pragma once

#include "platform/kit/KIT_IBitmap.h"
#include "platform/kit/KIT_Rect.h"

#include <cstdint>

// Text-format flags, numbered as the Windows ones where those exist. Other
// bits are ignored.
enum : unsigned {
  KIT_TextLeft = 0x0,
  KIT_TextCenter = 0x1,
  KIT_TextRight = 0x2,
  KIT_TextNoClip = 0x100,         // do not clip to the rectangle (always clipped to the bitmap)
  KIT_TextUseAlpha = 0x40000000,  // blend by the colour's alpha; without it the colour is opaque
};

struct KIT_TextExtent {
  int width = 0;   // the widest line, pixels
  int height = 0;  // lines times the line height, pixels
};

// A font that draws 8-bit text (Windows-1252) into bitmaps. Lines break at
// CR, LF and CR LF; each line is aligned within the rectangle by the flags and
// the first line's top lies at the rectangle's top. Glyphs are blended into
// the destination by their coverage: colour channels move towards the text
// colour, alpha is composited "over". Characters "&" are drawn as they are.
class KIT_IFont {
public:
  virtual ~KIT_IFont() = default;

  // 0xAARRGGBB; the alpha counts only with KIT_TextUseAlpha.
  virtual void SetTextColor(uint32_t argb) = 0;
  // length -1 draws up to the NUL; a null text or bitmap draws nothing.
  virtual void Draw(KIT_IBitmap* dest, const char* text, int length, const KIT_Rect& rect,
                    unsigned flags) = 0;
  virtual KIT_TextExtent Measure(const char* text, int length) = 0;
};
