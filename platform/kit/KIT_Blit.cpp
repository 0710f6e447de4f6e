/*
 * Draws part of one bitmap onto another in three steps: reject unusable requests, clip to a span
 * that lies inside both bitmaps, then walk its rows. A plain full-weight copy moves whole rows,
 * while other requests blend pixel by pixel. The loops do no bounds checks of their own and rely
 * on the clipped span.
 */
#include "platform/kit/KIT_Blit.h"

#include "platform/kit/KIT_PixelMath.h"

#include <algorithm>
#include <cstring>

using kit_pixel::Channel;
using kit_pixel::Pack;
using kit_pixel::Round;

namespace {

struct Span {
  int srcX, srcY, dstX, dstY, width, height;
};

// Clips the request to both bitmaps; false when nothing is left.
bool Clip(const KIT_IBitmap& dest, const KIT_IBitmap& source, int destX, int destY,
          const KIT_Rect& r, Span* out) {
  // Work in 64 bits, so extreme int coordinates cannot overflow in the subtractions below.
  long long sl = r.left, st = r.top, sr = r.right, sb = r.bottom;
  long long dx = destX, dy = destY;
  if (sr <= sl || sb <= st)
    return false;
  // Cutting the source's left edge moves the landing point equally: left -3 with destX 10 becomes
  // source 0, destination 13.
  if (sl < 0) {
    dx -= sl;
    sl = 0;
  }
  if (st < 0) {
    dy -= st;
    st = 0;
  }
  sr = std::min<long long>(sr, source.Width());
  sb = std::min<long long>(sb, source.Height());
  // The reverse case: a destination of -4 skips the first 4 source columns.
  if (dx < 0) {
    sl -= dx;
    dx = 0;
  }
  if (dy < 0) {
    st -= dy;
    dy = 0;
  }
  // The shifts above can push the start past the end, which shows up here as a negative size and
  // is rejected below.
  const long long w = std::min<long long>(sr - sl, dest.Width() - dx);
  const long long h = std::min<long long>(sb - st, dest.Height() - dy);
  if (w <= 0 || h <= 0)
    return false;
  *out = Span{static_cast<int>(sl), static_cast<int>(st), static_cast<int>(dx),
              static_cast<int>(dy), static_cast<int>(w),  static_cast<int>(h)};
  return true;
}

// The early return avoids dividing by zero at s = 255. For d = 50, s = 155 the result is 50 * 255
// / 100 = 127.5.
float Dodge(int d, int s) {
  if (s >= 255)
    return 255.0f;
  return std::min(255.0f, static_cast<float>(d) * 255.0f / static_cast<float>(255 - s));
}

uint32_t BlendPixel(uint32_t d, uint32_t s, float weight, int op, bool useAlpha) {
  const float k = useAlpha ? weight * (static_cast<float>(Channel(s, 24)) / 255.0f) : weight;
  if (k <= 0.0f && useAlpha)
    return d;
  uint32_t c[3];
  for (int i = 0; i < 3; ++i) {
    // Shifts 16, 8 and 0 select red, green and blue, the order Pack expects.
    const int shift = 16 - 8 * i;
    const int dc = Channel(d, shift), sc = Channel(s, shift);
    const float df = static_cast<float>(dc);
    switch (op) {
      case KIT_BlitAdd:
        c[i] = Round(df + k * static_cast<float>(sc));
        break;
      case KIT_BlitColorDodge:
        c[i] = Round(df + k * (Dodge(dc, sc) - df));
        break;
      default:
        c[i] = Round(df + k * (static_cast<float>(sc) - df));
        break;
    }
  }
  // Alpha moves by the same k whatever the operator: from 100 towards 255 at k = 0.5 gives 177.5,
  // rounded to 178.
  const float da = static_cast<float>(Channel(d, 24));
  const float target = useAlpha ? 255.0f : static_cast<float>(Channel(s, 24));
  return Pack(Round(da + k * (target - da)), c[0], c[1], c[2]);
}

}  // namespace

void KIT_Blit(KIT_IBitmap* dest, const KIT_IBitmap* source, int destX, int destY,
              const KIT_Rect& src, float weight, int mode) {
  // The negated comparison also catches NaN, which fails every ordering test.
  if (!dest || !source || !(weight > 0.0f))
    return;
  const int op = mode & 0xFFFF;
  if (op != KIT_BlitCopy && op != KIT_BlitAdd && op != KIT_BlitColorDodge)
    return;
  const bool useAlpha = (mode & KIT_BlitSourceAlpha) != 0;
  weight = std::min(weight, 1.0f);

  Span s;
  if (!Clip(*dest, *source, destX, destY, src, &s))
    return;

  // Within one bitmap, walk away from the overlap so no pixel is read after
  // it has been written.
  const bool same = dest == source;
  // Moving down by one row, a top-first walk would overwrite row 1 before it was read as the
  // source of row 2.
  const bool upward = same && s.dstY > s.srcY;
  // Column order matters only when source and destination rows coincide.
  const bool leftward = same && s.dstY == s.srcY && s.dstX > s.srcX;

  // memmove copes with overlap inside a row, so this path needs only the row order.
  if (op == KIT_BlitCopy && !useAlpha && weight >= 1.0f) {
    for (int i = 0; i < s.height; ++i) {
      const int row = upward ? s.height - 1 - i : i;
      std::memmove(dest->Row(s.dstY + row) + s.dstX, source->Row(s.srcY + row) + s.srcX,
                   static_cast<size_t>(s.width) * sizeof(uint32_t));
    }
    return;
  }
  for (int i = 0; i < s.height; ++i) {
    const int row = upward ? s.height - 1 - i : i;
    const uint32_t* in = source->Row(s.srcY + row) + s.srcX;
    uint32_t* out = dest->Row(s.dstY + row) + s.dstX;
    for (int j = 0; j < s.width; ++j) {
      const int x = leftward ? s.width - 1 - j : j;
      out[x] = BlendPixel(out[x], in[x], weight, op, useAlpha);
    }
  }
}
