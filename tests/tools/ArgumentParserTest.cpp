/*
 * Drives ParseArguments with tables of command lines, one table for lines that must parse and one
 * for lines that must be refused. An accepted line is flattened by Summary into one string, so a
 * single comparison covers the options together, including those left at their defaults. A refused
 * line must throw a RenderError of kind Usage whose text begins with the message in its row. Rows
 * are independent of each other, and failures are reported with the arguments in brackets, so that
 * empty or blank-padded ones stay visible.
 */
#include "tools/render/ArgumentParser.h"
#include "tools/render/RenderError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VelmoraRender {
namespace {

using Args = std::vector<std::string>;

// The options as one comparable line, so a table row can state all it expects.
std::string Summary(const RenderOptions& o) {
  // Help does not end the summary early: the help rows also require the other options to hold
  // their defaults, even after an unknown option on the same line.
  std::string s = o.help ? "help " : "";
  if (o.engine.direct)
    s += "direct ";
  if (!o.engine.plugin.empty())
    s += "plugin=" + o.engine.plugin + " ";
  // The flag is tested rather than the text, so a preset wrongly marked as given would show up as
  // "preset= ".
  if (o.hasPreset)
    s += "preset=" + o.preset + " ";
  // A fixed value appears as a ramp with equal ends, and std::to_string prints six decimals:
  // "Delay=10" becomes "Delay=10.000000:10.000000".
  for (const auto& p : o.parameters)
    s += p.name + "=" + std::to_string(p.from) + ":" + std::to_string(p.to) + " ";
  s += "rate=" + std::to_string(o.rate) + " block=" + std::to_string(o.blockSize) +
       " bits=" + std::to_string(o.precision) + " out=" + o.outDir;
  // File names are left out for the default job, so a row without " in=" also states that
  // DefaultJob() is true.
  if (!o.DefaultJob())
    s += " in=" + o.input + " to=" + o.output;
  return s;
}

TEST(ArgumentParser, AcceptsEveryFormOfOption) {
  struct Row {
    Args args;
    std::string expected;
  };
  // A rate of 0 is what the options hold when no --rate is given. In the ramp row, "+1e1:-2.5E-1"
  // shows that signs and exponents of either case are read, giving 10 to -0.25. The "-odd name=1"
  // row shows that the word after --param is taken as its value even when it starts with a dash.
  const std::vector<Row> rows = {
      {{}, "rate=0 block=512 bits=32 out=out"},
      {{"in.wav", "out.wav"}, "rate=0 block=512 bits=32 out=out in=in.wav to=out.wav"},
      {{"--preset", "All pass", "--block", "64", "--precision", "64"},
       "preset=All pass rate=0 block=64 bits=64 out=out"},
      {{"--preset=3", "--rate=48000", "--out=renders"},
       "preset=3 rate=48000 block=512 bits=32 out=renders"},
      {{"Delay=10", "--param", "Feedback=-10.5"},
       "Delay=10.000000:10.000000 Feedback=-10.500000:-10.500000 rate=0 block=512 bits=32 out=out"},
      {{"Delay=10:200", "--param=Blend=+1e1:-2.5E-1"},
       "Delay=10.000000:200.000000 Blend=10.000000:-0.250000 rate=0 block=512 bits=32 out=out"},
      {{"--param", "-odd name=1", "--rate", "768000", "--block", "1"},
       "-odd name=1.000000:1.000000 rate=768000 block=1 bits=32 out=out"},
      // After "--" everything is a file name, even text with '=' or a leading '-'.
      {{"Gain=1", "--", "a=b.wav", "-out.wav"},
       "Gain=1.000000:1.000000 rate=0 block=512 bits=32 out=out in=a=b.wav to=-out.wav"},
      {{"-", "out.wav"}, "rate=0 block=512 bits=32 out=out in=- to=out.wav"},
      {{"--plugin", "x/Echo.vst3", "in.wav", "out.wav"},
       "plugin=x/Echo.vst3 rate=0 block=512 bits=32 out=out in=in.wav to=out.wav"},
      {{"--plugin=a b.vst3", "--plugin", "c.vst3"},
       "plugin=c.vst3 rate=0 block=512 bits=32 out=out"},  // the last wins
      {{"--direct", "--preset", "1"}, "direct preset=1 rate=0 block=512 bits=32 out=out"},
      // --help wins over whatever else the line holds.
      {{"--bogus", "x", "--help"}, "help rate=0 block=512 bits=32 out=out"},
      {{"-h"}, "help rate=0 block=512 bits=32 out=out"},
  };
  for (const auto& row : rows) {
    std::string joined;
    for (const auto& a : row.args)
      joined += "[" + a + "]";
    // Catching inside the loop turns a wrongly refused line into one failure and lets the
    // remaining rows run.
    try {
      EXPECT_EQ(Summary(ParseArguments(row.args)), row.expected) << joined;
    } catch (const RenderError& e) {
      ADD_FAILURE() << joined << " threw: " << e.what();
    }
  }
}

TEST(ArgumentParser, RefusesMalformedLinesWithAUsageError) {
  struct Row {
    Args args;
    std::string message;
  };
  // Number limits are tested just outside the range: 999 and 768001 for the rate, 0 and 65537 for
  // the block size. Trailing text, leading blanks, overflow, nan and inf are refused too, so a
  // number has to be finite and fill its whole field.
  const std::vector<Row> rows = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"--rate"}, "option \"--rate\" needs a value"},
      {{"--rate", "44.1k"},
       "bad sample rate \"44.1k\" (expected a whole number of Hz from 1000 to 768000)"},
      {{"--rate", "999"}, "bad sample rate \"999\""},
      {{"--rate", "768001"}, "bad sample rate \"768001\""},
      {{"--rate", "99999999999999999999"}, "bad sample rate \"99999999999999999999\""},
      {{"--block", "0"}, "bad block size \"0\" (expected 1 to 65536)"},
      {{"--block", "65537"}, "bad block size \"65537\""},
      {{"--block", " 64"}, "bad block size \" 64\""},
      {{"--precision", "16"}, "bad precision \"16\" (expected 32 or 64)"},
      {{"--preset", ""}, "empty preset name"},
      {{"--out="}, "empty output folder"},
      {{"--plugin="}, "empty plug-in path"},
      {{"--plugin"}, "option \"--plugin\" needs a value"},
      {{"--direct=1"}, "option \"--direct\" takes no value"},
      {{"--direct", "--plugin", "a.vst3"}, "--direct and --plugin exclude each other"},
      {{"--snapshot", "e.png", "--plugin", "a.vst3"},
       "--snapshot pictures the effect's own editor, not a module's; leave out --plugin"},
      {{"=5"}, "malformed parameter setting \"=5\" (expected NAME=VALUE)"},
      {{"--param", "Delay"}, "malformed parameter setting \"Delay\""},
      {{"Delay="}, "bad value \"\" for parameter \"Delay\""},
      {{"Delay=10ms"}, "bad value \"10ms\" for parameter \"Delay\""},
      {{"Delay=nan"}, "bad value \"nan\" for parameter \"Delay\""},
      {{"Delay=inf:1"}, "bad value \"inf:1\" for parameter \"Delay\""},
      {{"Delay=1e999"}, "bad value \"1e999\" for parameter \"Delay\""},
      {{"Delay=1:"}, "bad value \"1:\" for parameter \"Delay\""},
      {{"Delay=1:2:3"}, "bad value \"1:2:3\" for parameter \"Delay\""},
      {{"in.wav"}, "missing output file after \"in.wav\""},
      {{"a.wav", "b.wav", "c.wav"}, "unexpected argument \"c.wav\""},
      {{"", "b.wav"}, "empty file name"},
      {{"--rate", "48000", "a.wav", "b.wav"}, "--rate applies only to generated signals"},
      {{"--out", "x", "a.wav", "b.wav"}, "--out applies only to the default job"},
      // A control character in user text must not break the one-line message.
      {{"--preset", "1", "--bogus\nline"}, "unknown option \"--bogus\\nline\""},
  };
  for (const auto& row : rows) {
    std::string joined;
    for (const auto& a : row.args)
      joined += "[" + a + "]";
    try {
      ParseArguments(row.args);
      // Reached only when the parser returned normally, which is the failure here.
      ADD_FAILURE() << joined << " was accepted";
    } catch (const RenderError& e) {
      EXPECT_EQ(e.kind(), RenderError::Usage) << joined;
      // rfind with position 0 can match only at the start, so the result 0 means "begins with".
      // That lets a row leave out the tail, such as the "(expected ...)" hint that another row
      // already spells out.
      EXPECT_EQ(std::string(e.what()).rfind(row.message, 0), 0u) << joined << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace VelmoraRender
