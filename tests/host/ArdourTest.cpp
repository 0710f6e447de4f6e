// Velmora in a real host: Debian's Ardour 7 scans the built Linux bundle with its own scanner and
// renders through it headless (luasession, the "None (Dummy)" backend, 32-bit float, in place);
// it also finds the LV2 bundle's plug-ins and renders through the LV2 plug-in what it renders
// through the VST 3 one.
#include "tests/host/ArdourWorkspace.h"
#include "tests/host/HostProcess.h"

#include "effect/VelmoraConstants.h"
#include "tools/render/DirectEngine.h"
#include "tools/render/Renderer.h"
#include "tools/render/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace VelmoraHostTest {
namespace {

using VelmoraConstants::kPresets;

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

// The report lines of the Lua script, without their prefix.
std::string Reports(const std::string& log) {
  std::istringstream lines(log);
  std::string line, reports;
  while (std::getline(lines, line))
    if (line.rfind("VELMORA ", 0) == 0)
      reports += "  " + line.substr(8) + "\n";
  return reports;
}

// One headless session: its rate, its one job (see ardour-render.lua) and what came of it. Ardour
// 7.3's exporter corrupts its heap now and then, with its own plug-ins too (about one session in
// ten exporting once, more than half of those exporting six times): every job has a session of
// its own, they all run at once, and RunLua runs a crashed one again.
constexpr const char* kVst3 = "VST3:Velmora";
constexpr const char* kLv2Mono = "LV2:urn:velmora:mono";
constexpr const char* kLv2Stereo = "LV2:urn:velmora:stereo";

struct Session {
  std::string plugin;  // see ardour-render.lua
  int rate = 0;
  int channels = 1;
  std::string job;
  std::string folder;
  int status = -1;
  std::string reports;
  std::string log;

  std::string Output() const { return folder + "/out-1.wav"; }
  // The value of Ardour's control `label` after the job, from its report; NaN when not reported.
  double Value(const std::string& label) const {
    std::istringstream lines(reports);
    const std::string key = "  VALUE 1 " + label + "=";
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(key, 0) == 0)
        return std::stod(line.substr(key.size()));
    return std::numeric_limits<double>::quiet_NaN();
  }
};

// The jobs of the 48 kHz sessions, in order.
enum Job48 {
  kDefaults,
  kPreset0,
  kPreset1,
  kPreset2,
  kPreset3,
  kTenMilliseconds,
  kReloaded,  // "Delay" 10 ms and "Feedback" 45 %, then the session saved and loaded again
  kJobs48
};

Session MakeSession(const char* plugin, int rate, const std::string& job, int channels = 1) {
  Session session;
  session.plugin = plugin;
  session.rate = rate;
  session.job = job;
  session.channels = channels;
  return session;
}

// The signals of the sessions: an impulse on the left (the mono sessions' one channel), a
// different one on the right.
std::vector<double> Input(int channel) {
  std::vector<double> signal(kFrames, 0.0);
  if (channel == 0)
    signal[0] = 1.0;
  else
    signal[300] = -0.5;
  return signal;
}

// One workspace for the whole suite: the renders need the scan's cache.
class Ardour : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    workspace_ = std::make_unique<ArdourWorkspace>(VELMORA_BUNDLE, VELMORA_LV2_BUNDLE);
    cache_ = workspace_->Scan();
    if (cache_.empty())
      return;
    std::vector<std::string> jobs48 = {"-"};
    for (const auto& preset : kPresets)
      jobs48.push_back(std::string("preset=") + preset.name);
    jobs48.push_back(std::string("preset=") + kPresets[0].name + "|Delay=10");
    jobs48.push_back("Delay=10|Feedback=45|reload");
    // The 48 kHz jobs through the VST 3 plug-in and through the LV2 one.
    for (const char* plugin : {kVst3, kLv2Mono})
      for (const std::string& job : jobs48)
        sessions_.push_back(MakeSession(plugin, 48000, job));
    sessions_.push_back(MakeSession(kVst3, 96000, "-"));
    // A stereo track into the stereo master, through the VST 3 plug-in and the LV2 stereo one.
    sessions_.push_back(MakeSession(kVst3, 48000, "-", 2));
    sessions_.push_back(MakeSession(kLv2Stereo, 48000, "-", 2));
    std::vector<std::thread> running;
    for (size_t k = 0; k < sessions_.size(); ++k) {
      Session& session = sessions_[k];
      session.folder = workspace_->File("session-" + std::to_string(k));
      std::filesystem::create_directories(session.folder);
      for (int c = 0; c < session.channels; ++c)
        VelmoraRender::WriteFloatWav(session.folder + "/input-" + std::to_string(c) + ".wav",
                                     Input(c), session.rate, 32);
      running.emplace_back([&session] {
        const std::vector<std::string> args = {session.folder,
                                               std::to_string(session.rate),
                                               "1024",
                                               std::to_string(kFrames),
                                               kExportPreset,
                                               session.plugin,
                                               std::to_string(session.channels),
                                               session.job};
        const std::string log = session.folder + "/ardour.log";
        session.status = workspace_->RunLua(
            VELMORA_ARDOUR_SCRIPT, args, VELMORA_ARDOUR_EXPORT_FORMATS, session.folder + "/config",
            log, {session.folder + "/session", session.folder + "/export"});
        session.log = ReadTextFile(log);
        session.reports = Reports(session.log);
      });
    }
    for (std::thread& t : running)
      t.join();
  }
  static void TearDownTestSuite() { workspace_.reset(); }

  // The session of job `job` at `rate` through `plugin` with `channels`, which must have run.
  static const Session& At(int rate, size_t job = 0, const std::string& plugin = kVst3,
                           int channels = 1) {
    for (const Session& s : sessions_) {
      if (s.rate == rate && s.plugin == plugin && s.channels == channels && job-- == 0) {
        EXPECT_EQ(s.status, 0) << "luasession failed for " << plugin << " at " << rate << " Hz ("
                               << s.job << "); its log:\n"
                               << s.log;
        return s;
      }
    }
    throw std::logic_error("no such session");
  }

  static std::unique_ptr<ArdourWorkspace> workspace_;
  static std::string cache_;
  static std::vector<Session> sessions_;
};

std::unique_ptr<ArdourWorkspace> Ardour::workspace_;
std::string Ardour::cache_;
std::vector<Session> Ardour::sessions_;

// Ardour's render of the session's job, at the session's rate and the length of the input.
std::vector<double> Rendered(const Session& session) {
  const VelmoraRender::MonoAudio out = VelmoraRender::ReadMonoAudio(session.Output());
  EXPECT_EQ(out.sampleRate, session.rate);
  EXPECT_EQ(out.samples.size(), static_cast<size_t>(kFrames));
  return out.samples;
}

// An impulse, and `echo` of `height` at `at`.
std::vector<double> Echo(size_t at, double height) {
  std::vector<double> expected(kFrames, 0.0);
  expected[0] = 1.0;
  expected[at] = height;
  return expected;
}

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
      {"version", VELMORA_PROJECT_VERSION},  // CMakeLists.txt's project version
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

// The defaults (preset "FIR comb filter", 1 ms) at the session's rate: the delay follows the rate.
TEST_F(Ardour, TheDefaultsEchoOneMillisecondLaterAtEveryRate) {
  ASSERT_FALSE(cache_.empty()) << "no scan, so Ardour cannot see the plug-in";
  for (const auto& [rate, echo] : {std::pair<int, size_t>{48000, 48}, {96000, 96}}) {
    SCOPED_TRACE(rate);
    const Session& session = At(rate);
    std::cout << "Ardour reported at " << rate << " Hz:\n" << session.reports;
    EXPECT_EQ(Rendered(session), Echo(echo, 0.5));
  }
}

// The report lines of a kind ("PRESET", "FOUND"), without it, sorted.
std::vector<std::string> Reported(const Session& session, const std::string& kind) {
  std::vector<std::string> found;
  std::istringstream reports(session.reports);
  const std::string prefix = "  " + kind + " ";
  for (std::string line; std::getline(reports, line);)
    if (line.rfind(prefix, 0) == 0)
      found.push_back(line.substr(prefix.size()));
  std::sort(found.begin(), found.end());
  return found;
}

// Ardour's preset list holds the four factory presets by name, and each, picked from that list
// as a user picks it, renders exactly what the effect itself renders for it.
TEST_F(Ardour, ListsTheFactoryPresetsAndRendersEachExactly) {
  ASSERT_FALSE(cache_.empty()) << "no scan, so Ardour cannot see the plug-in";
  const Session& session = At(48000);
  std::string listed, expectedList;
  std::istringstream reports(session.reports);
  for (std::string line; std::getline(reports, line);)
    if (line.rfind("  PRESET ", 0) == 0)
      listed += line.substr(9) + "\n";
  for (const auto& preset : kPresets)
    expectedList += std::string(preset.name) + "\n";
  EXPECT_EQ(listed, expectedList);
  // The LV2 plug-in's list, as the bundle describes it (in another order).
  std::vector<std::string> names;
  for (const auto& preset : kPresets)
    names.push_back(preset.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Reported(At(48000, 0, kLv2Mono), "PRESET"), names);

  std::vector<double> impulse(kFrames, 0.0);
  impulse[0] = 1.0;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(kPresets[k].name);
    VelmoraRender::DirectEngine effect;
    VelmoraRender::RenderSettings settings;
    settings.sampleRate = 48000.0;
    settings.blockSize = 1024;
    settings.doublePrecision = false;  // Ardour hosts in single precision
    settings.preset = k;
    std::vector<double> expected = VelmoraRender::RenderSignal(effect, settings, impulse);
    // Ardour processes with denormals flushed to zero: echoes below the smallest normal float
    // come out as 0.
    for (double& x : expected)
      if (std::abs(x) < std::numeric_limits<float>::min())
        x = 0.0;
    EXPECT_EQ(Rendered(At(48000, kPreset0 + static_cast<size_t>(k))), expected);
  }
}

// "Delay" set to 10 ms through Ardour's own parameter path: 480 samples at 48 kHz.
TEST_F(Ardour, TenMillisecondsSetThroughArdourAre480Samples) {
  ASSERT_FALSE(cache_.empty()) << "no scan, so Ardour cannot see the plug-in";
  EXPECT_EQ(Rendered(At(48000, kTenMilliseconds)), Echo(480, 0.5));
}

// A preset chosen from Ardour's menu tells Ardour its values: Ardour's own controls (its generic
// editor and automation lanes) show the preset's four values, so a touch pass writes no old one.
TEST_F(Ardour, APresetChosenInArdourShowsItsValuesInArdoursControls) {
  ASSERT_FALSE(cache_.empty()) << "no scan, so Ardour cannot see the plug-in";
  const char* labels[] = {"Delay", "Blend", "Feedforward", "Feedback"};
  for (int n = 0; n < 8; ++n) {
    const int k = n % 4;
    const char* plugin = n < 4 ? kVst3 : kLv2Mono;
    SCOPED_TRACE(std::string(plugin) + ", " + kPresets[k].name);
    const Session& session = At(48000, kPreset0 + static_cast<size_t>(k), plugin);
    const double values[] = {kPresets[k].delay, kPresets[k].blend, kPresets[k].feedforward,
                             kPresets[k].feedback};
    for (int i = 0; i < 4; ++i)  // Ardour keeps a control's position in single precision
      EXPECT_NEAR(session.Value(labels[i]), values[i], 1e-4) << labels[i] << "\n"
                                                             << session.reports;
  }
}

// Ardour finds the LV2 bundle's plug-ins (mono, and stereo with two channels each way) beside
// the VST 3 one.
TEST_F(Ardour, FindsTheLv2PluginsOfTheBundle) {
  const std::vector<std::string> found = Reported(At(48000, 0, kLv2Mono), "FOUND");
  for (const char* plugin : {"LV2 name=\"Velmora\" id=\"urn:velmora:mono\" in=1 out=1",
                             "LV2 name=\"Velmora Stereo\" id=\"urn:velmora:stereo\" in=2 out=2"}) {
    EXPECT_NE(std::find(found.begin(), found.end(), plugin), found.end())
        << plugin << "\nAmong what Ardour found:\n"
        << At(48000, 0, kLv2Mono).reports;
  }
}

// Every job rendered through the LV2 plug-in (the defaults, each preset picked from Ardour's list,
// "Delay" set through Ardour, a reloaded session) is the VST 3 plug-in's render, bit for bit.
TEST_F(Ardour, RendersThroughLv2WhatItRendersThroughVst3) {
  ASSERT_FALSE(cache_.empty()) << "no scan, so Ardour cannot see the VST 3 plug-in";
  std::cout << "Ardour reported for LV2:\n" << At(48000, 0, kLv2Mono).reports;
  for (size_t job = 0; job < kJobs48; ++job) {
    SCOPED_TRACE(At(48000, job).job);
    EXPECT_EQ(Rendered(At(48000, job, kLv2Mono)), Rendered(At(48000, job)));
  }
}

// A session saved and loaded again keeps the plug-in's setting: 10 ms and 45 % feedback.
TEST_F(Ardour, AReloadedSessionKeepsTheSetting) {
  std::vector<double> impulse(kFrames, 0.0);
  impulse[0] = 1.0;
  VelmoraRender::DirectEngine effect;
  VelmoraRender::RenderSettings settings;
  settings.sampleRate = 48000.0;
  settings.blockSize = 1024;
  settings.preset = 0;
  settings.parameters = {{VelmoraConstants::kDelay, 10.0, 10.0},
                         {VelmoraConstants::kFeedback, 45.0, 45.0}};
  std::vector<double> expected = VelmoraRender::RenderSignal(effect, settings, impulse);
  for (double& x : expected)
    if (std::abs(x) < std::numeric_limits<float>::min())
      x = 0.0;
  for (const char* plugin : {kVst3, kLv2Mono}) {
    SCOPED_TRACE(plugin);
    const Session& session = At(48000, kReloaded, plugin);
    EXPECT_NE(session.reports.find("RELOADED"), std::string::npos) << session.reports;
    EXPECT_EQ(Rendered(session), expected);
  }
}

// What the effect itself renders of `input` with its defaults as Ardour hosts it (32-bit, blocks
// of 1024 at 48 kHz).
std::vector<double> AsArdourRenders(const std::vector<double>& input) {
  VelmoraRender::DirectEngine effect;
  VelmoraRender::RenderSettings settings;
  settings.sampleRate = 48000.0;
  settings.blockSize = 1024;
  settings.doublePrecision = false;
  settings.preset = 0;
  return VelmoraRender::RenderSignal(effect, settings, input);
}

// A stereo track: the insert takes two channels in and gives two out, and an impulse on the left
// and another on the right come out as two independent delay responses, each what the effect makes
// of that channel alone. Ardour 7.3 sizes a VST 3 plug-in's pins from the buses it finds (mono by
// default) and never asks for a wider arrangement, so it runs two instances side by side, one per
// channel, rather than one in the stereo layout.
TEST_F(Ardour, AStereoTrackRendersEachChannelThroughItsOwnLine) {
  ASSERT_FALSE(cache_.empty()) << "no scan, so Ardour cannot see the plug-in";
  const Session& session = At(48000, 0, kVst3, 2);
  std::cout << "Ardour reported on the stereo track:\n" << session.reports;
  EXPECT_NE(session.reports.find("  INSERT count=2 in=2 out=2 natural_in=1 natural_out=1\n"),
            std::string::npos)
      << session.reports;
  const VelmoraRender::Audio out = VelmoraRender::ReadAudio(session.Output());
  ASSERT_EQ(out.channels.size(), 2u);
  EXPECT_EQ(out.sampleRate, 48000);
  for (int c = 0; c < 2; ++c)
    EXPECT_EQ(out.channels[static_cast<size_t>(c)], AsArdourRenders(Input(c))) << "channel " << c;
  EXPECT_EQ(out.channels[0][48], 0.5);     // the left's echo, 1 ms later
  EXPECT_EQ(out.channels[1][348], -0.25);  // the right's
  EXPECT_EQ(out.channels[0][348], 0.0);
  EXPECT_EQ(out.channels[1][48], 0.0);
}

// On a stereo track the LV2 stereo plug-in is one instance of two channels each way (where the
// VST 3 one runs twice, once per channel), and renders what the VST 3 session renders.
TEST_F(Ardour, TheLv2StereoPluginRendersTheStereoTrackAsVst3Does) {
  ASSERT_FALSE(cache_.empty()) << "no scan, so Ardour cannot see the VST 3 plug-in";
  const Session& lv2 = At(48000, 0, kLv2Stereo, 2);
  EXPECT_NE(lv2.reports.find("  INSERT count=1 in=2 out=2 natural_in=2 natural_out=2\n"),
            std::string::npos)
      << lv2.reports;
  const VelmoraRender::Audio ours = VelmoraRender::ReadAudio(lv2.Output());
  const VelmoraRender::Audio reference = VelmoraRender::ReadAudio(At(48000, 0, kVst3, 2).Output());
  ASSERT_EQ(ours.channels.size(), 2u);
  EXPECT_EQ(ours.channels, reference.channels);
}

}  // namespace
}  // namespace VelmoraHostTest
