#pragma once

namespace VelmoraRender {

// One engine parameter over a render: `from` in the first block, `to` in the last, linear between,
// set at the start of each block. A fixed value has from == to.
struct ParameterRamp {
  int index = 0;
  double from = 0.0;
  double to = 0.0;

  bool Fixed() const { return from == to; }
  // The value for block `block` of `blocks`; both ends exact, never outside [from, to].
  double ValueAt(long long block, long long blocks) const;
};

}  // namespace VelmoraRender
