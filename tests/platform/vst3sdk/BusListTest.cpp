// Bus lists: order, removal, activation and channel counts.
#include <gtest/gtest.h>

#include <memory>

#include "platform/vst3sdk/AudioBus.h"
#include "platform/vst3sdk/BusList.h"
#include "platform/vst3sdk/EventBus.h"
#include "platform/vst3sdk/StringConvert.h"

namespace vst {
namespace {

// The count is the number of set bits, wherever they stand: 0x103 has bits 0, 1 and 8, so three
// channels, and 0x37 is 110111, so five. The all-ones row covers the top bit of the 64-bit mask.
TEST(AudioBus, HasAsManyChannelsAsArrangementBits) {
  const struct {
    SpeakerArrangement arr;
    int32 channels;
  } rows[] = {{SpeakerArr::kEmpty, 0},
              {SpeakerArr::kMono, 1},
              {SpeakerArr::kStereo, 2},
              {0x103, 3},
              {0xF00000, 4},
              {0x37, 5},
              {SpeakerArr::k51, 6},
              {~0ull, 64}};
  for (const auto& r : rows) {
    const AudioBus bus(u"Bus", kMain, 0, r.arr);
    EXPECT_EQ(bus.getChannelCount(), r.channels) << std::hex << r.arr;
  }
}

TEST(BusList, KeepsOrderRemovesAndReportsInfo) {
  BusList list(kAudio, kOutput);
  // The list takes ownership through the unique_ptr; the returned pointer only observes the bus
  // and must not be used once that bus is removed.
  Bus* first = list.append(
      std::make_unique<AudioBus>(u"Output", kMain, BusInfo::kDefaultActive, SpeakerArr::kMono));
  Bus* second = list.append(std::make_unique<AudioBus>(u"Aux", kAux, 0, SpeakerArr::kStereo));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(list.append(std::make_unique<EventBus>(u"MIDI", kMain, 0, 16)),
            nullptr);  // wrong media type
  EXPECT_EQ(list.append(nullptr), nullptr);
  EXPECT_EQ(list.size(), 2);
  // kDefaultActive is merely a flag reported to the host; the bus stays inactive until setActive
  // is called.
  EXPECT_FALSE(first->isActive());
  first->setActive(true);

  BusInfo info{};
  ASSERT_TRUE(list.getInfo(1, info));
  EXPECT_EQ(info.direction, kOutput);
  EXPECT_EQ(info.busType, kAux);
  EXPECT_EQ(info.channelCount, 2);
  EXPECT_EQ(narrowUtf16(info.name), "Aux");
  EXPECT_FALSE(list.getInfo(2, info));

  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.at(2), nullptr);
  EXPECT_FALSE(list.remove(2));
  ASSERT_TRUE(list.remove(0));
  EXPECT_EQ(list.size(), 1);
  // Removing index 0 moves the second bus to index 0 without changing its address, so pointers to
  // the remaining buses stay valid.
  EXPECT_EQ(list.at(0), second);  // later buses move down
  list.clear();
  EXPECT_TRUE(list.empty());
}

// A negative count is clamped to 0, so callers can use it as a loop bound.
TEST(EventBus, NegativeChannelCountBecomesZero) {
  EXPECT_EQ(EventBus(u"MIDI", kMain, 0, -3).getChannelCount(), 0);
  EXPECT_EQ(EventBus(u"MIDI", kMain, 0, 16).getMediaType(), kEvent);
}

}  // namespace
}  // namespace vst
