/*
 * Measures and draws single-line labels with FreeType. Callers work in logical pixels; the face is
 * sized in device pixels, so positions are multiplied by the scale on the way in and widths
 * divided by it on the way out. The constructor leaves the face null on failure, and then
 * measuring gives 0 and drawing does nothing.
 */
#include "resources/art/ArtText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace {

FT_Face Face(void* face) {
  return static_cast<FT_Face>(face);
}

// Width and Draw load with the same hinting, so measured advances match the drawn ones.
const FT_Int32 kLoad = FT_LOAD_TARGET_LIGHT;

}  // namespace

ArtText::ArtText(const std::string& fontFile, int pixelSize, float scale) : scale_(scale) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return;
  library_ = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0)
    return;
  // A nominal size in 26.6 pixels, as FT_Set_Pixel_Sizes asks for whole ones.
  FT_Size_RequestRec request{};
  request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
  // For example, 15 pixels at scale 1.5 are 22.5 device pixels, requested as 1440.
  request.width = request.height = std::lround(static_cast<float>(pixelSize) * scale * 64.0f);
  if (FT_Request_Size(face, &request) != 0) {
    // With face_ still null, Ok() reports the failure; the destructor releases the library.
    FT_Done_Face(face);
    return;
  }
  face_ = face;
}

ArtText::~ArtText() {
  // The face goes first, as closing the library destroys the faces it still owns.
  if (face_)
    FT_Done_Face(Face(face_));
  if (library_)
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

float ArtText::Width(const std::string& text, float tracking) const {
  if (!face_)
    return 0.0f;
  FT_Face face = Face(face_);
  float width = 0.0f;
  FT_UInt previous = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Each byte is one character code, so multi-byte UTF-8 would come out as several glyphs.
    // Without the cast, a signed char above 127 would become a huge code.
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(text[i]));
    // Index 0 is the missing glyph, so neither the first letter nor one after a missing glyph is
    // kerned.
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector k;
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k) == 0)
        width += k.x / 64.0f;
    }
    if (FT_Load_Glyph(face, index, kLoad) == 0)
      width += face->glyph->advance.x / 64.0f;
    if (i + 1 < text.size())
      width += tracking * scale_;
    previous = index;
  }
  return width / scale_;
}

void ArtText::Draw(ArtCanvas& canvas, const std::string& text, float x, float baseline,
                   const ArtColor& colour, float tracking) const {
  if (!face_)
    return;
  FT_Face face = Face(face_);
  float pen = x * scale_;
  FT_UInt previous = 0;
  // Rounded once, so all letters stand on the same pixel row.
  const int base = static_cast<int>(std::lround(baseline * scale_));
  for (unsigned char ch : text) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector k;
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k) == 0)
        pen += k.x / 64.0f;
    }
    previous = index;
    if (FT_Load_Glyph(face, index, kLoad) != 0)
      continue;
    // Whole-pixel glyph origins keep hinted stems sharp.
    const int ox = static_cast<int>(std::lround(pen));
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) == 0) {
      const FT_Bitmap& b = face->glyph->bitmap;
      for (unsigned row = 0; row < b.rows; ++row) {
        for (unsigned col = 0; col < b.width; ++col) {
          const unsigned char c = b.buffer[row * b.pitch + col];
          if (c)
            canvas.Over(ox + face->glyph->bitmap_left + static_cast<int>(col),
                        base - face->glyph->bitmap_top + static_cast<int>(row), colour, c / 255.0f);
        }
      }
    }
    // The pen keeps its fraction, so the rounding of each origin does not add up along the text.
    pen += face->glyph->advance.x / 64.0f + tracking * scale_;
  }
}

void ArtText::DrawCentred(ArtCanvas& canvas, const std::string& text, float centreX, float baseline,
                          const ArtColor& colour, float tracking) const {
  // The left edge is rounded to a whole logical pixel: centre 46.5 and width 26 give 33.5, drawn
  // from 34.
  Draw(canvas, text, std::round(centreX - Width(text, tracking) / 2.0f), baseline, colour,
       tracking);
}
