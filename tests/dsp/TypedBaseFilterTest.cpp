/*
 * Exercises the filter base that hands blocks of samples from one filter to the next: scaling to
 * double, sharing or converting a block, the history kept in front of it, and the storage behind
 * it. A test connects filters, gives them rates and delays, calls Process on the last one, which
 * pulls its source, and then reads the views. A view points at the first sample of the current
 * block, with earlier samples at negative indices. Some tests compare view pointers as well as
 * values, because sharing and reuse of storage show only there.
 */
#include "tests/dsp/ProbeFilter.h"
#include "tests/dsp/TypedSource.h"

#include "dsp/InPointerFilter.h"
#include "dsp/OutPointerFilter.h"
#include "dsp/SampleConversion.h"
#include "dsp/UniversalFixedDelayLineFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using Quorl::SampleType;

namespace {
// A rate change can drop storage and history, so the tests call this before the first Process.
void SetRate(Quorl::BaseFilter& filter, std::int32_t rate) {
  filter.SetInputSamplingRate(rate);
  filter.SetOutputSamplingRate(rate);
}

// The first `count` samples that a double filter receives from a source of type S.
template <typename S>
std::vector<double> Received(std::vector<S> samples) {
  // The source gets its own copy, so `samples` still gives the block length below.
  TypedSource<S> source(samples);
  ProbeFilter sink(1, 0);
  sink.ConnectInput(0, &source, 0);
  SetRate(source, 44100);
  SetRate(sink, 44100);
  sink.Process(static_cast<std::int64_t>(samples.size()));
  const double* view = sink.GetInputView(0);
  // The view points into storage owned by filters that end with this function, so the samples are
  // copied out.
  return std::vector<double>(view, view + samples.size());
}

// Values seen at view[-history ... -1] of the current block.
std::vector<double> HistoryOf(const double* view, std::int64_t history) {
  // The filter must keep at least `history` samples, or this reads in front of what the view
  // guarantees.
  return std::vector<double>(view - history, view);
}
}  // namespace

TEST(TypedBaseFilter, EachInstantiationReportsItsTypeCode) {
  EXPECT_EQ(TypedSource<std::int16_t>({0}).GetSampleType(), SampleType::Int16);
  EXPECT_EQ(TypedSource<std::int32_t>({0}).GetSampleType(), SampleType::Int32);
  EXPECT_EQ(TypedSource<std::int64_t>({0}).GetSampleType(), SampleType::Int64);
  EXPECT_EQ(TypedSource<float>({0}).GetSampleType(), SampleType::Float);
  EXPECT_EQ(TypedSource<double>({0}).GetSampleType(), SampleType::Double);
  // Pins the number itself: reordering the enumerators would leave the comparisons by name intact
  // but fail here.
  EXPECT_EQ(static_cast<int>(SampleType::Double), 4);
  EXPECT_EQ(Quorl::UniversalFixedDelayLineFilter(4).GetSampleType(), SampleType::Double);
  EXPECT_EQ(Quorl::InPointerFilter(nullptr, 1, 0, false).GetSampleType(), SampleType::Double);
  EXPECT_EQ(Quorl::OutPointerFilter(nullptr, 1, 0, false).GetSampleType(), SampleType::Double);
}

TEST(TypedBaseFilter, UpstreamSamplesAreScaledToDouble) {
  const std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
  const std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
  // Integers are divided by 2 to the power of their width less one, here 32768: 16384 gives 0.5
  // and -32768 gives exactly -1, while 32767 stays just below 1.
  EXPECT_EQ(Received<std::int16_t>({-32768, 16384, 1, 32767}),
            (std::vector<double>{-1.0, 0.5, 3.0517578125e-05, 32767.0 / 32768.0}));
  EXPECT_EQ(Received<std::int32_t>({1073741824, std::numeric_limits<std::int32_t>::min(), 1}),
            (std::vector<double>{0.5, -1.0, 4.656612873077393e-10}));
  // The largest 64-bit value comes out as exactly 1.0, because a double cannot hold 2^63 - 1 and
  // rounds it to 2^63.
  EXPECT_EQ(Received<std::int64_t>({int64Min, std::int64_t{1} << 62, int64Max, 0}),
            (std::vector<double>{-1.0, 0.5, 1.0, 0.0}));
  // Floating-point samples are neither scaled nor clamped, so -3.5 survives; 0.1f is compared as
  // the widened float, which differs from the double 0.1.
  EXPECT_EQ(Received<float>({0.25f, 0.1f, -3.5f}),
            (std::vector<double>{0.25, static_cast<double>(0.1f), -3.5}));
  EXPECT_EQ(Received<double>({0.1, -7.25}), (std::vector<double>{0.1, -7.25}));
}

TEST(TypedBaseFilter, ConversionRoutinesHonourOffsetAndStride) {
  const std::int16_t shorts[] = {0, 16384, 0, -16384, 0, 8192};
  const double doubles[] = {9.0, 1.0, 9.0, 2.0, 9.0, 3.0};
  const float floats[] = {1.5f, 2.5f, 3.5f};
  std::vector<double> out(4, -9.0);

  // The last three arguments are count, offset and stride: this reads elements 1, 3 and 5. The
  // fourth output keeps its -9.0, which shows that nothing is written past the count.
  Quorl::ConvertSamples(shorts, out.data(), 3, 1, 2);
  EXPECT_EQ(out, (std::vector<double>{0.5, -0.5, 0.25, -9.0}));
  Quorl::ConvertSamples(doubles, out.data(), 3, 1, 2);
  EXPECT_EQ(out, (std::vector<double>{1.0, 2.0, 3.0, -9.0}));
  // Reads elements 4 and 5 only, so the third output is still the 3.0 of the call before.
  Quorl::ConvertSamples(doubles, out.data(), 2, 4, 1);
  EXPECT_EQ(out, (std::vector<double>{9.0, 3.0, 3.0, -9.0}));
  // A negative stride walks backwards from the offset: elements 2, then 1.
  Quorl::ConvertSamples(floats, out.data(), 2, 2, -1);
  EXPECT_EQ(out, (std::vector<double>{3.5, 2.5, 3.0, -9.0}));
  // A count of zero and a null source both leave the output as it was.
  Quorl::ConvertSamples(floats, out.data(), 0, 0, 1);
  Quorl::ConvertSamples(static_cast<const float*>(nullptr), out.data(), 3, 0, 1);
  EXPECT_EQ(out, (std::vector<double>{3.5, 2.5, 3.0, -9.0}));
}

TEST(TypedBaseFilter, UnreadableUpstreamLeavesTheConvertedBlockAsItWas) {
  // An unknown type code, and a filter claiming a type it is not built on: nothing is written.
  for (const auto claim : {static_cast<SampleType>(7), SampleType::Int16}) {
    TypedSource<double> source({0.25, 0.5});
    ProbeFilter sink(1, 0);
    sink.ConnectInput(0, &source, 0);
    SetRate(source, 44100);
    SetRate(sink, 44100);
    sink.SetInputDelay(
        1);  // more history than the source keeps: the sink converts into its own block
    // Fills the sink's converted block with known values, which the second cycle must then leave
    // alone.
    sink.Process(2);
    EXPECT_EQ(std::vector<double>(sink.GetInputView(0), sink.GetInputView(0) + 2),
              (std::vector<double>{0.25, 0.5}));

    source.claimed = claim;
    // Differs from the first block in both samples, so a write of either one would show.
    source.samples = {7.0, 8.0};
    sink.Process(2);
    EXPECT_EQ(std::vector<double>(sink.GetInputView(0), sink.GetInputView(0) + 2),
              (std::vector<double>{0.25, 0.5}))
        << "claimed type " << static_cast<int>(claim);
  }
}

TEST(TypedBaseFilter, InputSharesTheUpstreamBlockWhenTypeAndHistoryAllow) {
  struct Case {
    std::int64_t upstreamDelay;
    std::int64_t inputDelay;
    bool shared;
  };
  // Sharing needs an upstream history at least as long as the sink's: 3 serves 2 or 3, but 2
  // cannot serve 3.
  const Case cases[] = {{0, 0, true}, {3, 2, true}, {3, 3, true}, {2, 3, false}};
  for (const Case& c : cases) {
    ProbeFilter source(0, 1);
    ProbeFilter sink(1, 0);
    sink.ConnectInput(0, &source, 0);
    SetRate(source, 44100);
    SetRate(sink, 44100);
    source.SetOutputDelay(c.upstreamDelay);
    sink.SetInputDelay(c.inputDelay);
    sink.Process(5);
    // A second block is needed for the history to hold real samples instead of the initial zeros.
    sink.Process(5);
    const double* view = sink.GetInputView(0);
    EXPECT_EQ(view == source.GetOutputView(0), c.shared)
        << c.upstreamDelay << " / " << c.inputDelay;
    // The length counts the sink's own storage, which stays at zero while it reads the source's
    // block.
    EXPECT_EQ(sink.GetInputLength(0), c.shared ? 0 : 5);
    // The second block of 1, 2, ... 10 and the samples before it.
    std::vector<double> expected;
    // With an input delay of 3 this runs from 3 to 10: the history 3, 4, 5 and then the block 6 to
    // 10.
    for (std::int64_t t = 6 - c.inputDelay; t <= 10; ++t) {
      expected.push_back(static_cast<double>(t));
    }
    EXPECT_EQ(std::vector<double>(view - c.inputDelay, view + 5), expected);
  }
}

TEST(TypedBaseFilter, HistoryHoldsTheLastSamplesOfTheStreamAcrossBlockLengths) {
  // Output history of the source and converted input history of the sink, over blocks that grow,
  // shrink and grow past the storage. The source writes 1, 2, 3, ... so the stream is known.
  const std::int64_t history = 3;
  ProbeFilter source(0, 1);
  ProbeFilter sink(1, 0);
  sink.ConnectInput(0, &source, 0);
  SetRate(source, 44100);
  SetRate(sink, 44100);
  source.SetOutputDelay(history);
  // One sample more than the source keeps, which forces the sink to convert into its own storage
  // and carry its own history.
  sink.SetInputDelay(history + 1);

  double written = 0.0;
  // Blocks of 1 and 2 are shorter than the history, so part of the old history has to move along
  // with the new samples.
  for (std::int64_t size : {4, 4, 2, 4, 1, 8, 16, 2, 2, 32}) {
    sink.Process(size);
    std::vector<double> expectedOutput;
    for (std::int64_t k = history; k > 0; --k) {
      // Before the third 4, `written` is 10 and this gives 8, 9, 10; positions before the start of
      // the stream count as 0.
      expectedOutput.push_back(written - k + 1 > 0.0 ? written - k + 1 : 0.0);
    }
    std::vector<double> expectedInput{written - history > 0.0 ? written - history : 0.0};
    expectedInput.insert(expectedInput.end(), expectedOutput.begin(), expectedOutput.end());
    EXPECT_EQ(HistoryOf(source.GetOutputView(0), history), expectedOutput) << "after " << written;
    EXPECT_EQ(HistoryOf(sink.GetInputView(0), history + 1), expectedInput) << "after " << written;
    EXPECT_EQ(sink.GetInputView(0)[size - 1], written + static_cast<double>(size));
    written += static_cast<double>(size);
  }
}

TEST(TypedBaseFilter, FullSetupAndRateChangesDropStorageAndHistory) {
  for (bool byRate : {false, true}) {
    ProbeFilter source(0, 1);
    SetRate(source, 44100);
    source.SetOutputDelay(2);
    source.Process(4);
    source.Process(4);
    // The second block holds 5 to 8, so without a reset the next history would be 7, 8.
    ASSERT_EQ(HistoryOf(source.GetOutputView(0), 2), (std::vector<double>{3.0, 4.0}));
    if (byRate) {
      source.SetOutputSamplingRate(48000);
    } else {
      source.FullSetup();
    }
    EXPECT_EQ(source.GetOutputView(0), nullptr);
    EXPECT_EQ(source.GetOutputLength(0), 0);
    source.Process(4);
    EXPECT_EQ(HistoryOf(source.GetOutputView(0), 2), (std::vector<double>{0.0, 0.0}));
  }
}

TEST(TypedBaseFilter, ChangingAPortCountDropsOnlyThatSidesStorage) {
  ProbeFilter source(0, 1);
  ProbeFilter filter(2, 1);
  filter.ConnectInput(0, &source, 0);
  filter.ConnectInput(1, &source, 0);
  SetRate(source, 44100);
  SetRate(filter, 44100);
  filter.SetInputDelay(1);  // the filter converts into storage of its own
  filter.Process(6);
  const double* input = filter.GetInputView(0);
  const double* output = filter.GetOutputView(0);

  // Setting the count it already has changes nothing, so the view and its length stay.
  filter.SetInputPortCount(2);
  EXPECT_EQ(filter.GetInputView(0), input);
  EXPECT_EQ(filter.GetInputLength(0), 6);

  filter.SetInputPortCount(3);
  EXPECT_EQ(filter.GetInputView(0), nullptr);
  EXPECT_EQ(filter.GetInputLength(0), 0);
  EXPECT_EQ(filter.GetConnection(1).filter, &source);  // connections are kept
  EXPECT_EQ(filter.GetConnection(2).filter, nullptr);
  EXPECT_EQ(filter.GetOutputView(0), output);
  EXPECT_EQ(filter.GetOutputLength(0), 6);

  filter.SetOutputPortCount(2);
  EXPECT_EQ(filter.GetOutputView(0), nullptr);
  EXPECT_EQ(filter.GetOutputLength(1), 0);
}

TEST(TypedBaseFilter, StorageGrowsToTheLongestBlockAndIsKeptForShorterOnes) {
  ProbeFilter source(0, 1);
  SetRate(source, 44100);
  source.Process(512);
  const double* first = source.GetOutputView(0);
  source.Process(256);
  EXPECT_EQ(source.GetOutputView(0), first);
  // The length reports the storage, not the latest block, so it stays at 512 after a block of 256.
  EXPECT_EQ(source.GetOutputLength(0), 512);
  source.Process(1024);
  EXPECT_NE(source.GetOutputView(0), first);
  EXPECT_EQ(source.GetOutputLength(0), 1024);
}
