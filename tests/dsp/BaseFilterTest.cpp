/*
 * Checks how filters are connected and how a pull on the last one runs the graph, using
 * ProbeFilter to record the blocks each filter computes. Process starts a new cycle: it marks the
 * filter and its upstream pending, has the inputs compute, then computes its own block.
 * ProcessIfPending joins the current cycle instead, which is how an upstream filter with several
 * readers computes only once. The tests also fix the rates, the block size asked of the upstream
 * and the state left behind by each refused call.
 */
#include "tests/dsp/ProbeFilter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {
// The tests compare these messages whole, so a change of wording in the filter has to be made here
// too.
const char* const zeroRate =
    "Output sampling rate is 0, must be non 0 to compute the needed size for filters processing";
const char* const rateMismatch =
    "Input sample rate from this filter must be equal to the output sample rate of the connected "
    "filter";

// Runs `call` and returns the text of the std::runtime_error it raises ("" when none).
template <typename Call>
std::string RuntimeErrorOf(Call call) {
  // Only std::runtime_error is caught; an exception of another type leaves the helper and fails
  // the test.
  try {
    call();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

// Both calls are needed: the input rate sets the output rate only while that is still unset.
void SetRate(Quorl::BaseFilter& filter, std::int32_t rate) {
  filter.SetInputSamplingRate(rate);
  filter.SetOutputSamplingRate(rate);
}
}  // namespace

TEST(BaseFilter, EmptyOrNegativeBlockDoesNothingEvenOnAnUnreadyFilter) {
  for (std::int64_t size : {0, -1, -64}) {
    ProbeFilter sink(2, 0);  // rates 0, inputs unconnected
    // The same filter would raise an error for a positive size, so "" shows that the size is
    // tested before rates and connections.
    EXPECT_EQ(RuntimeErrorOf([&] { sink.Process(size); }), "") << "size " << size;
    EXPECT_TRUE(sink.computed.empty());
    EXPECT_TRUE(sink.IsPending());
  }
}

TEST(BaseFilter, FreshFilterRefusesToProcessWithoutOutputRate) {
  ProbeFilter sink(0, 0);
  EXPECT_EQ(sink.GetInputSamplingRate(), 0);
  EXPECT_EQ(sink.GetOutputSamplingRate(), 0);
  // The filter has no ports, which leaves the missing rate as the only possible complaint. The
  // refused call must leave it pending.
  EXPECT_EQ(RuntimeErrorOf([&] { sink.Process(16); }), zeroRate);
  EXPECT_TRUE(sink.IsPending());
  EXPECT_TRUE(sink.computed.empty());
}

TEST(BaseFilter, InputRateSetsAnUnsetOutputRateAndEveryRateChangeRunsFullSetup) {
  ProbeFilter filter(1, 1);
  filter.SetInputSamplingRate(44100);
  EXPECT_EQ(filter.GetInputSamplingRate(), 44100);
  EXPECT_EQ(filter.GetOutputSamplingRate(), 44100);
  filter.SetInputSamplingRate(48000);
  EXPECT_EQ(filter.GetInputSamplingRate(), 48000);
  EXPECT_EQ(filter.GetOutputSamplingRate(), 44100);
  filter.SetOutputSamplingRate(96000);
  EXPECT_EQ(filter.GetInputSamplingRate(), 48000);
  EXPECT_EQ(filter.GetOutputSamplingRate(), 96000);
  // The first call changed both rates but counts as one setup, so three calls give three.
  EXPECT_EQ(filter.setups, 3);
}

TEST(BaseFilter, ConnectInputRefusesPortsOutsideEitherFilter) {
  struct Case {
    std::int32_t inputPort;
    bool nullUpstream;
    std::int32_t outputPort;
    const char* message;
  };
  // Both filters have two ports on the side used here, so 0 and 1 are valid and -1 and 2 are the
  // nearest refused values.
  const Case cases[] = {
      {0, false, -1, "Output port does not exist for this filter"},
      {0, false, 2, "Output port does not exist for this filter"},
      {0, true, 0, "Output port does not exist for this filter"},
      {-1, false, 0, "Input port doesn't exist for this filter"},
      {2, false, 1, "Input port doesn't exist for this filter"},
      {5, false, 7,
       "Output port does not exist for this filter"},  // the output port is checked first
  };
  for (const Case& c : cases) {
    ProbeFilter upstream(0, 2);
    ProbeFilter other(0, 2);
    ProbeFilter filter(2, 0);
    // Port 0 is connected beforehand and port 1 left open, so the checks below can show that a
    // refused call changes neither an existing connection nor an empty one (null filter, output
    // port -1).
    filter.ConnectInput(0, &other, 1);
    EXPECT_EQ(RuntimeErrorOf([&] {
                filter.ConnectInput(c.inputPort, c.nullUpstream ? nullptr : &upstream,
                                    c.outputPort);
              }),
              c.message)
        << "input " << c.inputPort << " output " << c.outputPort;
    EXPECT_EQ(filter.GetConnection(0).filter, &other);
    EXPECT_EQ(filter.GetConnection(0).outputPort, 1);
    EXPECT_EQ(filter.GetConnection(1).filter, nullptr);
    EXPECT_EQ(filter.GetConnection(1).outputPort, -1);
  }
}

TEST(BaseFilter, RateMismatchIsReportedButTheConnectionIsMadeAndUsed) {
  ProbeFilter fresh(0, 1);
  ProbeFilter freshSink(1, 0);
  EXPECT_EQ(RuntimeErrorOf([&] { freshSink.ConnectInput(0, &fresh, 0); }), "");  // both rates 0

  ProbeFilter upstream(0, 1);
  ProbeFilter sink(1, 0);
  SetRate(upstream, 44100);
  SetRate(sink, 48000);
  // The error is raised although the connection is stored, so a caller that catches it has a
  // working link.
  EXPECT_EQ(RuntimeErrorOf([&] { sink.ConnectInput(0, &upstream, 0); }), rateMismatch);
  EXPECT_EQ(sink.GetConnection(0).filter, &upstream);
  // The sink's own two rates are equal, so it asks for all 10 samples; the upstream's 44100 plays
  // no part in the size.
  sink.Process(10);
  EXPECT_EQ(upstream.computed, std::vector<std::int64_t>{10});
  EXPECT_EQ(sink.computed, std::vector<std::int64_t>{10});
}

TEST(BaseFilter, UpstreamIsAskedForSizeTimesInputRateOverOutputRateTruncated) {
  struct Case {
    std::int32_t inputRate;
    std::int32_t outputRate;
    std::int64_t size;
    std::int64_t asked;
  };
  // 101 * 48000 / 96000 = 50.5 is cut to 50, and 10 * 3 / 7 = 4.28 to 4. One sample at 44100 ->
  // 48000 gives 0.
  const Case cases[] = {
      {48000, 96000, 101, 50}, {96000, 48000, 3, 6}, {44100, 44100, 64, 64},
      {44100, 48000, 1, 0},    {3, 7, 10, 4},
  };
  for (const Case& c : cases) {
    ProbeFilter upstream(0, 1);
    ProbeFilter filter(1, 0);
    // Connected while both filters still have rate 0, since a mismatch at this point would throw.
    filter.ConnectInput(0, &upstream, 0);
    SetRate(upstream, c.inputRate);
    filter.SetInputSamplingRate(c.inputRate);
    filter.SetOutputSamplingRate(c.outputRate);
    filter.Process(c.size);
    // A request for 0 samples is an empty block, which the upstream skips, so nothing is recorded
    // for it.
    const std::vector<std::int64_t> expected =
        c.asked > 0 ? std::vector<std::int64_t>{c.asked} : std::vector<std::int64_t>{};
    EXPECT_EQ(upstream.computed, expected)
        << c.inputRate << " -> " << c.outputRate << ", size " << c.size;
    // The filter still computes its full size, even where the upstream was asked for nothing.
    EXPECT_EQ(filter.computed, std::vector<std::int64_t>{c.size});
  }
}

TEST(BaseFilter, UnconnectedInputIsNamedAfterLowerPortsHaveComputed) {
  struct Case {
    std::int32_t ports;
    std::int32_t missing;
    const char* message;
  };
  // The 11-port case makes the message carry a two-digit port number.
  const Case cases[] = {
      {1, 0, "Input port 0 is not connected"},
      {2, 1, "Input port 1 is not connected"},
      {11, 10, "Input port 10 is not connected"},
  };
  for (const Case& c : cases) {
    ProbeFilter upstream(0, 1);
    SetRate(upstream, 44100);
    ProbeFilter filter(c.ports, 0);
    SetRate(filter, 44100);
    for (std::int32_t port = 0; port < c.ports; ++port) {
      if (port != c.missing) {
        filter.ConnectInput(port, &upstream, 0);
      }
    }
    EXPECT_EQ(RuntimeErrorOf([&] { filter.Process(8); }), c.message);
    // Ports are served in rising order and all share one upstream. With port 10 missing, ports 0
    // to 9 have asked for it, yet it computed once. With port 0 missing it was never reached and
    // stays pending.
    EXPECT_EQ(upstream.computed.size(), c.missing > 0 ? 1u : 0u) << c.message;
    EXPECT_EQ(upstream.IsPending(), c.missing == 0);
    // The failing filter itself computes nothing and stays pending.
    EXPECT_TRUE(filter.IsPending());
    EXPECT_TRUE(filter.computed.empty());
  }
}

TEST(BaseFilter, SharedUpstreamComputesOncePerCycle) {
  // source feeds both ports of `left` and port 0 of `right`; the sink reads `left` and `right`.
  ProbeFilter source(0, 1);
  ProbeFilter left(2, 1);
  ProbeFilter right(1, 1);
  ProbeFilter sink(2, 0);
  left.ConnectInput(0, &source, 0);
  left.ConnectInput(1, &source, 0);
  right.ConnectInput(0, &source, 0);
  sink.ConnectInput(0, &left, 0);
  sink.ConnectInput(1, &right, 0);
  for (ProbeFilter* filter : {&source, &left, &right, &sink}) {
    SetRate(*filter, 48000);
  }

  for (int cycle = 1; cycle <= 3; ++cycle) {
    // Process opens the cycle; calling it again below instead of ProcessIfPending would make the
    // whole graph compute a second time.
    sink.Process(4);
    sink.ProcessIfPending(4);  // same cycle: nothing more
    left.ProcessIfPending(4);
    for (ProbeFilter* filter : {&source, &left, &right, &sink}) {
      // The source has three readers in each cycle, so a count above the cycle number would mean
      // that a reader had triggered it again.
      EXPECT_EQ(filter->computed.size(), static_cast<std::size_t>(cycle));
      EXPECT_FALSE(filter->IsPending());
    }
  }
  // These compare addresses, not samples: an input view is the upstream's own output buffer, so
  // both ports of `left` read the same memory.
  EXPECT_EQ(left.GetInputView(0), source.GetOutputView(0));
  EXPECT_EQ(left.GetInputView(1), source.GetOutputView(0));
  EXPECT_EQ(right.GetInputView(0), source.GetOutputView(0));
}

TEST(BaseFilter, MarkPendingMarksEverythingUpstream) {
  ProbeFilter source(0, 1);
  ProbeFilter middle(1, 1);
  ProbeFilter sink(1, 0);
  middle.ConnectInput(0, &source, 0);
  sink.ConnectInput(0, &middle, 0);
  for (ProbeFilter* filter : {&source, &middle, &sink}) {
    SetRate(*filter, 44100);
  }
  // One full cycle clears the pending mark on all three filters, so the marks seen below can only
  // come from MarkPending.
  sink.Process(2);
  EXPECT_FALSE(source.IsPending());
  middle.MarkPending();
  EXPECT_TRUE(source.IsPending());
  EXPECT_TRUE(middle.IsPending());
  // Marking goes upstream only; the reader of `middle` keeps its state.
  EXPECT_FALSE(sink.IsPending());
}
