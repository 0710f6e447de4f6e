/*
 * Encodes a picture with libpng into an AtomicOutputFile. WritePngFile reorders the pixels and
 * owns all the buffers, Encode makes the libpng calls that can jump out on an error, and
 * WriteBytes passes the compressed bytes to the descriptor. A write error is remembered in the
 * Sink rather than raised inside libpng, so Encode checks it at the end. Commit is reached only
 * when both the encoding and the writes succeeded.
 */
#include "tools/render/PngFile.h"

#include "tools/render/AtomicOutputFile.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace VelmoraRender {

namespace {

struct Sink {
  int fd;
  bool failed = false;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
  while (length > 0 && !sink->failed) {
    // write may take fewer bytes than asked, so the loop advances by what was accepted; a call
    // interrupted by a signal is simply repeated.
    const ssize_t n = ::write(sink->fd, data, length);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      sink->failed = true;
      break;
    }
    data += n;
    length -= static_cast<png_size_t>(n);
  }
}

void Flush(png_structp) {}

// Runs libpng; only trivially destructible locals here, as its error handling longjmps.
bool Encode(png_structp png, png_infop info, Sink* sink, const EditorPicture& picture,
            png_bytep* rows) {
  // libpng errors return here a second time with a nonzero value. The frame holding the setjmp
  // must still be active then, so every call that relies on it stays in this function.
  if (setjmp(png_jmpbuf(png)))
    return false;
  png_set_write_fn(png, sink, WriteBytes, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return !sink->failed;
}

}  // namespace

void WritePngFile(const std::string& path, const EditorPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() !=
          static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    throw Failure("no picture to write to " + Quoted(path));
  std::vector<png_byte> bytes(picture.pixels.size() * 4);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t p = picture.pixels[i];
    // Pixels hold alpha in the top byte, then red, green and blue: 0x80FF4010 is stored as FF 40
    // 10 80.
    bytes[4 * i + 0] = static_cast<png_byte>(p >> 16);
    bytes[4 * i + 1] = static_cast<png_byte>(p >> 8);
    bytes[4 * i + 2] = static_cast<png_byte>(p);
    bytes[4 * i + 3] = static_cast<png_byte>(p >> 24);
  }
  // The row pointers point into bytes, which must not be resized until encoding is over.
  std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y)
    rows[static_cast<size_t>(y)] = &bytes[static_cast<size_t>(y) * picture.width * 4];

  AtomicOutputFile target(path);
  Sink sink{target.Descriptor()};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool ok = png && info && Encode(png, info, &sink, picture, rows.data());
  // Runs before the throw so that a failure frees libpng's memory too; null structures are
  // accepted.
  png_destroy_write_struct(&png, &info);
  if (!ok)
    throw Failure("cannot write " + Quoted(path));
  target.Commit();
}

}  // namespace VelmoraRender
