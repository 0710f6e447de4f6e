#pragma once

#include "resources/art/ArtCanvas.h"

#include <memory>
#include <string>

// The editor's three pictures, each painted from its shapes at any scale.
enum class ArtPicture { Background, UnipolarKnob, BipolarKnob };

constexpr ArtPicture kArtPictures[] = {ArtPicture::Background, ArtPicture::UnipolarKnob,
                                       ArtPicture::BipolarKnob};
// The scales painted ahead, besides 1, in hundredths: the common desktop scales.
constexpr int kArtPaintedScales[] = {150, 200, 300};

// The picture at scale (hundredths: 150 is 1.5), or null when the fonts cannot be read from
// fontFolder (DejaVuSans.ttf and DejaVuSans-Bold.ttf) or no memory is left.
std::unique_ptr<ArtCanvas> PaintArtPicture(ArtPicture picture, int scalePercent,
                                           const std::string& fontFolder);
// Whether the picture keeps its alpha (the knob strips) or is opaque (the background).
bool ArtPictureHasAlpha(ArtPicture picture);
// Its file name: "Background.png" at scale 1, "Background-150.png" at 1.5.
std::string ArtPictureFileName(ArtPicture picture, int scalePercent);
// Where the system keeps the DejaVu fonts the pictures are set in.
const char* ArtDefaultFontFolder();
