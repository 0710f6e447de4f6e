#pragma once

#include "platform/vst3sdk/SpeakerArrangement.h"

// The speaker arrangement a bus of `channels` channels is offered with: mono, stereo,
// L R Cs, first-order B-format, 5.0, 5.1; any other count gives the empty arrangement.
vst::SpeakerArrangement ArrangementForChannelCount(int channels);
