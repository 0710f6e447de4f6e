// Velmora under a host's real-time load: one audio thread calls process() once per period (with
// SCHED_FIFO where the system grants it, on Windows the time-critical priority), while user-interface threads load and save the state,
// set parameters through the controller and through the editor's path (performEdit to the
// host), open and close views and ask for the tail, and busy threads load the same cores (run the
// program under `taskset -c CPUS` to put them all on the same few cores).
//
// It reports the longest process() call, how many calls took longer than 200 us, and what the
// plug-in's own watch saw on the audio thread: its waits for a lock (every blocking acquisition
// there is counted, and the audio path only tries its locks, so there are none), blocks refused
// because another thread held the processing state, and blocks whose host changes waited for the
// next one. With --check it fails (exit 1) unless the audio thread never waited and no block was
// refused; the durations are reported, never checked.
//
//   velmora_stress [--seconds S] [--frames N] [--rate HZ] [--ui-threads K] [--load K]
//                  [--normal] [--check]
#include "effect/Velmora.h"
#include "framework/FourCharCode.h"
#include "platform/target/TargetPlatform.h"
#include "platform/vst3sdk/IPtr.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/MonoBlock.h"
#include "tools/vst3host/ParameterChanges.h"

#if VELMORA_PLATFORM_WINDOWS
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace vst;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  double seconds = 10.0;
  int frames = 64;
  double rate = 48000.0;
  int uiThreads = 3;
  int loadThreads = 2;
  bool realTime = true;
  bool check = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seconds" && hasValue)
      options.seconds = std::atof(argv[++i]);
    else if (arg == "--frames" && hasValue)
      options.frames = std::atoi(argv[++i]);
    else if (arg == "--rate" && hasValue)
      options.rate = std::atof(argv[++i]);
    else if (arg == "--ui-threads" && hasValue)
      options.uiThreads = std::atoi(argv[++i]);
    else if (arg == "--load" && hasValue)
      options.loadThreads = std::atoi(argv[++i]);
    else if (arg == "--normal")
      options.realTime = false;
    else if (arg == "--check")
      options.check = true;
    else
      return false;
  }
  return options.seconds > 0.0 && options.frames > 0 && options.frames <= 4096 &&
         options.rate >= 1000.0 && options.uiThreads >= 0 && options.uiThreads <= 3 &&
         options.loadThreads >= 0;
}

// A host's handler that takes the edits and restarts and keeps nothing (a long run would grow a
// record without end).
class CountingHandler : public host::ComponentHandler {
public:
  tresult PLUGIN_API beginEdit(ParamID) override { return Count(); }
  tresult PLUGIN_API performEdit(ParamID, ParamValue) override { return Count(); }
  tresult PLUGIN_API endEdit(ParamID) override { return Count(); }
  tresult PLUGIN_API restartComponent(int32) override { return Count(); }
  long calls() const { return count.load(); }

private:
  tresult Count() {
    count.fetch_add(1, std::memory_order_relaxed);
    return kResultOk;
  }
  std::atomic<long> count{0};
};

// The calling thread as a real-time one: SCHED_FIFO at a high priority. The answer says what the
// system granted.
std::string MakeRealTime() {
#if VELMORA_PLATFORM_WINDOWS
  if (SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL))
    return "time-critical";
  return "normal (the time-critical priority was refused)";
#else
  sched_param parameter{};
  parameter.sched_priority = sched_get_priority_max(SCHED_FIFO) - 10;
  const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameter);
  if (error == 0)
    return "fifo";
  return std::string("normal (SCHED_FIFO refused: ") + std::strerror(error) + ")";
#endif
}

struct Hosted {
  explicit Hosted(const Options& options) {
    effect = new Velmora;
    component = IPtr<IComponent>::adopt(static_cast<IComponent*>(effect));
    processor = queryPtr<IAudioProcessor>(component.get());
    controller = queryPtr<IEditController>(component.get());
    component->initialize(host->asUnknown());
    controller->setComponentHandler(handler.get());
    component->activateBus(kAudio, kInput, 0, 1);
    component->activateBus(kAudio, kOutput, 0, 1);
    ProcessSetup setup{kRealtime, kSample32, options.frames, options.rate};
    processor->setupProcessing(setup);
    component->setActive(1);
    processor->setProcessing(1);
  }
  ~Hosted() {
    processor->setProcessing(0);
    component->setActive(0);
    component->terminate();
  }

  IPtr<host::HostApplication> host = IPtr<host::HostApplication>::adopt(new host::HostApplication);
  IPtr<CountingHandler> handler = IPtr<CountingHandler>::adopt(new CountingHandler);
  Velmora* effect = nullptr;
  IPtr<IComponent> component;
  IPtr<IAudioProcessor> processor;
  IPtr<IEditController> controller;
};

struct AudioResult {
  std::string priority;
  long blocks = 0;
  double longest = 0.0;  // microseconds
  double median = 0.0;
  double p999 = 0.0;
  long over200 = 0;
  long overPeriod = 0;
  long longestDeferral = 0;  // blocks in a row whose host changes waited for the next one
};

// One period after another: the host's automation (a point on one parameter every block, a
// preset every 50 blocks, the bypass every 100), then process(), timed.
AudioResult RunAudio(Hosted& hosted, const Options& options, const std::atomic<bool>& stop,
                     bool realTime) {
  AudioResult result;
  result.priority = realTime ? MakeRealTime() : "normal";
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(options.frames / options.rate));
  const double periodMicroseconds = 1e6 * options.frames / options.rate;
  std::vector<float> in(static_cast<size_t>(options.frames)), out(in.size());
  for (size_t i = 0; i < in.size(); ++i)
    in[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
  auto changes = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  auto reported = IPtr<host::ParameterChanges>::adopt(new host::ParameterChanges);
  std::vector<double> durations;
  durations.reserve(static_cast<size_t>(options.seconds / (options.frames / options.rate)) + 16);
  Clock::time_point next = Clock::now();
  long deferral = 0;
  for (long n = 0; !stop.load(std::memory_order_relaxed); ++n) {
    changes->clear();
    reported->clear();
    changes->addChange(static_cast<ParamID>(n % 4), 0, (n % 17) / 16.0);
    if (n % 50 == 0)
      changes->addChange(FourCharCode("prst"), 0, ((n / 50) % 4) / 3.0);
    if (n % 100 == 0)
      changes->addChange(FourCharCode("bpas"), 0, (n / 100) % 2 == 0 ? 0.0 : 1.0);
    host::MonoBlock block(in.data(), out.data(), options.frames, changes.get());
    block.data().outputParameterChanges = reported.get();
    const int64_t deferredBefore = hosted.effect->DeferredPublishes();
    const Clock::time_point start = Clock::now();
    hosted.processor->process(block.data());
    const double took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    deferral = hosted.effect->DeferredPublishes() != deferredBefore ? deferral + 1 : 0;
    result.longestDeferral = std::max(result.longestDeferral, deferral);
    if (durations.size() < durations.capacity())
      durations.push_back(took);
    result.longest = std::max(result.longest, took);
    result.over200 += took > 200.0 ? 1 : 0;
    result.overPeriod += took > periodMicroseconds ? 1 : 0;
    ++result.blocks;
    next += period;
    const Clock::time_point now = Clock::now();
    if (next < now - period)
      next = now;  // fell behind by more than a period: start afresh rather than burst
    std::this_thread::sleep_until(next);
  }
  const auto quantile = [&](double q) {
    const size_t at = static_cast<size_t>(q * static_cast<double>(durations.size() - 1));
    std::nth_element(durations.begin(), durations.begin() + static_cast<long>(at), durations.end());
    return durations[at];
  };
  if (!durations.empty()) {
    result.median = quantile(0.5);
    result.p999 = quantile(0.999);
  }
  return result;
}

// User-interface thread `which`: 0 loads and saves the state, 1 sets parameters through the
// controller and the editor's path and asks for texts and the tail, 2 opens and closes views.
void RunUserInterface(Hosted& hosted, int which, const std::atomic<bool>& stop,
                      std::atomic<long>& rounds) {
  std::vector<uint8> states[2];
  for (int k = 0; k < 2; ++k) {
    hosted.effect->SetParameterFromEditor(k, 0.25 + 0.5 * k);  // two different states to swap
    auto saved = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
    hosted.controller->getState(saved.get());
    states[k] = saved->bytes();
  }
  std::unique_ptr<IEditorGraphics> editor;  // the editor a view would make, made once
  for (long n = 0; !stop.load(std::memory_order_relaxed); ++n) {
    if (which == 0) {
      auto in = IPtr<host::MemoryStream>::adopt(new host::MemoryStream(states[n % 2]));
      hosted.controller->setState(in.get());
      auto saved = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
      hosted.controller->getState(saved.get());
    } else if (which == 1) {
      const ParamID id = static_cast<ParamID>(n % 4);
      const double v = (n % 13) / 12.0;
      hosted.controller->setParamNormalized(id, v);
      hosted.effect->BeginParameterEdit(static_cast<int>(id));
      hosted.effect->SetParameterFromEditor(static_cast<int>(id), 1.0 - v);  // performEdit too
      hosted.effect->EndParameterEdit(static_cast<int>(id));
      String128 text{};
      hosted.controller->getParamStringByValue(id, v, text);
      (void)hosted.controller->getParamNormalized(id);
      (void)hosted.processor->getTailSamples();
    } else {
      // A view made and given up (it makes its own editor), and an editor shown and hidden as
      // attaching and removing a view does (the window itself needs a display; its drawing never
      // meets the audio path).
      if (IPlugView* view = hosted.controller->createView("editor")) {
        view->isPlatformTypeSupported(VELMORA_PLATFORM_WINDOWS ? "HWND" : "X11EmbedWindowID");
        view->release();
      }
      if (!editor)
        editor.reset(hosted.effect->CreateEditor());
      if (editor) {
        hosted.effect->ShowEditor(*editor, true);
        hosted.effect->ShowEditor(*editor, false);
      }
    }
    rounds.fetch_add(1, std::memory_order_relaxed);
  }
}

void RunLoad(const std::atomic<bool>& stop) {
  volatile double sink = 0.0;
  while (!stop.load(std::memory_order_relaxed)) {
    for (int i = 0; i < 10000; ++i)
      sink = sink + std::sqrt(static_cast<double>(i));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: velmora_stress [--seconds S] [--frames N] [--rate HZ] [--ui-threads 0-3]"
                 " [--load K] [--normal] [--check]\n");
    return 2;
  }
  Hosted hosted(options);
  std::atomic<bool> stop{false};
  std::atomic<long> rounds{0};
  std::vector<std::thread> others;
  for (int k = 0; k < options.loadThreads; ++k)
    others.emplace_back(RunLoad, std::cref(stop));
  for (int k = 0; k < options.uiThreads; ++k)
    others.emplace_back(RunUserInterface, std::ref(hosted), k, std::cref(stop), std::ref(rounds));
  std::atomic<bool> audioStop{false};
  AudioResult audio;
  std::thread audioThread([&] { audio = RunAudio(hosted, options, audioStop, options.realTime); });
  std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
  audioStop = true;
  audioThread.join();
  stop = true;
  for (std::thread& t : others)
    t.join();

  const AudioThreadWatch& watch = hosted.effect->AudioWatch();
  std::printf(
      "priority %s, %d frames at %.0f Hz (period %.0f us), %d user-interface threads (%ld rounds), "
      "%d load threads, %ld host calls from the plug-in\n",
      audio.priority.c_str(), options.frames, options.rate, 1e6 * options.frames / options.rate,
      options.uiThreads, rounds.load(), options.loadThreads, hosted.handler->calls());
  std::printf("%8s %10s %10s %12s %8s %8s %7s %10s %8s %9s %9s\n", "blocks", "median us",
              "p99.9 us", "longest us", ">200 us", ">period", "waits", "waited us", "refused",
              "deferred", "in a row");
  std::printf("%8ld %10.1f %10.1f %12.1f %8ld %8ld %7lld %10.1f %8lld %9lld %9ld\n", audio.blocks,
              audio.median, audio.p999, audio.longest, audio.over200, audio.overPeriod,
              static_cast<long long>(watch.Waits()), watch.WaitedNanoseconds() / 1000.0,
              static_cast<long long>(hosted.effect->RefusedBlocks()),
              static_cast<long long>(hosted.effect->DeferredPublishes()), audio.longestDeferral);
  if (options.check && (watch.Waits() != 0 || hosted.effect->RefusedBlocks() != 0)) {
    std::fprintf(stderr, "velmora_stress: the audio thread waited or was refused\n");
    return 1;
  }
  return 0;
}
