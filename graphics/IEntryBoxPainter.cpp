/*
 * Paints an entry box straight into a bitmap: the background, the text, then either the selection
 * in swapped colours or a caret one pixel wide. Selection and caret positions come from measuring
 * the text before them, added to the x where the text starts, so they follow its alignment.
 */
#include "graphics/IEntryBoxPainter.h"

#include "graphics/IFontCache.h"

#include <algorithm>
#include <mutex>

namespace {

// Clips to the bitmap before writing. A rectangle starting at 120 in a bitmap 100 wide has its
// right edge cut to 100; std::max then makes the range empty instead of reversed.
void FillRect(KIT_IBitmap& target, int left, int top, int right, int bottom, uint32_t argb) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, target.Width());
  bottom = std::min(bottom, target.Height());
  for (int y = top; y < bottom; ++y)
    std::fill(target.Row(y) + left, target.Row(y) + std::max(left, right), argb);
}

int TextWidth(KIT_IFont& font, const std::string& text, int from, int to) {
  return to > from ? font.Measure(text.data() + from, to - from).width : 0;
}

}  // namespace

// A 40 x 16 area gives a box of 41 x 17.
IRectangle EntryBoxArea(const IRectangle& area) {
  return IRectangle(area.left, area.top, area.right + 1, area.bottom + 1);
}

void DrawEntryBox(KIT_IBitmap& target, const IEntryBox& box, ITextStyle& style,
                  const IRectangle& area) {
  const IRectangle outer = EntryBoxArea(area);
  // FillRect overwrites pixels without blending, so the alpha is forced to 255.
  const uint32_t background = style.entryBackground.ToPixel() | 0xFF000000u;
  const uint32_t foreground = style.entryForeground.ToPixel() | 0xFF000000u;
  FillRect(target, outer.left, outer.top, outer.right, outer.bottom, background);

  KIT_IFont* font = IFontCache::Instance().FindOrMake(style);
  if (!font)
    return;  // the white box alone
  // The font is shared and carries the text colour, so the lock is held from the first measurement
  // to the last draw.
  std::lock_guard<std::mutex> guard(IFontCache::Instance().DrawingLock());
  const std::string& text = box.Text();
  const int length = static_cast<int>(text.size());
  const int width = TextWidth(*font, text, 0, length);
  const int lineHeight = std::max(font->Measure("0", 1).height, 1);
  int x = outer.left;
  // In a box 41 wide, centred text of 20 starts 10 pixels in; text of 61 starts 10 pixels left of
  // the box and overhangs both sides.
  if (style.alignment == AlignCenter)
    x = outer.left + (outer.Width() - width) / 2;
  else if (style.alignment == AlignFar)
    x = outer.right - width;
  const int top = outer.top;

  font->SetTextColor(foreground);
  font->Draw(&target, text.c_str(), length, KIT_Rect{x, top, x + width, outer.bottom},
             KIT_TextNoClip);
  if (box.HasSelection()) {
    const int from = x + TextWidth(*font, text, 0, box.SelectionStart());
    const int to = x + TextWidth(*font, text, 0, box.SelectionEnd());
    FillRect(target, from, top, to, top + lineHeight, foreground);
    font->SetTextColor(background);
    font->Draw(&target, text.c_str() + box.SelectionStart(),
               box.SelectionEnd() - box.SelectionStart(), KIT_Rect{from, top, to, outer.bottom},
               KIT_TextNoClip);
  } else {
    const int caret = x + TextWidth(*font, text, 0, box.Caret());
    FillRect(target, caret, top, caret + 1, top + lineHeight, foreground);
  }
}
