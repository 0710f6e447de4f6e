#pragma once
#include "tools/render/EditorPicture.h"

#include <string>

namespace VelmoraRender {

// What the render program drives: one effect, mono or stereo, processed block by block as a host
// would.
// Parameters are identified by index and carry plain values in their own units.
class RenderEngine {
public:
  virtual ~RenderEngine() = default;
  // Sets the rate, the largest block and the sample width (false: round samples through float as a
  // 32-bit host does), and clears the audio state, so every render starts from silence.
  // False: the engine cannot run so.
  virtual bool Prepare(double sampleRate, int maxBlockSize, bool doublePrecision) = 0;
  virtual int PresetCount() const = 0;
  virtual std::string PresetName(int index) const = 0;
  virtual bool LoadPreset(int index) = 0;
  virtual int ParameterCount() const = 0;
  virtual std::string ParameterName(int index) const = 0;
  virtual double ParameterMinimum(int index) const = 0;
  virtual double ParameterMaximum(int index) const = 0;
  virtual bool SetParameter(int index, double plainValue) = 0;  // applied before the next block
  // One mono block of at most the prepared block size; in and out do not overlap.
  virtual void Process(const double* in, double* out, int frames) = 0;
  // How many channels each block carries from the next Prepare on: 1 by default, or another count
  // the engine offers. False: it offers no such count.
  virtual bool SetChannelCount(int channels) { return channels == 1; }
  // One block of the channel count set (one array per channel on either side), as Process.
  virtual void ProcessChannels(const double* const* in, double* const* out, int frames) {
    Process(in[0], out[0], frames);
  }
  // Paints the whole editor as the current preset and parameters show it. False: the engine has
  // no editor to show.
  virtual bool PaintEditor(EditorPicture& /*picture*/) { return false; }
};

}  // namespace VelmoraRender
