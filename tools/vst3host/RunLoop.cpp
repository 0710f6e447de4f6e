/*
 * Drives a plug-in's file descriptor handlers and timers for a limited time on the thread that
 * calls Run. Registration adds to two lists, which Run walks on each pass: it waits for a
 * descriptor, the next timer or the end, then calls ready handlers, then due timers. Nothing here
 * locks, so registering, unregistering and Run belong on one thread.
 */
#include "tools/vst3host/RunLoop.h"

#ifndef _WIN32
#include <poll.h>
#endif

#include <algorithm>
#include <thread>

namespace vst::host {

tresult PLUGIN_API RunLoop::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IRunLoop>(queriedIid, this, obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

// A handler can be registered once at a time, whatever the descriptor, because unregistering finds
// it by pointer alone. registrations_ counts successful registrations of both kinds and does not
// drop on unregistering.
tresult PLUGIN_API RunLoop::registerEventHandler(IEventHandler* handler, int fd) {
  if (!handler || fd < 0 ||
      std::any_of(handlers_.begin(), handlers_.end(),
                  [handler](const Watch& w) { return w.handler.get() == handler; }))
    return kInvalidArgument;
  handlers_.push_back(Watch{IPtr<IEventHandler>::share(handler), fd});
  ++registrations_;
  return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(IEventHandler* handler) {
  const auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [handler](const Watch& w) { return w.handler.get() == handler; });
  if (it == handlers_.end())
    return kResultFalse;
  handlers_.erase(it);
  return kResultOk;
}

tresult PLUGIN_API RunLoop::registerTimer(ITimerHandler* handler, uint64 milliseconds) {
  if (!handler || std::any_of(timers_.begin(), timers_.end(),
                              [handler](const Timer& t) { return t.handler.get() == handler; }))
    return kInvalidArgument;
  const Clock::duration period = std::chrono::milliseconds(milliseconds);
  // The first call is due one full period after registration, not at once.
  timers_.push_back(Timer{IPtr<ITimerHandler>::share(handler), period, Clock::now() + period});
  lastPeriod_ = milliseconds;
  ++registrations_;
  return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer(ITimerHandler* handler) {
  const auto it = std::find_if(timers_.begin(), timers_.end(),
                               [handler](const Timer& t) { return t.handler.get() == handler; });
  if (it == timers_.end())
    return kResultFalse;
  timers_.erase(it);
  return kResultOk;
}

// The end is tested after the handlers, so even a zero duration makes one pass. A slow handler can
// carry the call past its end.
void RunLoop::Run(std::chrono::milliseconds duration) {
  const Clock::time_point end = Clock::now() + duration;
  for (;;) {
    const Clock::time_point now = Clock::now();
    Clock::time_point wake = end;
    for (const Timer& t : timers_)
      wake = std::min(wake, t.due);
    // Rounds down to whole milliseconds: a timer 16.7 ms away waits 16, and later passes with a
    // zero wait cover the rest. An overdue timer gives a negative number, raised to 0 below
    // because poll takes a negative timeout as no limit.
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
    // Handlers may unregister themselves or others: call from copies, checking each is still in.
    std::vector<Watch> ready;
#ifndef _WIN32
    std::vector<pollfd> fds;
    for (const Watch& w : handlers_)
      fds.push_back(pollfd{w.fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(wait, 0)));
    // fds was built in the order of handlers_ and no handler has run since, so the indexes still
    // match. Hang-ups and errors count as ready too, which lets the handler notice a closed
    // descriptor.
    for (size_t i = 0; i < fds.size(); ++i)
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
        ready.push_back(handlers_[i]);
#else
    // Windows hosts have no such loop; here it only runs the timers.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<long long>(wait, 0)));
#endif
    for (const Watch& w : ready)
      if (std::any_of(handlers_.begin(), handlers_.end(),
                      [&w](const Watch& h) { return h.handler.get() == w.handler.get(); }))
        w.handler->onFDIsSet(w.fd);
    const Clock::time_point after = Clock::now();
    // Due timers are collected first because onTimer may change timers_, which would break a loop
    // running over it.
    std::vector<IPtr<ITimerHandler>> due;
    for (Timer& t : timers_)
      if (t.due <= after) {
        due.push_back(t.handler);
        // Counts from now rather than from the missed time, so delays cause no burst: a 10 ms
        // timer due at 30 but seen at 57 is called once and is next due at 67.
        t.due = after + t.period;
      }
    for (const IPtr<ITimerHandler>& handler : due)
      if (std::any_of(timers_.begin(), timers_.end(),
                      [&handler](const Timer& t) { return t.handler.get() == handler.get(); })) {
        ++timerCalls_;
        handler->onTimer();
      }
    if (Clock::now() >= end)
      return;
  }
}

}  // namespace vst::host
