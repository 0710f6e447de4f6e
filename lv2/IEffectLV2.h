#pragma once

#include "framework/IEffectBase.h"
#include "lv2/Lv2ControlWriter.h"
#include "lv2/Lv2PortLayout.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <vector>

// The plug-in base bound to LV2: one instance of an LV2 plug-in whose ports are laid out by
// Lv2PortLayout (the plug-in's audio ports each way, one control input per parameter, the enabled
// port last), with its state as the LV2 state extension's one chunk. LV2 ports are fixed per
// plug-in: each channel count the base accepts ("n-n") is a plug-in of its own.
//
// Threads, as LV2 classes them: Run is the audio thread's and waits for no lock (it tries the
// processing lock, and the ports' changes reach the effect through the base's pending changes);
// nothing else in an LV2 instance runs beside it but SaveLv2State, which copies the shared model
// under the plug-in lock, which the audio thread never takes. Everything else is the
// instantiation class's. Nothing here throws; the C entry points catch
// besides.
class IEffectLV2 : public IEffectBase {
public:
  // The plug-in base's arguments.
  IEffectLV2(int parameterCount, const char* channelText, int presetCount, const char* effectName,
             const char* productName, const char* vendorName, int32_t versionCode, int32_t uniqueId,
             int32_t vendorId, int latency, bool acceptsMidi, bool multiOutputLayout,
             int bindingKind);

  // The plug-in this object is: its audio ports each way. False (and one channel kept) when the
  // base has no configuration of that many inputs and outputs. Before Instantiate; may allocate.
  bool SetPortChannels(int channels);
  Lv2PortLayout Ports() const { return {static_cast<int>(audioInputs.size()), ParameterCount()}; }

  // ---- The plug-in instance ----
  // The host's rate and features: urid:map is required (false without it: the state's key and
  // type and the options are URIDs); options may give bufsz:maxBlockLength and
  // bufsz:nominalBlockLength, else the scratch length is the longest the base keeps. False for
  // a rate that is not finite and positive, or when the buffers cannot be had.
  bool Instantiate(double rate, const LV2_Feature* const* features);
  // A port index beyond the layout is ignored; null disconnects.
  void ConnectPort(uint32_t port, void* data);
  // The line cleared (the filters prepared at the rate). The parameters keep their values: a
  // port moved meanwhile is taken by the next block as any change is.
  void Activate();
  void Deactivate();
  // Ports that changed since the last block reach their parameters first (a non-finite value is
  // ignored, others are limited to the range), then the audio: processed, or copied through
  // while the enabled port is below 0.5. Any audio port unconnected: nothing is done.
  void Run(uint32_t frames);
  // The chunk (the base's state, then a 32-bit little-endian bypass flag) as one atom:Chunk.
  LV2_State_Status SaveLv2State(LV2_State_Store_Function store, LV2_State_Handle handle);
  // A chunk shorter than the parameter block, of another type or missing is refused and nothing
  // changes; one without the bypass flag loads the parameters, keeps the bypass and answers an
  // error, as a short VST 3 stream does. The ports count as taken at their current values, so
  // the chunk stands until the host moves a port.
  LV2_State_Status RestoreLv2State(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

  // ---- A user interface's stand-in ----
  // Edits from the editor go to `writer` as control port values (null: nowhere).
  void SetControlWriter(Lv2ControlWriter* writer) { controlWriter = writer; }
  void BeginParameterEdit(int index) override;
  void PerformParameterEdit(int index, double normalized) override;
  void EndParameterEdit(int index) override;

  // The effect's tail for its settings (the VST 3 binding asks for it; LV2 has no such query).
  virtual int64_t CurrentTailSamples() { return GetTailSamples(); }

private:
  void ApplyPorts();
  void RenderPiece(uint32_t start, uint32_t frames);
  void CopyThrough(uint32_t frames);
  void Silence(uint32_t frames);

  std::vector<const float*> audioInputs;
  std::vector<float*> audioOutputs;
  std::vector<const float*> controls;  // one per parameter
  const float* enabled = nullptr;
  std::vector<float> taken;  // the port values last taken into the parameters (NaN: none yet)
  float takenEnabled = 0.0f;
  bool takenAny = false;
  std::vector<float*> inputArrays;  // for the channels' attach calls, sized once
  std::vector<float*> outputArrays;
  LV2_URID chunkKey = 0;
  LV2_URID chunkType = 0;
  Lv2ControlWriter* controlWriter = nullptr;
};
