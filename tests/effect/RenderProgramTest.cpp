// The render program over its default engine renders the effect's four presets.
#include "tests/tools/ScratchDir.h"
#include "tools/render/DefaultEngine.h"
#include "tools/render/RenderProgram.h"
#include "tools/render/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace VelmoraRender {
namespace {

// Runs the render program in-process: the arguments go straight to RunRenderProgram, the exit code
// comes back and both output streams are caught as text, so a failed run can print its own error
// message. Each test gets a fresh fixture, hence its own scratch folder and empty streams.
class RenderProgramTest : public ::testing::Test {
protected:
  int Run(const std::vector<std::string>& args) {
    return RunRenderProgram(args, CreateDefaultEngine, out_, err_);
  }

  ScratchDir scratch_;
  std::ostringstream out_, err_;
};

TEST_F(RenderProgramTest, HelpListsTheEffectsPresetsAndParameters) {
  ASSERT_EQ(Run({"--help"}), 0) << err_.str();
  for (const char* line :
       {"  0  \"FIR comb filter\"\n", "  1  \"IIR comb filter\"\n", "  2  \"All pass\"\n",
        "  3  \"Delay\"\n", "  \"Delay\"  0.1 to 1000\n", "  \"Feedback\"  -90 to 90\n"})
    EXPECT_NE(out_.str().find(line), std::string::npos) << line << " in\n" << out_.str();
}

TEST_F(RenderProgramTest, DefaultJobRendersTheFourPresets) {
  const std::string out = scratch_.File("out");
  ASSERT_EQ(Run({"--out", out}), 0) << err_.str();
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(out))
    made.push_back(entry.path().filename().string());
  // The directory iterator gives entries in no particular order, so the names are sorted before
  // they are compared. The expected list is built already sorted: '-' comes before '.', so
  // All-pass-impulse.wav and All-pass-signal.wav precede All-pass.png.
  std::sort(made.begin(), made.end());
  std::vector<std::string> expected;
  for (const char* name : {"All-pass", "Delay", "FIR-comb-filter", "IIR-comb-filter"})
    for (const char* suffix : {"-impulse.wav", "-signal.wav", ".png"})
      expected.push_back(name + std::string(suffix));
  EXPECT_EQ(made, expected);

  const MonoAudio fir = ReadMonoAudio(out + "/FIR-comb-filter-impulse.wav");
  ASSERT_EQ(fir.samples.size(), 44100u);
  EXPECT_EQ(fir.samples[0], 1.0);
  EXPECT_EQ(fir.samples[44], 0.5);
  // With the echo 44 samples after the impulse, just two samples may differ from zero, so 44098
  // zeros rule out a second echo or any residue.
  EXPECT_EQ(std::count(fir.samples.begin(), fir.samples.end(), 0.0), 44100 - 2);
  const MonoAudio delay = ReadMonoAudio(out + "/Delay-impulse.wav");
  ASSERT_EQ(delay.samples.size(), 44100u);
  EXPECT_EQ(delay.samples[0], 1.0);  // preset "Delay" passes the input unchanged
  EXPECT_EQ(std::count(delay.samples.begin(), delay.samples.end(), 0.0), 44100 - 1);
}

}  // namespace
}  // namespace VelmoraRender
