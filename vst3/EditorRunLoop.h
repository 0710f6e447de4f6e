#pragma once

#include "framework/IEditorRunLoop.h"
#include "platform/vst3sdk/IRunLoop.h"

// The host's IRunLoop as the editor's run loop. Holds one counted reference to the host's loop
// and one handler object each for the descriptor and the timer; the handlers are counted
// objects of their own, so a host that keeps one a little longer calls into nothing (a removed
// client is forgotten). Everything happens on the host's user-interface thread.
class EditorRunLoop : public IEditorRunLoop {
public:
  // The host's loop from the frame, else from the host context; null when neither offers one.
  static EditorRunLoop* Find(vst::FUnknown* frame, vst::FUnknown* hostContext);
  ~EditorRunLoop() override;  // unregisters whatever is still registered

  bool WatchDescriptor(IEditorRunLoopClient& client, int fd) override;
  bool StartTimer(IEditorRunLoopClient& client, unsigned milliseconds) override;
  void UnwatchDescriptor(IEditorRunLoopClient& client) override;
  void StopTimer(IEditorRunLoopClient& client) override;

private:
  class Handler;
  EditorRunLoop(vst::IRunLoop* runLoop, Handler* events, Handler* timer);

  vst::IRunLoop* runLoop;
  Handler* events;
  Handler* timer;
};
