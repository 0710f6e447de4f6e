// The render program's --snapshot: the editor, as the chosen preset and parameters show it,
// written as a PNG that decodes to exactly the painted screen.
#include "tests/tools/ScratchDir.h"
#include "tools/render/DefaultEngine.h"
#include "tools/render/RenderProgram.h"

#include "effect/Velmora.h"
#include "effect/VelmoraEditor.h"
#include "graphics/IGraphicsHeadless.h"
#include "platform/kit/KIT_PngLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace VelmoraRender {
namespace {

// Reads the whole file into memory and decodes it. A file that cannot be opened gives an empty
// buffer rather than an error here, so callers check the returned pointer before they use the
// picture.
std::unique_ptr<KIT_IBitmap> ReadPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this a variable; without them the line
  // would declare a function named bytes.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  return KIT_DecodePng(bytes.data(), bytes.size());
}

// The number of pixels where the picture differs from the effect's own editor painted whole.
int DifferencesFromEditor(const KIT_IBitmap& picture, Velmora& effect) {
  IGraphicsHeadless* editor = HeadlessVelmoraEditor(effect);
  // The result -1 stands for no comparison: no editor, a failed paint or another size. It fails
  // the checks for exactly 0 and those for more than 0 alike, so it cannot pass as a match or as a
  // difference.
  if (!editor || !editor->PaintAll())
    return -1;
  const KIT_IBitmap& screen = *editor->GetScreen();
  if (picture.Width() != screen.Width() || picture.Height() != screen.Height())
    return -1;
  int different = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x)
      different += picture.PixelAt(x, y) != screen.PixelAt(x, y);
  return different;
}

class SnapshotProgramTest : public ::testing::Test {
protected:
  int Run(const std::vector<std::string>& args) {
    return RunRenderProgram(args, CreateDefaultEngine, out_, err_);
  }
  std::string File(const char* name) const { return scratch_.File(name); }

  ScratchDir scratch_;
  std::ostringstream out_, err_;
};

TEST_F(SnapshotProgramTest, DefaultsAsTheEditorPaintsThem) {
  ASSERT_EQ(Run({"--snapshot", File("editor.png")}), 0) << err_.str();
  EXPECT_NE(out_.str().find("wrote " + File("editor.png")), std::string::npos) << out_.str();
  const auto picture = ReadPng(File("editor.png"));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), 300);
  EXPECT_EQ(picture->Height(), 100);
  Velmora effect;
  EXPECT_EQ(DifferencesFromEditor(*picture, effect), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.Path()),
                          std::filesystem::directory_iterator()),
            1)
      << "the picture and nothing else";
}

TEST_F(SnapshotProgramTest, PresetAndParametersShow) {
  ASSERT_EQ(Run({"--snapshot", File("all-pass.png"), "--preset", "All pass", "Delay=500"}), 0)
      << err_.str();
  const auto picture = ReadPng(File("all-pass.png"));
  ASSERT_NE(picture, nullptr);
  Velmora effect;
  EXPECT_GT(DifferencesFromEditor(*picture, effect), 0) << "not the defaults";
  // Preset 2 is "All pass" in the program's list and parameter 0 is Delay. The delay follows the
  // preset, so 500 stands whatever the preset sets, and the controls are refreshed before the
  // editor is painted again.
  effect.LoadPreset(2);
  effect.GetParameter(0)->SetValue(500.0);
  effect.RefreshEditorControls();
  EXPECT_EQ(DifferencesFromEditor(*picture, effect), 0);
}

TEST_F(SnapshotProgramTest, RefusedCommandLines) {
  struct Case {
    std::vector<std::string> args;
    // 2 for a command line that is refused, 1 for a well-formed one whose picture cannot be
    // written, here because the folder does not exist.
    int exitCode;
  } cases[] = {
      {{"--snapshot", File("x.png"), "in.wav", "out.wav"}, 2},
      {{"--snapshot", File("x.png"), "Delay=1:500"}, 2},
      {{"--snapshot", File("x.png"), "--out", File("out")}, 2},
      {{"--snapshot", ""}, 2},
      {{"--snapshot"}, 2},
      {{"--snapshot", File("x.png"), "Dealy=5"}, 2},
      {{"--snapshot", File("no-such-folder/x.png")}, 1},
  };
  for (const Case& c : cases) {
    // Emptied for each case, as the stream gathers text over runs; the search at position 0 then
    // proves that this run's message begins with the program's name.
    err_.str("");
    EXPECT_EQ(Run(c.args), c.exitCode) << c.args.back();
    EXPECT_EQ(err_.str().rfind("velmora-render: ", 0), 0u) << err_.str();
  }
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.Path())) << "no file, not even a partial one";
}

}  // namespace
}  // namespace VelmoraRender
