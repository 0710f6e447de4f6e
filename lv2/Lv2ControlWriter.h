#pragma once

#include <cstdint>

// Where an editor's edits go when the plug-in object is a user interface's stand-in rather than
// the processing instance: the host's write function, one control port's new plain value, and its touch notifications.
class Lv2ControlWriter {
public:
  virtual ~Lv2ControlWriter() = default;
  virtual void WriteControl(uint32_t port, float value) = 0;
  // A gesture on the port's control begins (grabbed) or ends.
  virtual void TouchControl(uint32_t /*port*/, bool /*grabbed*/) {}
};
