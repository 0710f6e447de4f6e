// Velmora in a real host: Debian's Ardour 7 scans the built Linux bundle with its own scanner and
// renders through it headless (luasession, the "None (Dummy)" backend, 32-bit float, in place).
#include "tests/host/ArdourWorkspace.h"
#include "tests/host/HostProcess.h"

#include "effect/VelmoraConstants.h"
#include "tools/render/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

namespace VelmoraHostTest {
namespace {

using VelmoraConstants::kPresets;

constexpr int kRate = 48000;
constexpr int kFrames = 4800;
constexpr const char* kExportPreset =
    "f087581b-347b-4feb-8df0-0feafaba1894";  // export/velmora-float32.preset

// The attributes of every `element` in `xml`, in order. Enough for the scanner's flat cache file.
std::vector<std::map<std::string, std::string>> Elements(const std::string& xml,
                                                         const std::string& element) {
  std::vector<std::map<std::string, std::string>> found;
  const std::string open = "<" + element + " ";
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const size_t end = xml.find('>', at);
    const std::string tag = xml.substr(at + open.size(), end - at - open.size());
    std::map<std::string, std::string> attributes;
    for (size_t pos = 0;;) {
      const size_t equals = tag.find("=\"", pos);
      if (equals == std::string::npos)
        break;
      const size_t close = tag.find('"', equals + 2);
      size_t start = tag.find_last_of(' ', equals);
      start = start == std::string::npos ? 0 : start + 1;
      attributes[tag.substr(start, equals - start)] = tag.substr(equals + 2, close - equals - 2);
      pos = close + 1;
    }
    found.push_back(attributes);
  }
  return found;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// "PRESET|Delay=...|Blend=...|Feedforward=...|Feedback=..." for the Lua script.
std::string Job(const VelmoraConstants::PresetDefinition& preset) {
  return std::string(preset.name) + "|Delay=" + Number(preset.delay) +
         "|Blend=" + Number(preset.blend) + "|Feedforward=" + Number(preset.feedforward) +
         "|Feedback=" + Number(preset.feedback);
}

// The report lines of the Lua script, without their prefix.
std::string Reports(const std::string& log) {
  std::istringstream lines(log);
  std::string line, reports;
  while (std::getline(lines, line))
    if (line.rfind("VELMORA ", 0) == 0)
      reports += "  " + line.substr(8) + "\n";
  return reports;
}

// One workspace for the whole suite: the render needs the scan's cache.
class Ardour : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    workspace_ = std::make_unique<ArdourWorkspace>(VELMORA_BUNDLE);
    cache_ = workspace_->Scan();
  }
  static void TearDownTestSuite() { workspace_.reset(); }

  static std::unique_ptr<ArdourWorkspace> workspace_;
  static std::string cache_;
};

std::unique_ptr<ArdourWorkspace> Ardour::workspace_;
std::string Ardour::cache_;

TEST_F(Ardour, ScannerListsVelmorasClassData) {
  ASSERT_FALSE(cache_.empty()) << "the scanner wrote no cache; its log:\n"
                               << ReadTextFile(workspace_->File("scan.log"));
  const std::string xml = ReadTextFile(cache_);
  const auto caches = Elements(xml, "VST3Cache");
  ASSERT_EQ(caches.size(), 1u) << xml;
  EXPECT_EQ(caches[0].at("bundle"), workspace_->Bundle());
  const auto classes = Elements(xml, "VST3Info");
  ASSERT_EQ(classes.size(), 1u) << xml;
  const std::map<std::string, std::string> expected = {
      {"name", "Velmora"},
      {"vendor", "Nordwend"},
      {"category", "Fx|Delay"},
      {"version", "1.2.0"},
      {"sdk-version", "VST 3.6.0"},
      {"uid", "F2AEE70D00DE4F4E5665786F4B71377A"},
      {"n_inputs", "1"},
      {"n_outputs", "1"},
      {"n_aux_inputs", "0"},
      {"n_aux_outputs", "0"},
      {"n_midi_inputs", "0"},
      {"n_midi_outputs", "0"},
  };
  for (const auto& [key, value] : expected) {
    const auto it = classes[0].find(key);
    ASSERT_NE(it, classes[0].end()) << key << " missing in\n" << xml;
    EXPECT_EQ(it->second, value) << key;
  }
}

// An impulse through preset "Delay" (the input unchanged), then through "FIR comb filter" (an
// echo of half the height 1 ms later), in one session: the preset switch must reach the plug-in.
TEST_F(Ardour, RendersAnImpulseThroughTwoPresets) {
  ASSERT_FALSE(cache_.empty()) << "no scan, so Ardour cannot see the plug-in";
  std::vector<double> impulse(kFrames, 0.0);
  impulse[0] = 1.0;
  VelmoraRender::WriteFloatWav(workspace_->File("input.wav"), impulse, kRate, 32);

  const std::vector<std::string> args = {
      workspace_->Path(), std::to_string(kRate), "1024",          std::to_string(kFrames),
      kExportPreset,      Job(kPresets[3]),      Job(kPresets[0])};
  const std::string log = workspace_->File("ardour.log");
  const int status =
      workspace_->RunLua(VELMORA_ARDOUR_SCRIPT, args, VELMORA_ARDOUR_EXPORT_FORMATS, log);
  const std::string reports = Reports(ReadTextFile(log));
  std::cout << "Ardour reported:\n" << reports;
  ASSERT_EQ(status, 0) << "luasession failed; its log:\n" << ReadTextFile(log);

  std::vector<double> comb = impulse;
  comb[48] = 0.5;  // 1 ms at 48 kHz
  const struct {
    const char* preset;
    const char* file;
    std::vector<double> expected;
  } cases[] = {{"Delay", "out-1.wav", impulse}, {"FIR comb filter", "out-2.wav", comb}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    const VelmoraRender::MonoAudio out = VelmoraRender::ReadMonoAudio(workspace_->File(c.file));
    EXPECT_EQ(out.sampleRate, kRate);
    ASSERT_EQ(out.samples.size(), c.expected.size());
    EXPECT_EQ(out.samples[0], c.expected[0]);
    EXPECT_EQ(out.samples[48], c.expected[48]);
    double largestElsewhere = 0.0;
    for (size_t i = 1; i < out.samples.size(); ++i)
      if (i != 48)
        largestElsewhere = std::max(largestElsewhere, std::abs(out.samples[i]));
    EXPECT_LE(largestElsewhere, 1e-6);
  }
}

}  // namespace
}  // namespace VelmoraHostTest
