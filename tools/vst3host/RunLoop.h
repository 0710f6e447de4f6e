// A host's Linux run loop: descriptors watched for reading (POSIX only) and timers, run on the
// calling thread by Run, with counts of what is registered now and was ever registered, so a
// test sees what an editor leaves behind.
#pragma once

#include <chrono>
#include <vector>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IPtr.h"
#include "platform/vst3sdk/IRunLoop.h"

namespace vst::host {

class RunLoop : public FObject, public IRunLoop {
public:
  using Clock = std::chrono::steady_clock;

  // Polls the descriptors and calls the handlers and due timers until `duration` has passed.
  void Run(std::chrono::milliseconds duration);
  // Runs until done() is true (checked after each round) or `limit` passes; true when done.
  template <class Done>
  bool RunUntil(Done done, std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() >= end)
        return false;
      Run(std::chrono::milliseconds(5));
    }
    return true;
  }

  int HandlerCount() const { return static_cast<int>(handlers_.size()); }
  int TimerCount() const { return static_cast<int>(timers_.size()); }
  int Registrations() const { return registrations_; }  // handlers and timers, ever
  int TimerCalls() const { return timerCalls_; }
  unsigned long long LastTimerPeriod() const { return lastPeriod_; }

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  // A handler or timer registered twice, or null, is refused (kInvalidArgument); removing one
  // that is not registered answers kResultFalse.
  tresult PLUGIN_API registerEventHandler(IEventHandler* handler, int fd) override;
  tresult PLUGIN_API unregisterEventHandler(IEventHandler* handler) override;
  tresult PLUGIN_API registerTimer(ITimerHandler* handler, uint64 milliseconds) override;
  tresult PLUGIN_API unregisterTimer(ITimerHandler* handler) override;

private:
  struct Watch {
    IPtr<IEventHandler> handler;
    int fd;
  };
  struct Timer {
    IPtr<ITimerHandler> handler;
    Clock::duration period;
    Clock::time_point due;
  };
  std::vector<Watch> handlers_;
  std::vector<Timer> timers_;
  int registrations_ = 0;
  int timerCalls_ = 0;
  unsigned long long lastPeriod_ = 0;
};

}  // namespace vst::host
