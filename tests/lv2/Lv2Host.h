#pragma once

// A small LV2 host on lilv for the tests: the built bundle loaded into a world of its own, the
// features a host gives (urid:map and unmap, options with the block lengths), instances with
// their ports on buffers of the host's, state saved and restored through lilv or through the
// plug-in's state interface itself, and the bundle's presets.

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lv2test {

// URIs to numbers and back, as a host maps them.
class UridMap {
public:
  UridMap();
  LV2_URID Map(const char* uri);
  const char* Unmap(LV2_URID urid) const;
  LV2_URID_Map* MapFeature() { return &map; }
  LV2_URID_Unmap* UnmapFeature() { return &unmap; }

private:
  std::map<std::string, LV2_URID> ids;
  std::vector<std::string> uris;
  LV2_URID_Map map;
  LV2_URID_Unmap unmap;
};

// What an instance is given: urid:map (unless left out), and the options with the maximum and
// nominal block lengths when they are positive.
struct HostFeatures {
  bool map = true;
  bool unmap = true;
  int32_t maxBlock = 512;
  int32_t nominalBlock = 512;
};

class World {
public:
  explicit World(const std::string& bundlePath);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  LilvWorld* get() const { return world; }
  const LilvPlugin* Plugin(const std::string& uri) const;  // null when the bundle has none
  UridMap& Urids() { return urids; }
  // The labels and URIs of the plug-in's presets, in label order.
  std::vector<std::pair<std::string, std::string>> Presets(const LilvPlugin* plugin);

private:
  LilvWorld* world;
  UridMap urids;
};

// One instance, its audio and control ports on buffers of its own; in place or not. Its audio
// ports are its channels, in index order each way.
class Instance {
public:
  Instance(World& world, const LilvPlugin* plugin, double rate, const HostFeatures& features = {});
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  bool Valid() const { return instance != nullptr; }
  // The control port of this symbol ("delay", "enabled", ...), to write before a block.
  float& Control(const std::string& symbol);
  int Channels() const { return static_cast<int>(audioIn.size()); }
  // One signal per channel through the plug-in in blocks of `block` frames (in place when
  // asked); the outputs, one per channel.
  std::vector<std::vector<float>> RenderChannels(const std::vector<std::vector<float>>& inputs,
                                                 uint32_t block, bool inPlace = false);
  // `input` into every channel; channel 0's output.
  std::vector<float> Render(const std::vector<float>& input, uint32_t block, bool inPlace = false);
  // The state interface's one chunk as saved (empty when none arrived), and a chunk restored
  // through the same interface with the given type (0: atom:Chunk).
  std::vector<uint8_t> SaveChunk();
  LV2_State_Status RestoreChunk(const std::vector<uint8_t>& bytes, LV2_URID type = 0);
  // Through lilv, as a host saves and restores: the port values and the plug-in's state.
  LilvState* SaveState();
  void RestoreState(const LilvState* state);
  LilvInstance* get() const { return instance; }

private:
  static const void* PortValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
  static void SetPortValue(const char* symbol, void* self, const void* value, uint32_t size,
                           uint32_t type);

  World& world;
  const LilvPlugin* plugin;
  LilvInstance* instance = nullptr;
  std::vector<uint32_t> audioIn;
  std::vector<uint32_t> audioOut;
  std::vector<float> controls;  // one slot per port (audio ports' slots unused)
  std::vector<std::vector<float>> in;
  std::vector<std::vector<float>> out;
  std::vector<LV2_Options_Option> options;
  int32_t blockLengths[2] = {};
  std::vector<LV2_Feature> featureList;
  std::vector<const LV2_Feature*> features;
};

}  // namespace lv2test
