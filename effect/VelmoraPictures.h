#pragma once

#include "graphics/IScaledPictures.h"

// The editor's three pictures (101 the background, 102 and 103 the knob strips) at other
// scales: 1.5, 2 and 3 from the resources painted ahead (111-113, 121-123, 131-133), any other
// scale painted from the pictures' shapes when it is set, where this build has the painters.
class VelmoraPictures : public IScaledPictures {
public:
  static const VelmoraPictures& Instance();
  int PaintedResource(int resourceNumber, int scalePercent) const override;
  std::vector<int> PaintedScales() const override;
  bool Paint(int resourceNumber, int scalePercent, Pixels& out) const override;
};
