// Writes the description of the Velmora LV2 bundle (manifest.ttl, Velmora.ttl, presets.ttl) into
// a folder, from the effect's own parameter and preset tables and the binding's port layout, so
// the description always says what the module does. Run by the build for every bundle it makes.
//
//   velmora-lv2-ttl FOLDER
#include "effect/VelmoraConstants.h"
#include "lv2/Lv2ChannelText.h"
#include "lv2/Lv2PortLayout.h"
#include "tools/lv2ttl/TurtleText.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace VelmoraConstants;

namespace {

// What the plug-ins belong to, with its maintainer.
constexpr const char* kProjectUri = "urn:velmora:project";

// Starts all three files, because a Turtle prefix holds only within the document that declares it.
// A new prefix used in any description below has to be added here.
constexpr const char* kPrefixes =
    "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Returns the body of one audio port; PluginDescription adds the brackets. A single channel gives
// the plain symbol "in" or "out", while two give "in_l" and "in_r".
std::string AudioPort(uint32_t index, bool input, int channel, int channels) {
  static const char* const kSides[] = {"L", "R"};
  std::string symbol = input ? "in" : "out";
  std::string name = input ? "Input" : "Output";
  if (channels > 1) {
    // From the third channel on the side is a number counted from 1: channel 2 gives "in_3" and
    // "Input 3".
    const std::string side = channel < 2 ? kSides[channel] : std::to_string(channel + 1);
    symbol += "_" + TurtleSymbol(side);
    name += " " + side;
  }
  std::ostringstream out;
  out << "    a lv2:AudioPort, " << (input ? "lv2:InputPort" : "lv2:OutputPort") << " ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << TurtleString(symbol) << " ;\n"
      << "    lv2:name " << TurtleString(name) << "\n";
  return out.str();
}

// A parameter's control port. A curve other than a straight line gets no logarithmic hint: a
// host would map its slider exponentially (half way at the geometric mean, 10 ms for "Delay"),
// where the effect's power curve puts half way at a quarter of the range.
std::string ControlPort(uint32_t index, const ParameterDefinition& p) {
  std::ostringstream out;
  // PresetDescription derives the symbol from the parameter's name in the same way, which is how a
  // preset value finds its port. Renaming a parameter therefore changes the symbol by which hosts
  // know it.
  out << "    a lv2:InputPort, lv2:ControlPort ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol " << TurtleString(TurtleSymbol(p.name)) << " ;\n"
      << "    lv2:name " << TurtleString(p.name) << " ;\n"
      << "    lv2:default " << TurtleNumber(p.defaultValue) << " ;\n"
      << "    lv2:minimum " << TurtleNumber(p.minimum) << " ;\n"
      << "    lv2:maximum " << TurtleNumber(p.maximum) << " ;\n"
      << "    units:unit " << TurtleUnit(p.unitLabel) << "\n";
  return out.str();
}

// The designation lets a host use this port as its bypass switch, with 1 meaning that the effect
// runs. Symbols must be unique within a plug-in, so no parameter name may reduce to "enabled".
std::string EnabledPort(uint32_t index) {
  std::ostringstream out;
  out << "    a lv2:InputPort, lv2:ControlPort ;\n"
      << "    lv2:index " << index << " ;\n"
      << "    lv2:symbol \"enabled\" ;\n"
      << "    lv2:name \"Enabled\" ;\n"
      << "    lv2:designation lv2:enabled ;\n"
      << "    lv2:default 1 ;\n"
      << "    lv2:minimum 0 ;\n"
      << "    lv2:maximum 1 ;\n"
      << "    lv2:portProperty lv2:toggled, lv2:integer\n";
  return out.str();
}

// Describes one plug-in and then its editor, as two separate Turtle subjects. Port indices come
// from the layout, so the order in which ports are written here does not number them.
std::string PluginDescription(const Lv2PluginDefinition& plugin) {
  const Lv2PortLayout layout{plugin.channels, kParameterCount};
  std::ostringstream out;
  // The minor and micro versions are the two lowest bytes of kVersionCode: 0x010203 gives 2 and 3.
  // Higher bits are not written.
  out << "<" << plugin.uri << ">\n"
      << "  a lv2:Plugin, lv2:DelayPlugin ;\n"
      << "  doap:name " << TurtleString(plugin.name) << " ;\n"
      << "  lv2:project <" << kProjectUri << "> ;\n"
      << "  lv2:minorVersion " << ((kVersionCode >> 8) & 0xff) << " ;\n"
      << "  lv2:microVersion " << (kVersionCode & 0xff) << " ;\n"
      << "  lv2:requiredFeature urid:map ;\n"
      << "  lv2:optionalFeature lv2:hardRTCapable, opts:options ;\n"
      << "  opts:supportedOption bufsz:maxBlockLength, bufsz:nominalBlockLength ;\n"
      << "  lv2:extensionData state:interface ;\n"
      << "  ui:ui <" << plugin.uiUri << "> ;\n"
      << "  lv2:port";
  // The first port opens the list and each later one puts a comma before itself, so no comma is
  // left over before the final full stop. The lambda changes this variable by reference.
  std::string separator = " [\n";
  const auto port = [&](const std::string& body) {
    out << separator << body << "  ]";
    separator = ", [\n";
  };
  for (int c = 0; c < plugin.channels; ++c)
    port(AudioPort(layout.AudioInput(c), true, c, plugin.channels));
  for (int c = 0; c < plugin.channels; ++c)
    port(AudioPort(layout.AudioOutput(c), false, c, plugin.channels));
  // The loop index picks both the port number and the table entry, so the layout's controls must
  // follow the order of kParameters.
  for (int i = 0; i < kParameterCount; ++i)
    port(ControlPort(layout.Control(i), kParameters[i]));
  port(EnabledPort(layout.Enabled()));
  out << " .\n\n";

  // The editor lives in the same binary as the plug-in; the manifest names kLv2Binary too.
  out << "<" << plugin.uiUri << ">\n"
      << "  a ui:X11UI ;\n"
      << "  ui:binary <" << kLv2Binary << "> ;\n"
      << "  lv2:requiredFeature ui:parent, ui:idleInterface ;\n"
      << "  lv2:optionalFeature ui:resize, ui:touch, ui:noUserResize ;\n"
      << "  lv2:extensionData ui:idleInterface .\n\n";
  return out.str();
}

// The manifest and presets.ttl must name a preset by the same URI for a host to join the two
// entries, so both take it from here. Names that differ only in case or punctuation, such as "A B"
// and "a-b", would give the same URI.
std::string PresetUri(const Lv2PluginDefinition& plugin, const PresetDefinition& preset) {
  return std::string(plugin.uri) + ":preset:" + TurtleSymbol(preset.name);
}

std::string PresetDescription(const Lv2PluginDefinition& plugin, const PresetDefinition& preset) {
  // These values must stand in the order of kParameters, because the loop below pairs them by
  // index. A parameter added to the table without a value here would be written as 0.
  const double values[kParameterCount] = {preset.delay, preset.blend, preset.feedforward,
                                          preset.feedback};
  std::ostringstream out;
  out << "<" << PresetUri(plugin, preset) << ">\n"
      << "  a pset:Preset ;\n"
      << "  lv2:appliesTo <" << plugin.uri << "> ;\n"
      << "  rdfs:label " << TurtleString(preset.name) << " ;\n"
      << "  lv2:port";
  for (int i = 0; i < kParameterCount; ++i) {
    out << (i == 0 ? " [\n" : ", [\n") << "    lv2:symbol "
        << TurtleString(TurtleSymbol(kParameters[i].name)) << " ;\n"
        << "    pset:value " << TurtleNumber(values[i]) << "\n  ]";
  }
  out << " .\n\n";
  return out.str();
}

// A host reads the manifest first to learn what the bundle holds, so it gives only types, the
// binary and where to read on. The names after rdfs:seeAlso must match the files that main writes.
std::string Manifest() {
  std::ostringstream out;
  out << kPrefixes;
  for (const Lv2PluginDefinition& plugin : kLv2Plugins) {
    // main applies the same test, so the three files list the same plug-ins.
    if (!AcceptsChannels(kChannelText, plugin.channels))
      continue;
    out << "<" << plugin.uri << ">\n"
        << "  a lv2:Plugin ;\n"
        << "  lv2:binary <" << kLv2Binary << "> ;\n"
        << "  rdfs:seeAlso <Velmora.ttl> .\n\n";
    for (const PresetDefinition& preset : kPresets) {
      out << "<" << PresetUri(plugin, preset) << ">\n"
          << "  a pset:Preset ;\n"
          << "  lv2:appliesTo <" << plugin.uri << "> ;\n"
          << "  rdfs:seeAlso <presets.ttl> .\n\n";
    }
  }
  return out.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes what is still buffered, so a late error such as a full disk shows in the test
  // below. A file that could not be opened fails the same test.
  file.close();
  if (!file) {
    std::fprintf(stderr, "velmora-lv2-ttl: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Returns 0 when all three files are written, 1 when one cannot be, and 2 for a wrong number of
// arguments. The folder must already exist, as nothing here creates it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora-lv2-ttl FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::string plugins = kPrefixes;
  std::string presets = kPrefixes;
  // The project is described once, ahead of the plug-ins, which refer to it by kProjectUri.
  plugins += std::string("<") + kProjectUri + ">\n  a doap:Project ;\n  doap:name " +
             TurtleString(kEffectName) + " ;\n  doap:maintainer [ foaf:name " +
             TurtleString(kVendorName) + " ] .\n\n";
  for (const Lv2PluginDefinition& plugin : kLv2Plugins) {
    if (!AcceptsChannels(kChannelText, plugin.channels))
      continue;
    plugins += PluginDescription(plugin);
    for (const PresetDefinition& preset : kPresets)
      presets += PresetDescription(plugin, preset);
  }
  // All text is complete before the first file is opened. The first failed write stops the rest,
  // and files already written stay.
  const bool ok = WriteFile(folder + "/manifest.ttl", Manifest()) &&
                  WriteFile(folder + "/Velmora.ttl", plugins) &&
                  WriteFile(folder + "/presets.ttl", presets);
  return ok ? 0 : 1;
}
