#include "lv2/IEffectLV2Ui.h"

#include <poll.h>

#include <cstring>

namespace {

const void* FindFeature(const LV2_Feature* const* features, const char* uri) {
  for (const LV2_Feature* const* f = features; f && *f; ++f) {
    if ((*f)->URI && std::strcmp((*f)->URI, uri) == 0)
      return (*f)->data;
  }
  return nullptr;
}

}  // namespace

IEffectLV2Ui::IEffectLV2Ui(IEffectLV2* standIn, LV2UI_Write_Function writeFunction,
                           LV2UI_Controller hostController)
    : plugin(standIn), write(writeFunction), controller(hostController) {}

IEffectLV2Ui* IEffectLV2Ui::Create(IEffectLV2* standIn, LV2UI_Write_Function write,
                                   LV2UI_Controller controller, LV2UI_Widget* widget,
                                   const LV2_Feature* const* features) {
  std::unique_ptr<IEffectLV2Ui> ui(new IEffectLV2Ui(standIn, write, controller));
  void* parent = const_cast<void*>(FindFeature(features, LV2_UI__parent));
  if (!standIn || !parent || !widget)
    return nullptr;
  ui->editor.reset(standIn->CreateEditor());
  IEditorGraphics* editor = ui->editor.get();
  if (!editor)
    return nullptr;
  ui->touch = static_cast<const LV2UI_Touch*>(FindFeature(features, LV2_UI__touch));
  standIn->SetControlWriter(ui.get());
  // Showing first: the window opens with the stand-in's values.
  standIn->ShowEditor(*editor, true);
  editor->SetRunLoop(ui.get());
  void* window = editor->OpenEditorWindow(parent);
  if (!window) {
    editor->SetRunLoop(nullptr);
    return nullptr;
  }
  if (const auto* resize = static_cast<const LV2UI_Resize*>(FindFeature(features, LV2_UI__resize)))
    resize->ui_resize(resize->handle, editor->GetWidth(), editor->GetHeight());
  standIn->EditorOpened();
  *widget = window;
  return ui.release();
}

IEffectLV2Ui::~IEffectLV2Ui() {
  if (editor && plugin) {
    // The run loop stays set until the window has closed, so a close that unregisters its
    // descriptor or timer still reaches this object.
    plugin->EditorClosing();
    editor->CloseEditorWindow();
    editor->SetRunLoop(nullptr);
    plugin->ShowEditor(*editor, false);
  }
  editor.reset();
  if (plugin)
    plugin->SetControlWriter(nullptr);
}

void IEffectLV2Ui::PortEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  const int index = plugin->Ports().ParameterOfPort(port);
  if (index < 0 || format != 0 || size != sizeof(float) || !buffer)
    return;
  float value = 0.0f;
  std::memcpy(&value, buffer, sizeof value);
  IParameter& parameter = plugin->ParameterAt(index);
  // The host echoes what the editor wrote: the control keeps its own finer position then.
  if (static_cast<float>(parameter.GetValue()) == value)
    return;
  parameter.SetValue(value);
  if (editor)
    editor->UpdateControlsFromParam(index, parameter.GetValue(), false);
}

int IEffectLV2Ui::Idle() {
  if (descriptorClient) {
    pollfd p{descriptor, POLLIN, 0};
    // A zero timeout makes poll return at once, so an idle call never blocks the host's thread
    // here.
    if (poll(&p, 1, 0) > 0 && (p.revents & POLLIN))
      descriptorClient->OnDescriptorReady(descriptor);
  }
  if (timerClient) {
    const auto now = std::chrono::steady_clock::now();
    // With a period of 30 ms and a tick due at 100, an idle call at 175 runs OnTimer once and sets
    // the next tick to 205.
    if (now >= nextTick) {
      // Late idle calls do not pile up ticks: the next one is a period from now.
      nextTick = now + period;
      timerClient->OnTimer();
    }
  }
  return 0;
}

void IEffectLV2Ui::WriteControl(uint32_t port, float value) {
  if (write)
    write(controller, port, sizeof value, 0, &value);
}

void IEffectLV2Ui::TouchControl(uint32_t port, bool grabbed) {
  if (touch && touch->touch)
    touch->touch(touch->handle, port, grabbed);
}

bool IEffectLV2Ui::WatchDescriptor(IEditorRunLoopClient& client, int fd) {
  // One slot only: a later registration replaces the earlier one.
  descriptorClient = &client;
  descriptor = fd;
  return true;
}

bool IEffectLV2Ui::StartTimer(IEditorRunLoopClient& client, unsigned milliseconds) {
  timerClient = &client;
  period = std::chrono::milliseconds(milliseconds);
  nextTick = std::chrono::steady_clock::now();  // the first idle call paints
  return true;
}

void IEffectLV2Ui::UnwatchDescriptor(IEditorRunLoopClient& client) {
  // Only the registered client can clear the slot, so a late call from a replaced one leaves its
  // successor watched.
  if (descriptorClient == &client) {
    descriptorClient = nullptr;
    descriptor = -1;
  }
}

void IEffectLV2Ui::StopTimer(IEditorRunLoopClient& client) {
  if (timerClient == &client)
    timerClient = nullptr;
}
