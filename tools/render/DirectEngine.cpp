/*
 * Renders by calling the effect in this process, playing the part of a host. Prepare must succeed
 * before any processing, since it sets the rate and sizes the buffers; ProcessChannels then
 * connects the channels chosen by SetChannelCount and cuts the sound into pieces for ProcessPiece.
 * Preparing, loading presets, setting parameters and processing each hold an IEffectLock while
 * they change the effect.
 */
#include "tools/render/DirectEngine.h"

#include "effect/VelmoraEditor.h"
#include "framework/IEffectLock.h"
#include "graphics/IGraphicsHeadless.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace VelmoraRender {

DirectEngine::DirectEngine() {
  IEffectLock guard(effect_);
  effect_.LoadPreset(0);
}

bool DirectEngine::Prepare(double sampleRate, int maxBlockSize, bool doublePrecision) {
  // Stated as a negated range so that a NaN rate, which fails every comparison, is refused too.
  if (!(sampleRate >= 1.0 && sampleRate <= std::numeric_limits<int32_t>::max()) || maxBlockSize < 1)
    return false;
  IEffectLock guard(effect_);
  effect_.SetSampleRate(sampleRate);
  effect_.SetBypassed(false);
  effect_.SetMaxBlockSize(maxBlockSize);
  if (effect_.GetMaxBlockSize() != maxBlockSize)
    return false;  // no memory for the channel buffers
  effect_.PrepareToProcess();
  // Both channels get buffers even for mono, so a later SetChannelCount needs no new allocation.
  for (int c = 0; c < 2; ++c) {
    singleIn_[c].assign(static_cast<size_t>(maxBlockSize), 0.0f);
    singleOut_[c].assign(static_cast<size_t>(maxBlockSize), 0.0f);
  }
  // Stored only once everything above has succeeded, because ProcessChannels takes a value of 1 or
  // more as the sign of a prepared engine.
  maxBlockSize_ = maxBlockSize;
  doublePrecision_ = doublePrecision;
  return true;
}

int DirectEngine::PresetCount() const {
  return effect_.PresetCount();
}

std::string DirectEngine::PresetName(int index) const {
  return effect_.GetPresetName(index);
}

bool DirectEngine::LoadPreset(int index) {
  IEffectLock guard(effect_);
  return effect_.LoadPreset(index);
}

int DirectEngine::ParameterCount() const {
  return effect_.ParameterCount();
}

std::string DirectEngine::ParameterName(int index) const {
  const IParameter* parameter = effect_.GetParameter(index);
  return parameter ? parameter->GetName() : "";
}

double DirectEngine::ParameterMinimum(int index) const {
  const IParameter* parameter = effect_.GetParameter(index);
  return parameter ? parameter->GetMinimum() : 0.0;
}

double DirectEngine::ParameterMaximum(int index) const {
  const IParameter* parameter = effect_.GetParameter(index);
  return parameter ? parameter->GetMaximum() : 0.0;
}

bool DirectEngine::SetParameter(int index, double plainValue) {
  IParameter* parameter = effect_.GetParameter(index);
  // A value outside the range is refused, not clamped, and NaN fails here as well.
  if (!parameter ||
      !(plainValue >= parameter->GetMinimum() && plainValue <= parameter->GetMaximum()))
    return false;
  IEffectLock guard(effect_);
  // The value is stored first, because the editor is then given the normalized value read back
  // from the parameter.
  parameter->SetValue(plainValue);
  if (IEditorGraphics* editor = effect_.GetEditor())
    editor->UpdateControlsFromParam(index, parameter->GetNormalizedValue(), true);
  effect_.ParameterChanged(index);
  return true;
}

// For one channel only: the arrays hold a single pointer, while ProcessChannels reads a second one
// when the count is 2.
void DirectEngine::Process(const double* in, double* out, int frames) {
  const double* const ins[] = {in};
  double* const outs[] = {out};
  ProcessChannels(ins, outs, frames);
}

bool DirectEngine::SetChannelCount(int channels) {
  if ((channels != 1 && channels != 2) || !effect_.SetChannelLayout(channels))
    return false;
  // Changed only after the effect has accepted the layout, so the two stay in step.
  channels_ = channels;
  return true;
}

void DirectEngine::ProcessChannels(const double* const* in, double* const* out, int frames) {
  if (maxBlockSize_ < 1)
    throw std::logic_error("the engine is not prepared");
  IEffectLock guard(effect_);
  effect_.ConnectInputChannels(0, channels_, true);
  effect_.ConnectOutputChannels(0, channels_, true);
  // Channels beyond the count in use are disconnected on each call, since the count may have
  // changed since the last one.
  effect_.ConnectInputChannels(channels_, effect_.NumInputChannels(), false);
  effect_.ConnectOutputChannels(channels_, effect_.NumOutputChannels(), false);
  // As a host binding does: pieces no longer than the channels' scratch buffers.
  const int piece = std::min(maxBlockSize_, effect_.GetScratchFrames());
  // With pieces of 512, 1200 frames go through as 512, 512 and 176.
  for (int start = 0; start < frames; start += piece) {
    // A mono caller need not supply a second pointer, so it is not read.
    const double* ins[] = {in[0] + start, channels_ == 2 ? in[1] + start : nullptr};
    double* outs[] = {out[0] + start, channels_ == 2 ? out[1] + start : nullptr};
    ProcessPiece(ins, outs, std::min(piece, frames - start));
  }
}

bool DirectEngine::PaintEditor(EditorPicture& picture) {
  // The editor without a window: the platform's own is replaced by the headless host once.
  IGraphicsHeadless* editor = HeadlessVelmoraEditor(effect_);
  // Painting comes before the screen is fetched. On failure here the caller's picture is left
  // unchanged.
  if (!editor || !editor->PaintAll() || !editor->GetScreen())
    return false;
  const KIT_IBitmap& screen = *editor->GetScreen();
  picture.width = screen.Width();
  picture.height = screen.Height();
  // The pixels are copied, so the picture does not depend on the editor's bitmap afterwards.
  picture.pixels.assign(screen.Pixels(),
                        screen.Pixels() + static_cast<size_t>(picture.width) * picture.height);
  return picture.width > 0 && picture.height > 0;
}

// The number of frames must not exceed maxBlockSize_, the length of the single-precision buffers.
void DirectEngine::ProcessPiece(const double* const* in, double* const* out, int frames) {
  if (doublePrecision_) {
    // The plug-in only reads its inputs; the base's arrays are not const.
    double* inputs[] = {const_cast<double*>(in[0]), const_cast<double*>(in[1])};
    double* outputs[] = {out[0], out[1]};
    effect_.AttachInputs(0, channels_, inputs);
    effect_.AttachOutputs(0, channels_, outputs);
    effect_.ProcessBlock(effect_.GetInputs(), effect_.GetOutputs(), frames);
    return;
  }
  // Zeroed so that the second pointer is null in mono.
  float* inputs[2] = {};
  float* outputs[2] = {};
  for (int c = 0; c < channels_; ++c) {
    std::transform(in[c], in[c] + frames, singleIn_[c].begin(),
                   [](double x) { return static_cast<float>(x); });
    inputs[c] = singleIn_[c].data();
    outputs[c] = singleOut_[c].data();
  }
  effect_.AttachInputs(0, channels_, inputs, frames);
  effect_.AttachOutputs(0, channels_, outputs);
  effect_.ProcessSingleBlock(frames);
  // Widening a float to double is exact, so the output holds just what a single-precision host
  // would receive.
  for (int c = 0; c < channels_; ++c)
    std::copy(singleOut_[c].begin(), singleOut_[c].begin() + frames, out[c]);
}

}  // namespace VelmoraRender
