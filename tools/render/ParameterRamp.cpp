#include "tools/render/ParameterRamp.h"

#include <algorithm>

namespace VelmoraRender {

double ParameterRamp::ValueAt(long long block, long long blocks) const {
  if (blocks <= 1 || block <= 0)
    return from;
  if (block >= blocks - 1)
    return to;
  const double position = static_cast<double>(block) / static_cast<double>(blocks - 1);
  const double value = from + (to - from) * position;
  // Rounding may step just past an end, which could leave the parameter's range.
  return std::clamp(value, std::min(from, to), std::max(from, to));
}

}  // namespace VelmoraRender
