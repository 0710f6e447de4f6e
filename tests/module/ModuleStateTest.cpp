// The 36-byte state through both interface pairs, and every short, long or hostile stream.
#include "tests/module/ModuleHost.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace moduletest {
namespace {

std::vector<uint8> ComponentState(IComponent& component) {
  auto stream = IPtr<host::MemoryStream>::adopt(new host::MemoryStream);
  EXPECT_EQ(component.getProcessorState(stream.get()), kResultOk);
  return stream->bytes();
}

// Appends the low byte first whatever the machine's byte order, the layout that StateValue reads
// back.
void PutDouble(std::vector<uint8>& bytes, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int b = 0; b < 8; ++b)
    bytes.push_back(static_cast<uint8>(bits >> (8 * b)));
}

// A stream that takes `capacity` bytes and then refuses.
class ShortStream : public host::MemoryStream {
public:
  explicit ShortStream(int32 capacity) : capacity_(capacity) {}
  tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override {
    // With a capacity of 10, a first write of 8 bytes fits, a second is cut to 2 and a third is
    // refused. A cut write returns the base class's result, so the byte count is what tells of the
    // shortfall.
    const int32 room = std::max<int32>(0, capacity_ - static_cast<int32>(size()));
    if (room == 0) {
      if (numBytesWritten)
        *numBytesWritten = 0;
      return kResultFalse;
    }
    return MemoryStream::write(buffer, std::min(room, numBytes), numBytesWritten);
  }

private:
  int32 capacity_;
};

TEST_F(ModuleTest, StateIsFourDoublesAndTheBypassFlag) {
  Plugin p = CreateReady();
  std::vector<uint8> state = GetState(*p.controller);
  // Fatal, because the reads below need all 36 bytes.
  ASSERT_EQ(state.size(), 36u);
  // In the order of the parameter IDs: delay, blend, feedforward, feedback.
  const double defaults[] = {1.0, 100.0, 50.0, 0.0};
  for (int i = 0; i < kParameters; ++i)
    EXPECT_EQ(StateValue(state, i), defaults[i]) << i;
  EXPECT_EQ(StateBypass(state), 0);

  auto bypass = Changes({{kBypassId, 1.0}});
  ASSERT_EQ(Flush(*p.processor, bypass.get()), kResultOk);
  state = GetState(*p.controller);
  // The flag is a 32-bit integer with its low byte first, so "on" is 1, 0, 0, 0.
  EXPECT_EQ(std::vector<uint8>(state.begin() + 32, state.end()), (std::vector<uint8>{1, 0, 0, 0}));
  EXPECT_EQ(ComponentState(*p.component), state);  // the component's pair carries the same stream
}

TEST_F(ModuleTest, StateRoundTripsBitExactThroughEitherPair) {
  Plugin source = CreateReady();
  // Positions with many digits give values that would show a loss of precision on the way; the
  // last one tests the lower end.
  const double positions[] = {0.123456789, 0.987654321, 0.31415926, 0.0};
  for (int i = 0; i < kParameters; ++i)
    ASSERT_EQ(source.controller->setParamNormalized(static_cast<ParamID>(i), positions[i]),
              kResultOk);
  // Above one half switches bypass on, so the saved flag differs from the one a new instance
  // starts with.
  auto bypass = Changes({{kBypassId, 0.75}});
  ASSERT_EQ(Flush(*source.processor, bypass.get()), kResultOk);
  const std::vector<uint8> saved = GetState(*source.controller);

  // Loaded through the controller, through the component, and through both (as a host loads a
  // single component), the state comes out the same.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    Plugin target = CreateReady();
    if (way != 1) {
      auto stream = IPtr<host::MemoryStream>::adopt(new host::MemoryStream(saved));
      EXPECT_EQ(target.component->setProcessorState(stream.get()), kResultOk);
      // A fresh stream, since the first one has already been read from.
      auto again = IPtr<host::MemoryStream>::adopt(new host::MemoryStream(saved));
      EXPECT_EQ(target.controller->setComponentState(again.get()), kNotImplemented);
    }
    if (way != 0) {
      EXPECT_EQ(SetState(*target.controller, saved), kResultOk);
    }
    // This compares bytes and not numbers, so even a change in the lowest bit of a value fails.
    EXPECT_EQ(GetState(*target.controller), saved);
    EXPECT_EQ(ComponentState(*target.component), saved);
    for (int i = 0; i < kParameters; ++i)
      EXPECT_EQ(target.controller->getParamNormalized(static_cast<ParamID>(i)),
                source.controller->getParamNormalized(static_cast<ParamID>(i)));
  }
}

TEST_F(ModuleTest, StateCallsWithoutAStreamOrWithAFailingOne) {
  Plugin p = CreateReady();
  EXPECT_EQ(p.controller->getState(nullptr), kInvalidArgument);
  EXPECT_EQ(p.controller->setState(nullptr), kInvalidArgument);
  EXPECT_EQ(p.component->getProcessorState(nullptr), kInvalidArgument);
  EXPECT_EQ(p.component->setProcessorState(nullptr), kInvalidArgument);
  // Room for nothing, for one double and a part of the next, for the four doubles without the
  // flag, and for all but the flag's last byte.
  for (int32 capacity : {0, 10, 32, 35}) {
    auto stream = IPtr<ShortStream>::adopt(new ShortStream(capacity));
    EXPECT_EQ(p.controller->getState(static_cast<IBStream*>(stream.get())), kResultFalse)
        << capacity;
  }
}

// Streams of every length up to 64 bytes, filled with special and random values.
TEST_F(ModuleTest, EveryStreamLengthHasADefinedResult) {
  const double inf = std::numeric_limits<double>::infinity();
  const double specials[] = {std::nan(""), inf,  -inf, 1e308, -1e308,
                             5e-324,       -0.0, 0.5,  250.0, -95.0};
  // The fixed seed repeats the same sequence on each run, so a failing round and length can be run
  // again.
  std::mt19937 random(11);
  // One instance takes all 195 streams (3 rounds of 65 lengths), so each starts from the state the
  // previous one left.
  Plugin p = CreateReady();
  double minimum[kParameters], maximum[kParameters];
  for (int i = 0; i < kParameters; ++i) {
    minimum[i] = p.controller->normalizedParamToPlain(static_cast<ParamID>(i), 0.0);
    maximum[i] = p.controller->normalizedParamToPlain(static_cast<ParamID>(i), 1.0);
  }
  for (int round = 0; round < 3; ++round) {
    for (size_t length = 0; length <= 64; ++length) {
      SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(length) + " bytes");
      std::vector<uint8> bytes;
      std::vector<double> written;
      // Eight doubles are always built and then cut to length: 20 bytes keep two whole values and
      // half of the third. The full list stays in written for the comparison below.
      while (bytes.size() < 64) {
        const double v = random() % 3 == 0
                             ? std::uniform_real_distribution<double>(-2000, 2000)(random)
                             : specials[random() % std::size(specials)];
        written.push_back(v);
        PutDouble(bytes, v);
      }
      bytes.resize(length);
      // Bytes 32 to 35 are the flag. Clearing them in about half of the long streams makes sure
      // that "off" is loaded too.
      if (length >= 36 && random() % 2)
        std::fill(bytes.begin() + 32, bytes.begin() + 36, uint8{0});

      const std::vector<uint8> before = GetState(*p.controller);
      const tresult result = SetState(*p.controller, bytes);
      const std::vector<uint8> after = GetState(*p.controller);
      ASSERT_EQ(after.size(), 36u);
      if (length < 32) {
        // A chunk that does not arrive whole changes nothing.
        EXPECT_EQ(result, kResultFalse);
        EXPECT_EQ(after, before);
      } else {
        // From 32 to 35 bytes the four values are whole and take effect, yet the call reports
        // kResultFalse because the flag is incomplete.
        EXPECT_EQ(result, length >= 36 ? kResultOk : kResultFalse);
        for (int i = 0; i < kParameters; ++i) {
          const double v = written[static_cast<size_t>(i)];
          // NaN keeps the earlier value and the rest is clamped, infinities included: 250.0 stays
          // as a delay, but as a blend it becomes 100.
          const double expected =
              std::isnan(v) ? StateValue(before, i) : std::min(std::max(v, minimum[i]), maximum[i]);
          EXPECT_EQ(StateValue(after, i), expected) << i;
        }
        // Any non-zero byte among the four means on, and it is saved again as 1. Without a whole
        // flag the earlier setting stays.
        const bool bypassed = length >= 36
                                  ? std::vector<uint8>(bytes.begin() + 32, bytes.begin() + 36) !=
                                        std::vector<uint8>(4, 0)
                                  : StateBypass(before) != 0;
        EXPECT_EQ(StateBypass(after), bypassed ? 1 : 0);
      }
      // The lock was given back: a block on another thread goes through.
      std::vector<double> in = Impulse(32), out(32, 0.0);
      // The lambda may use these locals by reference, since the call returns only after joining
      // the thread.
      RunOnAnotherThread([&] {
        EXPECT_EQ(ProcessMono<double>(*p.processor, in.data(), out.data(), 32), kResultOk);
      });
      for (double x : out)
        ASSERT_TRUE(std::isfinite(x));
    }
  }
}

}  // namespace
}  // namespace moduletest
