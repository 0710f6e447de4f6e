#include "platform/kit/KIT_PngLoader.h"

#include "platform/kit/KIT_MemBitmap.h"

#include <png.h>

#include <cstring>
#include <new>

namespace {

struct Reader {
  const unsigned char* data;
  size_t size;
  size_t position;
};

// Everything that must be released whatever way the decoding ends. It lives
// outside the function that calls setjmp, so a longjmp from libpng skips no
// destructor and loses no pointer kept in a register.
struct Job {
  png_structp png = nullptr;
  png_infop info = nullptr;
  KIT_MemBitmap* bitmap = nullptr;
  png_bytep* rows = nullptr;
  ~Job() {
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    delete bitmap;
  }
};

void OnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void Read(png_structp png, png_bytep out, png_size_t length) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > r->size - r->position)
    png_error(png, "truncated");
  std::memcpy(out, r->data + r->position, length);
  r->position += length;
}

// Runs libpng; on success job->bitmap holds the picture. Only trivially
// destructible locals live here (see Job). A std::bad_alloc from our own
// allocations leaves through the caller, never through libpng.
bool Decode(Job* job, Reader* reader) {
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!job->png)
    return false;
  job->info = png_create_info_struct(job->png);
  if (!job->info)
    return false;
  if (setjmp(png_jmpbuf(job->png)))
    return false;

  png_structp png = job->png;
  png_infop info = job->info;
  png_set_read_fn(png, reader, Read);
  png_set_user_limits(png, KIT_PngMaxSide, KIT_PngMaxSide);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  if (static_cast<long long>(width) * height > KIT_PngMaxPixels)
    return false;
  png_set_expand(png);  // palette -> RGB, grey below 8 bits -> 8 bits, tRNS -> alpha
  png_set_scale_16(png);
  if (!(colorType & PNG_COLOR_MASK_COLOR))
    png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
    return false;

  job->bitmap = new KIT_MemBitmap(static_cast<int>(width), static_cast<int>(height));
  job->rows = new png_bytep[height];
  for (png_uint_32 y = 0; y < height; ++y)
    job->rows[y] = reinterpret_cast<png_bytep>(job->bitmap->Row(static_cast<int>(y)));
  png_read_image(png, job->rows);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

std::unique_ptr<KIT_IBitmap> KIT_DecodePng(const void* data, size_t size) {
  if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
    return nullptr;
  Reader reader{static_cast<const unsigned char*>(data), size, 0};
  try {
    Job job;
    if (!Decode(&job, &reader))
      return nullptr;
    // libpng wrote bytes R, G, B, A; turn each quadruple into one pixel value.
    KIT_MemBitmap* bitmap = job.bitmap;
    const size_t count =
        static_cast<size_t>(bitmap->Width()) * static_cast<size_t>(bitmap->Height());
    uint32_t* p = bitmap->Pixels();
    for (size_t i = 0; i < count; ++i) {
      unsigned char b[4];
      std::memcpy(b, &p[i], 4);
      p[i] = uint32_t{b[3]} << 24 | uint32_t{b[0]} << 16 | uint32_t{b[1]} << 8 | uint32_t{b[2]};
    }
    job.bitmap = nullptr;
    return std::unique_ptr<KIT_IBitmap>(bitmap);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<KIT_IBitmap> KIT_LoadPngResource(KIT_Module module, int number) {
  KIT_ResourceData found;
  if (!KIT_FindResource(module, "PNG", number, &found))
    return nullptr;
  return KIT_DecodePng(found.data, found.size);
}
