#include "effect/Velmora.h"

#include "effect/VelmoraConstants.h"
#include "effect/VelmoraEditor.h"
#include "framework/IEffectLock.h"
#include "framework/IProcessingLock.h"
#include "framework/ScopedFlushToZero.h"
#include "framework/Unexpected.h"
#include "graphics/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace VelmoraConstants;

namespace {

// The filters' rate for a sample rate: truncated toward zero, limited to the 32-bit range.
// False for a rate that gives no usable filter rate (NaN, below 1 Hz): a rate of 0 would make
// every later block fail.
bool FilterRate(double sampleRate, int32_t& rate) {
  if (!(sampleRate >= 1.0))
    return false;
  const double limited =
      std::min(sampleRate, static_cast<double>(std::numeric_limits<int32_t>::max()));
  rate = static_cast<int32_t>(limited);
  return true;
}

// A product this close below a whole number of samples counts as that number: a host's
// normalised value for 10 ms comes back a hair short of it, which would truncate to a sample
// short. Hosts that keep positions in single precision (Ardour sends 10 ms at 48 kHz as
// 479.99999327 samples) are off by up to 2^-23 of the count on this curve (exponent 2), so the
// tolerance is 2^-22 of the count, and never less than a millionth of a sample.
constexpr double kWholeSampleTolerance = 1e-6;
constexpr double kWholeSampleRelativeTolerance = 1.0 / (1 << 22);

// The tail ends when the echoes have fallen below -120 dB.
constexpr double kTailFloor = 1e-6;

// Samples for a delay of `samples` (already limited to the line): truncated toward zero unless
// within the tolerance below the next whole number.
int64_t WholeSamples(double samples) {
  const double next = std::floor(samples) + 1.0;
  const double tolerance = std::max(kWholeSampleTolerance, samples * kWholeSampleRelativeTolerance);
  return static_cast<int64_t>(next - samples <= tolerance ? next : std::floor(samples));
}

// The delay filter's sample count for "Delay" in milliseconds at `sampleRate`; false (no count)
// when the product is not finite. Limited before truncation, so no out-of-range double is
// converted and SetDelay never refuses it.
bool DelayCount(double milliseconds, double sampleRate, int64_t& count) {
  const double samples = milliseconds / 1000.0 * sampleRate;
  if (!std::isfinite(samples))
    return false;
  count = WholeSamples(std::min(std::max(samples, 0.0), static_cast<double>(kDelayLineLength - 1)));
  return true;
}

// The delay filter's feedback gain for "Feedback" in percent. Normalised input has no lower
// clamp: values beyond +-100 % are limited to stay stable.
double FeedbackGain(double percent) {
  return std::min(std::max(percent / 100.0, -1.0), 1.0);
}

}  // namespace

Velmora::Velmora()
    : VelmoraBase(kParameterCount, kChannelText, kPresetCount, kEffectName, kProductName,
                  kVendorName, kVersionCode, kUniqueId, kVendorId, kLatency, kAcceptsMidi,
                  kMultiOutputLayout, kBindingKind),
      source(nullptr, 1, 0, false),
      delayFilter(kDelayLineLength),
      sink(nullptr, 1, 0, false) {
  for (int i = 0; i < kParameterCount; ++i) {
    const ParameterDefinition& p = kParameters[i];
    IParameter* parameter = GetParameter(i);
    parameter->DefineDouble(p.name, p.defaultValue, p.minimum, p.maximum, p.step, p.unitLabel, "",
                            1.0);
    parameter->SetCurveExponent(p.curveExponent);
  }

  for (const PresetDefinition& p : kPresets)
    DefinePreset(p.name, p.delay, p.blend, p.feedforward, p.feedback);

  // All rates are still 0, so the connections' rate checks pass.
  delayFilter.ConnectInput(0, &source, 0);
  sink.ConnectInput(0, &delayFilter, 0);
  // Rates become the base's default sample rate and the line is cleared. No parameter value is
  // applied: the delay filter passes its input unchanged until ParameterChanged is called.
  PrepareToProcess();
}

Velmora::~Velmora() = default;

void Velmora::PrepareToProcess() {
  try {
    int32_t rate = 0;
    const bool usable = FilterRate(GetSampleRate(), rate);
    if (usable && rate != source.GetOutputSamplingRate()) {
      for (Quorl::BaseFilter* filter :
           {static_cast<Quorl::BaseFilter*>(&source), static_cast<Quorl::BaseFilter*>(&delayFilter),
            static_cast<Quorl::BaseFilter*>(&sink)}) {
        filter->SetInputSamplingRate(rate);
        filter->SetOutputSamplingRate(rate);
      }
    }
    // Silences the lines whether or not the rate changed.
    delayFilter.FullSetup();
    if (secondLine)
      secondLine->FullSetup();
    // The delay is a time: once "Delay" has been applied, the new rate gives it a new count.
    if (usable && delayApplied)
      ApplyDelay(GetParameter(kDelay)->GetValue());
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("preparing the filters");
    // Nothing may reach the host; the filters keep what they had.
  }
}

void Velmora::ApplyDelay(double milliseconds) {
  int64_t count = 0;
  if (!DelayCount(milliseconds, GetSampleRate(), count))
    return;
  SetLines([count](Quorl::UniversalFixedDelayLineFilter& line) { line.SetDelay(count); });
  delayApplied = true;
}

template <class Set>
void Velmora::SetLines(Set set) {
  set(delayFilter);
  if (secondLine)
    set(*secondLine);
}

bool Velmora::PrepareChannelLayout(int channels) {
  std::unique_ptr<Quorl::UniversalFixedDelayLineFilter> line;
  if (channels == 2) {
    try {
      line = std::make_unique<Quorl::UniversalFixedDelayLineFilter>(kDelayLineLength);
    } catch (...) {
      VELMORA_UNLESS_OUT_OF_MEMORY("making the second line");
      return false;
    }
  } else if (channels != 1) {
    return false;
  }
  {
    IProcessingLock guard(*this);  // held already by SetChannelLayout; the lines are its state
    if (line) {
      // Limited as the first line's settings are, so none is refused.
      line->SetDelay(delayFilter.GetDelay());
      line->SetBlend(delayFilter.GetBlend());
      line->SetFeedforward(delayFilter.GetFeedforward());
      line->SetFeedback(delayFilter.GetFeedback());
    }
    secondLine.swap(line);
    delayFilter.FullSetup();  // both channels start from silence
  }
  return true;  // a dropped line goes here, outside the locks
}

int64_t Velmora::CurrentTailSamples() {
  double values[kParameterCount];
  double rate = 0.0;
  {
    IEffectLock guard(*this);  // one set of values, not halves of two (set-up holds it too)
    for (int i = 0; i < kParameterCount; ++i)
      values[i] = ParameterAt(i).GetValue();
    rate = GetSampleRate();
  }
  int64_t delay = 0;
  if (!DelayCount(values[kDelay], rate, delay))
    return 0;
  const double g = FeedbackGain(values[kFeedback]);
  // Echo m (m >= 1) of an impulse has the height |blend * g + feedforward| * |g|^(m - 1).
  const double first = std::abs(values[kBlend] / 100.0 * g + values[kFeedforward] / 100.0);
  if (delay == 0)
    return 0;
  if (g == 0.0 || !(first > 0.0))
    return delay;  // at most the feed-forward echo
  if (!(std::abs(g) < 1.0))
    return -1;  // the loop never dies away
  // The last echo at or above -120 dB.
  const double last = 1.0 + std::floor(std::log(kTailFloor / first) / std::log(std::abs(g)));
  return delay * std::max<int64_t>(1, static_cast<int64_t>(last));
}

IEditorGraphics* Velmora::CreateEditor() {
  return CreateVelmoraEditor(*this);
}

void Velmora::ParameterChanged(int index) {
  if (index < 0 || index >= kParameterCount)  // the table was made with kParameterCount entries
    return;
  const double v = ParameterAt(index).GetValue();
  if (!std::isfinite(v))
    return;
  try {
    switch (index) {
      case kDelay:
        ApplyDelay(v);
        break;
      case kBlend:
        SetLines([v](Quorl::UniversalFixedDelayLineFilter& line) { line.SetBlend(v / 100.0); });
        break;
      case kFeedforward:
        SetLines(
            [v](Quorl::UniversalFixedDelayLineFilter& line) { line.SetFeedforward(v / 100.0); });
        break;
      case kFeedback: {
        const double gain = FeedbackGain(v);
        SetLines([gain](Quorl::UniversalFixedDelayLineFilter& line) { line.SetFeedback(gain); });
        break;
      }
      default:
        break;
    }
  } catch (...) {
    // Every value is limited above so that no filter refuses it.
    VELMORA_UNEXPECTED("a filter refused a parameter value");
    // A refused setting keeps the previous one.
  }
}

// The chain's one path, channel 0 to channel 0, runs the delay line straight on the caller's
// arrays: the computation the pull cycle runs through the source and the sink, without their two
// copies. Subnormal results are flushed to zero meanwhile, so a feedback tail ends in silence.
void Velmora::ProcessBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs)
    return;
  const int rendered = secondLine && GetLayoutChannels() == 2 && inputs[1] && outputs[1] ? 2 : 1;
  if (rendered == 2) {
    RenderStereo(inputs, outputs, frames);
  } else {
    RenderMono(inputs[0], outputs[0], frames);
  }
}

Velmora::DirectBlock Velmora::ProcessChannels(const float* const* inputs, float* const* outputs,
                                              int channels, int frames) {
  return RenderChannels(inputs, outputs, channels, frames);
}

Velmora::DirectBlock Velmora::ProcessChannels(const double* const* inputs, double* const* outputs,
                                              int channels, int frames) {
  return RenderChannels(inputs, outputs, channels, frames);
}

template <class Sample>
Velmora::DirectBlock Velmora::RenderChannels(const Sample* const* inputs, Sample* const* outputs,
                                             int channels, int frames) {
  if (!inputs || !outputs)
    return DirectBlock::kNone;
  if (channels == 1)
    return RenderMono(inputs[0], outputs[0], frames);
  if (channels == 2 && secondLine && inputs[0] && inputs[1] && outputs[0] && outputs[1])
    return RenderStereo(inputs, outputs, frames);
  return DirectBlock::kNone;
}

Velmora::DirectBlock Velmora::ProcessMono(const float* input, float* output, int frames) {
  return RenderMono(input, output, frames);
}

Velmora::DirectBlock Velmora::ProcessMono(const double* input, double* output, int frames) {
  return RenderMono(input, output, frames);
}

template <class Sample>
Velmora::DirectBlock Velmora::RenderMono(const Sample* input, Sample* output, int frames) {
  if (frames <= 0 || !input || !output)
    return DirectBlock::kRendered;  // nothing to render
  {
    ScopedFlushToZero flush;
    try {
      delayFilter.ComputeSamples(input, output, frames);
    } catch (...) {
      VELMORA_UNLESS_OUT_OF_MEMORY("processing a block");
      // Only a block longer than the whole line needs memory; without it the host gets silence.
      std::fill(output, output + frames, Sample(0));
    }
  }  // the host's floating-point mode is back before anything else is read
  return delayFilter.LastBlockSilent() ? DirectBlock::kSilent : DirectBlock::kRendered;
}

template <class Sample>
Velmora::DirectBlock Velmora::RenderStereo(const Sample* const* inputs, Sample* const* outputs,
                                           int frames) {
  if (frames <= 0)
    return DirectBlock::kRendered;  // nothing to render
  Quorl::UniversalFixedDelayLineFilter* lines[] = {&delayFilter, secondLine.get()};
  // Each line reads its input before it writes its output; the right channel goes first where
  // the left output is the right input, so neither channel reads what the other wrote.
  const int first = outputs[0] == inputs[1] ? 1 : 0;
  {
    ScopedFlushToZero flush;
    for (int c : {first, 1 - first}) {
      try {
        lines[c]->ComputeSamples(inputs[c], outputs[c], frames);
      } catch (...) {
        VELMORA_UNLESS_OUT_OF_MEMORY("processing a block");
        // Only a block longer than the whole line needs memory; without it the host gets silence.
        std::fill(outputs[c], outputs[c] + frames, Sample(0));
      }
    }
  }
  return IsOutputSilent() ? DirectBlock::kSilent : DirectBlock::kRendered;
}

bool Velmora::IsOutputSilent() const {
  return delayFilter.LastBlockSilent() &&
         (!secondLine || GetLayoutChannels() != 2 || secondLine->LastBlockSilent());
}
