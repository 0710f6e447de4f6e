/*
 * Tests the two ends of a chain: InPointerFilter copies a caller's array into its output ports,
 * and OutPointerFilter writes its input ports to a caller's array. Each keeps a position that
 * advances with every block and returns to 0 on SetPointer. Past the end of the array the source
 * gives zeros and the sink writes nothing. Both handle one row per port or interleaved samples.
 */
#include "dsp/InPointerFilter.h"
#include "dsp/OutPointerFilter.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {
void SetRate(Quorl::BaseFilter& filter, std::int32_t rate) {
  filter.SetInputSamplingRate(rate);
  filter.SetOutputSamplingRate(rate);
}

// The view must already hold `count` samples, so call this after a Process of at least that size;
// a rate change leaves the view null until the next block.
std::vector<double> Block(const Quorl::InPointerFilter& source, std::int32_t port,
                          std::int64_t count) {
  const double* view = source.GetOutputView(port);
  return std::vector<double>(view, view + count);
}

std::vector<double> Ramp(std::size_t count, double start) {
  std::vector<double> values(count);
  std::iota(values.begin(), values.end(), start);
  return values;
}
}  // namespace

TEST(InPointerFilter, ReadsRowsPerPortAndFillsWithZerosPastTheEnd) {
  const std::vector<double> array = Ramp(20, 0.0);  // two rows of ten
  Quorl::InPointerFilter source(array.data(), 2, 10, false);
  SetRate(source, 44100);
  EXPECT_EQ(source.GetOutputPortCount(), 2);
  EXPECT_EQ(source.GetInputPortCount(), 0);
  const std::vector<std::vector<double>> port0 = {
      {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 0, 0}, {0, 0, 0, 0}};
  for (std::size_t block = 0; block < port0.size(); ++block) {
    source.Process(4);
    EXPECT_EQ(Block(source, 0, 4), port0[block]) << "block " << block;
    std::vector<double> port1 = port0[block];
    for (std::size_t k = 0; k < port1.size(); ++k) {
      // Port 1 reads the second row, ten higher than port 0. In block 2, k = 1 is sample 9 and
      // gives 19, while k = 2 is sample 10, past the row, and gives 0.
      port1[k] = block * 4 + k < 10 ? port1[k] + 10.0 : 0.0;
    }
    EXPECT_EQ(Block(source, 1, 4), port1) << "block " << block;
    // The position counts samples asked for, not samples read: it reaches 16 on rows of ten.
    EXPECT_EQ(source.GetPosition(), static_cast<std::int64_t>(4 * (block + 1)));
  }
}

TEST(InPointerFilter, InterleavedArrayHasOnePortPerColumn) {
  const std::vector<double> array = Ramp(6, 1.0);  // 3 instants of 2 ports
  // When interleaved, the first count is instants and the second ports, the reverse of the row
  // layout. Instant i of port p is at i * 2 + p, so port 1 reads 2, 4, 6.
  Quorl::InPointerFilter source(array.data(), 3, 2, true);
  SetRate(source, 44100);
  ASSERT_EQ(source.GetOutputPortCount(), 2);
  source.Process(4);
  EXPECT_EQ(Block(source, 0, 4), (std::vector<double>{1, 3, 5, 0}));
  EXPECT_EQ(Block(source, 1, 4), (std::vector<double>{2, 4, 6, 0}));
  source.Process(2);
  EXPECT_EQ(Block(source, 0, 2), (std::vector<double>{0, 0}));
}

TEST(InPointerFilter, SetPointerRestartsAndRateChangesKeepThePosition) {
  const std::vector<double> first = Ramp(6, 1.0);
  const std::vector<double> second = Ramp(3, 100.0);
  Quorl::InPointerFilter source(first.data(), 1, 6, false);
  SetRate(source, 44100);
  source.Process(4);
  // The position survives, so the next block goes on with 5 and 6.
  source.SetOutputSamplingRate(48000);  // drops the output storage only
  EXPECT_EQ(source.GetOutputView(0), nullptr);
  EXPECT_EQ(source.GetPosition(), 4);
  source.Process(4);
  EXPECT_EQ(Block(source, 0, 4), (std::vector<double>{5, 6, 0, 0}));
  source.SetPointer(second.data(), 3);
  EXPECT_EQ(source.GetPosition(), 0);
  source.Process(4);
  EXPECT_EQ(Block(source, 0, 4), (std::vector<double>{100, 101, 102, 0}));
}

TEST(OutPointerFilter, WritesWithinTheArrayOnlyInBothLayouts) {
  const double guard = -99.0;
  struct Case {
    std::int32_t channels;
    std::int64_t size;
    bool interleaved;
    std::vector<double>
        expected;  // the array after one block of 8 (ports 0 and 1 read 1..8, 11..18)
  };
  // Both cases hold five samples for each of two ports, ten in all, so the last two elements are
  // guards. In the interleaved case the third sample of port 0 lands at 2 * 2 + 0 = 4.
  const std::vector<Case> cases = {
      {2, 5, false, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, guard, guard}},
      {5, 2, true, {1, 11, 2, 12, 3, 13, 4, 14, 5, 15, guard, guard}},
  };
  for (const Case& c : cases) {
    const std::vector<double> input = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    std::vector<double> array(12, guard);
    Quorl::InPointerFilter source(input.data(), 2, 8, false);
    Quorl::OutPointerFilter sink(array.data(), c.channels, c.size, c.interleaved);
    ASSERT_EQ(sink.GetInputPortCount(), 2);
    ASSERT_EQ(sink.GetOutputPortCount(), 0);
    sink.ConnectInput(0, &source, 0);
    sink.ConnectInput(1, &source, 1);
    SetRate(source, 44100);
    SetRate(sink, 44100);
    // The block offers 8 samples per port but the array has room for 5; the last three are
    // dropped.
    sink.Process(8);
    EXPECT_EQ(array, c.expected) << (c.interleaved ? "interleaved" : "rows");
    EXPECT_EQ(sink.GetPosition(), 8);
    // The source is exhausted too and now supplies zeros, so a stray write would show as a changed
    // value or guard.
    sink.Process(8);  // exhausted: nothing more is written
    EXPECT_EQ(array, c.expected);

    // Wiped so that the old result cannot pass for the new one.
    std::fill(array.begin(), array.end(), guard);
    sink.SetPointer(array.data(), 5);  // samples per port, in both layouts
    EXPECT_EQ(sink.GetPosition(), 0);
    // The source has moved on by two blocks and would give zeros if it were not restarted as well.
    source.SetPointer(input.data(), 8);
    sink.Process(8);
    EXPECT_EQ(array, c.expected) << "after SetPointer";
  }
}

TEST(PointerFilters, ChainCopiesEveryHostBlockWhole) {
  // As the effect drives them: both endpoints are pointed at the block's arrays before each block.
  Quorl::InPointerFilter source(nullptr, 1, 0, false);
  // Built with no array and zero length; the pointers come with each block.
  Quorl::OutPointerFilter sink(nullptr, 1, 0, false);
  sink.ConnectInput(0, &source, 0);
  SetRate(source, 44100);
  SetRate(sink, 44100);
  double next = 0.5;
  // Lengths repeat, shrink, grow and include 0, for which both arrays are empty and must stay so.
  for (std::int64_t frames : {64, 64, 17, 512, 1, 0, 300}) {
    const std::vector<double> in = Ramp(static_cast<std::size_t>(frames), next);
    // The ramp is never negative, so -1 marks a sample that was not written.
    std::vector<double> out(static_cast<std::size_t>(frames), -1.0);
    // Both arrays live for one pass of the loop only, so both filters need new pointers before
    // Process.
    source.SetPointer(in.data(), frames);
    sink.SetPointer(out.data(), frames);
    sink.Process(frames);
    EXPECT_EQ(out, in) << "frames " << frames;
    // The ramp runs on from block to block (0.5 to 63.5, then from 64.5), so samples left from an
    // earlier block would not match.
    next += static_cast<double>(frames);
  }
  EXPECT_EQ(sink.GetInputView(0), source.GetOutputView(0));
}
