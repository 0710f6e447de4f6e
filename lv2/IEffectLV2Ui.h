#pragma once

#include "framework/IEditorRunLoop.h"
#include "lv2/IEffectLV2.h"
#include "lv2/Lv2ControlWriter.h"

#include <lv2/ui/ui.h>

#include <chrono>
#include <cstdint>
#include <memory>

// The plug-in's own editor as an LV2 X11 user interface. The user interface never reaches into
// the processing instance: it keeps a stand-in plug-in object of its own, whose parameters follow
// the host's port events, and an editor of its own for that object (as a VST 3 view owns its
// editor), whose edits go to the host through the write function (and touch, where the host
// offers it). The host's idle calls are the editor's run loop: each one
// reads the window's events and, once a timer period has passed, runs the editor's timer.
class IEffectLV2Ui : private Lv2ControlWriter, private IEditorRunLoop {
public:
  // Takes the stand-in. Its editor opens in ui:parent (required); ui:resize, when offered, is
  // told the editor's size, ui:touch brackets each gesture. Null when the stand-in has no editor,
  // there is no parent or the window cannot be made.
  static IEffectLV2Ui* Create(IEffectLV2* standIn, LV2UI_Write_Function write,
                              LV2UI_Controller controller, LV2UI_Widget* widget,
                              const LV2_Feature* const* features);
  ~IEffectLV2Ui() override;

  // A control port's value (format 0, four bytes): its parameter and the editor's control follow.
  // Other ports and formats are ignored.
  void PortEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
  // One turn of the editor's loop. 0: still open.
  int Idle();

private:
  IEffectLV2Ui(IEffectLV2* standIn, LV2UI_Write_Function write, LV2UI_Controller controller);

  void WriteControl(uint32_t port, float value) override;
  void TouchControl(uint32_t port, bool grabbed) override;
  bool WatchDescriptor(IEditorRunLoopClient& client, int fd) override;
  bool StartTimer(IEditorRunLoopClient& client, unsigned milliseconds) override;
  void UnwatchDescriptor(IEditorRunLoopClient& client) override;
  void StopTimer(IEditorRunLoopClient& client) override;

  std::unique_ptr<IEffectLV2> plugin;
  std::unique_ptr<IEditorGraphics> editor;  // goes before the plug-in its controls refer to
  LV2UI_Write_Function write;
  LV2UI_Controller controller;
  const LV2UI_Touch* touch = nullptr;
  IEditorRunLoopClient* descriptorClient = nullptr;
  int descriptor = -1;
  IEditorRunLoopClient* timerClient = nullptr;
  std::chrono::steady_clock::duration period{};
  std::chrono::steady_clock::time_point nextTick{};
};
