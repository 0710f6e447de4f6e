/*
 * Optional controller extension for knob behaviour and help or about windows, obtained through
 * queryInterface.
 */
#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

enum KnobModes : KnobMode { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

// Derives from FUnknown, not from IEditController.
class IEditController2 : public FUnknown {
public:
  virtual tresult PLUGIN_API setKnobMode(KnobMode mode) = 0;
  // With onlyCheck true the call just reports whether help is available and opens nothing.
  virtual tresult PLUGIN_API openHelp(TBool onlyCheck) = 0;
  virtual tresult PLUGIN_API openAboutBox(TBool onlyCheck) = 0;

  static constexpr FUID iid{0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038};
};

}  // namespace vst
