/*
 * Finds the resource that holds an editor picture at a larger scale, or paints the picture into a
 * pixel buffer when the build has the painters. Both ways start from PictureIndex, which rejects
 * unknown resource numbers. Without the painters, Paint answers false.
 */
#include "effect/VelmoraPictures.h"

#ifdef VELMORA_ART_PAINTERS
#include "resources/art/ArtPictures.h"
#endif

namespace {

constexpr int kFirstPicture = 101;
constexpr int kPictureCount = 3;

// Turns 101, 102 and 103 into 0, 1 and 2. Paint uses the same index in kArtPictures, so that table
// has to keep this order.
int PictureIndex(int resourceNumber) {
  const int index = resourceNumber - kFirstPicture;
  return index >= 0 && index < kPictureCount ? index : -1;
}

}  // namespace

const VelmoraPictures& VelmoraPictures::Instance() {
  static const VelmoraPictures pictures;
  return pictures;
}

int VelmoraPictures::PaintedResource(int resourceNumber, int scalePercent) const {
  const int index = PictureIndex(resourceNumber);
  if (index < 0)
    return -1;
  // Picture 102 at 200 percent has index 1 and so gives 121 + 1 = 122. A scale added here belongs
  // in PaintedScales too.
  switch (scalePercent) {
    case 150:
      return 111 + index;
    case 200:
      return 121 + index;
    case 300:
      return 131 + index;
    default:
      return -1;
  }
}

std::vector<int> VelmoraPictures::PaintedScales() const {
  return {150, 200, 300};
}

bool VelmoraPictures::Paint(int resourceNumber, int scalePercent, Pixels& out) const {
  const int index = PictureIndex(resourceNumber);
  if (index < 0)
    return false;
#ifdef VELMORA_ART_PAINTERS
  const std::unique_ptr<ArtCanvas> canvas =
      PaintArtPicture(kArtPictures[index], scalePercent, ArtDefaultFontFolder());
  if (!canvas)
    return false;
  // The same bytes a PNG of the canvas would hold, so a painted picture equals a committed one.
  const bool alpha = ArtPictureHasAlpha(kArtPictures[index]);
  const std::vector<unsigned char> bytes = canvas->Bytes(alpha);
  out.width = canvas->Width();
  out.height = canvas->Height();
  out.argb.resize(static_cast<size_t>(out.width) * out.height);
  // Pixels are packed without padding, so pixel i starts at i * step. Without alpha, the bytes 16,
  // 32, 48 become 0xFF102030, fully opaque.
  const size_t step = alpha ? 4 : 3;
  for (size_t i = 0; i < out.argb.size(); ++i) {
    const unsigned char* p = &bytes[i * step];
    const uint32_t a = alpha ? p[3] : 0xFFu;
    out.argb[i] = (a << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  return true;
#else
  (void)scalePercent;
  (void)out;
  return false;
#endif
}
