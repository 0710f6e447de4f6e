#include "tools/render/MagnitudeResponse.h"
#include "tools/render/SignalGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace VelmoraRender {
namespace {

TEST(SignalGenerator, MakesAClickFreeChirpAndAUnitImpulse) {
  for (const double rate : {1000.0, 44100.0, 96000.0}) {
    const std::vector<double> chirp = GenerateChirp(rate, 1.0);
    ASSERT_EQ(chirp.size(), static_cast<std::size_t>(rate)) << rate;
    double peak = 0.0;
    for (const double x : chirp)
      peak = std::max(peak, std::abs(x));
    EXPECT_LE(peak, 0.5) << rate;
    EXPECT_GT(peak, 0.45) << rate;
    EXPECT_EQ(chirp.front(), 0.0) << rate;            // faded in
    EXPECT_LT(std::abs(chirp.back()), 1e-3) << rate;  // and out
  }
  EXPECT_TRUE(GenerateChirp(44100.0, 0.0).empty());
  EXPECT_EQ(GenerateImpulse(4), (std::vector<double>{1, 0, 0, 0}));
  EXPECT_TRUE(GenerateImpulse(0).empty());
}

TEST(MagnitudeResponse, MatchesKnownFilters) {
  // A delayed unit impulse is flat at 0 dB; the padding to a power of two gives the bin step.
  const MagnitudeResponse delayed = ComputeMagnitudeResponse({0, 0, 0, 1, 0}, 800.0);
  ASSERT_EQ(delayed.db.size(), 5u);  // 8 points, bins 0..4
  EXPECT_DOUBLE_EQ(delayed.binHz, 100.0);
  for (const double db : delayed.db)
    EXPECT_NEAR(db, 0.0, 1e-12);

  // Two equal taps: 2 cos(w / 2), so +6.02 dB at DC and a null (the floor) at Nyquist.
  const MagnitudeResponse taps = ComputeMagnitudeResponse(std::vector<double>{1, 1}, 44100.0);
  ASSERT_EQ(taps.db.size(), 2u);
  EXPECT_NEAR(taps.db[0], 20.0 * std::log10(2.0), 1e-12);
  EXPECT_EQ(taps.db[1], MagnitudeResponse::kFloorDb);

  std::vector<double> comb(1024, 0.0);  // 1 + 0.5 z^-4
  comb[0] = 1.0;
  comb[4] = 0.5;
  const MagnitudeResponse response = ComputeMagnitudeResponse(comb, 1024.0);
  for (std::size_t k = 0; k < response.db.size(); ++k) {
    const double w = 2.0 * 3.14159265358979323846 * static_cast<double>(k) / 1024.0;
    const double expected = 10.0 * std::log10(1.25 + std::cos(4.0 * w));
    ASSERT_NEAR(response.db[k], expected, 1e-9) << "bin " << k;
  }
  EXPECT_EQ(ComputeMagnitudeResponse({}, 100.0).db,
            (std::vector<double>{MagnitudeResponse::kFloorDb, MagnitudeResponse::kFloorDb}));
}

}  // namespace
}  // namespace VelmoraRender
