#pragma once

#include "platform/kit/KIT_FontRequest.h"
#include "platform/kit/KIT_IFont.h"

#include <memory>
#include <string>

// The kit's font. On Windows it owns a GDI font made with CreateFontA and
// draws with DrawTextA; elsewhere fontconfig picks the file that best matches
// the face and style (a missing face gets fontconfig's substitute, e.g.
// "Verdana" becomes DejaVu Sans) and FreeType draws it, emboldening or
// slanting the outlines when the file lacks the asked-for weight or slant.
// A font may be shared: drawing and measuring are serialised inside.
class KIT_CachedFont : public KIT_IFont {
public:
  // Null when no font can be made: an invalid request, or no font file or
  // system font for it.
  static std::unique_ptr<KIT_CachedFont> Create(const KIT_FontRequest& request);
  ~KIT_CachedFont() override;

  void SetTextColor(uint32_t argb) override;
  void Draw(KIT_IBitmap* dest, const char* text, int length, const KIT_Rect& rect,
            unsigned flags) override;
  KIT_TextExtent Measure(const char* text, int length) override;

  // The family actually used (e.g. "DejaVu Sans" for a request of "Verdana").
  const std::string& FamilyName() const;

  struct Impl;

private:
  explicit KIT_CachedFont(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
