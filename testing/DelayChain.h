#pragma once

#include "dsp/InPointerFilter.h"
#include "dsp/OutPointerFilter.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// source -> Line -> sink at 44100 Hz, driven as the effect drives it: both endpoints are pointed
// at the block's arrays, then the sink pulls the block.
template <typename Line>
class DelayChain {
public:
  explicit DelayChain(std::int32_t lineLength) : line(lineLength) {
    line.ConnectInput(0, &source, 0);
    sink.ConnectInput(0, &line, 0);
    SetRate(44100);
  }

  void SetRate(std::int32_t rate) {
    for (Quorl::BaseFilter* filter :
         {static_cast<Quorl::BaseFilter*>(&source), static_cast<Quorl::BaseFilter*>(&line),
          static_cast<Quorl::BaseFilter*>(&sink)}) {
      filter->SetInputSamplingRate(rate);
      filter->SetOutputSamplingRate(rate);
    }
  }

  void Block(const double* in, double* out, std::int64_t frames) {
    source.SetPointer(in, frames);
    sink.SetPointer(out, frames);
    sink.Process(frames);
  }

  // The whole input in consecutive blocks of the given lengths (the last one repeated).
  std::vector<double> Run(const std::vector<double>& input,
                          const std::vector<std::int64_t>& blocks) {
    std::vector<double> output(input.size(), -1.0);
    std::size_t done = 0;
    for (std::size_t b = 0; done < input.size(); ++b) {
      const std::int64_t frames = std::min<std::int64_t>(
          blocks[std::min(b, blocks.size() - 1)], static_cast<std::int64_t>(input.size() - done));
      Block(input.data() + done, output.data() + done, frames);
      done += static_cast<std::size_t>(frames);
    }
    return output;
  }

  Quorl::InPointerFilter source{nullptr, 1, 0, false};
  Line line;
  Quorl::OutPointerFilter sink{nullptr, 1, 0, false};
};
