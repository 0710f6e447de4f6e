#pragma once

#include "platform/kit/KIT_IBitmap.h"
#include "platform/kit/KIT_Rect.h"

// Blit operators (low 16 bits of the mode) and the per-pixel alpha flag.
enum : int {
  KIT_BlitCopy = 0,
  KIT_BlitAdd = 1,
  KIT_BlitColorDodge = 2,
  KIT_BlitSourceAlpha = 0x10000,
};

// Draws the part src of source onto dest with src's top-left corner at
// (destX, destY). The rectangle is clipped to both bitmaps, shifting the
// landing point with any part cut off the source's top or left, so no pixel
// outside either bitmap is read or written. An inverted or empty rectangle,
// a null bitmap, a weight that is not above 0 (or NaN) or an unknown operator
// draws nothing; a weight above 1 counts as 1. dest and source may be the same
// bitmap, even with overlapping areas.
//
// Arithmetic, per channel c in 0..255 (S source, D destination):
//   a = source alpha / 255 with KIT_BlitSourceAlpha, else 1;  k = weight * a
//   copy:   D' = D + k * (S - D)
//   add:    D' = min(255, D + k * S)
//   dodge:  D' = D + k * (dodge - D), dodge = 255 if S = 255, else min(255, D * 255 / (255 - S))
//   alpha:  A' = A + k * (255 - A) with KIT_BlitSourceAlpha ("over"), else A + weight * (S_alpha - A)
// each rounded to nearest. So copy at weight 1 without the flag copies every
// channel, alpha included, unchanged.
void KIT_Blit(KIT_IBitmap* dest, const KIT_IBitmap* source, int destX, int destY,
              const KIT_Rect& src, float weight, int mode);
