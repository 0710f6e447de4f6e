/*
 * Turns the command line into a RenderOptions in two passes: the first looks only for a request
 * for help, the second sorts each word into an option, a parameter setting or a file name. Rules
 * that join several arguments are checked after the second pass, so they hold in whatever order
 * the words came. Errors leave as exceptions, so a caller never gets half-filled options. A
 * repeated option replaces its earlier value, except that parameter settings add up in the order
 * given.
 */
#include "tools/render/ArgumentParser.h"

#include "tools/render/NumberText.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

namespace VelmoraRender {

namespace {

// The error messages in ApplyOption and parts of the usage text spell these limits out, so they
// have to change together.
constexpr long long kMinRate = 1000;
constexpr long long kMaxRate = 768000;
constexpr long long kMaxBlock = 65536;

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Both bounds are allowed values. The callers pass bounds that fit an int, which is what makes
// their casts of the result lossless.
long long ParseBounded(const std::string& text, long long low, long long high,
                       const std::string& what, const std::string& expected) {
  long long value = 0;
  if (!ParseInteger(text, value) || value < low || value > high)
    throw UsageError("bad " + what + " " + Quoted(text) + " (expected " + expected + ")");
  return value;
}

// Applies one option that takes a value.
void ApplyOption(RenderOptions& options, const std::string& name, const std::string& value) {
  // The names here must agree with TakesValue, which filters them first. The last branch takes
  // whatever is left as --out, so a name added only to TakesValue would set the output folder.
  if (name == "--preset") {
    if (value.empty())
      throw UsageError("empty preset name");
    options.hasPreset = true;
    options.preset = value;
  } else if (name == "--plugin") {
    if (value.empty())
      throw UsageError("empty plug-in path");
    options.engine.plugin = value;
  } else if (name == "--param") {
    options.parameters.push_back(ParseParameterSetting(value));
  } else if (name == "--rate") {
    options.rate = static_cast<int>(ParseBounded(value, kMinRate, kMaxRate, "sample rate",
                                                 "a whole number of Hz from 1000 to 768000"));
  } else if (name == "--block") {
    options.blockSize =
        static_cast<int>(ParseBounded(value, 1, kMaxBlock, "block size", "1 to 65536"));
  } else if (name == "--precision") {
    // Compared as text, so "032" or "32.0" is refused although its value would fit.
    if (value != "32" && value != "64")
      throw UsageError("bad precision " + Quoted(value) + " (expected 32 or 64)");
    options.precision = value == "32" ? 32 : 64;
  } else if (name == "--snapshot") {
    if (value.empty())
      throw UsageError("empty snapshot file name");
    options.snapshot = value;
    options.engine.paintsEditor = true;
  } else {  // --out
    if (value.empty())
      throw UsageError("empty output folder");
    // Kept apart from the name so that the later checks can refuse a misplaced --out even when it
    // names the default folder.
    options.hasOutDir = true;
    options.outDir = value;
  }
}

bool TakesValue(const std::string& name) {
  return name == "--preset" || name == "--plugin" || name == "--param" || name == "--rate" ||
         name == "--block" || name == "--precision" || name == "--out" || name == "--snapshot";
}

}  // namespace

// Splits at the first '=' and then at the first ':' of the value. "Delay=10:50" gives a ramp from
// 10 to 50, and "Delay=10" gives 10 for both ends, a constant.
ParameterArgument ParseParameterSetting(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0)
    throw UsageError("malformed parameter setting " + Quoted(text) + " (expected NAME=VALUE)");
  ParameterArgument parameter;
  parameter.name = text.substr(0, equals);
  const std::string value = text.substr(equals + 1);
  const auto colon = value.find(':');
  // Without a colon the position is npos, and substr then takes the whole value.
  const std::string from = value.substr(0, colon);
  const std::string to = colon == std::string::npos ? from : value.substr(colon + 1);
  if (!ParseDouble(from, parameter.from) || !ParseDouble(to, parameter.to))
    throw UsageError("bad value " + Quoted(value) + " for parameter " + Quoted(parameter.name) +
                     " (expected a number or FROM:TO)");
  return parameter;
}

RenderOptions ParseArguments(const std::vector<std::string>& args) {
  RenderOptions options;
  // --help wins over everything else on the line, so a half-written command still shows it.
  for (const auto& arg : args) {
    // Words after "--" are file names, so a "--help" there is not a request for help.
    if (arg == "--")
      break;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      // The rest of the line is left unchecked and the other fields keep their defaults.
      return options;
    }
  }

  std::vector<std::string> files;
  bool filesOnly = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The order of these tests matters. "--" and "--direct" come before the general test for "--",
    // and options come before the search for '=', or "--rate=48000" would be read as a parameter
    // setting.
    if (filesOnly) {
      files.push_back(arg);
    } else if (arg == "--") {
      filesOnly = true;
    } else if (arg == "--direct") {
      options.engine.direct = true;
    } else if (StartsWith(arg, "--")) {
      // Only the first '=' divides the word, so "--param=Delay=10" passes "Delay=10" on as the
      // value.
      const auto equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      // The plain form was taken above, so this catches "--direct=...".
      if (name == "--direct")
        throw UsageError("option \"--direct\" takes no value");
      if (!TakesValue(name))
        throw UsageError("unknown option " + Quoted(name));
      if (equals != std::string::npos) {
        ApplyOption(options, name, arg.substr(equals + 1));
      } else if (i + 1 < args.size()) {
        // The next word is the value whatever it looks like, which lets --param take a name
        // starting with '-'. Advancing i keeps the loop from reading that word again.
        ApplyOption(options, name, args[++i]);
      } else {
        throw UsageError("option " + Quoted(name) + " needs a value");
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + Quoted(arg));
    } else if (arg.find('=') != std::string::npos) {
      // A file name containing '=' also lands here unless it follows "--".
      options.parameters.push_back(ParseParameterSetting(arg));
    } else {
      // A lone "-" counts as a file name, because the option test above asks for more than one
      // character.
      files.push_back(arg);
    }
  }

  if (options.engine.direct && !options.engine.plugin.empty())
    throw UsageError("--direct and --plugin exclude each other");
  // ApplyOption refuses an empty name, so an empty snapshot here means the option was not given.
  // The same holds for the plug-in path above.
  if (!options.snapshot.empty()) {
    if (!files.empty())
      throw UsageError("--snapshot writes only the editor's picture; give no sound files");
    if (options.hasOutDir)
      throw UsageError("--out applies only to the default job, not to --snapshot");
  }
  if (files.size() == 1)
    throw UsageError("missing output file after " + Quoted(files[0]));
  if (files.size() > 2)
    throw UsageError("unexpected argument " + Quoted(files[2]) + " (expected INPUT OUTPUT)");
  if (files.size() == 2) {
    // An empty word, such as a quoted empty shell variable, gets this far as a file name.
    if (files[0].empty() || files[1].empty())
      throw UsageError("empty file name");
    options.input = files[0];
    options.output = files[1];
    // A rate of 0 stands for no --rate; kMinRate keeps a given rate from being 0.
    if (options.rate != 0)
      throw UsageError("--rate applies only to generated signals; the input file sets the rate");
    if (options.hasOutDir)
      throw UsageError("--out applies only to the default job; name the output file instead");
  }
  // The editor picture comes from the effect itself: through the VST 3 interface an editor is
  // only a window, and that only on Windows.
  if (options.engine.paintsEditor && !options.engine.plugin.empty())
    throw UsageError(
        "--snapshot pictures the effect's own editor, not a module's; leave out --plugin");
  return options;
}

// Option names, limits and defaults are written out by hand here, so a change to the parser needs
// one in this text as well.
std::string UsageText() {
  return "usage: velmora-render [options] [NAME=VALUE ...] [INPUT.wav OUTPUT.wav]\n"
         "\n"
         "Renders a mono WAV file through the effect into a WAV file of the same rate and length.\n"
         "Without files it runs the default job: every preset over a generated 1 s chirp and a "
         "unit\n"
         "impulse, written to out/<preset>-signal.wav, out/<preset>-impulse.wav and a plot "
         "out/<preset>.png.\n"
         "\n"
         "options:\n"
         "  --preset NAME|NUMBER  load this preset (a name, else a number from 0) before the "
         "parameters;\n"
         "                        by default the first preset; in the default job, render only "
         "this one\n"
         "  NAME=VALUE            set a parameter by its exact name, in its own units\n"
         "  NAME=FROM:TO          ramp a parameter over the file, set at the start of each block\n"
         "  --param NAME=VALUE    the same, for any name (also one starting with '-')\n"
         "  --rate HZ             sample rate of the generated signals (default 44100)\n"
         "  --block N             frames per block, 1 to 65536 (default 512)\n"
         "  --precision 32|64     32: process as a single-precision host and write 32-bit float "
         "WAV\n"
         "                        (default); 64: double precision and 64-bit float WAV\n"
         "  --out DIR             folder of the default job (default out)\n"
         "  --plugin PATH         render through this VST 3 module (a .vst3 bundle or binary); by\n"
         "                        default the Velmora bundle built beside this program (the\n"
         "                        installed one, /usr/lib/vst3/Velmora.vst3, once installed)\n"
         "  --direct              render through the effect itself, not through a VST 3 module\n"
         "  --snapshot FILE.png   write the editor as it looks with the preset and parameters "
         "given, as a\n"
         "                        PNG picture, and render nothing\n"
         "  --help                this text, with the engine's presets and parameters\n"
         "  --                    every later argument is a file name\n"
         "\n"
         "Exit status: 0 done, 1 failed (files, engine, plotting), 2 bad command line.\n";
}

}  // namespace VelmoraRender
