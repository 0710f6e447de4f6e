#pragma once

#include "framework/IBypassDelayLine.h"
#include "framework/IChannelConfig.h"
#include "framework/IEditorGraphics.h"
#include "framework/IHeapString.h"
#include "framework/IInputChannel.h"
#include "framework/IOutputChannel.h"
#include "framework/IParameter.h"
#include "framework/IPresetSlot.h"
#include "framework/IStateChunk.h"
#include "framework/RecursiveLock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The host-independent heart of a plug-in: identity, parameter table, preset slots and audio
// channels. The effect derives from it (through the host binding) and overrides the processing
// hooks (ParameterChanged, ProcessBlock, ProcessMono, PrepareToProcess); the binding overrides
// the host-facing ones. Indexes outside a table make every operation do nothing (or answer null
// / false).
//
// Threads, and what each owns:
// - The processing state (the effect's filters and whatever ParameterChanged, ProcessBlock and
//   ProcessMono touch, the channels and their scratch buffers, the bypass delay line) belongs to
//   whoever holds the processing lock. The audio thread takes it for each block with try_lock
//   only (BeginAudioBlock): a block that finds it taken, which a host that processes while it
//   reconfigures causes, renders silence instead of waiting. Other threads take it (after the
//   plug-in lock, IProcessingLock) only where no block runs in a conforming host: set-up,
//   activation, bus changes, and parameter changes while the plug-in is not active.
// - The shared model (parameter values, presets, the bypass flag, the current preset, the
//   editor's attachment and showing) is written under the plug-in lock, a std::recursive_mutex
//   that every thread but the audio thread takes as it likes (IEffectLock). The audio thread
//   takes it with try_lock only, to publish the host's parameter changes of a block; when it is
//   taken the changes wait in the binding's own list and the block goes on with the settings it
//   has. Single values are atomics, so the host's queries read them without a lock.
// - A change of a parameter reaches the processing state through SyncParameter: ParameterChanged
//   runs at once, under the processing lock, while the plug-in is not active, and otherwise on
//   the audio thread at the start of the next block (ApplyPendingParameters). So the effect's
//   ParameterChanged, ProcessBlock and ProcessMono always run where the processing state is
//   theirs, and keep plain (non-atomic) state.
// - No lock is held across a call into the host.
class IEffectBase {
public:
  static constexpr int kNameSize = 128;  // effect, product and vendor names: at most 127 characters
  // Longest scratch buffer, in frames: longer host blocks are processed in pieces of this length,
  // so no announced maximum makes the channels hold more than a fixed few kilobytes each.
  static constexpr int kMaxScratchFrames = 4096;

  // channelText: pairs "inputs-outputs" separated by single spaces, e.g. "1-1" or "2-2 1-4".
  IEffectBase(int parameterCount, const char* channelText, int presetCount, const char* effectName,
              const char* productName, const char* vendorName, int32_t versionCode,
              int32_t uniqueId, int32_t vendorId, int latency, bool acceptsMidi,
              bool multiOutputLayout, int bindingKind);
  IEffectBase(const IEffectBase&) = delete;
  IEffectBase& operator=(const IEffectBase&) = delete;

  // ---- Virtual operations, in table order ----
  virtual ~IEffectBase();  // destroys the editor first
  // The sample rate or the block size changed (set-up, under the processing lock). Default:
  // nothing.
  virtual void PrepareToProcess() {}
  // Parameter `index` has a new value: the effect brings its processing state up to it. Runs
  // only where the processing state is the caller's (see the top of this file); call
  // SyncParameter to have it run. Default: nothing.
  virtual void ParameterChanged(int /*index*/) {}
  virtual void ProcessBlock(double** inputs, double** outputs, int frames);  // default: PassThrough
  virtual void EditorOpened() {}
  virtual void EditorClosing() {}
  virtual bool SaveState(IStateChunk& chunk);  // default: SerializeParams
  virtual int32_t LoadState(const IStateChunk& chunk,
                            int32_t startPosition);  // default: UnserializeParams
  virtual void HostIdentified() {}
  virtual void ShowHostParameterMenu(int /*index*/, int /*x*/, int /*y*/) {}
  // SetNormalizedValue, PerformParameterEdit (with normalized as given, no lock held), then
  // SyncParameter. A bad index or a non-finite value does nothing.
  virtual void SetParameterFromEditor(int index, double normalized);
  virtual void BeginParameterEdit(int /*index*/) {}
  virtual void PerformParameterEdit(int /*index*/, double /*normalized*/) {}
  virtual void EndParameterEdit(int /*index*/) {}
  virtual int GetHostCode() const { return hostCode; }
  virtual int GetBindingKind() const { return bindingKind; }
  // Takes ownership. Under the lock: every parameter's normalised value to the editor,
  // then PrepareDrawing. A null editor is ignored; a new editor replaces (destroys) the old.
  // This is the plug-in's own editor (snapshots, tests); host views make theirs with CreateEditor.
  virtual void AttachEditor(IEditorGraphics* graphics);
  // A new editor for one host view, which owns it (with its window) and destroys it before it
  // lets the plug-in go. Null when the plug-in has no editor or it cannot be made. Default: none.
  virtual IEditorGraphics* CreateEditor() { return nullptr; }
  // Stores the latency (negative counts as 0) and resizes and clears the bypass delay line
  // (processing state: under the processing lock).
  virtual void SetLatencySamples(int samples);
  // Every parameter's plain value to the attached editor and to every shown one; takes no lock.
  virtual void RefreshEditorControls();
  virtual void PresetsChanged() {}
  // Stores the host's maximum (negative counts as 0); the scratch buffers become that many zeros,
  // at most kMaxScratchFrames; an unchanged maximum does nothing. False, with no scratch and a
  // maximum of 0, when the memory cannot be had.
  virtual bool SetMaxBlockSize(int frames);
  // What a block rendered straight between a host's arrays came to.
  enum class DirectBlock {
    kNone,      // the effect has no such path: nothing was rendered
    kRendered,  // rendered
    kSilent,    // rendered, and exactly zero because the effect holds no sound (IsOutputSilent)
  };
  // The effect's rendering of channel 0 straight between a host's arrays (one channel on either
  // side, `input` may be `output`), as one call that also answers whether the output is silent.
  // Single precision: kNone by default, the caller then converts through the channels
  // (ProcessSingleBlock). Double precision: ProcessBlock on the two arrays by default.
  virtual DirectBlock ProcessMono(const float* /*input*/, float* /*output*/, int /*frames*/) {
    return DirectBlock::kNone;
  }
  virtual DirectBlock ProcessMono(const double* input, double* output, int frames);
  // True when the last block rendered exactly zero on every output because the effect holds no
  // sound any more and its input was silent; false whenever that is not known.
  virtual bool IsOutputSilent() const { return false; }
  // The effect's rendering straight between a host's arrays for any binding: `channels` arrays on
  // either side, channel c from inputs[c] into outputs[c] (which may be the same array), the
  // channels never mixed; as one call that also answers whether every output is silent. Default:
  // ProcessMono for one channel, kNone (nothing rendered: the caller goes through the channels)
  // for any other count.
  virtual DirectBlock ProcessChannels(const float* const* inputs, float* const* outputs,
                                      int channels, int frames);
  virtual DirectBlock ProcessChannels(const double* const* inputs, double* const* outputs,
                                      int channels, int frames);

  // ---- Identity ----
  const char* GetEffectName() const { return effectName; }
  const char* GetProductName() const { return productName; }
  const char* GetVendorName() const { return vendorName; }
  int32_t GetUniqueId() const { return uniqueId; }
  int32_t GetVendorId() const { return vendorId; }
  int32_t GetVersionCode() const { return versionCode; }
  int GetHostVersion() const { return hostVersion; }
  bool AcceptsMidi() const { return acceptsMidi; }
  bool HasMultiOutputLayout() const { return multiOutputLayout; }
  void SetHostCode(int code) { hostCode = code; }
  void SetHostVersion(int version) { hostVersion = version; }
  // HostCode of a host application name: case-blind substring search in a fixed order; 0 if none.
  static int IdentifyHost(const char* name);

  // ---- Processing state ----
  double GetSampleRate() const { return sampleRate; }
  void SetSampleRate(double rate) { sampleRate = rate; }
  bool IsBypassed() const { return bypassed.load(std::memory_order_relaxed); }
  void SetBypassed(bool isBypassed) { bypassed.store(isBypassed, std::memory_order_relaxed); }
  int GetMaxBlockSize() const { return maxBlockSize; }
  // Frames of every scratch buffer: the maximum block size, at most kMaxScratchFrames. Blocks
  // are processed in pieces of this length.
  int GetScratchFrames() const { return scratchFrames; }
  int GetLatencySamples() const { return latencySamples; }
  int GetTailSamples() const { return tailSamples; }

  // ---- Locks (see the top of this file) ----
  // The plug-in lock (recursive); IEffectLock is the scoped guard. Not on the audio thread,
  // which only tries it.
  void Lock() const { lock.lock(); }
  void Unlock() const { lock.unlock(); }
  bool TryLock() const { return lock.try_lock(); }
  // The processing lock (recursive), taken after the plug-in lock; IProcessingLock is the scoped
  // guard that takes both.
  void LockProcessing() const { processingLock.lock(); }
  void UnlockProcessing() const { processingLock.unlock(); }
  // The audio thread's hold on the processing state for one block: notes the calling thread as
  // the audio thread and tries the processing lock. False (nothing taken, the block counted as
  // refused) when another thread holds it. EndAudioBlock after a true answer only.
  bool BeginAudioBlock() {
    audioWatch.NoteAudioThread();
    if (processingLock.try_lock())
      return true;
    refusedBlocks.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  void EndAudioBlock() { processingLock.unlock(); }
  // Blocks refused since construction, and the audio thread's waits for a lock (zero, as the
  // audio path only tries them).
  int64_t RefusedBlocks() const { return refusedBlocks.load(std::memory_order_relaxed); }
  const AudioThreadWatch& AudioWatch() const { return audioWatch; }

  // ---- Parameter changes to the processing state ----
  // Blocks may run: set by the binding on activation, cleared on deactivation (under the
  // processing lock). While it is set, changes wait for the audio thread's next block.
  void SetAudioActive(bool active);
  bool IsAudioActive() const { return audioActive.load(std::memory_order_acquire); }
  // Parameter `index` changed: ParameterChanged(index) runs now, under the processing lock, when
  // the plug-in is not active, else on the audio thread before its next block's audio. Any thread;
  // a bad index does nothing.
  void SyncParameter(int index);
  void SyncAllParameters();
  // ParameterChanged for every parameter whose change has not reached the processing state yet.
  // The holder of the processing lock only (the audio thread at the start of each block). One
  // atomic load when nothing is pending.
  void ApplyPendingParameters() {
    if (anyPending.load(std::memory_order_acquire))
      ApplyPendingParametersNow();
  }

  // ---- Parameters ----
  IParameter* GetParameter(int index);  // null outside the table
  const IParameter* GetParameter(int index) const;
  // For 0 <= index < ParameterCount() only; inline for the audio thread's parameter points.
  IParameter& ParameterAt(int index) { return *parameters[static_cast<size_t>(index)]; }
  int ParameterCount() const { return static_cast<int>(parameters.size()); }
  IEditorGraphics* GetEditor() const { return editor.get(); }
  // A view's editor shows while the view is attached: ShowEditor(editor, true) brings every
  // control up to its parameter's normalised value and prepares drawing, and from then on host
  // changes from the process call reach it, until ShowEditor(editor, false), which the view calls
  // before it destroys the editor. Both take the lock; showing twice counts once.
  void ShowEditor(IEditorGraphics& graphics, bool show);
  // The editors shown now, for a caller that holds the lock.
  const std::vector<IEditorGraphics*>& ShownEditors() const { return shownEditors; }

  // Distinct non-empty parameter groups; the unit number of a group is its position + 1.
  // Returns the group's position (appending it if new), or -1 for an empty or null group.
  int FindOrAddParameterGroup(const char* group);
  int ParameterGroupCount() const { return static_cast<int>(parameterGroups.size()); }
  const char* GetParameterGroup(int index) const;  // null outside the list

  // ---- Bus labels ----
  // A negative index is ignored; an existing label is replaced; otherwise appended at the end.
  void SetInputBusLabel(int index, const char* label);
  void SetOutputBusLabel(int index, const char* label);
  const char* GetInputBusLabel(int index) const;  // null when there is none
  const char* GetOutputBusLabel(int index) const;
  int InputBusLabelCount() const { return static_cast<int>(inputBusLabels.size()); }
  int OutputBusLabelCount() const { return static_cast<int>(outputBusLabels.size()); }

  // ---- State and presets ----
  // Appends one little-endian double per parameter (plain values), under the plug-in lock.
  bool SerializeParams(IStateChunk& chunk);
  // Reads a parameter block at startPosition, under the plug-in lock; values are clamped, and
  // every parameter is synchronised (SyncAllParameters). Returns the position after the block, or
  // -1 when the chunk ran short (the parameter where it ran out gets 0.0 clamped) or
  // startPosition is negative.
  int32_t UnserializeParams(const IStateChunk& chunk, int32_t startPosition);
  // Defines the first undefined slot. One value per parameter follows the name, in index
  // order: an int for KindBool, KindInt and KindEnum parameters, a double for every other
  // kind (pass 1.0, not 1). Values are stored unclamped. No free slot: nothing happens.
  void DefinePreset(const char* name, ...);
  // The same with the values (count of them; missing ones are 0.0) as an array of doubles.
  void DefinePresetValues(const char* name, const double* values, int count);
  // Recalls a defined slot or captures the current state into an undefined one ("user preset N"),
  // all under the plug-in lock (on the audio thread: already held, tried).
  bool LoadPreset(int index);
  int PresetCount() const { return static_cast<int>(presets.size()); }
  int GetCurrentPreset() const { return currentPreset.load(std::memory_order_relaxed); }
  const char* GetPresetName(int index) const;  // "" outside the slots
  bool IsPresetDefined(int index) const;
  IPresetSlot* GetPreset(int index);

  // ---- Channel layout ----
  // How many channels each way the effect renders now: the first configuration's input count
  // when it is an "n-n" one (the default layout), else what SetChannelLayout last made ready.
  int GetLayoutChannels() const { return layoutChannels.load(std::memory_order_relaxed); }
  // For the set-up path only (it may allocate, under the processing lock, so a block meanwhile
  // renders silence): makes the effect ready to render `channels` inputs into as many outputs
  // (PrepareChannelLayout), then makes it the layout. False, with the layout unchanged, when no configuration "channels-channels"
  // exists or the effect cannot get ready (no memory). The same count again does nothing.
  bool SetChannelLayout(int channels);

  // ---- Channels ----
  int ChannelConfigCount() const { return static_cast<int>(channelConfigs.size()); }
  const IChannelConfig* GetChannelConfig(int index) const;
  // True when a configuration matches; a negative argument matches any count.
  bool LegalIO(int inputs, int outputs) const;
  int NumInputChannels() const { return static_cast<int>(inputChannels.size()); }
  int NumOutputChannels() const { return static_cast<int>(outputChannels.size()); }
  IInputChannel* GetInputChannel(int index);
  IOutputChannel* GetOutputChannel(int index);
  // The pointer arrays ProcessBlock receives (one entry per channel).
  double** GetInputs() { return inputs.data(); }
  double** GetOutputs() { return outputs.data(); }

  // Channel ranges are cut to the channels that exist. Attach gives the k-th connected
  // channel of the range arrays[k] + startFrame, so a long host block can be handed over
  // in pieces of at most GetScratchFrames() frames: unconnected channels and single-precision
  // channels are scratch buffers of that length, also when a double-precision host's block
  // goes straight to ProcessBlock(GetInputs(), GetOutputs(), frames). Nothing here allocates.
  void ConnectInputChannels(int first, int count, bool connected);
  void ConnectOutputChannels(int first, int count, bool connected);
  void AttachInputs(int first, int count, double** arrays, int startFrame = 0);
  // Converts `frames` samples (at most GetScratchFrames()) into the scratch buffers.
  void AttachInputs(int first, int count, float** arrays, int frames, int startFrame = 0);
  void AttachOutputs(int first, int count, double** arrays, int startFrame = 0);
  void AttachOutputs(int first, int count, float** arrays, int startFrame = 0);

  // Copies input i to output i for the channels both sides have; zeros every other output.
  void PassThrough(double** inputs, double** outputs, int frames);
  // Bypass for any host: the delay line when a latency is set and the line exists,
  // otherwise PassThrough (never the effect's ProcessBlock).
  void BypassBlock(double** inputs, double** outputs, int frames);
  // Single-precision hosts: ProcessBlock (or BypassBlock) on the pointer arrays, then the
  // connected outputs converted into their single destinations. frames is limited to
  // [0, GetScratchFrames()]. ProcessSingleBlock runs with subnormals flushed to zero (as the
  // effect's own block may); a bypass passes its input unchanged.
  void ProcessSingleBlock(int frames);
  void BypassSingleBlock(int frames);
  // Zeros into every connected output at or beyond the layout's channels, which the effect's
  // ProcessBlock does not render (a host's bus wider than the layout of the moment). Nothing
  // without an "n-n" layout.
  void SilenceOutputsBeyondLayout(int frames);

  // Creates the bypass delay line (once, when there are input channels), sized to the latency.
  void CreateBypassDelayLine();
  IBypassDelayLine* GetBypassDelayLine() const { return bypassDelayLine.get(); }

protected:
  // The effect's share of SetChannelLayout: make what `channels` channels need, drop what they
  // do not (no block runs meanwhile). False when it cannot. Default: true.
  virtual bool PrepareChannelLayout(int /*channels*/) { return true; }

private:
  void ParseChannelText(const char* channelText);
  void MarkPending(int index);
  void ApplyPendingParametersNow();
  // Every parameter's normalised value to `graphics`; the controls are up to date then.
  void PushNormalizedValues(IEditorGraphics& graphics);
  void ConvertOutputsToSingle(int frames);
  int ClampFrames(int frames) const;

  std::vector<IChannelConfig> channelConfigs;
  std::atomic<int> layoutChannels{0};
  mutable AudioThreadWatch audioWatch;
  mutable RecursiveLock lock{&audioWatch};
  mutable RecursiveLock processingLock{&audioWatch};
  std::atomic<bool> audioActive{false};
  std::atomic<int64_t> refusedBlocks{0};
  // One flag per parameter whose change the processing state has not seen yet, and whether any
  // is set (the audio thread reads only that one when nothing changed).
  std::unique_ptr<std::atomic<bool>[]> pendingChanges;
  std::atomic<bool> anyPending{false};
  char effectName[kNameSize] = {};
  char productName[kNameSize] = {};
  char vendorName[kNameSize] = {};
  int32_t uniqueId;
  int32_t vendorId;
  int32_t versionCode;
  int32_t bindingKind;
  int32_t hostCode = -1;
  int32_t hostVersion = 0;
  bool multiOutputLayout;
  bool acceptsMidi;
  std::atomic<bool> bypassed{false};
  std::atomic<int32_t> currentPreset{0};
  double sampleRate = 44100.0;
  int32_t maxBlockSize = 0;
  int32_t scratchFrames = 0;
  int32_t latencySamples;
  int32_t tailSamples = 0;
  std::unique_ptr<IBypassDelayLine> bypassDelayLine;
  std::vector<std::string> parameterGroups;
  std::unique_ptr<IEditorGraphics> editor;
  std::vector<IEditorGraphics*> shownEditors;  // not owned; under the lock
  std::vector<std::unique_ptr<IParameter>> parameters;
  std::vector<std::unique_ptr<IPresetSlot>> presets;
  std::vector<double*> inputs;
  std::vector<double*> outputs;
  std::vector<std::unique_ptr<IInputChannel>> inputChannels;
  std::vector<std::unique_ptr<IOutputChannel>> outputChannels;
  std::vector<IHeapString> inputBusLabels;
  std::vector<IHeapString> outputBusLabels;
};
