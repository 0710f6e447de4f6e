/*
 * Runs a delay line with feedback and feedforward over blocks of samples, keeping its past in a
 * ring of doubles. Both Block overloads go to Run, which cuts a block wherever the read or write
 * position meets the end of the ring and hands each piece through MixOf to the one loop in Mix.
 * The write position carries over between calls, so the blocks of a signal must come in order.
 */
#include "bench/ReferenceKernel.h"

#include <algorithm>

namespace {

// One run in which the read slots and the write slots neither wrap nor overlap.
template <class Sample>
__attribute__((always_inline)) inline void Mix(const Sample* __restrict x,
                                               const double* __restrict old, double* __restrict w,
                                               Sample* __restrict y, int n, double blend,
                                               double feedforward, double feedback) {
  for (int i = 0; i < n; ++i) {
    const double d = old[i];
    // The ring keeps input plus feedback, not the output: x = 1, d = 0.5, both gains 0.5 and blend
    // 1 store 1.25 and put out 1.5.
    const double wi = static_cast<double>(x[i]) + feedback * d;
    w[i] = wi;
    y[i] = static_cast<Sample>(blend * wi + feedforward * d);
  }
}

// Mix is forced inline so that its loop is compiled for each clone's instruction set.
__attribute__((target_clones("avx", "default"))) void MixSingle(const float* x, const double* old,
                                                                double* w, float* y, int n,
                                                                double blend, double feedforward,
                                                                double feedback) {
  Mix(x, old, w, y, n, blend, feedforward, feedback);
}

__attribute__((target_clones("avx", "default"))) void MixDouble(const double* x, const double* old,
                                                                double* w, double* y, int n,
                                                                double blend, double feedforward,
                                                                double feedback) {
  Mix(x, old, w, y, n, blend, feedforward, feedback);
}

void MixOf(const float* x, const double* old, double* w, float* y, int n, double b, double f,
           double g) {
  MixSingle(x, old, w, y, n, b, f, g);
}
void MixOf(const double* x, const double* old, double* w, double* y, int n, double b, double f,
           double g) {
  MixDouble(x, old, w, y, n, b, f, g);
}

}  // namespace

// Storage starting 64 bytes into a page gives (512 - 8) % 512 = 504 doubles to skip, which reaches
// the next page.
ReferenceKernel::ReferenceKernel(int lineLength, int delaySamples, double blendGain,
                                 double feedforwardGain, double feedbackGain)
    : storage(static_cast<size_t>(lineLength) + 512, 0.0),
      ring(storage.data() +
           (512 - reinterpret_cast<std::uintptr_t>(storage.data()) % 4096 / 8) % 512),
      length(lineLength),
      delay(delaySamples),
      blend(blendGain),
      feedforward(feedforwardGain),
      feedback(feedbackGain) {}

template <class Sample>
void ReferenceKernel::Run(const Sample* x, Sample* y, int frames) {
  for (int t = 0; t < frames;) {
    const int read = head >= delay ? head - delay : head - delay + length;
    // With length 192000, delay 44 and head 10, reading starts at 191966, so this run ends after
    // 34 samples and the next reads from slot 0.
    const int n = std::min({frames - t, length - head, length - read});
    MixOf(x + t, ring + read, ring + head, y + t, n, blend, feedforward, feedback);
    t += n;
    head = head + n == length ? 0 : head + n;
  }
}

void ReferenceKernel::Block(const float* x, float* y, int frames) {
  Run(x, y, frames);
}

void ReferenceKernel::Block(const double* x, double* y, int frames) {
  Run(x, y, frames);
}
