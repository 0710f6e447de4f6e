// A host context menu that records what the plug-in adds to it and where it pops up.
#pragma once

#include <mutex>
#include <vector>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IContextMenu.h"
#include "platform/vst3sdk/IPtr.h"

namespace vst::host {

class ContextMenu : public FObject, public IContextMenu {
public:
  struct Popup {
    UCoord x;
    UCoord y;
  };

  std::vector<Popup> popups() const;
  // Chooses item `index` as a user would: its target's executeMenuItem(tag).
  tresult choose(int32 index);

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  int32 PLUGIN_API getItemCount() override;
  // `target` (if given) receives the item's target, borrowed.
  tresult PLUGIN_API getItem(int32 index, Item& item, IContextMenuTarget** target) override;
  tresult PLUGIN_API addItem(const Item& item, IContextMenuTarget* target) override;
  tresult PLUGIN_API removeItem(const Item& item,
                                IContextMenuTarget* target) override;  // by tag and target
  tresult PLUGIN_API popup(UCoord x, UCoord y) override;

private:
  struct Entry {
    Item item;
    IPtr<IContextMenuTarget> target;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::vector<Popup> popups_;
};

}  // namespace vst::host
