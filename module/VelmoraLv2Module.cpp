// The Velmora LV2 module: the descriptors of its plug-ins and their user interfaces, the entry
// points an LV2 host looks up. Compiled only into the LV2 module, the top of its stack, which is
// why it may name the effect (built on the LV2 binding).
#include "effect/Velmora.h"
#include "effect/VelmoraConstants.h"
#include "lv2/Lv2ChannelText.h"
#include "lv2/Lv2Entry.h"

#include <cstdint>
#include <vector>

namespace {

IEffectLV2* CreateVelmora() {
  return new Velmora;
}

// The plug-ins of the layouts the effect accepts, in the table's order (the bundle's description
// has the same); the user interface of plug-in k is entry k.
struct Entries {
  Entries() {
    for (const VelmoraConstants::Lv2PluginDefinition& p : VelmoraConstants::kLv2Plugins) {
      if (!AcceptsChannels(VelmoraConstants::kChannelText, p.channels))
        continue;
      plugins.push_back(MakeLv2PluginEntry(p.uri, CreateVelmora, p.channels));
      userInterfaces.push_back(MakeLv2UiEntry(p.uiUri, CreateVelmora, p.channels));
    }
  }
  std::vector<Lv2PluginEntry> plugins;
  std::vector<Lv2UiEntry> userInterfaces;
};

const Entries& TheEntries() {
  static const Entries entries;
  return entries;
}

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  try {
    const auto& plugins = TheEntries().plugins;
    return index < plugins.size() ? &plugins[index].descriptor : nullptr;
  } catch (...) {
    return nullptr;  // no memory for the list
  }
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  try {
    const auto& userInterfaces = TheEntries().userInterfaces;
    return index < userInterfaces.size() ? &userInterfaces[index].descriptor : nullptr;
  } catch (...) {
    return nullptr;
  }
}
