/*
 * Adapts the C function tables of LV2 to the C++ plug-in and user interface objects. A host calls
 * instantiate with the descriptor it was given, the enclosing entry supplies the factory and
 * channel count, and the object made there becomes the opaque handle of the later calls until
 * cleanup deletes it. The state and idle functions are reached through the extension queries, by
 * URI.
 */
#include "lv2/Lv2Entry.h"

#include "lv2/IEffectLV2Ui.h"

#include <lv2/state/state.h>

#include <cstring>
#include <memory>

namespace {

IEffectLV2* Plugin(LV2_Handle instance) {
  return static_cast<IEffectLV2*>(instance);
}

LV2_Handle Instantiate(const LV2_Descriptor* descriptor, double rate, const char* /*bundle*/,
                       const LV2_Feature* const* features) {
  try {
    // Valid only for a descriptor that sits inside an Lv2PluginEntry, as its first member; a
    // copied descriptor would have no factory behind it.
    const auto* entry = reinterpret_cast<const Lv2PluginEntry*>(descriptor);
    std::unique_ptr<IEffectLV2> plugin(entry->create());
    // The channel count comes first because it fixes the port numbering and the configuration that
    // Instantiate then prepares. A refusal by either destroys the object.
    if (!plugin || !plugin->SetPortChannels(entry->channels) ||
        !plugin->Instantiate(rate, features))
      return nullptr;
    return plugin.release();
  } catch (...) {
    return nullptr;
  }
}

void ConnectPort(LV2_Handle instance, uint32_t port, void* data) {
  Plugin(instance)->ConnectPort(port, data);
}

void Activate(LV2_Handle instance) {
  try {
    Plugin(instance)->Activate();
  } catch (...) {
  }
}

void Run(LV2_Handle instance, uint32_t frames) {
  try {
    Plugin(instance)->Run(frames);
  } catch (...) {
  }
}

void Deactivate(LV2_Handle instance) {
  try {
    Plugin(instance)->Deactivate();
  } catch (...) {
  }
}

void Cleanup(LV2_Handle instance) {
  delete Plugin(instance);
}

LV2_State_Status Save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                      uint32_t /*flags*/, const LV2_Feature* const* /*features*/) {
  try {
    return Plugin(instance)->SaveLv2State(store, handle);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

LV2_State_Status Restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, uint32_t /*flags*/,
                         const LV2_Feature* const* /*features*/) {
  try {
    return Plugin(instance)->RestoreLv2State(retrieve, handle);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

const LV2_State_Interface kStateInterface = {Save, Restore};

// The returned table is static, so the pointer outlives any instance.
const void* ExtensionData(const char* uri) {
  if (uri && std::strcmp(uri, LV2_STATE__interface) == 0)
    return &kStateInterface;
  return nullptr;
}

IEffectLV2Ui* Ui(LV2UI_Handle ui) {
  return static_cast<IEffectLV2Ui*>(ui);
}

LV2UI_Handle InstantiateUi(const LV2UI_Descriptor* descriptor, const char* /*pluginUri*/,
                           const char* /*bundle*/, LV2UI_Write_Function write,
                           LV2UI_Controller controller, LV2UI_Widget* widget,
                           const LV2_Feature* const* features) {
  try {
    const auto* entry = reinterpret_cast<const Lv2UiEntry*>(descriptor);
    IEffectLV2* standIn = entry->create();
    if (standIn && !standIn->SetPortChannels(entry->channels)) {
      delete standIn;
      return nullptr;
    }
    return IEffectLV2Ui::Create(standIn, write, controller, widget, features);
  } catch (...) {
    return nullptr;
  }
}

void CleanupUi(LV2UI_Handle ui) {
  try {
    delete Ui(ui);
  } catch (...) {
  }
}

void PortEvent(LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  try {
    Ui(ui)->PortEvent(port, size, format, buffer);
  } catch (...) {
  }
}

int Idle(LV2UI_Handle ui) {
  try {
    return Ui(ui)->Idle();
  } catch (...) {
    return 0;
  }
}

const LV2UI_Idle_Interface kIdleInterface = {Idle};

// Idle is the only thing that drives the editor's events and timer, and the host finds it through
// this query.
const void* UiExtensionData(const char* uri) {
  if (uri && std::strcmp(uri, LV2_UI__idleInterface) == 0)
    return &kIdleInterface;
  return nullptr;
}

}  // namespace

// The descriptor keeps the `uri` pointer, not a copy, so the string must live as long as the
// entry.
Lv2PluginEntry MakeLv2PluginEntry(const char* uri, Lv2Create create, int channels) {
  return {{uri, Instantiate, ConnectPort, Activate, Run, Deactivate, Cleanup, ExtensionData},
          create,
          channels};
}

Lv2UiEntry MakeLv2UiEntry(const char* uri, Lv2Create create, int channels) {
  return {{uri, InstantiateUi, CleanupUi, PortEvent, UiExtensionData}, create, channels};
}
