// The Velmora LV2 module: the descriptors of its plug-ins and their user interfaces, the entry
// points an LV2 host looks up. Compiled only into the LV2 module, the top of its stack, which is
// why it may name the effect (built on the LV2 binding).
#include "effect/Velmora.h"
#include "effect/VelmoraConstants.h"
#include "lv2/Lv2Entry.h"

#include <cstdint>
#include <iterator>

namespace {

IEffectLV2* CreateVelmora() {
  return new Velmora;
}

// In the order of the bundle's description; the user interface of plug-in k is entry k.
const Lv2PluginEntry kPlugins[] = {
    MakeLv2PluginEntry(VelmoraConstants::kLv2MonoUri, CreateVelmora, 1),
};
const Lv2UiEntry kUserInterfaces[] = {
    MakeLv2UiEntry(VelmoraConstants::kLv2MonoUiUri, CreateVelmora, 1),
};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  return index < std::size(kPlugins) ? &kPlugins[index].descriptor : nullptr;
}

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index < std::size(kUserInterfaces) ? &kUserInterfaces[index].descriptor : nullptr;
}
