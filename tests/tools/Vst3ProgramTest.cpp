// The velmora-render program as built, run as a process: by default it renders through the
// Velmora bundle beside it, with --plugin through the module named, with --direct through the
// effect itself, and all three agree.
#include "tests/tools/ScratchDir.h"
#include "tools/render/WavFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace VelmoraRender {
namespace {

const std::string kProgram = VELMORA_RENDER_PROGRAM;

// Each test starts with a new folder holding only in.wav and runs the program with that folder as
// its working directory. File names on the command line can therefore stay relative, and one
// test's output cannot reach another.
class Vst3ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A single 1.0 followed by zeros makes a render the impulse response itself, so the expected
    // output can be written down sample by sample. At 64 bits the file stores the doubles
    // unrounded.
    std::vector<double> impulse(2000, 0.0);
    impulse[0] = 1.0;
    WriteFloatWav(dir_.File("in.wav"), impulse, 48000, 64);
  }

  ProgramRun Run(std::vector<std::string> args) { return RunProgram(kProgram, args, dir_.Path()); }

  // The two file names go after whatever options the caller gives. A failed run is recorded with
  // its error text and yields an empty vector, so the test carries on without reading a missing or
  // stale out.wav.
  std::vector<double> Render(std::vector<std::string> args) {
    args.insert(args.end(), {"in.wav", "out.wav"});
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? ReadMonoAudio(dir_.File("out.wav")).samples : std::vector<double>();
  }

  ScratchDir dir_;
};

TEST_F(Vst3ProgramTest, EveryEngineRendersTheFirCombAlike) {
  // A FIR comb adds one echo and no more, so everything but samples 0 and 48 has to be exactly
  // zero. The 64-bit precision asked for below permits a comparison without tolerance.
  std::vector<double> comb(2000, 0.0);
  comb[0] = 1.0;
  comb[48] = 0.5;  // 1 ms at 48 kHz
  const std::vector<std::vector<std::string>> engines = {
      {}, {"--plugin", VELMORA_BUNDLE}, {"--direct"}};
  for (const auto& engine : engines) {
    SCOPED_TRACE(engine.empty() ? "default" : engine[0]);
    std::vector<std::string> args = engine;
    args.insert(args.end(), {"--precision", "64", "--preset", "FIR comb filter"});
    EXPECT_EQ(Render(args), comb);
  }
}

TEST_F(Vst3ProgramTest, ARampRendersAsThroughTheEffect) {
  // With 100-sample blocks the 2000 samples take 20 blocks, so the delay moves many times on its
  // way from 0.5 to 20. The feedback carries a wrong delay in one block into later ones.
  const std::vector<std::string> ramp = {
      "--precision", "64", "--block", "100", "--preset", "IIR comb filter", "Delay=0.5:20"};
  std::vector<std::string> direct = ramp;
  direct.push_back("--direct");
  const std::vector<double> expected = Render(direct);
  EXPECT_EQ(Render(ramp), expected);
}

// A stereo file comes out stereo, each channel what the mono render of that channel gives, through
// the module and through the effect itself, at both precisions; a file of three channels is
// refused.
TEST_F(Vst3ProgramTest, AStereoFileRendersEachChannelThroughItsOwnLine) {
  // The channels carry different impulses at different places, so swapping or mixing them changes
  // the result. The right one stays silent until sample 100, past the left's first echo at 96; the
  // last check in the loop relies on that.
  std::vector<double> left(3000, 0.0), right(3000, 0.0);
  left[0] = 1.0;
  right[100] = 0.5;
  right[1500] = -0.75;
  WriteFloatWavChannels(dir_.File("stereo.wav"), {left, right}, 48000, 64);
  WriteFloatWav(dir_.File("left.wav"), left, 48000, 64);
  WriteFloatWav(dir_.File("right.wav"), right, 48000, 64);
  for (const char* precision : {"32", "64"}) {
    for (const std::vector<std::string>& engine :
         std::vector<std::vector<std::string>>{{}, {"--direct"}}) {
      SCOPED_TRACE(std::string(precision) + (engine.empty() ? " module" : " direct"));
      std::vector<std::string> args = engine;
      args.insert(args.end(), {"--precision", precision, "--block", "100", "--preset",
                               "IIR comb filter", "Delay=2"});
      // Render() is fixed to in.wav and out.wav, so this takes both names. It only records a bad
      // exit code and does not stop the test.
      const auto run = [&](const char* in, const char* out) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {in, out});
        const ProgramRun result = Run(all);
        EXPECT_EQ(result.exitCode, 0) << result.err;
      };
      run("stereo.wav", "out.wav");
      run("left.wav", "left-out.wav");
      run("right.wav", "right-out.wav");
      const Audio out = ReadAudio(dir_.File("out.wav"));
      ASSERT_EQ(out.channels.size(), 2u);
      EXPECT_EQ(out.sampleRate, 48000);
      EXPECT_EQ(out.channels[0], ReadMonoAudio(dir_.File("left-out.wav")).samples);
      EXPECT_EQ(out.channels[1], ReadMonoAudio(dir_.File("right-out.wav")).samples);
      EXPECT_EQ(out.channels[1][96], 0.0);  // nothing of the left's first echo (2 ms at 48 kHz)
    }
  }
  WriteFloatWavChannels(dir_.File("three.wav"), {left, left, right}, 48000, 32);
  const ProgramRun refused = Run({"three.wav", "out3.wav"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("only mono and stereo files are rendered"), std::string::npos)
      << refused.err;
}

// The editor's picture comes from the effect itself, whatever the default engine.
TEST_F(Vst3ProgramTest, SnapshotPaintsTheEffectsOwnEditor) {
  const ProgramRun run = Run({"--snapshot", "editor.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream file(dir_.File("editor.png"), std::ios::binary);
  // Zeroed first, so a missing or short file leaves bytes that cannot match the eight-byte PNG
  // signature.
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(Vst3ProgramTest, HelpDescribesTheBuiltModule) {
  const ProgramRun run = Run({"--help"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* line : {"--plugin PATH", "--direct", "  0  \"FIR comb filter\"\n",
                           "  3  \"Delay\"\n", "  \"Feedforward\"  -100 to 100\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
}

TEST_F(Vst3ProgramTest, RefusesAModuleItCannotHostOrAContradictoryChoice) {
  // The exit code tells the cause: 1 when the chosen module fails to load, 2 when the command line
  // itself is at fault. As a plug-in, in.wav exists but is no module, so its message differs from
  // the missing path's.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } rows[] = {
      {{"--plugin", "missing/Nothing.vst3", "in.wav", "out.wav"},
       1,
       "velmora-render: cannot load the VST 3 module \"missing/Nothing.vst3\": no module binary"},
      {{"--plugin", "in.wav", "in.wav", "out.wav"},
       1,
       "velmora-render: cannot load the VST 3 module \"in.wav\": cannot load"},
      {{"--direct", "--plugin", VELMORA_BUNDLE, "in.wav", "out.wav"},
       2,
       "velmora-render: --direct and --plugin exclude each other"},
      {{"--plugin=", "in.wav", "out.wav"}, 2, "velmora-render: empty plug-in path"},
      {{"--snapshot", "editor.png", "--plugin", VELMORA_BUNDLE},
       2,
       "velmora-render: --snapshot pictures the effect's own editor, not a module's"},
  };
  for (const auto& row : rows) {
    const ProgramRun run = Run(row.args);
    EXPECT_EQ(run.exitCode, row.exitCode) << row.message;
    // Only the start is compared, which leaves the rest of the line free to vary.
    EXPECT_EQ(run.err.rfind(row.message, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    // A refused run must leave neither out.wav nor editor.png behind.
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"in.wav"}) << row.message;
  }
}

}  // namespace
}  // namespace VelmoraRender
