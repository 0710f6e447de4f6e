#pragma once
#include "tools/render/RenderEngine.h"
#include "tools/render/Vst3Instance.h"

#include "platform/vst3sdk/ProcessData.h"
#include "tools/vst3host/EventList.h"
#include "tools/vst3host/ParameterChanges.h"

#include <string>
#include <vector>

namespace VelmoraRender {

// Any VST 3 effect module driven only through its binary interface, as a host drives it
// (Vst3Instance makes the instance). Main audio buses 0 are asked for mono (or stereo, see
// SetChannelCount) and activated; the signal enters channel 0 (and 1) of input bus 0 (every other
// input channel is silent) and leaves from the same channels of output bus 0. Prepare runs setupProcessing (offline, 32- or 64-bit) between
// setActive/setProcessing off and on.
//
// Parameters are those of getParameterInfo but the program-change, bypass and read-only ones,
// by title, with the plain range normalizedParamToPlain(0)..(1). A parameter set between blocks
// reaches the plug-in as one queue point at offset 0 of the next block (the controller's
// plainParamToNormalized of the plain value); a later setting before that block replaces it. Presets are the programs of
// the list the program-change parameter selects (the list named by its unit, else the list whose
// ID is the parameter's), by name (getProgramName); preset k of n is sent as the normalised value
// (k + 0.5) / n, the middle of program k's share, which names program k whether the plug-in
// truncates v * n or rounds v * (n - 1). A preset drops the parameter changes queued before it,
// which it replaces.
class Vst3Engine : public RenderEngine {
public:
  // Throws a failure RenderError when the module cannot be hosted (see Vst3Instance) or has no
  // audio input or output bus.
  explicit Vst3Engine(const std::string& modulePath);

  // False for a rate outside (0, 2^31 - 1] Hz, a block below 1, a sample size or set-up the
  // plug-in refuses, or a refused activation.
  bool Prepare(double sampleRate, int maxBlockSize, bool doublePrecision) override;
  int PresetCount() const override;
  std::string PresetName(int index) const override;
  bool LoadPreset(int index) override;  // false for an index outside the programs
  int ParameterCount() const override;
  std::string ParameterName(int index) const override;
  double ParameterMinimum(int index) const override;
  double ParameterMaximum(int index) const override;
  // False for an unknown index, a value outside the range or a normalised value that is not finite.
  bool SetParameter(int index, double plainValue) override;
  // Blocks longer than the prepared size go in pieces of that size. Throws std::logic_error before
  // a successful Prepare, a failure RenderError when process() does not answer kResultOk.
  void Process(const double* in, double* out, int frames) override;
  // 1 or 2: the main buses are asked for mono or stereo at the next Prepare, which fails unless
  // the plug-in grants exactly that many channels on both.
  bool SetChannelCount(int channels) override;
  // Channel c enters and leaves channel c of the main buses.
  void ProcessChannels(const double* const* in, double* const* out, int frames) override;

  const std::string& PluginName() const { return instance_.ClassName(); }
  vst::ParamID ParameterId(int index) const;  // kNoParamId for an unknown index

private:
  struct Parameter {
    vst::ParamID id;
    std::string name;
    double minimum;
    double maximum;
  };
  // One direction's audio buses: the channel count of each, their sample arrays (both widths,
  // one used) and the records process() reads.
  struct Buses {
    std::vector<vst::int32> channels;
    std::vector<std::vector<float>> single;
    std::vector<std::vector<double>> full;
    std::vector<float*> singlePointers;
    std::vector<double*> fullPointers;
    std::vector<vst::AudioBusBuffers> records;
  };

  void FindParameters();
  void FindPrograms(const vst::ParameterInfo& programChange);
  // Asks for `channels` on the main buses and activates them; the channels granted are kept.
  void SetUpBuses(int channels);
  void SizeBuffers(Buses& buses, int frames);
  void ProcessPiece(const double* const* in, double* const* out, int frames);

  Vst3Instance instance_;
  std::vector<Parameter> parameters_;
  vst::ParamID programParameter_ = vst::kNoParamId;
  std::vector<std::string> presetNames_;
  vst::IPtr<vst::host::ParameterChanges> changes_;
  vst::IPtr<vst::host::ParameterChanges> outputChanges_;
  vst::IPtr<vst::host::EventList> events_;
  Buses inputs_;
  Buses outputs_;
  vst::ProcessContext context_{};
  vst::ProcessData data_{};
  int maxBlockSize_ = 0;
  int channels_ = 1;     // asked for
  int busChannels_ = 1;  // the main buses were set up for
  bool doublePrecision_ = false;
};

}  // namespace VelmoraRender
