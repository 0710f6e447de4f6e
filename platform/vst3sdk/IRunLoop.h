#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

// Linux hosts have no event loop a plug-in could join: the host runs it, and a plug-in's editor
// asks it to watch a file descriptor and to call a timer. All three are called on the host's
// user-interface thread.

// Called when a watched descriptor is readable.
class IEventHandler : public FUnknown {
public:
  virtual void PLUGIN_API onFDIsSet(int fd) = 0;

  static constexpr FUID iid{0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983};
};

// Called every period of a registered timer.
class ITimerHandler : public FUnknown {
public:
  virtual void PLUGIN_API onTimer() = 0;

  static constexpr FUID iid{0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9};
};

// The host's run loop, found on the view's frame (queryInterface).
class IRunLoop : public FUnknown {
public:
  virtual tresult PLUGIN_API registerEventHandler(IEventHandler* handler, int fd) = 0;
  virtual tresult PLUGIN_API unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult PLUGIN_API registerTimer(ITimerHandler* handler, uint64 milliseconds) = 0;
  virtual tresult PLUGIN_API unregisterTimer(ITimerHandler* handler) = 0;

  static constexpr FUID iid{0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389};
};

}  // namespace vst
