/*
 * Checks how text is quoted for gnuplot, that a real plot comes out as a PNG, and what is reported
 * when gnuplot cannot be found. The drawing tests work in a ScratchDir, whose listing shows
 * whether anything besides the plot was left behind. The successful drawing needs gnuplot on the
 * PATH.
 */
#include "tests/tools/ScratchDir.h"
#include "tools/render/RenderError.h"
#include "tools/render/ResponsePlot.h"
#include "tools/render/SignalGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace VelmoraRender {
namespace {

bool IsPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  // The stream turns false when fewer than 8 bytes were read, so a missing or short file counts as
  // no PNG.
  return file && std::string(signature, 8) == "\x89PNG\r\n\x1a\n";
}

TEST(ResponsePlot, QuotesTitlesSoTheScriptCannotBeBroken) {
  const struct {
    const char* text;
    const char* literal;
  } rows[] = {
      {"FIR comb filter", "'FIR comb filter'"},
      {"it's", "'it''s'"},
      {"a\nb\rc\td", "'a b c d'"},
      {"`rm -rf /` @macro \\n \"x\"",
       "'`rm -rf /` @macro \\n \"x\"'"},  // nothing substitutes in '...'
  };
  for (const auto& row : rows)
    EXPECT_EQ(GnuplotString(row.text), row.literal) << row.text;
}

TEST(ResponsePlot, DrawsAPngAndLeavesNothingElse) {
  ScratchDir dir;
  std::vector<double> ir = GenerateImpulse(44100);
  ir[44] = 0.5;
  const std::string target = dir.File("plot.png");
  WriteResponsePlot(target, "it's a\n\"title\" `x` ; @y", ir, 44100.0);
  EXPECT_TRUE(IsPng(target));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"plot.png"});
}

TEST(ResponsePlot, ReportsAMissingGnuplotAndCleansUp) {
  ScratchDir dir;
  const char* path = std::getenv("PATH");
  const std::string saved = path != nullptr ? path : "";
  // The scratch folder is empty, so no gnuplot can be found there. PATH belongs to the whole
  // process and is put back below for later tests.
  setenv("PATH", dir.Path().c_str(), 1);
  try {
    WriteResponsePlot(dir.File("plot.png"), "t", GenerateImpulse(1000), 1000.0);
    ADD_FAILURE() << "drew without gnuplot";
  } catch (const RenderError& e) {
    EXPECT_STREQ(e.what(), "cannot run gnuplot: No such file or directory");
  }
  setenv("PATH", saved.c_str(), 1);
  EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
}  // namespace VelmoraRender
