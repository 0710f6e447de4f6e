/*
 * Encodes a canvas as PNG through libpng. WritePng owns the pixel bytes, the row pointers and the
 * file, while Encode makes the libpng calls that can fail by longjmp. That split keeps the vectors
 * out of the frame being jumped through, and all cleanup stays in one place.
 */
#include "tools/artwork/ArtPng.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

// Runs libpng; only trivially destructible locals here, as longjmp may leave.
bool Encode(FILE* file, png_structp png, png_infop info, const ArtCanvas& canvas, bool withAlpha,
            png_bytep* rows) {
  // Any libpng error below comes back here with a nonzero value. It must precede the first call
  // that can fail.
  if (setjmp(png_jmpbuf(png)))
    return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, canvas.Width(), canvas.Height(), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const ArtCanvas& canvas, bool withAlpha) {
  std::vector<unsigned char> bytes = canvas.Bytes(withAlpha);
  const size_t stride = static_cast<size_t>(canvas.Width()) * (withAlpha ? 4 : 3);
  // The rows point into bytes, which must neither grow nor go away before Encode is done.
  std::vector<png_bytep> rows(canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y)
    rows[y] = bytes.data() + stride * y;

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = png && info && Encode(file, png, info, canvas, withAlpha, rows.data());
  png_destroy_write_struct(&png, &info);
  // The file is closed even after a failed encode, and a failed last flush, as on a full disk,
  // also counts as failure.
  return std::fclose(file) == 0 && ok;
}
