/*
 * Binary interface for a context menu that the host builds and a plug-in fills. Each item is added
 * together with a target, popup shows the menu, and the choice arrives at
 * IContextMenuTarget::executeMenuItem as a tag. Method order and item layout are shared with
 * separately built hosts, so both are fixed.
 */
#pragma once

#include <cstddef>

#include "platform/vst3sdk/IContextMenuTarget.h"

namespace vst {

struct IContextMenuItem {
  enum Flags : int32 {
    kIsSeparator = 1 << 0,
    kIsDisabled = 1 << 1,
    kIsChecked = 1 << 2,
    // Group flags are composites: 8 | 2 = 10 here and 16 | 1 = 17 below. Compare (flags & mask) ==
    // mask, since a non-zero test also matches plain disabled items.
    kIsGroupStart = 1 << 3 | kIsDisabled,
    kIsGroupEnd = 1 << 4 | kIsSeparator,
  };
  String128 name;
  int32 tag;
  int32 flags;
};

static_assert(sizeof(IContextMenuItem) == 264 && offsetof(IContextMenuItem, tag) == 256 &&
                  offsetof(IContextMenuItem, flags) == 260,
              "IContextMenuItem layout");

// A host menu, created by IComponentHandler3::createContextMenu (the caller releases it).
class IContextMenu : public FUnknown {
public:
  using Item = IContextMenuItem;
  virtual int32 PLUGIN_API getItemCount() = 0;
  virtual tresult PLUGIN_API getItem(int32 index, Item& item, IContextMenuTarget** target) = 0;
  virtual tresult PLUGIN_API addItem(const Item& item, IContextMenuTarget* target) = 0;
  virtual tresult PLUGIN_API removeItem(const Item& item, IContextMenuTarget* target) = 0;
  virtual tresult PLUGIN_API popup(UCoord x, UCoord y) = 0;

  static constexpr FUID iid{0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D};
};

}  // namespace vst
