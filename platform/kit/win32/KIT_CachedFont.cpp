/*
 * Draws and measures text through GDI, using a font selected into a private memory device context.
 * Draw clears a scratch bitmap, lets DrawTextA write white text there, then reads each pixel as
 * coverage and blends the text colour into the destination. The scratch bitmap is kept between
 * calls and replaced when the destination outgrows it. One mutex covers the device context and the
 * scratch bitmap; the colour is atomic and read once per Draw.
 */
#include "platform/kit/KIT_CachedFont.h"

#include "platform/kit/KIT_PixelMath.h"
#include "platform/kit/KIT_TextLines.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// Indexed by the request's quality, 0 to 3; Create uses the default for other values.
const DWORD kQuality[4] = {DEFAULT_QUALITY, NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY,
                           CLEARTYPE_QUALITY};

// Only these Win32 flags reach DrawTextA; DT_NOPREFIX keeps "&" a plain
// character, as on the other platforms.
const UINT kPassedFlags = DT_CENTER | DT_RIGHT | DT_NOCLIP;

}  // namespace

// GDI draws white text on black into a scratch DIB section the size of the
// destination; its per-channel brightness is the coverage with which the
// text colour is blended into the destination (GDI's own writes to a 32-bit
// bitmap leave the alpha channel undefined, so it never draws there directly).
struct KIT_CachedFont::Impl {
  HFONT font = nullptr;
  HDC dc = nullptr;
  HGDIOBJ previousFont = nullptr;
  HBITMAP scratch = nullptr;
  HGDIOBJ previousBitmap = nullptr;
  uint32_t* scratchBits = nullptr;
  int scratchWidth = 0;
  int scratchHeight = 0;
  std::string family;
  std::mutex mutex;
  std::atomic<uint32_t> color{0xFF000000u};

  // GDI does not delete an object properly while it is selected, so the old bitmap and font go
  // back into the device context before ours are deleted.
  ~Impl() {
    DropScratch();
    if (dc) {
      SelectObject(dc, previousFont);
      DeleteDC(dc);
    }
    if (font)
      DeleteObject(font);
  }

  void DropScratch() {
    if (!scratch)
      return;
    SelectObject(dc, previousBitmap);
    DeleteObject(scratch);
    scratch = nullptr;
    scratchBits = nullptr;
    scratchWidth = scratchHeight = 0;
  }

  // Makes the scratch at least this large. A replacement takes exactly the new size, so going from
  // 800x100 to 100x800 gives 100x800, not 800x800.
  bool EnsureScratch(int width, int height) {
    if (scratch && scratchWidth >= width && scratchHeight >= height)
      return true;
    DropScratch();
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down, so scratch row y matches destination row y.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    scratch = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!scratch || !bits) {
      if (scratch)
        DeleteObject(scratch);
      scratch = nullptr;
      return false;
    }
    previousBitmap = SelectObject(dc, scratch);
    scratchBits = static_cast<uint32_t*>(bits);
    scratchWidth = width;
    scratchHeight = height;
    return true;
  }
};

std::unique_ptr<KIT_CachedFont> KIT_CachedFont::Create(const KIT_FontRequest& request) {
  if (!KIT_FontRequestIsValid(request))
    return nullptr;
  const DWORD quality =
      request.quality >= 0 && request.quality <= 3 ? kQuality[request.quality] : DEFAULT_QUALITY;
  auto impl = std::make_unique<Impl>();
  impl->font = CreateFontA(request.height, 0, request.escapement, request.orientation,
                           request.bold ? FW_BOLD : FW_NORMAL, request.italic ? TRUE : FALSE, FALSE,
                           FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality,
                           DEFAULT_PITCH | FF_DONTCARE, request.face.c_str());
  if (!impl->font)
    return nullptr;
  impl->dc = CreateCompatibleDC(nullptr);
  if (!impl->dc)
    return nullptr;
  impl->previousFont = SelectObject(impl->dc, impl->font);
  SetBkMode(impl->dc, TRANSPARENT);
  ::SetTextColor(impl->dc, RGB(255, 255, 255));
  // Asks GDI which face it really selected, which may differ from the requested name.
  char face[LF_FACESIZE] = {};
  if (GetTextFaceA(impl->dc, LF_FACESIZE, face) > 0)
    impl->family = face;
  return std::unique_ptr<KIT_CachedFont>(new KIT_CachedFont(std::move(impl)));
}

KIT_CachedFont::KIT_CachedFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KIT_CachedFont::~KIT_CachedFont() = default;

void KIT_CachedFont::SetTextColor(uint32_t argb) {
  impl_->color.store(argb);
}

const std::string& KIT_CachedFont::FamilyName() const {
  return impl_->family;
}

KIT_TextExtent KIT_CachedFont::Measure(const char* text, int length) {
  KIT_TextExtent extent;
  const int n = kit_text::Length(text, length);
  if (n == 0)
    return extent;
  std::lock_guard<std::mutex> lock(impl_->mutex);
  RECT r = {0, 0, 0, 0};
  // DT_CALCRECT only grows the rectangle to fit the text and draws nothing.
  DrawTextA(impl_->dc, text, n, &r, DT_CALCRECT | DT_NOPREFIX);
  extent.width = r.right - r.left;
  extent.height = r.bottom - r.top;
  return extent;
}

void KIT_CachedFont::Draw(KIT_IBitmap* dest, const char* text, int length, const KIT_Rect& rect,
                          unsigned flags) {
  if (!dest || !dest->Pixels())
    return;
  const int n = kit_text::Length(text, length);
  if (n == 0)
    return;
  const uint32_t color = impl_->color.load();
  const float alpha = (flags & KIT_TextUseAlpha) ? static_cast<float>(color >> 24) / 255.0f : 1.0f;
  if (alpha <= 0.0f)
    return;

  std::lock_guard<std::mutex> lock(impl_->mutex);
  const int width = dest->Width(), height = dest->Height();
  if (!impl_->EnsureScratch(width, height))
    return;
  // GDI may batch its calls, so pending drawing must finish before the bits are touched directly,
  // here and again before they are read.
  GdiFlush();
  // Only the area of this destination is cleared, but rows are scratchWidth apart, since the
  // scratch may be wider.
  for (int y = 0; y < height; ++y)
    std::memset(impl_->scratchBits + static_cast<size_t>(y) * impl_->scratchWidth, 0,
                width * sizeof(uint32_t));
  RECT r = {rect.left, rect.top, rect.right, rect.bottom};
  DrawTextA(impl_->dc, text, n, &r, (flags & kPassedFlags) | DT_NOPREFIX);
  GdiFlush();

  for (int y = 0; y < height; ++y) {
    const uint32_t* in = impl_->scratchBits + static_cast<size_t>(y) * impl_->scratchWidth;
    uint32_t* out = dest->Row(y);
    for (int x = 0; x < width; ++x) {
      // The top byte is masked off because GDI does not define it; black means no text here.
      const uint32_t c = in[x] & 0xFFFFFFu;
      if (!c)
        continue;
      // ClearType gives each channel its own coverage; greyscale gives one.
      const int cr = kit_pixel::Channel(c, 16), cg = kit_pixel::Channel(c, 8),
                cb = kit_pixel::Channel(c, 0);
      // The strongest channel sets the coverage for the resulting alpha, and for all channels when
      // the three are equal.
      const float k = alpha * static_cast<float>(std::max(cr, std::max(cg, cb))) / 255.0f;
      const uint32_t over = kit_pixel::Over(out[x], color, k);
      if (cr == cg && cg == cb) {
        out[x] = over;
        continue;
      }
      // Moves one channel towards the text colour by its own coverage: from 100 towards 200 with
      // coverage 51 and alpha 1 gives 100 + 0.2 * 100 = 120. It reads out[x], which must therefore
      // still hold the old pixel.
      auto mix = [&](int shift, int coverage) {
        const float d = static_cast<float>(kit_pixel::Channel(out[x], shift));
        const float t = static_cast<float>(kit_pixel::Channel(color, shift));
        return kit_pixel::Round(d + alpha * static_cast<float>(coverage) / 255.0f * (t - d));
      };
      out[x] = kit_pixel::Pack(over >> 24, mix(16, cr), mix(8, cg), mix(0, cb));
    }
  }
}
