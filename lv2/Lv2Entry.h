#pragma once

#include "lv2/IEffectLV2.h"

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

// The C descriptors a module hands to LV2 hosts, one per plug-in and one per user interface,
// each with the function that makes the plug-in object. The descriptor is the record's first
// member: a host's call brings the descriptor, and with it the record. Every entry point catches
// what the plug-in throws: instantiate answers null, the others do nothing.
using Lv2Create = IEffectLV2* (*)();

struct Lv2PluginEntry {
  LV2_Descriptor descriptor;
  Lv2Create create;
  int channels;  // audio ports each way (IEffectLV2::SetPortChannels)
};

struct Lv2UiEntry {
  LV2UI_Descriptor descriptor;
  Lv2Create create;  // the user interface's stand-in plug-in object
  int channels;      // of the plug-in it controls
};

Lv2PluginEntry MakeLv2PluginEntry(const char* uri, Lv2Create create, int channels);
Lv2UiEntry MakeLv2UiEntry(const char* uri, Lv2Create create, int channels);
