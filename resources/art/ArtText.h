#pragma once

#include "resources/art/ArtCanvas.h"

#include <string>

// Text set with one font file at one pixel size, for the printed labels. Sizes, positions and
// widths are logical pixels; the glyphs are made by FreeType at the size times the scale of the
// canvas they are drawn on, so text at scale 2 is set from the outlines at twice the size.
class ArtText {
public:
  ArtText(const std::string& fontFile, int pixelSize, float scale = 1.0f);
  ~ArtText();
  ArtText(const ArtText&) = delete;
  ArtText& operator=(const ArtText&) = delete;

  bool Ok() const { return face_ != nullptr; }
  // Advance width of the text in pixels, with `tracking` extra pixels between letters.
  float Width(const std::string& text, float tracking = 0.0f) const;
  // Draws with the baseline's left end at (x, baseline).
  void Draw(ArtCanvas& canvas, const std::string& text, float x, float baseline,
            const ArtColor& colour, float tracking = 0.0f) const;
  void DrawCentred(ArtCanvas& canvas, const std::string& text, float centreX, float baseline,
                   const ArtColor& colour, float tracking = 0.0f) const;

private:
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  float scale_;
};
