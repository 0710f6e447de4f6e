/*
 * Checks how parameter values turn into bytes in a state chunk and back, and how presets are
 * stored, recalled and captured. The chunk tests use bare chunks, while the tests on the State
 * fixture use an effect with the four delay parameters. ChunkOf builds the input, Values reads the
 * outcome off the effect, and Changed builds the notifications expected in the effect's log. That
 * log collects whatever setup causes too, so tests that compare it clear it just before the call
 * they check.
 */
#include "tests/framework/TestEffect.h"

#include "framework/IStateChunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

IStateChunk ChunkOf(std::initializer_list<double> values) {
  IStateChunk chunk;
  for (double v : values)
    chunk.PutDouble(v);
  return chunk;
}

std::vector<double> Values(const IEffectBase& e) {
  std::vector<double> v;
  for (int i = 0; i < e.ParameterCount(); ++i)
    v.push_back(e.GetParameter(i)->GetValue());
  return v;
}

// Numbers the calls from 0, so Changed({10.0, 50.0}) is {"changed", 0, 10.0}, {"changed", 1,
// 50.0}. Comparing a log with it therefore checks order and completeness as well as values.
std::vector<Call> Changed(std::initializer_list<double> values) {
  std::vector<Call> calls;
  int i = 0;
  for (double v : values)
    calls.push_back({"changed", i++, v});
  return calls;
}

TEST(StateChunk, DoublesAreLittleEndian) {
  IStateChunk chunk;
  // PutDouble returns the size of the chunk after appending: 8, then 16.
  EXPECT_EQ(chunk.PutDouble(1.0), 8);
  EXPECT_EQ(chunk.PutDouble(-2.5), 16);
  // 1.0 is 0x3FF0000000000000 and -2.5 is 0xC004000000000000; with the lowest byte first, the sign
  // and exponent end up in the last two bytes of each value.
  const unsigned char expected[16] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0x04, 0xC0};
  ASSERT_EQ(chunk.Size(), 16);
  EXPECT_EQ(std::memcmp(chunk.Data(), expected, 16), 0);
}

TEST(StateChunk, GetDoubleNeedsEightBytes) {
  IStateChunk chunk = ChunkOf({1.5, 2.5});
  chunk.Resize(24);  // 8 trailing zero bytes
  // A result is the position just after the value read, or -1. Position 17 fails because 17 + 8 =
  // 25 exceeds the 24 bytes. The largest int32_t is there because adding 8 to it would overflow,
  // so a bounds check must not rely on that sum.
  struct Row {
    int32_t position, result;
    double value;
  } rows[] = {
      {0, 8, 1.5},
      {8, 16, 2.5},
      {16, 24, 0.0},
      {17, -1, -9.0},
      {24, -1, -9.0},
      {-1, -1, -9.0},
      {std::numeric_limits<int32_t>::max(), -1, -9.0},
      {std::numeric_limits<int32_t>::min(), -1, -9.0},
  };
  for (const Row& r : rows) {
    // No value in the chunk is -9.0, so the failing rows show that a refused read leaves the
    // output untouched.
    double out = -9.0;
    EXPECT_EQ(chunk.GetDouble(r.position, out), r.result) << "position " << r.position;
    EXPECT_EQ(out, r.value) << "position " << r.position;
  }
}

TEST(StateChunk, ResizeAndBytes) {
  IStateChunk chunk;
  EXPECT_FALSE(chunk.Resize(-1));
  ASSERT_TRUE(chunk.Resize(8));
  // 0.5 is 0x3FE0000000000000. Writing it through Data() shows that Resize gives real, writable
  // bytes that GetDouble then reads.
  const unsigned char half[8] = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
  std::memcpy(chunk.Data(), half, 8);
  double out = 0.0;
  EXPECT_EQ(chunk.GetDouble(0, out), 8);
  EXPECT_EQ(out, 0.5);
  chunk.Clear();
  EXPECT_EQ(chunk.Size(), 0);
}

class State : public ::testing::Test {
protected:
  // Runs before every test on the fixture, so each starts from the defaults 1.0, 100.0, 50.0 and
  // 0.0.
  void SetUp() override { e.DefineDelayParameters(); }
  TestEffect e;
};

TEST_F(State, SerializeAppendsOnePlainValuePerParameter) {
  // The chunk already holds one value, and serializing must keep it and append: 8 + 4 * 8 = 40
  // bytes.
  IStateChunk chunk = ChunkOf({7.0});
  ASSERT_TRUE(e.SerializeParams(chunk));
  ASSERT_EQ(chunk.Size(), 40);
  double v[5];
  for (int i = 0; i < 5; ++i)
    ASSERT_EQ(chunk.GetDouble(8 * i, v[i]), 8 * i + 8);
  EXPECT_EQ(v[0], 7.0);
  // From here on come the parameters in their own units: a normalized Blend would read 1.0, not
  // 100.0.
  EXPECT_EQ(v[1], 1.0);
  EXPECT_EQ(v[2], 100.0);
  EXPECT_EQ(v[3], 50.0);
  EXPECT_EQ(v[4], 0.0);

  // With no parameters, serializing succeeds and writes nothing.
  TestEffect none("1-1", 0, 0);
  IStateChunk empty;
  EXPECT_TRUE(none.SerializeParams(empty));
  EXPECT_EQ(empty.Size(), 0);
}

TEST_F(State, UnserializeCompleteShortLongAndEmptyChunks) {
  // start is a byte offset, and result is the offset after the last value read, or -1 if a read
  // failed. In the "offset" row reading starts at 8 and ends at 8 + 4 * 8 = 40.
  struct Row {
    const char* what;
    IStateChunk chunk;
    int32_t start, result;
    std::vector<double> values;
  } rows[] = {
      {"complete", ChunkOf({5.0, 20.0, -30.0, 40.0}), 0, 32, {5.0, 20.0, -30.0, 40.0}},
      {"long", ChunkOf({5.0, 20.0, -30.0, 40.0, 99.0}), 0, 32, {5.0, 20.0, -30.0, 40.0}},
      {"offset", ChunkOf({99.0, 5.0, 20.0, -30.0, 40.0}), 8, 40, {5.0, 20.0, -30.0, 40.0}},
      // The fourth runs short: 0.0 clamped into -90..90 is 0.0.
      {"24 bytes", ChunkOf({5.0, 20.0, -30.0}), 0, -1, {5.0, 20.0, -30.0, 0.0}},
      // The first runs short: 0.0 clamped into 0.1..1000 is 0.1; the rest keep their values.
      {"empty", ChunkOf({}), 0, -1, {0.1, 12.0, 13.0, 14.0}},
      {"negative start", ChunkOf({5.0, 20.0, -30.0, 40.0}), -8, -1, {2.0, 12.0, 13.0, 14.0}},
      {"clamped", ChunkOf({5000.0, -1.0, 101.0, -91.0}), 0, 32, {1000.0, 0.0, 100.0, -90.0}},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    // These differ from the loaded values in each row, so a parameter that kept its value can be
    // told from one that was read.
    const double previous[4] = {2.0, 12.0, 13.0, 14.0};
    for (int i = 0; i < 4; ++i)
      e.GetParameter(i)->SetValue(previous[i]);
    e.log.clear();
    EXPECT_EQ(e.UnserializeParams(r.chunk, r.start), r.result);
    EXPECT_EQ(Values(e), r.values);
    // Every parameter is reported, in order, whatever was read.
    EXPECT_EQ(e.log, Changed({r.values[0], r.values[1], r.values[2], r.values[3]}));
  }
}

TEST_F(State, UnserializeKeepsTheValueForNaNAndClampsInfinity) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN leaves Delay and Feedback at their defaults, while the infinities land on the upper end of
  // Blend and the lower end of Feedforward. All four values count as read, hence 32.
  EXPECT_EQ(e.UnserializeParams(ChunkOf({nan, inf, -inf, nan}), 0), 32);
  EXPECT_EQ(Values(e), (std::vector<double>{1.0, 100.0, -100.0, 0.0}));
}

TEST_F(State, SaveStateRoundTripsThroughLoadState) {
  e.GetParameter(0)->SetValue(123.4);
  e.GetParameter(3)->SetValue(-12.5);
  IStateChunk chunk;
  ASSERT_TRUE(e.SaveState(chunk));
  // Loading into a second effect rules out values left over from the first. The comparison is
  // exact, so 123.4 must survive without rounding.
  TestEffect other;
  other.DefineDelayParameters();
  EXPECT_EQ(other.LoadState(chunk, 0), 32);
  EXPECT_EQ(Values(other), Values(e));
}

TEST_F(State, DefinePresetStoresValuesUnclampedAndStopsWhenFull) {
  e.DefinePreset("FIR comb filter", 1.0, 100.0, 50.0, 0.0);
  e.DefinePreset("Wild", 5000.0, -7.0, 50.0, 0.0);
  e.DefinePreset("Third", 1.0, 2.0, 3.0, 4.0);
  e.DefinePreset("Fourth", 1.0, 2.0, 3.0, 4.0);
  e.DefinePreset("Fifth", 9.0, 9.0, 9.0, 9.0);  // no free slot: nothing changes
  EXPECT_STREQ(e.GetPresetName(0), "FIR comb filter");
  EXPECT_STREQ(e.GetPresetName(3), "Fourth");
  double v = 0.0;
  // Four values of 8 bytes each, with 5000.0 kept although Delay ends at 1000.0.
  ASSERT_EQ(e.GetPreset(1)->Data().Size(), 32);
  e.GetPreset(1)->Data().GetDouble(0, v);
  EXPECT_EQ(v, 5000.0);
  e.GetPreset(3)->Data().GetDouble(0, v);
  EXPECT_EQ(v, 1.0);

  EXPECT_TRUE(e.LoadPreset(1));  // clamped when recalled
  EXPECT_EQ(Values(e), (std::vector<double>{1000.0, 0.0, 50.0, 0.0}));
}

TEST(Presets, DefinePresetReadsIntsForIntegralKinds) {
  TestEffect e("1-1", 5, 2);
  // 42, 1 and 3 are passed as ints for the int, bool and enum parameters, -2.5 and 0.75 as
  // doubles. In the chunk all five are doubles, giving 5 * 8 = 40 bytes.
  e.GetParameter(0)->DefineInt("Steps", 0, 0, 100, "", "");
  e.GetParameter(1)->DefineDouble("Gain", 0.0, -10.0, 10.0, 0.1, "dB", "", 1.0);
  e.GetParameter(2)->DefineBool("On", false, "");
  e.GetParameter(3)->DefineEnum("Shape", 0, 4, "");
  // Parameter 4 stays KindNone: read as a double.
  e.DefinePreset("Mixed", 42, -2.5, 1, 3, 0.75);
  // The temporary vector lives until the end of this statement, so its pointer is good only during
  // the call.
  e.DefinePresetValues("Array", std::vector<double>{1.0, 2.0}.data(), 2);  // missing values are 0.0
  IStateChunk& mixed = e.GetPreset(0)->Data();
  ASSERT_EQ(mixed.Size(), 40);
  const double expected[5] = {42.0, -2.5, 1.0, 3.0, 0.75};
  for (int i = 0; i < 5; ++i) {
    double v = 0.0;
    mixed.GetDouble(8 * i, v);
    EXPECT_EQ(v, expected[i]) << i;
  }
  IStateChunk& array = e.GetPreset(1)->Data();
  ASSERT_EQ(array.Size(), 40);
  // Starts at -1.0 so that the 0.0 below must come from the chunk, where offset 32 is the fifth
  // value.
  double v = -1.0;
  array.GetDouble(32, v);
  EXPECT_EQ(v, 0.0);
}

TEST_F(State, LoadPresetRecallsNotifiesAndRefreshes) {
  e.DefinePreset("A", 1.0, 100.0, 50.0, 0.0);
  e.DefinePreset("B", 10.0, 50.0, 25.0, 10.0);
  std::vector<Call> editorLog;
  e.AttachEditor(new FakeEditor(&editorLog));
  // Drops anything logged while attaching, so the count of 4 below covers the recall alone.
  editorLog.clear();
  e.log.clear();

  ASSERT_TRUE(e.LoadPreset(1));
  EXPECT_EQ(e.GetCurrentPreset(), 1);
  std::vector<Call> expected = Changed({10.0, 50.0, 25.0, 10.0});
  // The hook logs GetCurrentPreset(), so the 1 here shows that the current preset was switched
  // before the notification, which follows all the parameter changes.
  expected.push_back({"presets-changed", 1, 0.0});
  EXPECT_EQ(e.log, expected);
  EXPECT_EQ(editorLog.size(), 4u);
  EXPECT_EQ(editorLog[3], (Call{"update-plain", 3, 10.0}));

  e.log.clear();
  // The four slots are 0 to 3, so 4 is the first index past the end. A refused index neither moves
  // the current preset nor calls a hook.
  for (int bad : {4, -1, 1000})
    EXPECT_FALSE(e.LoadPreset(bad)) << bad;
  EXPECT_EQ(e.GetCurrentPreset(), 1);
  EXPECT_TRUE(e.log.empty());
}

TEST_F(State, LoadPresetCapturesIntoUndefinedSlots) {
  e.DefinePreset("A", 1.0, 100.0, 50.0, 0.0);
  e.DefinePreset("B", 10.0, 50.0, 25.0, 10.0);
  e.GetParameter(0)->SetValue(77.0);
  e.log.clear();

  ASSERT_TRUE(e.LoadPreset(3));
  // User presets are numbered in the order of capture, not by slot: slot 3 is captured first and
  // gets 1, slot 2 follows and gets 2.
  EXPECT_STREQ(e.GetPresetName(3), "user preset 1");
  EXPECT_TRUE(e.IsPresetDefined(3));
  EXPECT_EQ(e.GetCurrentPreset(), 3);
  EXPECT_EQ(e.log, (std::vector<Call>{{"presets-changed", 3, 0.0}}));  // no parameter changed
  EXPECT_EQ(Values(e), (std::vector<double>{77.0, 100.0, 50.0, 0.0}));

  ASSERT_TRUE(e.LoadPreset(2));
  EXPECT_STREQ(e.GetPresetName(2), "user preset 2");

  // Moves Delay away from the captured 77.0, so getting it back proves a recall rather than a
  // second capture.
  e.GetParameter(0)->SetValue(5.0);
  ASSERT_TRUE(e.LoadPreset(3));  // now a defined slot: recalled
  EXPECT_EQ(e.GetParameter(0)->GetValue(), 77.0);
}

TEST_F(State, LoadPresetOfAShortSlotFailsButChangesParameters) {
  e.DefinePreset("A", 1.0, 100.0, 50.0, 0.0);
  // Delay and Blend are read whole. Feedforward finds only 4 bytes and becomes 0.0 instead of
  // 10.0, and Feedback, after the failure, keeps 20.0.
  e.GetPreset(0)->Data().Resize(20);  // two and a half values
  e.GetParameter(2)->SetValue(10.0);
  e.GetParameter(3)->SetValue(20.0);
  e.log.clear();
  EXPECT_FALSE(e.LoadPreset(0));
  EXPECT_EQ(Values(e), (std::vector<double>{1.0, 100.0, 0.0, 20.0}));
  EXPECT_EQ(e.log.size(), 4u);  // notified, but no presets-changed
  EXPECT_EQ(e.GetCurrentPreset(), 0);
}

}  // namespace
