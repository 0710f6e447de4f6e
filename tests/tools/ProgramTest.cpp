// The velmora-render program itself, run as a process over the test engine.
#include "tests/tools/ScratchDir.h"
#include "tools/render/WavFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace VelmoraRender {
namespace {

// The path is a macro that the build must define.
const std::string kProgram = VELMORA_RENDER_EXE;

// A folder holding a mono input "in.wav" (0.5, 0.25, 0, ... at 44100 Hz) and a stereo "stereo.wav".
class ProgramTest : public ::testing::Test {
protected:
  // Only the first two of the 1000 input samples are non-zero, and 0.5 and 0.25 are exact in
  // binary, so the tests can compare rendered samples with plain equality.
  void SetUp() override {
    input_ = std::vector<double>(1000, 0.0);
    input_[0] = 0.5;
    input_[1] = 0.25;
    WriteFloatWav(dir_.File("in.wav"), input_, 44100, 64);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* stereo = sf_open(dir_.File("stereo.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(stereo, nullptr);
    const float frames[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // The count is in frames, not values: 2 frames of 2 channels use up all four floats,
    // interleaved as (0.1, 0.2) and (0.3, 0.4).
    sf_writef_float(stereo, frames, 2);
    // Closing completes the file, which must happen before the program opens it.
    sf_close(stereo);
  }

  // The program runs in the scratch folder, so the short names in args, and those in its messages,
  // are relative to it.
  ProgramRun Run(const std::vector<std::string>& args) {
    return RunProgram(kProgram, args, dir_.Path());
  }

  // Returns 0 for a file that cannot be opened, which equals none of the expected formats.
  // libsndfile wants the info zeroed before it opens a file for reading.
  static int FormatOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
      return 0;
    sf_close(file);
    return info.format;
  }

  static bool IsPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A file shorter than eight bytes leaves the stream failed and so gives false. The length is
    // passed explicitly because the buffer has no terminating null.
    return file && std::string(signature, 8) == "\x89PNG\r\n\x1a\n";
  }

  ScratchDir dir_;
  std::vector<double> input_;
};

TEST_F(ProgramTest, FailsWithOneLineAndNoOutput) {
  struct Row {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  };
  // In these rows exit code 2 goes with a command line that is wrong in itself, and 1 with a file,
  // folder or channel count that fails once the work is tried.
  const std::vector<Row> rows = {
      {{"missing.wav", "out.wav"}, 1, "cannot read \"missing.wav\": No such file or directory"},
      // The test engine is mono only.
      {{"stereo.wav", "out.wav"}, 1, "the engine cannot render 2 channels"},
      {{"in.wav", "nodir/out.wav"},
       1,
       "cannot create \"nodir/out.wav\": No such file or directory"},
      {{"--preset", "Nope", "in.wav", "out.wav"}, 2, "unknown preset \"Nope\""},
      {{"--preset", "2", "in.wav", "out.wav"}, 2, "unknown preset \"2\""},
      {{"Gian=1", "in.wav", "out.wav"}, 2, "unknown parameter \"Gian\""},
      {{"Gain=3", "in.wav", "out.wav"},
       2,
       "value 3 of parameter \"Gain\" is out of range (-2 to 2)"},
      {{"--param", "Dry=0:1.5", "in.wav", "out.wav"},
       2,
       "value 1.5 of parameter \"Dry\" is out of range (0 to 1)"},
      {{"--block", "x", "in.wav", "out.wav"}, 2, "bad block size \"x\" (expected 1 to 65536)"},
      {{"in.wav"}, 2, "missing output file after \"in.wav\""},
      // The default job checks its names before it makes its folder.
      {{"Dealy=10"}, 2, "unknown parameter \"Dealy\""},
      {{"--preset", "Comb"}, 2, "unknown preset \"Comb\""},
      {{"--out", "in.wav"}, 1, "cannot create the folder \"in.wav\""},
  };
  for (const auto& row : rows) {
    // The joined arguments label each failure, since all rows share the same checks.
    std::string joined;
    for (const auto& a : row.args)
      joined += "[" + a + "]";
    const ProgramRun run = Run(row.args);
    EXPECT_EQ(run.exitCode, row.exitCode) << joined;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // more text may follow the message.
    EXPECT_EQ(run.err.rfind("velmora-render: " + row.message, 0), 0u) << joined << ": " << run.err;
    // The first newline must also be the last character. Empty output would pass here, as both
    // sides wrap to the same largest value, but the check above already fails for it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << joined << ": not one line: " << run.err;
    EXPECT_EQ(run.out, "") << joined;
    // All rows share one folder, so a file left by a failed run would show here and in the rows
    // after it.
    EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"in.wav", "stereo.wav"})) << joined;
  }
}

TEST_F(ProgramTest, RendersAFileWithPresetParametersAndPrecision) {
  // A block of 7 does not divide the input evenly: 142 * 7 = 994 leaves 6 samples, so the length
  // and values also cover a short remainder.
  ProgramRun run = Run({"--preset", "Comb 1/2", "Gain=-1", "--precision", "64", "--block", "7",
                        "in.wav", "out.wav"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "wrote out.wav (1000 samples at 44100 Hz, 64-bit float, preset \"Comb 1/2\")\n");
  EXPECT_EQ(FormatOf(dir_.File("out.wav")), SF_FORMAT_WAV | SF_FORMAT_DOUBLE);
  MonoAudio out = ReadMonoAudio(dir_.File("out.wav"));
  // With Dry 1 and Gain -1 the samples are 0.5, then 0.25 - 0.5 = -0.25, then 0 - 0.25 = -0.25,
  // and zero from there on.
  std::vector<double> expected(1000, 0.0);  // in[n] - in[n - 1]
  expected[0] = 0.5;
  expected[1] = -0.25;
  expected[2] = -0.25;
  EXPECT_EQ(out.samples, expected);

  // Without --preset the first preset is loaded; a second run replaces the file.
  run = Run({"--", "in.wav", "out.wav"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Without --precision the output is 32-bit float.
  EXPECT_EQ(FormatOf(dir_.File("out.wav")), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  out = ReadMonoAudio(dir_.File("out.wav"));
  // The first preset delays by one sample and drops the direct sound, so the input 0.5, 0.25
  // appears from index 1.
  EXPECT_EQ(out.samples[0], 0.0);
  EXPECT_EQ(out.samples[1], 0.5);
  EXPECT_EQ(out.samples[2], 0.25);
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"in.wav", "out.wav", "stereo.wav"}));
}

TEST_F(ProgramTest, DefaultJobRendersEveryPresetWithPlots) {
  // A separate folder without any input shows that the default job makes its own signals.
  ScratchDir empty;
  const ProgramRun run = RunProgram(kProgram, {}, empty.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The names are in sorted order for the comparison below, where '-' comes before '.'. The space
  // and the slash of "Comb 1/2" both become '-', so a preset name cannot create a subfolder.
  const std::vector<std::string> files = {"Comb-1-2-impulse.wav",  "Comb-1-2-signal.wav",
                                          "Comb-1-2.png",          "Unity-echo-impulse.wav",
                                          "Unity-echo-signal.wav", "Unity-echo.png"};
  EXPECT_EQ(empty.Entries(), std::vector<std::string>{"out"});
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(empty.File("out")))
    made.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, files);  // and nothing else: no scratch folder or temporary file
  for (const auto& file : files)
    EXPECT_NE(run.out.find("  out/" + file + "\n"), std::string::npos) << run.out;

  const MonoAudio impulse = ReadMonoAudio(empty.File("out/Unity-echo-impulse.wav"));
  EXPECT_EQ(impulse.sampleRate, 44100);
  // One second of sound at the default rate.
  ASSERT_EQ(impulse.samples.size(), 44100u);
  EXPECT_EQ(impulse.samples[0], 0.0);  // the unit impulse, one sample late
  EXPECT_EQ(impulse.samples[1], 1.0);
  const MonoAudio signal = ReadMonoAudio(empty.File("out/Comb-1-2-signal.wav"));
  EXPECT_EQ(signal.samples.size(), 44100u);
  EXPECT_EQ(FormatOf(empty.File("out/Comb-1-2-signal.wav")), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  EXPECT_TRUE(IsPng(empty.File("out/Unity-echo.png")));
  EXPECT_TRUE(IsPng(empty.File("out/Comb-1-2.png")));
}

TEST_F(ProgramTest, DefaultJobTakesRatePresetParametersAndFolder) {
  // A preset can be given by its number, counted from 0: 1 is "Comb 1/2", the second of two, which
  // is why "2" is unknown in the failure rows. The output folder is two levels deep and neither
  // level exists yet.
  const ProgramRun run = Run(
      {"--rate", "48000", "--preset", "1", "--precision", "64", "Gain=2", "--out", "renders/a"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.File("renders/a")))
    made.push_back(entry.path().filename().string());
  std::sort(made.begin(), made.end());
  // Choosing a preset limits the job to its three files.
  EXPECT_EQ(made, (std::vector<std::string>{"Comb-1-2-impulse.wav", "Comb-1-2-signal.wav",
                                            "Comb-1-2.png"}));
  const MonoAudio impulse = ReadMonoAudio(dir_.File("renders/a/Comb-1-2-impulse.wav"));
  EXPECT_EQ(impulse.sampleRate, 48000);
  // Still one second: the length follows the rate instead of staying at 44100 samples.
  ASSERT_EQ(impulse.samples.size(), 48000u);
  EXPECT_EQ(impulse.samples[0], 1.0);  // Dry 1 from the preset, Gain 2 from the command line
  // The delayed impulse is scaled by Gain, 2 * 1.0, so the command line has overridden the
  // preset's value.
  EXPECT_EQ(impulse.samples[1], 2.0);
  EXPECT_EQ(FormatOf(dir_.File("renders/a/Comb-1-2-impulse.wav")),
            SF_FORMAT_WAV | SF_FORMAT_DOUBLE);
}

}  // namespace
}  // namespace VelmoraRender
