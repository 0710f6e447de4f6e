#pragma once

// The host's event loop as an editor window sees it, where the window system has no loop of its
// own that a plug-in could run (X11 in a Linux host): the binding gets it from the host and hands
// it to the editor, so neither layer needs the other's headers.

// What the loop calls back; on the host's user-interface thread.
class IEditorRunLoopClient {
public:
  virtual ~IEditorRunLoopClient() = default;
  virtual void OnDescriptorReady(int fd) = 0;  // a watched descriptor is readable
  virtual void OnTimer() = 0;                  // a timer period passed
};

class IEditorRunLoop {
public:
  virtual ~IEditorRunLoop() = default;
  // Watch fd for reading / call OnTimer every `milliseconds`; false when the host refuses.
  // A client has at most one descriptor and one timer.
  virtual bool WatchDescriptor(IEditorRunLoopClient& client, int fd) = 0;
  virtual bool StartTimer(IEditorRunLoopClient& client, unsigned milliseconds) = 0;
  // Undo the above; harmless when nothing is registered.
  virtual void UnwatchDescriptor(IEditorRunLoopClient& client) = 0;
  virtual void StopTimer(IEditorRunLoopClient& client) = 0;
};
