#pragma once

#include <cstdint>
#include <vector>

// Where an editor finds its pictures at scales other than 1: painted ahead and kept as
// resources, or painted from their shapes when the scale is set. The layout that names the
// pictures supplies it; an editor without one draws at scale 1 only.
class IScaledPictures {
public:
  // A picture in device pixels, 0xAARRGGBB with straight alpha, rows top to bottom.
  struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
  };

  virtual ~IScaledPictures() = default;
  // The resource holding picture resourceNumber painted at scalePercent, or -1 when there is
  // none.
  virtual int PaintedResource(int resourceNumber, int scalePercent) const = 0;
  // The scales with painted resources, in hundredths, ascending.
  virtual std::vector<int> PaintedScales() const = 0;
  // Paints picture resourceNumber at scalePercent now (for the editor, never on the audio
  // thread; the pictures of one scale on threads of their own at once). False when this build
  // cannot paint it.
  virtual bool Paint(int resourceNumber, int scalePercent, Pixels& out) const = 0;
};
