// Speaker bits and the common arrangements. An arrangement is a bit set; its channel
// count is the number of bits set. Mono is the M bit, not the centre bit.
#pragma once

#include "platform/vst3sdk/VstTypes.h"

namespace vst {

namespace Speakers {
constexpr Speaker kSpeakerL = 1ull << 0;
constexpr Speaker kSpeakerR = 1ull << 1;
constexpr Speaker kSpeakerC = 1ull << 2;
constexpr Speaker kSpeakerLfe = 1ull << 3;
constexpr Speaker kSpeakerLs = 1ull << 4;
constexpr Speaker kSpeakerRs = 1ull << 5;
constexpr Speaker kSpeakerLc = 1ull << 6;
constexpr Speaker kSpeakerRc = 1ull << 7;
constexpr Speaker kSpeakerCs = 1ull << 8;
constexpr Speaker kSpeakerSl = 1ull << 9;
constexpr Speaker kSpeakerSr = 1ull << 10;
constexpr Speaker kSpeakerTc = 1ull << 11;
constexpr Speaker kSpeakerTfl = 1ull << 12;
constexpr Speaker kSpeakerTfc = 1ull << 13;
constexpr Speaker kSpeakerTfr = 1ull << 14;
constexpr Speaker kSpeakerTrl = 1ull << 15;
constexpr Speaker kSpeakerTrc = 1ull << 16;
constexpr Speaker kSpeakerTrr = 1ull << 17;
constexpr Speaker kSpeakerLfe2 = 1ull << 18;
constexpr Speaker kSpeakerM = 1ull << 19;
constexpr Speaker kSpeakerACN0 = 1ull << 20;
constexpr Speaker kSpeakerACN1 = 1ull << 21;
constexpr Speaker kSpeakerACN2 = 1ull << 22;
constexpr Speaker kSpeakerACN3 = 1ull << 23;
}  // namespace Speakers

namespace SpeakerArr {
constexpr SpeakerArrangement kEmpty = 0;
constexpr SpeakerArrangement kMono = Speakers::kSpeakerM;
constexpr SpeakerArrangement kStereo = Speakers::kSpeakerL | Speakers::kSpeakerR;
constexpr SpeakerArrangement k51 = 0x3F;

constexpr int32 getChannelCount(SpeakerArrangement arr) {
  int32 count = 0;
  for (; arr != 0; arr &= arr - 1)
    ++count;
  return count;
}
}  // namespace SpeakerArr

static_assert(SpeakerArr::kMono == 0x80000 && SpeakerArr::kStereo == 0x3, "speaker constants");
static_assert(SpeakerArr::getChannelCount(SpeakerArr::k51) == 6, "channel count is the bit count");

}  // namespace vst
