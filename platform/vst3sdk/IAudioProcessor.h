/*
 * Declares the calls through which a host agrees on bus layouts and sample size, prepares
 * processing and then runs it block by block. The declaration order fixes the vtable slots, so
 * methods must not be moved or inserted.
 */
#pragma once

#include "platform/vst3sdk/FUnknown.h"
#include "platform/vst3sdk/ProcessData.h"
#include "platform/vst3sdk/SpeakerArrangement.h"

namespace vst {

// Derives from FUnknown, not from IComponent: a separate vtable.
class IAudioProcessor : public FUnknown {
public:
  // Each count gives the length of the array before it.
  virtual tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index,
                                               SpeakerArrangement& arr) = 0;
  virtual tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 PLUGIN_API getLatencySamples() = 0;
  // Comes before setProcessing and process, which work under this setup.
  virtual tresult PLUGIN_API setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult PLUGIN_API setProcessing(TBool state) = 0;
  virtual tresult PLUGIN_API process(ProcessData& data) = 0;
  virtual uint32 PLUGIN_API getTailSamples() = 0;

  static constexpr FUID iid{0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D};
};

}  // namespace vst
