// A component handler that records every call a plug-in makes on it, in order.
// With context menus offered it also answers IComponentHandler3 and hands out recording menus.
#pragma once

#include <mutex>
#include <vector>

#include "platform/vst3sdk/FObject.h"
#include "platform/vst3sdk/IComponentHandler.h"
#include "platform/vst3sdk/IComponentHandler3.h"
#include "platform/vst3sdk/IPtr.h"
#include "tools/vst3host/ContextMenu.h"

namespace vst::host {

struct HandlerCall {
  enum Kind { BeginEdit, PerformEdit, EndEdit, RestartComponent, CreateContextMenu };
  Kind kind;
  ParamID id;        // edits; context menus when hasParamId
  ParamValue value;  // performEdit
  int32 flags;       // restartComponent
  bool hasParamId;   // createContextMenu was given an ID
  IPlugView* view;   // createContextMenu
};

class ComponentHandler : public FObject, public IComponentHandler, public IComponentHandler3 {
public:
  explicit ComponentHandler(bool offersContextMenus = false)
      : offersContextMenus_(offersContextMenus) {}

  std::vector<HandlerCall> calls() const;
  void clearCalls();
  // The menu made by the last createContextMenu (kept alive here), or null.
  IPtr<ContextMenu> lastMenu() const;

  tresult PLUGIN_API queryInterface(const TUID queriedIid, void** obj) override;
  VST_REFCOUNT_METHODS(FObject)

  tresult PLUGIN_API beginEdit(ParamID id) override;
  tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) override;
  tresult PLUGIN_API endEdit(ParamID id) override;
  tresult PLUGIN_API restartComponent(int32 flags) override;
  IContextMenu* PLUGIN_API createContextMenu(IPlugView* plugView, const ParamID* paramID) override;

private:
  tresult record(const HandlerCall& call);

  const bool offersContextMenus_;
  mutable std::mutex mutex_;
  std::vector<HandlerCall> calls_;
  IPtr<ContextMenu> lastMenu_;
};

}  // namespace vst::host
