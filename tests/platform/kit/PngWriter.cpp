/*
 * Turns a PngImage into a complete PNG file in memory. EncodePng gives libpng a vector as its
 * output, and Append grows that vector as chunks arrive. Header, palette and transparency are set
 * before png_write_info, because they have to precede the image data in the file.
 */
#include "tests/platform/kit/PngWriter.h"

#include <png.h>

#include <stdexcept>

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The vector needs no flushing, but a null callback would make libpng fall back to its default,
// which expects a stdio file.
void Flush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const PngImage& image) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("EncodePng failed");
  }
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colorType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Testing i + 2 drops an incomplete last triple and avoids the unsigned wrap that size() - 2
  // would give on an empty palette.
  for (size_t i = 0; i + 2 < image.palette.size(); i += 3)
    palette.push_back(png_color{image.palette[i], image.palette[i + 1], image.palette[i + 2]});
  if (!palette.empty())
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!image.paletteAlpha.empty())
    png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()),
                 nullptr);
  if (!image.transparentColor.empty()) {
    png_color_16 c{};
    if (image.transparentColor.size() == 1) {
      c.gray = image.transparentColor[0];
    } else {
      c.red = image.transparentColor[0];
      c.green = image.transparentColor[1];
      c.blue = image.transparentColor[2];
    }
    png_set_tRNS(png, info, nullptr, 0, &c);
  }
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_bytep> rows(image.height);
  // libpng wants mutable row pointers, hence the copy. Resizing to rowBytes * height pads short
  // input with zeros, so every row pointer has a full row behind it.
  std::vector<uint8_t> samples = image.samples;
  samples.resize(rowBytes * image.height);
  for (int y = 0; y < image.height; ++y)
    rows[y] = samples.data() + rowBytes * y;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
