/*
 * Matches a font request to a file through fontconfig, opens it with FreeType and draws 8-bit text
 * by blending glyph coverage into a bitmap. Create settles the file, pixel size, synthetic styles
 * and rotation once. Measure and Draw then split the text into lines and sum the same cached
 * advances, so measured and drawn widths agree. Glyphs are rendered on first use into a table
 * indexed by byte; one mutex guards that table and the FreeType face, while the text colour is a
 * separate atomic.
 */
#include "platform/kit/KIT_CachedFont.h"

#include "platform/kit/KIT_PixelMath.h"
#include "platform/kit/KIT_TextLines.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

// Unicode code points of Windows-1252 bytes 0x80..0x9F (the undefined five
// keep their byte value, as Windows maps them); other bytes are Latin-1.
const uint16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

unsigned long CodePoint(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kCp1252High[byte - 0x80] : byte;
}

// A rendered character: coverage 0..255, top-left corner relative to its
// origin on the baseline (y down), and its unturned advance in 1/64 pixel.
struct Glyph {
  // Set before the first attempt, so a character that fails to render is not retried and simply
  // stays blank.
  bool ready = false;
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  long advance = 0;
  std::vector<unsigned char> coverage;
};

struct FontFile {
  std::string path;
  int index = 0;
  std::string family;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// Asks a configuration of our own, loaded for this one match and dropped
// after it: a plug-in leaves the host's default configuration alone, and
// nothing of fontconfig's stays behind in the process.
bool MatchFile(const KIT_FontRequest& request, FontFile* out) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config)
    return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) {
    FcConfigDestroy(config);
    return false;
  }
  if (!request.face.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must precede the match: they apply the configured rules and fill in what
  // the request left open, such as the family when face is empty.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The match is the closest font, not necessarily an exact one, so its real weight, slant and
  // family are read back below.
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) {
    FcConfigDestroy(config);
    return false;
  }

  bool found = false;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file && file[0]) {
    found = true;
    // The string belongs to the match pattern, so it is copied before the pattern is destroyed.
    out->path = reinterpret_cast<const char*>(file);
    // A property the match lacks leaves the default of FontFile in place.
    FcPatternGetInteger(match, FC_INDEX, 0, &out->index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &out->weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &out->slant);
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
      out->family = reinterpret_cast<const char*>(family);
  }
  FcPatternDestroy(match);
  FcConfigDestroy(config);
  return found;
}

// Rounds a / b to the nearest integer for a >= 0 and b > 0, halves going up: RoundDiv(5, 2) is (10
// + 2) / 4 = 3.
long RoundDiv(long long a, long long b) {
  return static_cast<long>((2 * a + b) / (2 * b));
}

}  // namespace

// Once Create is done, only the colour, the glyph table and the glyph slot inside face change; the
// last two need the mutex held.
struct KIT_CachedFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string family;
  std::mutex mutex;
  std::atomic<uint32_t> color{0xFF000000u};
  FT_Int32 loadFlags = FT_LOAD_DEFAULT;
  FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
  bool embolden = false;
  bool slant = false;
  bool turned = false;
  double cosine = 1.0, sine = 0.0;  // of the escapement, counter-clockwise on screen
  int ascent = 0;
  int lineHeight = 0;
  Glyph glyphs[256];

  // The face goes first because it belongs to the library. Either may be null when Create gave up
  // early.
  ~Impl() {
    if (face)
      FT_Done_Face(face);
    if (library)
      FT_Done_FreeType(library);
  }

  const Glyph& GlyphFor(unsigned char byte);
  long Advance(const char* text, int begin, int end);
  void DrawLine(KIT_IBitmap* dest, const KIT_Rect& clip, const char* text, int begin, int end,
                double x, double y, uint32_t color, float alpha);
};

// The caller must hold the mutex, since loading overwrites the face's single glyph slot. The
// reference stays valid as long as the Impl, because the table never moves.
const Glyph& KIT_CachedFont::Impl::GlyphFor(unsigned char byte) {
  Glyph& g = glyphs[byte];
  if (g.ready)
    return g;
  g.ready = true;
  FT_UInt index = FT_Get_Char_Index(face, CodePoint(byte));
  if (FT_Load_Glyph(face, index, loadFlags) != 0)
    return g;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
    return g;
  // Styles are applied before the advance is read, because emboldening also widens the advance.
  if (embolden)
    FT_GlyphSlot_Embolden(slot);
  if (slant)
    FT_GlyphSlot_Oblique(slot);
  // This is the advance along the unturned baseline; DrawLine applies the angle to the summed pen
  // position itself.
  g.advance = slot->advance.x;
  if (turned) {
    // FreeType's y axis points up, so this turns the glyph counter-clockwise on screen.
    FT_Matrix m;
    // FreeType matrices are 16.16 fixed point, so 1.0 is 65536. A quarter turn gives xx = 0, xy =
    // -65536 and yx = 65536.
    m.xx = static_cast<FT_Fixed>(std::lround(cosine * 65536.0));
    m.xy = static_cast<FT_Fixed>(std::lround(-sine * 65536.0));
    m.yx = static_cast<FT_Fixed>(std::lround(sine * 65536.0));
    m.yy = m.xx;
    FT_Outline_Transform(&slot->outline, &m);
  }
  if (FT_Render_Glyph(slot, renderMode) != 0)
    return g;
  const FT_Bitmap& b = slot->bitmap;
  g.left = slot->bitmap_left;
  // FreeType counts bitmap_top upwards from the baseline, so a glyph reaching 10 pixels above it
  // gets top = -10.
  g.top = -slot->bitmap_top;
  g.width = static_cast<int>(b.width);
  g.rows = static_cast<int>(b.rows);
  g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
  const int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
  for (int y = 0; y < g.rows; ++y) {
    // A negative pitch means the rows are stored bottom-up: with 5 rows, y = 0 reads stored row 4.
    const unsigned char* row =
        b.buffer + static_cast<long>(b.pitch < 0 ? g.rows - 1 - y : y) * pitch;
    unsigned char* out = &g.coverage[static_cast<size_t>(y) * g.width];
    for (int x = 0; x < g.width; ++x) {
      // Monochrome rows pack 8 pixels a byte, leftmost in the high bit: x = 10 tests mask 0x20 of
      // byte 1. Grey bitmaps with fewer than 256 levels are stretched to 0..255.
      if (b.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
        out[x] = b.num_grays == 256 ? row[x]
                                    : static_cast<unsigned char>(row[x] * 255 / (b.num_grays - 1));
    }
  }
  return g;
}

// The sum stays in 1/64 pixel so that rounding happens once per line: ten advances of 410 make
// 4100, or 64 pixels, where rounding each to 6 would give 60.
long KIT_CachedFont::Impl::Advance(const char* text, int begin, int end) {
  long sum = 0;
  for (int i = begin; i < end; ++i)
    sum += GlyphFor(static_cast<unsigned char>(text[i])).advance;
  return sum;
}

// Here x and y are the line's start on the baseline. The clip must already lie inside the bitmap,
// as rows and pixels are written without further checks.
void KIT_CachedFont::Impl::DrawLine(KIT_IBitmap* dest, const KIT_Rect& clip, const char* text,
                                    int begin, int end, double x, double y, uint32_t color,
                                    float alpha) {
  long pen = 0;
  for (int i = begin; i < end; ++i) {
    const Glyph& g = GlyphFor(static_cast<unsigned char>(text[i]));
    // Each origin is rounded from the exact pen position, so rounding errors do not add up along
    // the line.
    const double along = static_cast<double>(pen) / 64.0;
    // Far-off rectangles stay far off: positions are kept in 64 bits.
    const long long ox = static_cast<long long>(std::floor(x + along * cosine + 0.5));
    const long long oy = static_cast<long long>(std::floor(y - along * sine + 0.5));
    pen += g.advance;
    const long long x0 = ox + g.left, y0 = oy + g.top;
    // Intersects the glyph box with the clip; a glyph wholly outside gives an empty range and the
    // loops do not run.
    const long long cx0 = std::max<long long>(x0, clip.left),
                    cx1 = std::min<long long>(x0 + g.width, clip.right);
    const long long cy0 = std::max<long long>(y0, clip.top),
                    cy1 = std::min<long long>(y0 + g.rows, clip.bottom);
    for (long long py = cy0; py < cy1; ++py) {
      const unsigned char* cov = &g.coverage[static_cast<size_t>(py - y0) * g.width];
      uint32_t* out = dest->Row(static_cast<int>(py));
      for (long long px = cx0; px < cx1; ++px) {
        const unsigned char c = cov[px - x0];
        if (c)
          out[px] = kit_pixel::Over(out[px], color, alpha * (static_cast<float>(c) / 255.0f));
      }
    }
  }
}

// Any failing step returns null, and the Impl destructor releases whatever was opened until then.
std::unique_ptr<KIT_CachedFont> KIT_CachedFont::Create(const KIT_FontRequest& request) {
  if (!KIT_FontRequestIsValid(request))
    return nullptr;
  FontFile file;
  if (!MatchFile(request, &file))
    return nullptr;

  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0)
    return nullptr;
  if (FT_New_Face(impl->library, file.path.c_str(), file.index, &impl->face) != 0)
    return nullptr;
  FT_Face face = impl->face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
    return nullptr;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);

  // A positive height is the cell (Windows ascent + descent), as GDI reads it;
  // the em size is rounded to whole pixels, as GDI does for outline fonts.
  long winAscent = face->ascender, winDescent = -face->descender;
  // The Windows metrics of the OS/2 table replace the face's own ascender and descender, unless
  // both are zero.
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
    }
  }
  const long cell = std::max(1L, winAscent + winDescent);
  const int height = request.height == 0 ? 12 : request.height;
  // With 2048 units per em and a cell of 2400, height 20 gives 20 * 2048 / 2400, rounded to 17
  // pixels; height -20 asks for an em of 20 pixels directly.
  long ppem =
      height > 0 ? RoundDiv(static_cast<long long>(height) * face->units_per_EM, cell) : -height;
  ppem = std::max(1L, ppem);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0)
    return nullptr;
  // Metrics follow the rounded em size: at 17 pixels, an ascent of 1900 units becomes 16 and a
  // descent of 500 becomes 4, so lines are 20 apart.
  impl->ascent =
      static_cast<int>(RoundDiv(static_cast<long long>(winAscent) * ppem, face->units_per_EM));
  impl->lineHeight = std::max(
      1, impl->ascent + static_cast<int>(RoundDiv(static_cast<long long>(winDescent) * ppem,
                                                  face->units_per_EM)));

  const bool mono = request.quality == 1;
  // Embedded bitmaps are refused because GlyphFor accepts only outlines, which it can embolden,
  // slant and turn.
  impl->loadFlags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  impl->renderMode = mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
  // Bold and italic are synthesized only when the matched file lacks them; otherwise the style
  // would be applied twice.
  impl->embolden = request.bold && file.weight < FC_WEIGHT_DEMIBOLD;
  impl->slant = request.italic && file.slant == FC_SLANT_ROMAN;
  // Escapement is in tenths of a degree, so 4500 reduces to 900, a quarter turn. Hinting is turned
  // off for turned text because it fits outlines to the upright pixel grid.
  const int tenths = request.escapement % 3600;
  if (tenths != 0) {
    const double angle = tenths * 3.14159265358979323846 / 1800.0;
    impl->turned = true;
    impl->cosine = std::cos(angle);
    impl->sine = std::sin(angle);
    impl->loadFlags |= FT_LOAD_NO_HINTING;
  }
  impl->family = file.family;
  return std::unique_ptr<KIT_CachedFont>(new KIT_CachedFont(std::move(impl)));
}

KIT_CachedFont::KIT_CachedFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined where Impl is complete, as unique_ptr needs the full type to delete it.
KIT_CachedFont::~KIT_CachedFont() = default;

void KIT_CachedFont::SetTextColor(uint32_t argb) {
  impl_->color.store(argb);
}

const std::string& KIT_CachedFont::FamilyName() const {
  return impl_->family;
}

// Gives the widest line and the sum of line heights of the unturned layout; escapement plays no
// part.
KIT_TextExtent KIT_CachedFont::Measure(const char* text, int length) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  KIT_TextExtent extent;
  const int n = kit_text::Length(text, length);
  for (int begin = 0; begin < n;) {
    int end = 0;
    const int next = kit_text::NextLine(text, begin, n, &end);
    // Adding 32 before the shift rounds 1/64 units to the nearest pixel: 100 becomes 132 >> 6 = 2.
    extent.width =
        std::max(extent.width, static_cast<int>((impl_->Advance(text, begin, end) + 32) >> 6));
    extent.height += impl_->lineHeight;
    begin = next;
  }
  return extent;
}

void KIT_CachedFont::Draw(KIT_IBitmap* dest, const char* text, int length, const KIT_Rect& rect,
                          unsigned flags) {
  if (!dest || !dest->Pixels())
    return;
  const int n = kit_text::Length(text, length);
  if (n == 0)
    return;
  // Starting from the bitmap's bounds keeps writes inside it even with KIT_TextNoClip.
  KIT_Rect clip{0, 0, dest->Width(), dest->Height()};
  if (!(flags & KIT_TextNoClip)) {
    clip.left = std::max(clip.left, rect.left);
    clip.top = std::max(clip.top, rect.top);
    clip.right = std::min(clip.right, rect.right);
    clip.bottom = std::min(clip.bottom, rect.bottom);
  }
  // Read once, so a concurrent SetTextColor cannot change the colour halfway through the text.
  const uint32_t color = impl_->color.load();
  const float alpha = (flags & KIT_TextUseAlpha) ? static_cast<float>(color >> 24) / 255.0f : 1.0f;
  if (clip.right <= clip.left || clip.bottom <= clip.top || alpha <= 0.0f)
    return;

  std::lock_guard<std::mutex> lock(impl_->mutex);
  const long long rectWidth = static_cast<long long>(rect.right) - rect.left;
  // The first line's start on the baseline; turned text turns about it.
  double originX = 0.0, originY = static_cast<double>(rect.top) + impl_->ascent;
  int line = 0;
  for (int begin = 0; begin < n; ++line) {
    int end = 0;
    const int next = kit_text::NextLine(text, begin, n, &end);
    const long long width = (impl_->Advance(text, begin, end) + 32) >> 6;
    long long x = rect.left;
    // A 40-pixel line centred in a rectangle from 0 to 100 starts at 30; a line wider than the
    // rectangle sticks out on both sides.
    if ((flags & 3) == KIT_TextCenter)
      x = rect.left + (rectWidth - width) / 2;
    else if ((flags & 3) == KIT_TextRight)
      x = rect.right - width;
    if (line == 0)
      originX = static_cast<double>(x);
    // Position in unturned layout, relative to the origin, then turned.
    const double ux = static_cast<double>(x) - originX;
    const double uy = static_cast<double>(line) * impl_->lineHeight;
    // Lines advance at right angles to the text: at a quarter turn with 20-pixel lines, the second
    // line starts 20 pixels to the right of the first.
    const double sx = originX + ux * impl_->cosine + uy * impl_->sine;
    const double sy = originY - ux * impl_->sine + uy * impl_->cosine;
    impl_->DrawLine(dest, clip, text, begin, end, sx, sy, color, alpha);
    begin = next;
  }
}
