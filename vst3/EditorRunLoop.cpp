/*
 * Passes one descriptor watch and one timer from an editor client to the host's run loop. Find
 * takes the loop reference and makes two Handler objects, which the host calls and which forward
 * to the client while one is set. Registration state lives in the handlers, so the destructor can
 * undo what a client left registered.
 */
#include "vst3/EditorRunLoop.h"

#include "platform/vst3sdk/FObject.h"

#include <initializer_list>
#include <new>

using namespace vst;

class EditorRunLoop::Handler : public FObject, public IEventHandler, public ITimerHandler {
public:
  IEditorRunLoopClient* client = nullptr;  // set while registered
  bool registered = false;

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) noexcept override {
    if (answerQuery<IEventHandler>(queriedIid, this, obj) ||
        answerQuery<ITimerHandler>(queriedIid, this, obj))
      return kResultOk;
    return FObject::queryInterface(queriedIid, obj);
  }
  VST_REFCOUNT_METHODS(FObject)

  void PLUGIN_API onFDIsSet(int fd) noexcept override {
    if (client)
      client->OnDescriptorReady(fd);
  }
  void PLUGIN_API onTimer() noexcept override {
    if (client)
      client->OnTimer();
  }
};

EditorRunLoop* EditorRunLoop::Find(FUnknown* frame, FUnknown* hostContext) {
  IRunLoop* runLoop = nullptr;
  // The frame is asked first, and the search stops at the first loop offered. The reference that
  // queryInterface hands out is kept, and passes to the new object.
  for (FUnknown* source : {frame, hostContext}) {
    void* obj = nullptr;
    if (source && source->queryInterface(IRunLoop::iid, &obj) == kResultOk && obj) {
      runLoop = static_cast<IRunLoop*>(obj);
      break;
    }
  }
  if (!runLoop)
    return nullptr;
  Handler* events = new (std::nothrow) Handler;
  Handler* timer = new (std::nothrow) Handler;
  EditorRunLoop* loop =
      events && timer ? new (std::nothrow) EditorRunLoop(runLoop, events, timer) : nullptr;
  // When any of the three allocations fails no destructor runs, so each reference gained so far is
  // given back here.
  if (!loop) {
    if (events)
      events->release();
    if (timer)
      timer->release();
    runLoop->release();
  }
  return loop;
}

EditorRunLoop::EditorRunLoop(IRunLoop* runLoop, Handler* events, Handler* timer)
    : runLoop(runLoop), events(events), timer(timer) {}

EditorRunLoop::~EditorRunLoop() {
  if (events->registered)
    runLoop->unregisterEventHandler(events);
  if (timer->registered)
    runLoop->unregisterTimer(timer);
  // The clients are cleared before the releases, because a host may still hold a handler after
  // this object is gone; its late calls then do nothing.
  events->client = timer->client = nullptr;
  events->release();
  timer->release();
  runLoop->release();
}

bool EditorRunLoop::WatchDescriptor(IEditorRunLoopClient& client, int fd) {
  // One client at a time: a repeated call from the same client answers true and keeps the first
  // descriptor, another client gets false.
  if (events->registered)
    return events->client == &client;
  // Set before registering, so that a callback arriving during the registration already finds its
  // client; taken back if the host refuses.
  events->client = &client;
  events->registered = runLoop->registerEventHandler(events, fd) == kResultOk;
  if (!events->registered)
    events->client = nullptr;
  return events->registered;
}

bool EditorRunLoop::StartTimer(IEditorRunLoopClient& client, unsigned milliseconds) {
  // As with the descriptor, a repeated call keeps the running timer and its first period.
  if (timer->registered)
    return timer->client == &client;
  timer->client = &client;
  timer->registered = runLoop->registerTimer(timer, milliseconds) == kResultOk;
  if (!timer->registered)
    timer->client = nullptr;
  return timer->registered;
}

void EditorRunLoop::UnwatchDescriptor(IEditorRunLoopClient& client) {
  // Only the client that registered can remove the watch.
  if (!events->registered || events->client != &client)
    return;
  runLoop->unregisterEventHandler(events);
  events->registered = false;
  events->client = nullptr;
}

void EditorRunLoop::StopTimer(IEditorRunLoopClient& client) {
  if (!timer->registered || timer->client != &client)
    return;
  runLoop->unregisterTimer(timer);
  timer->registered = false;
  timer->client = nullptr;
}
