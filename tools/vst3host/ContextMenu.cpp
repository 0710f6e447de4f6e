/*
 * Keeps the plug-in's menu entries and popup requests in two vectors guarded by one mutex. addItem
 * and removeItem edit the entries, getItem and getItemCount read them back, and choose plays the
 * user's part by calling an entry's target. popup displays nothing: it stores the coordinates and
 * returns at once, so an item runs only through choose.
 */
#include "tools/vst3host/ContextMenu.h"

namespace vst::host {

std::vector<ContextMenu::Popup> ContextMenu::popups() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return popups_;
}

// Target and tag are copied under the lock, but the call is made after it is given up: the mutex
// is not recursive, so a target that edits this menu from executeMenuItem would deadlock. An entry
// without a target gives kResultFalse.
tresult ContextMenu::choose(int32 index) {
  IPtr<IContextMenuTarget> target;
  int32 tag = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || index >= static_cast<int32>(entries_.size()))
      return kInvalidArgument;
    target = entries_[static_cast<size_t>(index)].target;
    tag = entries_[static_cast<size_t>(index)].item.tag;
  }
  return target ? target->executeMenuItem(tag) : kResultFalse;
}

tresult PLUGIN_API ContextMenu::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  if (answerQuery<IContextMenu>(queriedIid, this, obj))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

int32 PLUGIN_API ContextMenu::getItemCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int32>(entries_.size());
}

tresult PLUGIN_API ContextMenu::getItem(int32 index, Item& item, IContextMenuTarget** target) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || index >= static_cast<int32>(entries_.size()))
    return kInvalidArgument;
  item = entries_[static_cast<size_t>(index)].item;
  if (target != nullptr)
    *target = entries_[static_cast<size_t>(index)].target.get();
  return kResultOk;
}

tresult PLUGIN_API ContextMenu::addItem(const Item& item, IContextMenuTarget* target) {
  try {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(Entry{item, IPtr<IContextMenuTarget>::share(target)});
    // Ends an unterminated name at its last unit, in the stored copy only.
    entries_.back().item.name[127] = 0;
  } catch (const std::exception&) {
    return kOutOfMemory;
  }
  return kResultOk;
}

tresult PLUGIN_API ContextMenu::removeItem(const Item& item, IContextMenuTarget* target) {
  // Declared before the lock, so destroyed after it; a target whose destructor calls this menu
  // then finds the mutex free.
  IPtr<IContextMenuTarget> removed;  // released after the lock is given up
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->item.tag == item.tag && it->target.get() == target) {
      removed = std::move(it->target);
      entries_.erase(it);
      return kResultOk;
    }
  }
  return kResultFalse;
}

tresult PLUGIN_API ContextMenu::popup(UCoord x, UCoord y) {
  try {
    std::lock_guard<std::mutex> lock(mutex_);
    popups_.push_back(Popup{x, y});
  } catch (const std::exception&) {
    return kOutOfMemory;
  }
  return kResultOk;
}

}  // namespace vst::host
