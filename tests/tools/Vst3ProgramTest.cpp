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

// Each test gets its own folder holding only a unit impulse at 48 kHz, so a render of it is the
// impulse response itself.
class Vst3ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::vector<double> impulse(2000, 0.0);
    impulse[0] = 1.0;
    WriteFloatWav(dir_.File("in.wav"), impulse, 48000, 64);
  }

  // The program runs inside the scratch folder, so relative names in the arguments resolve there
  // and what it writes shows up in the folder's listing.
  ProgramRun Run(std::vector<std::string> args) { return RunProgram(kProgram, args, dir_.Path()); }

  // Options come first, then the two file names. A failed run gives an empty vector, so an output
  // file left by an earlier call in the same test is never taken for its result.
  std::vector<double> Render(std::vector<std::string> args) {
    args.insert(args.end(), {"in.wav", "out.wav"});
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? ReadMonoAudio(dir_.File("out.wav")).samples : std::vector<double>();
  }

  ScratchDir dir_;
};

TEST_F(Vst3ProgramTest, EveryEngineRendersTheFirCombAlike) {
  std::vector<double> comb(2000, 0.0);
  comb[0] = 1.0;
  comb[48] = 0.5;  // 1 ms at 48 kHz
  const std::vector<std::vector<std::string>> engines = {
      {}, {"--plugin", VELMORA_BUNDLE}, {"--direct"}};
  for (const auto& engine : engines) {
    SCOPED_TRACE(engine.empty() ? "default" : engine[0]);
    std::vector<std::string> args = engine;
    // At 64 bits the samples can be compared exactly, with no tolerance.
    args.insert(args.end(), {"--precision", "64", "--preset", "FIR comb filter"});
    EXPECT_EQ(Render(args), comb);
  }
}

TEST_F(Vst3ProgramTest, ARampRendersAsThroughTheEffect) {
  // The 2000 samples make 20 blocks of 100, over which the delay travels from 0.5 to 20 ms. The
  // feedback of the comb carries a wrong step in one block into later output.
  const std::vector<std::string> ramp = {
      "--precision", "64", "--block", "100", "--preset", "IIR comb filter", "Delay=0.5:20"};
  std::vector<std::string> direct = ramp;
  // This option is the only difference between the two commands, so a mismatch comes from the way
  // the effect is reached.
  direct.push_back("--direct");
  const std::vector<double> expected = Render(direct);
  EXPECT_EQ(Render(ramp), expected);
}

// The editor's picture comes from the effect itself, whatever the default engine.
TEST_F(Vst3ProgramTest, SnapshotPaintsTheEffectsOwnEditor) {
  const ProgramRun run = Run({"--snapshot", "editor.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::ifstream file(dir_.File("editor.png"), std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(Vst3ProgramTest, HelpDescribesTheBuiltModule) {
  const ProgramRun run = Run({"--help"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Only fragments are looked for, so the rest of the help may change. The newline at the end of
  // three of them pins where the line stops.
  for (const char* line : {"--plugin PATH", "--direct", "  0  \"FIR comb filter\"\n",
                           "  3  \"Delay\"\n", "  \"Feedforward\"  -100 to 100\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << " in\n" << run.out;
}

// Exit code 1 stands for a module that could not be loaded, 2 for a command line that is
// contradictory or malformed.
TEST_F(Vst3ProgramTest, RefusesAModuleItCannotHostOrAContradictoryChoice) {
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
    // Finding the message at position 0 tests for a prefix, which leaves the text after it free,
    // such as whatever follows "cannot load".
    EXPECT_EQ(run.err.rfind(row.message, 0), 0u) << run.err;
    // The first newline must also be the last character. Empty output would pass here, since 0
    // minus 1 wraps to npos, but the prefix check catches it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    // A refused run must leave no output behind. The rows share one folder, so a leftover would
    // fail the later rows as well.
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"in.wav"}) << row.message;
  }
}

}  // namespace
}  // namespace VelmoraRender
