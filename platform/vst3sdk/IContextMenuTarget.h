#pragma once

#include "platform/vst3sdk/FUnknown.h"

namespace vst {

// Receives the choice of a context-menu item (implemented by the host or the plug-in).
class IContextMenuTarget : public FUnknown {
public:
  virtual tresult PLUGIN_API executeMenuItem(int32 tag) = 0;

  static constexpr FUID iid{0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D};
};

}  // namespace vst
