#pragma once

#include <cstdint>
#include <vector>

// The delay line written out by hand as the benchmarks' yardstick: a ring of the line's length,
// w = x + feedback * w[t - D] and y = blend * w + feedforward * w[t - D] in double, the caller's
// samples widened on the way in and narrowed on the way out. Built on its own with the compiler's
// full loop optimisation, for 256-bit vectors where the processor has them. The delay must be at
// least 16 samples (the loop is vectorised as if a write never reached a later read).
class ReferenceKernel {
public:
  ReferenceKernel(int lineLength, int delay, double blend, double feedforward, double feedback);

  void Block(const float* x, float* y, int frames);
  void Block(const double* x, double* y, int frames);

private:
  template <class Sample>
  void Run(const Sample* x, Sample* y, int frames);

  std::vector<double> storage;  // the ring, and room to start it on a page as the effect's is
  double* ring;
  int length;
  int delay;
  int head = 0;
  double blend, feedforward, feedback;
};
