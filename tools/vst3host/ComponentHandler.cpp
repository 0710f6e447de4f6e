/*
 * Plays the host's side of a plug-in's edit notifications by logging them. Each notification
 * becomes a HandlerCall appended to calls_ through record, and calls returns a copy. mutex_ guards
 * the log and the last menu, so they can be read while another thread reports.
 */
#include "tools/vst3host/ComponentHandler.h"

namespace vst::host {

std::vector<HandlerCall> ComponentHandler::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void ComponentHandler::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

IPtr<ContextMenu> ComponentHandler::lastMenu() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastMenu_;
}

tresult PLUGIN_API ComponentHandler::queryInterface(const TUID queriedIid, void** obj) {
  if (obj == nullptr)
    return kInvalidArgument;
  // The context menu interface is answered only when offersContextMenus_ is set, so a plug-in that
  // asks can find a host without menus.
  if (answerQuery<IComponentHandler>(queriedIid, this, obj) ||
      (offersContextMenus_ && answerQuery<IComponentHandler3>(queriedIid, this, obj)))
    return kResultOk;
  return FObject::queryInterface(queriedIid, obj);
}

// An exception must not cross the plug-in's binary interface, so a failed allocation is returned
// as a result code.
tresult ComponentHandler::record(const HandlerCall& call) {
  try {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
  } catch (const std::exception&) {
    return kOutOfMemory;
  }
  return kResultOk;
}

tresult PLUGIN_API ComponentHandler::beginEdit(ParamID id) {
  return record({HandlerCall::BeginEdit, id, 0.0, 0, false, nullptr});
}

tresult PLUGIN_API ComponentHandler::performEdit(ParamID id, ParamValue valueNormalized) {
  return record({HandlerCall::PerformEdit, id, valueNormalized, 0, false, nullptr});
}

tresult PLUGIN_API ComponentHandler::endEdit(ParamID id) {
  return record({HandlerCall::EndEdit, id, 0.0, 0, false, nullptr});
}

tresult PLUGIN_API ComponentHandler::restartComponent(int32 flags) {
  return record({HandlerCall::RestartComponent, 0, 0.0, flags, false, nullptr});
}

IContextMenu* PLUGIN_API ComponentHandler::createContextMenu(IPlugView* plugView,
                                                             const ParamID* paramID) {
  if (!offersContextMenus_)
    return nullptr;
  try {
    IPtr<ContextMenu> menu = IPtr<ContextMenu>::adopt(new ContextMenu);
    // A missing parameter is logged as ID 0 with the flag false, which tells it from a real ID 0.
    // record locks mutex_ itself, so the lock below is taken after it returns; a std::mutex cannot
    // be locked twice by one thread.
    if (record({HandlerCall::CreateContextMenu, paramID != nullptr ? *paramID : 0, 0.0, 0,
                paramID != nullptr, plugView}) != kResultOk)
      return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    lastMenu_ = menu;
    return menu.take();  // the caller's reference
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace vst::host
