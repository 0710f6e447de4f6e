#pragma once
#include "platform/vst3sdk/IEditController.h"

namespace VelmoraRender {

// The normalised value a host sends for plain value `plain` of parameter `id`: the controller's
// plainParamToNormalized, or one of its neighbours a few units in the last place away, chosen by
// the plain value it maps back to (normalizedParamToPlain): `plain` itself if one gives it, else
// the nearest above `plain`, else the nearest. Not every plain value has a normalised value of its
// own, and one just below would cost a whole step in a plug-in that truncates, as Velmora
// truncates delays to samples: "Delay=60" would become 59.999999999999993 ms, 2645 samples at
// 44100 Hz instead of 2646. Limited to [0, 1]; a non-finite answer of the controller is returned
// as it is.
double ExactNormalizedValue(vst::IEditController& controller, vst::ParamID id, double plain);

}  // namespace VelmoraRender
