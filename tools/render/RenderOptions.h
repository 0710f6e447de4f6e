#pragma once
#include <string>
#include <vector>

namespace VelmoraRender {

// A parameter setting as given on the command line: NAME=VALUE holds one value (from == to),
// NAME=FROM:TO a ramp over the rendered file.
struct ParameterArgument {
  std::string name;
  double from = 0.0;
  double to = 0.0;
};

// What renders: the effect itself (--direct), or a VST 3 module (--plugin PATH; empty: the
// program's own default). With --snapshot the engine must also paint the effect's editor.
struct EngineChoice {
  bool direct = false;
  std::string plugin;
  bool paintsEditor = false;
};

// The command line, parsed but not yet checked against an engine.
struct RenderOptions {
  bool help = false;
  EngineChoice engine;
  bool hasPreset = false;
  std::string preset;                         // a name, or else a number
  std::vector<ParameterArgument> parameters;  // in command-line order; a later one wins
  int rate = 0;                               // 0: not given (44100 for generated signals)
  int blockSize = 512;
  int precision = 32;  // 32 or 64
  bool hasOutDir = false;
  std::string outDir = "out";  // the default job's folder
  std::string input;           // input and output both empty: the default job
  std::string output;
  std::string snapshot;     // a PNG of the editor instead of any rendering
  int snapshotScale = 100;  // the snapshot's scale in hundredths (--scale 1.5 is 150)
  bool hasScale = false;

  bool DefaultJob() const { return input.empty() && output.empty() && snapshot.empty(); }
};

}  // namespace VelmoraRender
