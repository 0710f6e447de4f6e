/*
 * Plays the LV2 host for the tests. A World loads one bundle and owns the URID map that its
 * instances share, so it must outlive them. An Instance builds its feature list, instantiates the
 * plug-in through lilv, ties each control port to a slot in `controls` and activates it. Rendering
 * then copies the signal block by block through buffers of its own, while control writes go
 * straight into the connected slots. State travels either as raw bytes through the plug-in's state
 * interface or as a LilvState, whose port values are read and written in the same slots.
 */
#include "tests/lv2/Lv2Host.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/presets/presets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace lv2test {

// Both features carry this object's address as their handle, so the map must stay where it is for
// as long as a plug-in may call them.
UridMap::UridMap() {
  map.handle = this;
  map.map = [](LV2_URID_Map_Handle self, const char* uri) {
    return static_cast<UridMap*>(self)->Map(uri);
  };
  unmap.handle = this;
  unmap.unmap = [](LV2_URID_Unmap_Handle self, LV2_URID urid) {
    return static_cast<UridMap*>(self)->Unmap(urid);
  };
}

// Numbers count up from 1 in order of first use: the first URI gets 1, the second 2, and asking
// again for the first gives 1. 0 is never given out, which lets it mean "none" in the options' end
// entry and in RestoreChunk.
LV2_URID UridMap::Map(const char* uri) {
  const auto found = ids.find(uri);
  if (found != ids.end())
    return found->second;
  uris.emplace_back(uri);
  const auto id = static_cast<LV2_URID>(uris.size());
  ids.emplace(uri, id);
  return id;
}

// Takes back the offset of one: URID 1 is uris[0]. 0 and numbers not yet given out yield null.
const char* UridMap::Unmap(LV2_URID urid) const {
  return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

// Loads this bundle alone, not the plug-ins installed on the machine, so the tests can't pick up
// another build by accident.
World::World(const std::string& bundlePath) : world(lilv_world_new()) {
  std::string path = bundlePath;
  // lilv wants a bundle's URI to end in a slash, as files inside it are resolved against it.
  if (path.empty() || path.back() != '/')
    path += '/';
  LilvNode* bundle = lilv_new_file_uri(world, nullptr, path.c_str());
  lilv_world_load_bundle(world, bundle);
  lilv_node_free(bundle);
}

World::~World() {
  lilv_world_free(world);
}

// The plug-in belongs to the world and isn't freed by the caller; only the lookup node is.
const LilvPlugin* World::Plugin(const std::string& uri) const {
  LilvNode* node = lilv_new_uri(world, uri.c_str());
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
  lilv_node_free(node);
  return plugin;
}

std::vector<std::pair<std::string, std::string>> World::Presets(const LilvPlugin* plugin) {
  std::vector<std::pair<std::string, std::string>> found;
  LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
  LilvNode* label = lilv_new_uri(world, LILV_NS_RDFS "label");
  LilvNodes* presets = lilv_plugin_get_related(plugin, presetClass);
  LILV_FOREACH(nodes, i, presets) {
    const LilvNode* preset = lilv_nodes_get(presets, i);
    // A preset's label may stand in a file of its own that the bundle's manifest only refers to,
    // so it is loaded before the label is asked for.
    lilv_world_load_resource(world, preset);
    LilvNode* name = lilv_world_get(world, preset, label, nullptr);
    // A preset without a label is kept under an empty name, so the count still shows it.
    found.emplace_back(name ? lilv_node_as_string(name) : "", lilv_node_as_uri(preset));
    lilv_node_free(name);
  }
  lilv_nodes_free(presets);
  lilv_node_free(label);
  lilv_node_free(presetClass);
  // Pairs compare by label first, then by URI where labels are equal.
  std::sort(found.begin(), found.end());
  return found;
}

// A null plug-in or a refused instantiation leaves `instance` null, which Valid() reports. The
// lists are built inside out, since each points into the one before: options into blockLengths,
// the options feature into options, and features into featureList. Each must be complete before
// its addresses are taken, because a later push_back could move its elements.
Instance::Instance(World& w, const LilvPlugin* p, double rate, const HostFeatures& wanted)
    : world(w), plugin(p) {
  if (!plugin)
    return;
  UridMap& urids = world.Urids();
  blockLengths[0] = wanted.maxBlock;
  blockLengths[1] = wanted.nominalBlock;
  const LV2_URID atomInt = urids.Map(LV2_ATOM__Int);
  if (wanted.maxBlock > 0)
    options.push_back({LV2_OPTIONS_INSTANCE, 0, urids.Map(LV2_BUF_SIZE__maxBlockLength),
                       sizeof(int32_t), atomInt, &blockLengths[0]});
  if (wanted.nominalBlock > 0)
    options.push_back({LV2_OPTIONS_INSTANCE, 0, urids.Map(LV2_BUF_SIZE__nominalBlockLength),
                       sizeof(int32_t), atomInt, &blockLengths[1]});
  options.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});
  if (wanted.map)
    featureList.push_back({LV2_URID__map, urids.MapFeature()});
  if (wanted.unmap)
    featureList.push_back({LV2_URID__unmap, urids.UnmapFeature()});
  // The end entry alone means no block length was announced, and then the options feature is left
  // out altogether.
  if (options.size() > 1)
    featureList.push_back({LV2_OPTIONS__options, options.data()});
  for (const LV2_Feature& f : featureList)
    features.push_back(&f);
  features.push_back(nullptr);

  const uint32_t ports = lilv_plugin_get_num_ports(plugin);
  // Sized once and never resized, because the plug-in keeps pointers to these slots.
  controls.assign(ports, 0.0f);
  std::vector<float> defaults(ports, 0.0f);
  // lilv writes NaN for a port that has no default, so only the slots of non-audio ports are taken
  // over below.
  lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
  LilvNode* audio = lilv_new_uri(world.get(), LILV_URI_AUDIO_PORT);
  LilvNode* input = lilv_new_uri(world.get(), LILV_URI_INPUT_PORT);
  for (uint32_t i = 0; i < ports; ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
    if (lilv_port_is_a(plugin, port, audio)) {
      (lilv_port_is_a(plugin, port, input) ? audioIn : audioOut).push_back(i);
    } else {
      controls[i] = defaults[i];
    }
  }
  lilv_node_free(input);
  lilv_node_free(audio);
  instance = lilv_plugin_instantiate(plugin, rate, features.data());
  if (!instance)
    return;
  // Only the other ports are connected here; the audio ports get their buffers in RenderChannels.
  for (uint32_t i = 0; i < ports; ++i) {
    const bool isAudio = std::find(audioIn.begin(), audioIn.end(), i) != audioIn.end() ||
                         std::find(audioOut.begin(), audioOut.end(), i) != audioOut.end();
    if (!isAudio)
      lilv_instance_connect_port(instance, i, &controls[i]);
  }
  lilv_instance_activate(instance);
}

Instance::~Instance() {
  if (instance) {
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
  }
}

// The reference is to the very float the plug-in reads, so a write needs no further call before
// the next run. An unknown symbol fails the test and yields a dummy, which lets the caller carry
// on without a crash.
float& Instance::Control(const std::string& symbol) {
  LilvNode* node = lilv_new_string(world.get(), symbol.c_str());
  const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, node);
  lilv_node_free(node);
  EXPECT_NE(port, nullptr) << symbol;
  static float nowhere = 0.0f;
  return port ? controls[lilv_port_get_index(plugin, port)] : nowhere;
}

// The plug-in isn't reset between calls, so two calls in a row render one continuous signal.
// `block` must be positive, or the loop would not advance, and each input must be at least as long
// as the first.
std::vector<std::vector<float>> Instance::RenderChannels(
    const std::vector<std::vector<float>>& inputs, uint32_t block, bool inPlace) {
  const size_t channels = audioIn.size();
  EXPECT_EQ(inputs.size(), channels);
  const size_t length = inputs.empty() ? 0 : inputs[0].size();
  std::vector<std::vector<float>> result(channels, std::vector<float>(length));
  // New buffers on each call, so the audio ports must be connected again before the run.
  in.assign(channels, std::vector<float>(block, 0.0f));
  out.assign(channels, std::vector<float>(block, 0.0f));
  for (size_t c = 0; c < channels; ++c) {
    lilv_instance_connect_port(instance, audioIn[c], in[c].data());
    lilv_instance_connect_port(instance, audioOut[c], inPlace ? in[c].data() : out[c].data());
  }
  for (size_t start = 0; start < length; start += block) {
    // The last block may be shorter: 12000 frames in blocks of 5000 run as 5000, 5000 and 2000.
    const auto n = static_cast<uint32_t>(std::min<size_t>(block, length - start));
    for (size_t c = 0; c < channels; ++c)
      std::copy_n(inputs[c].begin() + static_cast<std::ptrdiff_t>(start), n, in[c].begin());
    lilv_instance_run(instance, n);
    for (size_t c = 0; c < channels; ++c)
      std::copy_n((inPlace ? in[c] : out[c]).begin(), n,
                  result[c].begin() + static_cast<std::ptrdiff_t>(start));
  }
  return result;
}

std::vector<float> Instance::Render(const std::vector<float>& input, uint32_t block, bool inPlace) {
  return RenderChannels(std::vector<std::vector<float>>(audioIn.size(), input), block, inPlace)
      .at(0);
}

namespace {

// Passed to the store callback as its handle: the key to accept and where the bytes go.
struct ChunkStore {
  LV2_URID key;
  std::vector<uint8_t> bytes;
};

const LV2_State_Interface* StateInterface(LilvInstance* instance) {
  return static_cast<const LV2_State_Interface*>(
      lilv_instance_get_extension_data(instance, LV2_STATE__interface));
}

}  // namespace

std::vector<uint8_t> Instance::SaveChunk() {
  const LV2_State_Interface* state = StateInterface(instance);
  if (!state)
    return {};
  ChunkStore store{world.Urids().Map("urn:velmora:state:chunk"), {}};
  state->save(
      lilv_instance_get_handle(instance),
      [](LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t,
         uint32_t) {
        auto* s = static_cast<ChunkStore*>(handle);
        if (key != s->key)
          return LV2_STATE_ERR_NO_PROPERTY;
        const auto* bytes = static_cast<const uint8_t*>(value);
        // Copied during the callback, as the value is the plug-in's own memory.
        s->bytes.assign(bytes, bytes + size);
        return LV2_STATE_SUCCESS;
      },
      &store, 0, features.data());
  return store.bytes;
}

// The retrieve callback hands out a pointer into `bytes` without a copy, and null for any key but
// the chunk's. The status is the plug-in's own answer.
LV2_State_Status Instance::RestoreChunk(const std::vector<uint8_t>& bytes, LV2_URID type) {
  struct Source {
    LV2_URID key;
    LV2_URID type;
    const std::vector<uint8_t>* bytes;
  } source{world.Urids().Map("urn:velmora:state:chunk"),
           type ? type : world.Urids().Map(LV2_ATOM__Chunk), &bytes};
  return StateInterface(instance)->restore(
      lilv_instance_get_handle(instance),
      [](LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type,
         uint32_t* flags) -> const void* {
        auto* s = static_cast<Source*>(handle);
        if (key != s->key)
          return nullptr;
        *size = s->bytes->size();
        *type = s->type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        static const uint8_t nothing = 0;  // an empty chunk is still a property
        // data() of an empty vector may be null, which the plug-in would read as a missing
        // property.
        return s->bytes->empty() ? &nothing : s->bytes->data();
      },
      &source, 0, features.data());
}

// lilv's callback for reading a port while saving; it gets the slot itself, typed as atom:Float.
const void* Instance::PortValue(const char* symbol, void* self, uint32_t* size, uint32_t* type) {
  auto* me = static_cast<Instance*>(self);
  *size = sizeof(float);
  *type = me->world.Urids().Map(LV2_ATOM__Float);
  return &me->Control(symbol);
}

void Instance::SetPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                            uint32_t type) {
  auto* me = static_cast<Instance*>(self);
  // A value of another size or type is ignored and the port keeps what it had.
  if (size == sizeof(float) && type == me->world.Urids().Map(LV2_ATOM__Float))
    std::memcpy(&me->Control(symbol), value, sizeof(float));
}

// The four nulls are directories for files, none of which are given here. The caller frees the
// result with lilv_state_free.
LilvState* Instance::SaveState() {
  return lilv_state_new_from_instance(plugin, instance, world.Urids().MapFeature(), nullptr,
                                      nullptr, nullptr, nullptr, PortValue, this, 0,
                                      features.data());
}

// Port values land in `controls` through SetPortValue, so the plug-in meets them at its next run.
// The state remains the caller's to free.
void Instance::RestoreState(const LilvState* state) {
  lilv_state_restore(state, instance, SetPortValue, this, 0, features.data());
}

}  // namespace lv2test
