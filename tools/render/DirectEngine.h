#pragma once
#include "tools/render/RenderEngine.h"

#include "effect/Velmora.h"

#include <vector>

namespace VelmoraRender {

// The effect itself, driven through its plug-in base as a host binding drives it: the rate and
// block size are stored and PrepareToProcess called; presets are recalled with LoadPreset and
// parameters set with SetValue and ParameterChanged, all under the plug-in's lock; each block
// attaches the channel arrays and runs ProcessBlock under the lock. The 32-bit path hands the
// samples over in single precision and takes them back so (ProcessSingleBlock), as a 32-bit host.
//
// As in a host, a new rate gives the current "Delay" its sample count at that rate.
class DirectEngine : public RenderEngine {
public:
  DirectEngine();  // initialised as a host does: preset 0 is current

  // False for a rate outside [1, 2^31 - 1] Hz or a block size below 1.
  bool Prepare(double sampleRate, int maxBlockSize, bool doublePrecision) override;
  int PresetCount() const override;
  std::string PresetName(int index) const override;
  bool LoadPreset(int index) override;
  int ParameterCount() const override;
  std::string ParameterName(int index) const override;
  double ParameterMinimum(int index) const override;
  double ParameterMaximum(int index) const override;
  // False for an unknown index or a value outside the parameter's range (nothing changes).
  bool SetParameter(int index, double plainValue) override;
  // Blocks longer than the prepared size are handed over in pieces of that size.
  // Throws std::logic_error before a successful Prepare.
  void Process(const double* in, double* out, int frames) override;
  // 1 or 2: the effect's mono or stereo layout (SetChannelLayout), made at once.
  bool SetChannelCount(int channels) override;
  void ProcessChannels(const double* const* in, double* const* out, int frames) override;
  // The effect's own editor, painted whole, as its screen shows it.
  bool PaintEditor(EditorPicture& picture) override;

  const Velmora& Effect() const { return effect_; }

private:
  void ProcessPiece(const double* const* in, double* const* out, int frames);

  Velmora effect_;
  int maxBlockSize_ = 0;
  int channels_ = 1;
  bool doublePrecision_ = true;
  std::vector<float> singleIn_[2];
  std::vector<float> singleOut_[2];
};

}  // namespace VelmoraRender
