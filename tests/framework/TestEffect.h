#pragma once

#include "framework/FourCharCode.h"
#include "framework/IEditorGraphics.h"
#include "framework/IEffectBase.h"

#include <string>
#include <vector>

// One recorded call on the plug-in or its editor, in the order they happened.
struct Call {
  std::string what;
  int index;
  double value;
  bool operator==(const Call& o) const {
    return what == o.what && index == o.index && value == o.value;
  }
};

// Records the calls on an editor; tells the test when it is destroyed.
class FakeEditor : public IEditorGraphics {
public:
  explicit FakeEditor(std::vector<Call>* callLog, bool* destroyedFlag = nullptr)
      : log(callLog), destroyed(destroyedFlag) {}
  ~FakeEditor() override {
    if (destroyed)
      *destroyed = true;
  }
  void UpdateControlsFromParam(int paramIndex, double value, bool isNormalized) override {
    log->push_back({isNormalized ? "update-normalized" : "update-plain", paramIndex, value});
  }
  void PrepareDrawing() override { log->push_back({"prepare-drawing", -1, 0.0}); }
  void* OpenEditorWindow(void*) override { return nullptr; }
  void CloseEditorWindow() override {}
  int GetWidth() const override { return 300; }
  int GetHeight() const override { return 100; }

private:
  std::vector<Call>* log;
  bool* destroyed;
};

// A plug-in base with four parameters defined like the system's effect, that records
// the hooks the base calls. The hooks take no lock of their own, so a missing lock in
// the base shows up under the thread sanitizer.
class TestEffect : public IEffectBase {
public:
  explicit TestEffect(const char* channels = "1-1", int parameterCount = 4, int presetCount = 4)
      : IEffectBase(parameterCount, channels, presetCount, "Velmora", "", "Nordwend", 0x00010200,
                    FourCharCode("Kq7z"), FourCharCode("Vexo"), 0, false, false, 1) {}

  // The four parameters of the delay effect: Delay, Blend, Feedforward, Feedback.
  void DefineDelayParameters() {
    GetParameter(0)->DefineDouble("Delay", 1.0, 0.1, 1000.0, 0.1, "ms", "", 1.0);
    GetParameter(0)->SetCurveExponent(2.0);
    GetParameter(1)->DefineDouble("Blend", 100.0, 0.0, 100.0, 0.01, "%", "", 1.0);
    GetParameter(2)->DefineDouble("Feedforward", 50.0, -100.0, 100.0, 0.01, "%", "", 1.0);
    GetParameter(3)->DefineDouble("Feedback", 0.0, -90.0, 90.0, 0.01, "%", "", 1.0);
  }

  void ParameterChanged(int index) override {
    log.push_back({"changed", index, GetParameter(index) ? GetParameter(index)->GetValue() : 0.0});
  }
  void PerformParameterEdit(int index, double normalized) override {
    log.push_back({"perform", index, normalized});
  }
  void PresetsChanged() override { log.push_back({"presets-changed", GetCurrentPreset(), 0.0}); }
  void ProcessBlock(double** in, double** out, int frames) override {
    ++processCalls;
    lastFrames = frames;
    if (gain == 1.0) {
      PassThrough(in, out, frames);
      return;
    }
    for (int c = 0; c < NumOutputChannels(); ++c) {
      for (int s = 0; s < frames; ++s)
        out[c][s] = (c < NumInputChannels() ? in[c][s] : 0.0) * gain;
    }
  }

  std::vector<Call> log;
  int processCalls = 0;
  int lastFrames = -1;
  double gain = 1.0;
};
