#pragma once

#include <cstdint>
#include <vector>

// Encodes test pictures with libpng, so the loader meets real encoder output
// of every colour type and depth.
struct PngImage {
  int width = 0;
  int height = 0;
  int bitDepth = 8;
  int colorType = 0;  // PNG_COLOR_TYPE_*
  bool interlaced = false;
  std::vector<uint8_t> samples;       // rows of packed samples, no filter bytes, big-endian 16-bit
  std::vector<uint8_t> palette;       // r, g, b triples
  std::vector<uint8_t> paletteAlpha;  // tRNS for palette images
  std::vector<uint16_t> transparentColor;  // tRNS for grey (1 value) or RGB (3 values)
};

std::vector<uint8_t> EncodePng(const PngImage& image);
