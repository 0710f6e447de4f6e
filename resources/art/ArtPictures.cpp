/*
 * Sizes a canvas for the requested picture at its scale, hands it to the matching painter and
 * returns it, or null when the fonts cannot be read or memory runs out. The knob strips use no
 * fonts. File names and alpha flags follow from the same picture value.
 */
#include "resources/art/ArtPictures.h"

#include "resources/art/Background.h"
#include "resources/art/KnobStrip.h"

#include <new>

std::unique_ptr<ArtCanvas> PaintArtPicture(ArtPicture picture, int scalePercent,
                                           const std::string& fontFolder) {
  const float scale = static_cast<float>(scalePercent) / 100.0f;
  try {
    if (picture == ArtPicture::Background) {
      auto canvas =
          std::make_unique<ArtCanvas>(PanelDeviceWidth(scale), PanelDeviceHeight(scale), scale);
      if (!PaintBackground(*canvas, fontFolder))
        return nullptr;
      return canvas;
    }
    const int side = KnobFrameSide(scale);
    // At 150 the side is 64.5 rounded to 65, so the strip is 65 x 2795.
    auto canvas = std::make_unique<ArtCanvas>(side, side * kKnobFrames, scale);
    PaintKnobStrip(*canvas, picture == ArtPicture::BipolarKnob);
    return canvas;
  } catch (const std::bad_alloc&) {
    // A canvas already made has been freed by the unwinding.
    return nullptr;
  }
}

bool ArtPictureHasAlpha(ArtPicture picture) {
  return picture != ArtPicture::Background;
}

std::string ArtPictureFileName(ArtPicture picture, int scalePercent) {
  std::string name = picture == ArtPicture::Background     ? "Background"
                     : picture == ArtPicture::UnipolarKnob ? "KNB02uni43"
                                                           : "KNB02bi43";
  if (scalePercent != 100)
    name += "-" + std::to_string(scalePercent);
  return name + ".png";
}

const char* ArtDefaultFontFolder() {
  return "/usr/share/fonts/truetype/dejavu";
}
