#pragma once

#include "platform/vst3sdk/IContextMenu.h"
#include "platform/vst3sdk/IPlugView.h"

namespace vst {

// Found by queryInterface on the IComponentHandler; not derived from it.
class IComponentHandler3 : public FUnknown {
public:
  // `paramID` may be null. The caller releases the returned menu; null means no menu.
  virtual IContextMenu* PLUGIN_API createContextMenu(IPlugView* plugView,
                                                     const ParamID* paramID) = 0;

  static constexpr FUID iid{0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB};
};

}  // namespace vst
