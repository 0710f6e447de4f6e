#pragma once

#include "dsp/InPointerFilter.h"
#include "dsp/OutPointerFilter.h"
#include "dsp/UniversalFixedDelayLineFilter.h"

// The class Velmora derives from: the host binding of the build target (the VST 3 module's, or
// the LV2 module's where VELMORA_LV2 is defined), which takes the plug-in base's constructor
// arguments.
#ifdef VELMORA_LV2
#include "lv2/IEffectLV2.h"
using VelmoraBase = IEffectLV2;
#else
#include "vst3/IEffectVST3.h"
using VelmoraBase = IEffectVST3;
#endif

// The delay effect: a delay line whose parameters "Delay", "Blend", "Feedforward" and
// "Feedback" make it a plain delay, an FIR comb, an IIR comb or an all-pass filter.
// Each block runs source -> delay line -> sink over the host's channel 0 on either side; in the
// stereo layout channel 1 runs through a second line of the same settings, never mixed.
//
// Nothing here throws to its caller. Parameter values are applied defensively: a non-finite
// value keeps the filter's setting, "Delay" is limited to the line, "Feedback" to +-100 %.
// "Delay" in samples truncates, except that a count a hair below a whole number (within 2^-22 of
// it, at least 1e-6) is that number, as a host's normalised round trip gives it.
class Velmora : public VelmoraBase {
public:
  Velmora();
  ~Velmora() override;

  // The filters and their settings are the processing state (see IEffectBase): these four run
  // only where it is the caller's, and take no lock.
  //
  // Filter rates follow sampleRate (truncated); the delay line is cleared even at an unchanged
  // rate. Once "Delay" has been applied, its sample count is derived again at the new rate (a
  // fresh effect keeps passing its input unchanged). An unusable rate changes neither.
  void PrepareToProcess() override;
  // Maps parameter `index` (0..3) onto the delay filter, and onto the second line in the stereo
  // layout; other indexes do nothing.
  void ParameterChanged(int index) override;
  // Channel 0 of each side straight through the delay line (the source and the sink are the
  // chain's model; the block needs neither copy), and channel 1 through the second line in the
  // stereo layout (the arrays then hold two entries). frames <= 0 or missing arrays do
  // nothing. Runs with subnormals flushed to zero.
  void ProcessBlock(double** inputs, double** outputs, int frames) override;
  // The same between one array on either side, from and into single-precision arrays too
  // (widened and narrowed within the one pass), with the silence of the output.
  DirectBlock ProcessMono(const float* input, float* output, int frames) override;
  DirectBlock ProcessMono(const double* input, double* output, int frames) override;
  // Each channel through its own line, between the caller's arrays: one channel through the
  // first line, two (the stereo layout) through both; kNone for any other count.
  DirectBlock ProcessChannels(const float* const* inputs, float* const* outputs, int channels,
                              int frames) override;
  DirectBlock ProcessChannels(const double* const* inputs, double* const* outputs, int channels,
                              int frames) override;
  // The last block read silence into lines of zeros (every line of the layout).
  bool IsOutputSilent() const override;
  // The tail of the parameters' values of the moment, as the delay filter takes them: the delay,
  // and with feedback up to the last echo at or above -120 dB (|feedback| < 1 keeps it finite;
  // -1, endless, otherwise). Any thread but the audio thread: it reads the values under the
  // plug-in lock, never the filter, which the audio thread owns.
  int64_t CurrentTailSamples() override;
  // A new editor for a host view: this platform's window host with the effect's layout.
  IEditorGraphics* CreateEditor() override;

  // Read-only views of the chain, for inspection.
  const Quorl::InPointerFilter& Source() const { return source; }
  const Quorl::UniversalFixedDelayLineFilter& DelayFilter() const { return delayFilter; }
  const Quorl::OutPointerFilter& Sink() const { return sink; }
  // The second channel's line: it exists only while the layout is stereo.
  const Quorl::UniversalFixedDelayLineFilter* SecondLine() const { return secondLine.get(); }

protected:
  // Stereo makes the second line (the first line's settings, silent), mono drops it; both lines
  // start silent. False when the memory cannot be had. Runs under the processing lock
  // (SetChannelLayout holds it).
  bool PrepareChannelLayout(int channels) override;

private:
  void ApplyDelay(double milliseconds);
  // Runs `set` on every line there is (the settings of all channels are the same).
  template <class Set>
  void SetLines(Set set);
  // One block through the delay line between the two arrays, subnormal results flushed to zero.
  template <class Sample>
  DirectBlock RenderMono(const Sample* input, Sample* output, int frames);
  // Each channel through its own line.
  template <class Sample>
  DirectBlock RenderStereo(const Sample* const* inputs, Sample* const* outputs, int frames);
  template <class Sample>
  DirectBlock RenderChannels(const Sample* const* inputs, Sample* const* outputs, int channels,
                             int frames);

  // Destroyed in reverse order (sink, delay filter, source), before the base.
  Quorl::InPointerFilter source;
  Quorl::UniversalFixedDelayLineFilter delayFilter;
  Quorl::OutPointerFilter sink;
  // Channel 1's line, outside the chain (the chain is the mono model); only in the stereo layout.
  std::unique_ptr<Quorl::UniversalFixedDelayLineFilter> secondLine;
  bool delayApplied = false;  // "Delay" has reached the delay filter at least once
};
