#pragma once

#include "framework/FourCharCode.h"
#include "framework/IEditorGraphics.h"
#include "platform/vst3sdk/IPtr.h"
#include "tools/vst3host/PlugFrame.h"
#include "tools/vst3host/RunLoop.h"
#include "vst3/IEffectVST3.h"

#include <algorithm>

#include <stdexcept>
#include <string>
#include <vector>

// What the binding did to a plug-in and its editor, in order ("EditorOpened", "open-window", ...).
using EventLog = std::vector<std::string>;

// This platform's window type for views, and another platform's.
#ifdef _WIN32
constexpr vst::FIDString kOwnType = "HWND";
constexpr vst::FIDString kOtherType = "X11EmbedWindowID";
#else
constexpr vst::FIDString kOwnType = "X11EmbedWindowID";
constexpr vst::FIDString kOtherType = "HWND";
#endif

// Attaches a view as this platform's hosts do: in their window type, with a frame offering a run
// loop (which an X11 window needs; the frame lives as long as the test program).
inline vst::tresult AttachAsHost(vst::IPlugView& view, void* parent) {
  static vst::host::PlugFrame* const frame =
      new vst::host::PlugFrame(vst::IPtr<vst::host::RunLoop>::adopt(new vst::host::RunLoop));
  view.setFrame(frame);
  return view.attached(parent, kOwnType);
}

// The editor's log without the run loop handed over and taken back around an X11 window.
inline EventLog WithoutRunLoop(EventLog log) {
  log.erase(
      std::remove_if(log.begin(), log.end(),
                     [](const std::string& e) { return e == "run-loop" || e == "no-run-loop"; }),
      log.end());
  return log;
}

// The editor's log without the parameter values pushed to it.
inline EventLog WithoutUpdates(EventLog log) {
  log.erase(std::remove_if(log.begin(), log.end(),
                           [](const std::string& e) { return e.rfind("update-", 0) == 0; }),
            log.end());
  return log;
}

// An editor of 300 x 100 that records what it is asked to do. With a run loop given it watches
// descriptor 0 and starts a 40 ms timer while open, as a window on the host's loop would; its
// window handle is the parent it was given (none when failsToOpen is set).
class FakeEditor : public IEditorGraphics, public IEditorRunLoopClient {
public:
  explicit FakeEditor(EventLog& eventLog) : log(eventLog) {}
  void UpdateControlsFromParam(int paramIndex, double value, bool isNormalized) override {
    log.push_back((isNormalized ? "update-normalized " : "update-plain ") +
                  std::to_string(paramIndex) + " " + std::to_string(value));
  }
  void PrepareDrawing() override {}
  // The window "made" is the parent handle itself, or none when the editor is told to fail.
  void* OpenEditorWindow(void* parent) override {
    log.push_back("open-window");
    openedIn = parent;
    if (failsToOpen)
      return nullptr;
    if (runLoop && !(runLoop->WatchDescriptor(*this, 0) && runLoop->StartTimer(*this, 40)))
      return nullptr;
    return parent;
  }
  void CloseEditorWindow() override {
    log.push_back("close-window");
    if (runLoop) {
      runLoop->UnwatchDescriptor(*this);
      runLoop->StopTimer(*this);
    }
  }
  void SetRunLoop(IEditorRunLoop* loop) override {
    log.push_back(loop ? "run-loop" : "no-run-loop");
    runLoop = loop;
  }
  bool KeyFromHost(int character, bool down) override {
    log.push_back(std::string(down ? "key-down " : "key-up ") + static_cast<char>(character));
    return character == 'k';
  }
  void OnDescriptorReady(int) override { log.push_back("descriptor"); }
  void OnTimer() override { log.push_back("timer"); }
  int GetWidth() const override { return 300; }
  int GetHeight() const override { return 100; }

  void* openedIn = nullptr;
  bool failsToOpen = false;
  IEditorRunLoop* runLoop = nullptr;

private:
  EventLog& log;
};

// A plug-in on the binding with one parameter of every exported kind, groups and presets:
//   0 "Gain"   KindDouble 0..2 dB, default 0.5, curve 2, no group
//   1 "Switch" KindBool, texts "off"/"on", group "Tone", not automatable
//   2 "Mode"   KindEnum of 3 values, texts for 0 ("A") and 2 ("C") only, group "Tone"
//   3 "Steps"  KindInt 0..10 "st", default 3, group "Time"
//   4          KindNone (never exported)
class TestPlugin : public IEffectVST3 {
public:
  explicit TestPlugin(const char* channels = "1-1", bool acceptsMidi = false,
                      bool multiOutput = false, int presetCount = 2)
      : IEffectVST3(5, channels, presetCount, "Test Plugin", "", "Test Vendor", 0x00010203,
                    FourCharCode("Tstp"), FourCharCode("Tstv"), 0, acceptsMidi, multiOutput, 1) {
    GetParameter(0)->DefineDouble("Gain", 0.5, 0.0, 2.0, 0.01, "dB", "", 2.0);
    GetParameter(1)->DefineBool("Switch", false, "Tone");
    GetParameter(1)->AddValueText(0, "off");
    GetParameter(1)->AddValueText(1, "on");
    GetParameter(1)->SetAutomatable(false);
    GetParameter(2)->DefineEnum("Mode", 0, 3, "Tone");
    GetParameter(2)->AddValueText(0, "A");
    GetParameter(2)->AddValueText(2, "C");
    GetParameter(3)->DefineInt("Steps", 3, 0, 10, "st", "Time");
    const double first[] = {0.5, 0.0, 0.0, 3.0, 0.0};
    const double second[] = {2.0, 1.0, 2.0, 10.0, 0.0};
    DefinePresetValues("First", first, 5);
    DefinePresetValues("Second", second, 5);
  }
  ~TestPlugin() override {
    if (destroyed)
      *destroyed = true;
  }

  // A view's editor: a FakeEditor logging into *editorLog while that is set, else none.
  IEditorGraphics* CreateEditor() override {
    if (!editorLog)
      return nullptr;
    lastEditor = new FakeEditor(*editorLog);
    return lastEditor;
  }
  void EditorOpened() override { log.push_back("EditorOpened"); }
  void EditorClosing() override { log.push_back("EditorClosing"); }
  void HostIdentified() override { log.push_back("HostIdentified"); }
  void PrepareToProcess() override {
    IEffectBase::PrepareToProcess();
    log.push_back("PrepareToProcess");
  }
  void ParameterChanged(int index) override {
    IEffectBase::ParameterChanged(index);
    if (throwOnChange)
      throw std::runtime_error("refused");
  }
  // Output = input * 2, so processing and pass-through are told apart.
  void ProcessBlock(double** inputs, double** outputs, int frames) override {
    ++blocks;
    for (int c = 0; c < NumOutputChannels(); ++c) {
      for (int s = 0; s < frames; ++s)
        outputs[c][s] = c < NumInputChannels() ? 2.0 * inputs[c][s] : 0.0;
    }
  }

  EventLog log;
  EventLog* editorLog = nullptr;
  FakeEditor* lastEditor = nullptr;  // the last editor made (the view owns it)
  bool* destroyed = nullptr;
  bool throwOnChange = false;
  int blocks = 0;
};

// A new plug-in owned through its counted reference.
template <class Plugin = TestPlugin, class... Args>
vst::IPtr<Plugin> MakePlugin(Args&&... args) {
  return vst::IPtr<Plugin>::adopt(new Plugin(std::forward<Args>(args)...));
}

// The count after an addRef/release pair: what the object's count is now.
inline vst::uint32 RefCount(vst::FUnknown* object) {
  object->addRef();
  return object->release();
}
