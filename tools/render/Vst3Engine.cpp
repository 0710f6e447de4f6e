/*
 * Hosts one effect module and passes audio through it block by block. The constructor collects
 * parameters and programs and asks for mono buses; SetParameter and LoadPreset only queue changes
 * for the next block. Prepare sizes the buffers that data_ points into, then ProcessChannels cuts
 * the signal into pieces and ProcessPiece copies each one in, calls the plug-in and copies the
 * result out. maxBlockSize_ doubles as the prepared mark and is 0 until Prepare succeeds.
 * channels_ is the count wished for and busChannels_ the one last negotiated, so Prepare
 * renegotiates only when they differ.
 */
#include "tools/render/Vst3Engine.h"

#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

#include "platform/vst3sdk/SpeakerArrangement.h"
#include "platform/vst3sdk/StringConvert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace VelmoraRender {

using namespace vst;

namespace {

// Bounds on what a plug-in may announce, so that a hostile answer cannot make the host allocate
// without end.
constexpr int32 kMaxChannelsPerBus = 64;
constexpr int32 kMaxProgramLists = 256;
constexpr int32 kMaxPrograms = 65536;

// A parameter with one of these flags stays out of parameters_; the program change is reached
// through the presets instead.
constexpr int32 kSkippedFlags =
    ParameterInfo::kIsProgramChange | ParameterInfo::kIsBypass | ParameterInfo::kIsReadOnly;

}  // namespace

Vst3Engine::Vst3Engine(const std::string& modulePath) : instance_(modulePath) {
  // Must come first: the size of the change list below depends on how many parameters are found.
  // The mono set-up matches the initial busChannels_, so a first mono Prepare need not negotiate
  // again.
  FindParameters();
  SetUpBuses(1);
  // Room for one queue per parameter and the program change; one point each (offset 0).
  changes_ = IPtr<host::ParameterChanges>::adopt(
      new host::ParameterChanges(static_cast<int32>(parameters_.size()) + 1, 1));
  outputChanges_ = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges(16, 16));
  events_ = IPtr<host::EventList>::adopt(new host::EventList);
}

void Vst3Engine::FindParameters() {
  IEditController& controller = instance_.Controller();
  const int32 count = controller.getParameterCount();
  // Refused or skipped entries leave no gap, so an index into parameters_ can differ from the
  // plug-in's own: with a bypass at plug-in index 0, its parameter 1 becomes index 0 here. Use
  // ParameterId to get the plug-in's ID.
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info{};
    if (controller.getParameterInfo(i, info) != kResultOk)
      continue;
    // Tested before the skip below, which would otherwise drop the program change unseen. The
    // first one found is kept.
    if ((info.flags & ParameterInfo::kIsProgramChange) != 0 && programParameter_ == kNoParamId) {
      programParameter_ = info.id;
      FindPrograms(info);
    }
    if ((info.flags & kSkippedFlags) != 0)
      continue;
    double minimum = controller.normalizedParamToPlain(info.id, 0.0);
    double maximum = controller.normalizedParamToPlain(info.id, 1.0);
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
      continue;
    // A plain range may run downwards; swapping keeps minimum <= maximum, which the range check in
    // SetParameter relies on.
    if (minimum > maximum)
      std::swap(minimum, maximum);
    parameters_.push_back({info.id, narrowUtf16(info.title), minimum, maximum});
  }
}

void Vst3Engine::FindPrograms(const ParameterInfo& programChange) {
  IUnitInfo* units = instance_.UnitInfo();
  if (units == nullptr)
    return;
  ProgramListID unitList = kNoProgramListId;
  const int32 unitCount = units->getUnitCount();
  // The search goes on past a matching unit that names no list, and stops at the first one that
  // does.
  for (int32 i = 0; i < unitCount && unitList == kNoProgramListId; ++i) {
    UnitInfo unit{};
    if (units->getUnitInfo(i, unit) == kResultOk && unit.id == programChange.unitId)
      unitList = unit.programListId;
  }
  // The lists are probed until one is refused: a plug-in may answer lists it does not count.
  bool found = false;
  ProgramListInfo chosen{};
  for (int32 i = 0; i < kMaxProgramLists; ++i) {
    ProgramListInfo list{};
    if (units->getProgramListInfo(i, list) != kResultOk)
      break;
    // The unit's list wins wherever it stands; a list whose ID equals the parameter's is only held
    // until then. For parameter ID 7 and unit list 3, the answers 7, 3 first choose 7, then
    // replace it with 3 and stop.
    const bool ofUnit = unitList != kNoProgramListId && list.id == unitList;
    if (ofUnit || (!found && list.id == static_cast<ProgramListID>(programChange.id))) {
      chosen = list;
      found = true;
      if (ofUnit)
        break;
    }
  }
  if (!found)
    return;
  // A negative count becomes 0 and gives no presets.
  const int32 count = std::clamp(chosen.programCount, 0, kMaxPrograms);
  for (int32 k = 0; k < count; ++k) {
    String128 name{};
    // A refused name is stored as an empty string rather than left out, so that preset k stays
    // program k and the count used by LoadPreset stays right.
    presetNames_.push_back(
        units->getProgramName(chosen.id, k, name) == kResultOk ? narrowUtf16(name) : "");
  }
}

void Vst3Engine::SetUpBuses(int wanted) {
  IComponent& component = instance_.Component();
  inputs_.channels.clear();
  outputs_.channels.clear();
  const std::string what = "the plug-in " + Quoted(instance_.ClassName());
  const int32 ins = component.getBusCount(kAudio, kInput);
  const int32 outs = component.getBusCount(kAudio, kOutput);
  if (ins < 1 || outs < 1)
    throw Failure(what + " has no audio " + (ins < 1 ? "input" : "output") + " bus");

  // Mono (or stereo) on the main buses, the others as the plug-in has them; the answer is only a
  // wish; the buses say afterwards what was granted.
  std::vector<SpeakerArrangement> inArrangements(static_cast<size_t>(ins), 0);
  std::vector<SpeakerArrangement> outArrangements(static_cast<size_t>(outs), 0);
  for (int32 i = 0; i < ins; ++i)
    instance_.Processor().getBusArrangement(kInput, i, inArrangements[i]);
  for (int32 i = 0; i < outs; ++i)
    instance_.Processor().getBusArrangement(kOutput, i, outArrangements[i]);
  // Has to follow the queries, which also write slot 0.
  inArrangements[0] = wanted == 2 ? SpeakerArr::kStereo : SpeakerArr::kMono;
  outArrangements[0] = inArrangements[0];
  instance_.Processor().setBusArrangements(inArrangements.data(), ins, outArrangements.data(),
                                           outs);

  // Records what each bus really has after the request. A bus whose info is refused counts as 0
  // channels but keeps its place, since the records handed to process() are matched to buses by
  // position. Only bus 0 is activated.
  const auto granted = [&](BusDirection direction, int32 count, Buses& buses) {
    for (int32 i = 0; i < count; ++i) {
      BusInfo info{};
      const int32 channels =
          component.getBusInfo(kAudio, direction, i, info) == kResultOk ? info.channelCount : 0;
      buses.channels.push_back(std::clamp(channels, 0, kMaxChannelsPerBus));
    }
    if (buses.channels[0] < 1)
      throw Failure(what + " has no channel on its main audio " +
                    (direction == kInput ? "input" : "output") + " bus");
    component.activateBus(kAudio, direction, 0, true);
  };
  granted(kInput, ins, inputs_);
  granted(kOutput, outs, outputs_);
  busChannels_ = wanted;
}

bool Vst3Engine::SetChannelCount(int channels) {
  if (channels != 1 && channels != 2)
    return false;
  channels_ = channels;
  return true;
}

void Vst3Engine::SizeBuffers(Buses& buses, int frames) {
  size_t total = 0;
  // The channels of all buses lie end to end: buses of 1 and 2 channels give 3 arrays, with the
  // second bus starting at index 1.
  for (int32 c : buses.channels)
    total += static_cast<size_t>(c);
  buses.single.assign(total, std::vector<float>(static_cast<size_t>(frames), 0.0f));
  buses.full.assign(total, std::vector<double>(static_cast<size_t>(frames), 0.0));
  buses.singlePointers.clear();
  buses.fullPointers.clear();
  // Both pointer lists must be complete before the records take addresses inside them, because a
  // later push_back could move their storage.
  for (size_t k = 0; k < total; ++k) {
    buses.singlePointers.push_back(buses.single[k].data());
    buses.fullPointers.push_back(buses.full[k].data());
  }
  buses.records.clear();
  size_t first = 0;
  for (int32 c : buses.channels) {
    AudioBusBuffers record{};
    record.numChannels = c;
    // A bus without channels gets null: if it is the last one, `first` already equals the total
    // and would index past the end.
    if (doublePrecision_)
      record.channelBuffers64 = c > 0 ? &buses.fullPointers[first] : nullptr;
    else
      record.channelBuffers32 = c > 0 ? &buses.singlePointers[first] : nullptr;
    buses.records.push_back(record);
    first += static_cast<size_t>(c);
  }
}

bool Vst3Engine::Prepare(double sampleRate, int maxBlockSize, bool doublePrecision) {
  // Written as a negated range so that a NaN rate, which fails every comparison, is refused too.
  if (!(sampleRate > 0.0 && sampleRate <= std::numeric_limits<int32_t>::max()) || maxBlockSize < 1)
    return false;
  IAudioProcessor& processor = instance_.Processor();
  const int32 sampleSize = doublePrecision ? kSample64 : kSample32;
  // Asked before anything is changed, so a refusal here leaves an earlier successful Prepare in
  // force.
  if (processor.canProcessSampleSize(sampleSize) != kResultTrue)
    return false;
  maxBlockSize_ = 0;  // not prepared until everything below has worked
  // Buses and set-up may only change while the plug-in is inactive. A failure from here on leaves
  // it stopped.
  instance_.SetRunning(false);
  if (channels_ != busChannels_)
    SetUpBuses(channels_);
  // A mono render takes channel 0 of whatever the plug-in grants; stereo needs both channels.
  if (channels_ == 2 && (inputs_.channels[0] != 2 || outputs_.channels[0] != 2))
    return false;
  ProcessSetup setup{kOffline, sampleSize, maxBlockSize, sampleRate};
  if (processor.setupProcessing(setup) != kResultOk)
    return false;

  // SizeBuffers reads doublePrecision_ to choose which pointers go into the records, so it is set
  // first.
  doublePrecision_ = doublePrecision;
  SizeBuffers(inputs_, maxBlockSize);
  SizeBuffers(outputs_, maxBlockSize);
  // A fresh context restarts the sample position for every Prepare. Changes already queued are
  // kept and go out with the first block.
  context_ = ProcessContext{};
  context_.state =
      ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kTimeSigValid;
  context_.sampleRate = sampleRate;
  context_.tempo = 120.0;
  context_.timeSigNumerator = 4;
  context_.timeSigDenominator = 4;
  // Filled in after both SizeBuffers calls, since they rebuild the record arrays whose addresses
  // are stored here.
  data_ = ProcessData{};
  data_.processMode = kOffline;
  data_.symbolicSampleSize = sampleSize;
  data_.numInputs = static_cast<int32>(inputs_.records.size());
  data_.numOutputs = static_cast<int32>(outputs_.records.size());
  data_.inputs = inputs_.records.data();
  data_.outputs = outputs_.records.data();
  data_.inputParameterChanges = changes_.get();
  data_.outputParameterChanges = outputChanges_.get();
  data_.inputEvents = events_.get();
  data_.outputEvents = events_.get();
  data_.processContext = &context_;
  if (!instance_.SetRunning(true))
    return false;
  // Set only now, which opens ProcessChannels.
  maxBlockSize_ = maxBlockSize;
  return true;
}

int Vst3Engine::PresetCount() const {
  return static_cast<int>(presetNames_.size());
}

// An unknown index gives an empty string, as does a program whose name was refused.
std::string Vst3Engine::PresetName(int index) const {
  return index >= 0 && index < PresetCount() ? presetNames_[static_cast<size_t>(index)] : "";
}

bool Vst3Engine::LoadPreset(int index) {
  if (index < 0 || index >= PresetCount() || programParameter_ == kNoParamId)
    return false;
  // Cleared before the program change is added, so parameters set after this call are queued
  // beside it and those set earlier are gone.
  changes_->clear();
  // For index 2 of 4 this sends 0.625: truncating 0.625 * 4 = 2.5 and rounding 0.625 * 3 = 1.875
  // both give program 2.
  return changes_->addChange(programParameter_, 0, (index + 0.5) / PresetCount());
}

int Vst3Engine::ParameterCount() const {
  return static_cast<int>(parameters_.size());
}

std::string Vst3Engine::ParameterName(int index) const {
  return index >= 0 && index < ParameterCount() ? parameters_[static_cast<size_t>(index)].name : "";
}

double Vst3Engine::ParameterMinimum(int index) const {
  return index >= 0 && index < ParameterCount() ? parameters_[static_cast<size_t>(index)].minimum
                                                : 0.0;
}

double Vst3Engine::ParameterMaximum(int index) const {
  return index >= 0 && index < ParameterCount() ? parameters_[static_cast<size_t>(index)].maximum
                                                : 0.0;
}

ParamID Vst3Engine::ParameterId(int index) const {
  return index >= 0 && index < ParameterCount() ? parameters_[static_cast<size_t>(index)].id
                                                : kNoParamId;
}

bool Vst3Engine::SetParameter(int index, double plainValue) {
  if (index < 0 || index >= ParameterCount())
    return false;
  const Parameter& parameter = parameters_[static_cast<size_t>(index)];
  // Both ends of the range are accepted, and NaN is refused because it fails both comparisons.
  if (!(plainValue >= parameter.minimum && plainValue <= parameter.maximum))
    return false;
  const double normalized = instance_.Controller().plainParamToNormalized(parameter.id, plainValue);
  if (!std::isfinite(normalized))
    return false;
  return changes_->addChange(parameter.id, 0, normalized);
}

void Vst3Engine::Process(const double* in, double* out, int frames) {
  const double* const ins[] = {in};
  double* const outs[] = {out};
  ProcessChannels(ins, outs, frames);
}

void Vst3Engine::ProcessChannels(const double* const* in, double* const* out, int frames) {
  if (maxBlockSize_ < 1)
    throw std::logic_error("the engine is not prepared");
  // With a prepared size of 512, 1000 frames go as 512 and 488. Queued changes reach only the
  // first piece, as ProcessPiece empties the queue after its call. A frame count of 0 or less does
  // nothing.
  for (int start = 0; start < frames; start += maxBlockSize_) {
    const double* ins[] = {in[0] + start, channels_ == 2 ? in[1] + start : nullptr};
    double* outs[] = {out[0] + start, channels_ == 2 ? out[1] + start : nullptr};
    ProcessPiece(ins, outs, std::min(maxBlockSize_, frames - start));
  }
}

// `frames` must not exceed the prepared block size, which is the length of each buffer.
void Vst3Engine::ProcessPiece(const double* const* in, double* const* out, int frames) {
  // The main buses' channels come first in each direction's arrays.
  for (int c = 0; c < channels_; ++c) {
    if (doublePrecision_)
      std::copy(in[c], in[c] + frames, inputs_.full[static_cast<size_t>(c)].begin());
    else
      std::transform(in[c], in[c] + frames, inputs_.single[static_cast<size_t>(c)].begin(),
                     [](double x) { return static_cast<float>(x); });
  }
  // The buffers keep their full length; this count tells the plug-in how much of them is valid.
  data_.numSamples = frames;
  context_.continousTimeSamples = context_.projectTimeSamples;
  // The result is held back until the queues are cleared and the position has moved on, so both
  // happen even when the call fails. In that case the throw comes before anything is written to
  // `out`.
  const tresult result = instance_.Processor().process(data_);
  // Delivered (or lost with a failed call): the next block starts without them.
  changes_->clear();
  outputChanges_->clear();
  context_.projectTimeSamples += frames;
  if (result != kResultOk)
    throw Failure("the plug-in " + Quoted(instance_.ClassName()) + " failed to process a block");
  for (int c = 0; c < channels_; ++c) {
    const size_t k = static_cast<size_t>(c);
    if (doublePrecision_)
      std::copy(outputs_.full[k].begin(), outputs_.full[k].begin() + frames, out[c]);
    else
      std::copy(outputs_.single[k].begin(), outputs_.single[k].begin() + frames, out[c]);
  }
}

}  // namespace VelmoraRender
