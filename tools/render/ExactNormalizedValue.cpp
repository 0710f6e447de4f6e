/*
 * Starts at the controller's own conversion and tries neighbouring doubles, first downwards and
 * then upwards from the best so far, keeping the one whose plain value ranks best.
 */
#include "tools/render/ExactNormalizedValue.h"

#include <algorithm>
#include <cmath>

namespace VelmoraRender {

namespace {

constexpr int kMaxSteps = 8;

}  // namespace

double ExactNormalizedValue(vst::IEditController& controller, vst::ParamID id, double plain) {
  const double first = controller.plainParamToNormalized(id, plain);
  if (!std::isfinite(first))
    return first;
  double best = std::clamp(first, 0.0, 1.0);
  double bestPlain = controller.normalizedParamToPlain(id, best);
  // Exact, then not below, then near.
  const auto rank = [plain](double value) {
    // For a plain value of 60, 60.2 beats 59.9 although it is farther away.
    return value == plain ? 0 : value > plain ? 1 : 2;
  };
  const auto better = [&](double candidate, double current) {
    if (rank(candidate) != rank(current))
      return rank(candidate) < rank(current);
    return std::abs(candidate - plain) < std::abs(current - plain);
  };
  // The targets lie outside [0, 1], so a walk starting at 0 or 1 still steps out of range and ends
  // there.
  for (const double towards : {-1.0, 2.0}) {
    double n = best;
    // An exact match ends this walk and keeps the next from starting.
    for (int step = 0; step < kMaxSteps && bestPlain != plain; ++step) {
      n = std::nextafter(n, towards);
      if (n < 0.0 || n > 1.0)
        break;
      const double value = controller.normalizedParamToPlain(id, n);
      if (better(value, bestPlain)) {
        best = n;
        bestPlain = value;
      }
    }
  }
  return best;
}

}  // namespace VelmoraRender
