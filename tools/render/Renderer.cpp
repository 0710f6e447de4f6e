/*
 * Runs whole signals through an engine in blocks and collects output of the same length.
 * RenderSignal wraps its signal as a list of one channel for RenderChannels, which checks the
 * inputs, allocates the outputs and turns what escapes from Render into a RenderError. Render sets
 * the engine up in a fixed order, then walks the blocks, moving the ramps between them.
 */
#include "tools/render/Renderer.h"

#include "tools/render/NumberText.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

#include <algorithm>
#include <exception>

namespace VelmoraRender {

namespace {

void SetParameter(RenderEngine& engine, const ParameterRamp& ramp, long long block,
                  long long blocks) {
  const double value = ramp.ValueAt(block, blocks);
  if (!engine.SetParameter(ramp.index, value))
    throw Failure("the engine refused value " + FormatNumber(value) + " for parameter " +
                  Quoted(engine.ParameterName(ramp.index)));
}

void Render(RenderEngine& engine, const RenderSettings& settings,
            const std::vector<std::vector<double>>& inputs,
            std::vector<std::vector<double>>& outputs) {
  if (settings.blockSize < 1)
    throw Failure("block size must be at least 1");
  const int channels = static_cast<int>(inputs.size());
  // The channel count takes effect at the next Prepare, so it has to be set first.
  if (!engine.SetChannelCount(channels))
    throw Failure("the engine cannot render " + std::to_string(channels) + " channels");
  if (!engine.Prepare(settings.sampleRate, settings.blockSize, settings.doublePrecision))
    throw Failure("the engine cannot run at " + FormatNumber(settings.sampleRate) +
                  " Hz with blocks of " + std::to_string(settings.blockSize) +
                  (settings.doublePrecision ? " (64-bit)" : " (32-bit)"));
  if (settings.preset >= 0 && !engine.LoadPreset(settings.preset))
    throw Failure("the engine could not load preset " + Quoted(engine.PresetName(settings.preset)));

  const long long frames = static_cast<long long>(inputs[0].size());
  // Rounded up so a partial last block counts: 1000 frames in blocks of 512 give 1511 / 512 = 2.
  // No frames give 0 blocks, and the loop below never runs.
  const long long blocks = (frames + settings.blockSize - 1) / settings.blockSize;
  // Follows the preset, whose recall could otherwise replace these values. Fixed parameters are
  // set here once and not again.
  for (const auto& ramp : settings.parameters)
    SetParameter(engine, ramp, 0, blocks);

  for (long long block = 0; block < blocks; ++block) {
    // Block 0 already has its values. A ramp from 0 to 10 over 5 blocks goes 0, 2.5, 5, 7.5, 10.
    if (block > 0)
      for (const auto& ramp : settings.parameters)
        if (!ramp.Fixed())
          SetParameter(engine, ramp, block, blocks);
    const long long start = block * settings.blockSize;
    // The last block may be short: in the example of 1000 frames it starts at 512 and has 488.
    const int count = static_cast<int>(std::min<long long>(settings.blockSize, frames - start));
    if (channels == 1) {
      engine.Process(inputs[0].data() + start, outputs[0].data() + start, count);
      continue;
    }
    // One pointer per channel, each moved to the start of this block.
    std::vector<const double*> in;
    std::vector<double*> out;
    for (int c = 0; c < channels; ++c) {
      in.push_back(inputs[static_cast<size_t>(c)].data() + start);
      out.push_back(outputs[static_cast<size_t>(c)].data() + start);
    }
    engine.ProcessChannels(in.data(), out.data(), count);
  }
}

}  // namespace

std::vector<double> RenderSignal(RenderEngine& engine, const RenderSettings& settings,
                                 const std::vector<double>& input) {
  return RenderChannels(engine, settings, {input})[0];
}

std::vector<std::vector<double>> RenderChannels(RenderEngine& engine,
                                                const RenderSettings& settings,
                                                const std::vector<std::vector<double>>& inputs) {
  if (inputs.empty())
    throw Failure("nothing to render");
  // Render takes its frame count from the first channel, so a shorter one would be read and
  // written past its end.
  for (const auto& input : inputs)
    if (input.size() != inputs[0].size())
      throw Failure("the channels differ in length");
  std::vector<std::vector<double>> outputs(inputs.size(),
                                           std::vector<double>(inputs[0].size(), 0.0));
  // The engine is foreign code: whatever it throws ends this render as a reported failure.
  try {
    Render(engine, settings, inputs, outputs);
    return outputs;
  } catch (const RenderError&) {
    // Passed on unchanged; the next handler would also match it, prefix its message and lose its
    // kind.
    throw;
  } catch (const std::exception& e) {
    throw Failure(std::string("the engine failed: ") + e.what());
  } catch (...) {
    throw Failure("the engine failed with an unknown exception");
  }
}

}  // namespace VelmoraRender
