/*
 * Carries a control's value between the mouse, the plug-in and the paint. A change from either
 * side stores the value, requests a redraw and ends in MarkDirty, which clamps the value and
 * raises the dirty mark. Only user changes go on to the plug-in from there, so a value it sent is
 * not echoed back to it.
 */
#include "graphics/IControl.h"

#include "framework/IEffectBase.h"
#include "graphics/IGraphics.h"

#include <algorithm>
#include <cmath>

IControl::IControl(IEffectBase* plugin, const IRectangle& area, int paramIndex, int blendMethod)
    : plugin(plugin),
      drawArea(area),
      targetArea(area),
      paramIndex(paramIndex),
      blend(blendMethod, 1.0f) {}

IControl::~IControl() = default;

void IControl::MouseDown(int /*x*/, int /*y*/, const IMouseState& state) {
  if (state.rightButton)
    RequestValueEntry();
}

void IControl::MouseDoubleClick(int /*x*/, int /*y*/, const IMouseState& /*state*/) {
  const double reset = GetResetValue();
  // The reset value is -1 until the plug-in has sent one, and then there is nothing to go back to.
  // The negated test turns away NaN too.
  if (!(reset >= 0.0))
    return;
  SetValue(reset);
  MarkDirty(true);  // pushed even when unchanged
}

// The redraw request is raised before the dirty mark: a MarkClean falling between the two then
// keeps the control dirty instead of dropping the change.
void IControl::SetValueFromPlugin(double value) {
  // The first value is stored here, so the test below finds it unchanged and raises no marks; a
  // new control starts out dirty anyway.
  if (!(GetResetValue() >= 0.0)) {
    resetValue.store(value, std::memory_order_relaxed);
    SetValue(value);
  }
  if (GetValue() != value) {
    SetValue(value);
    RequestRedraw();
    MarkDirty(false);
  }
}

void IControl::SetValueFromUser(double value) {
  if (GetValue() != value) {
    SetValue(value);
    RequestRedraw();
    MarkDirty(true);
  }
}

void IControl::SetHidden(bool hide) {
  hidden = hide;
  RequestRedraw();
  MarkDirty(false);
}

void IControl::SetGrayed(bool gray) {
  grayed = gray;
  blend.weight = gray ? 0.25f : 1.0f;
  MarkDirty(false);
}

void IControl::MarkDirty(bool pushToPlugin) {
  const double value = GetValue();
  // NaN is tested first because std::max and std::min, called in this argument order, would hand
  // it through. In the range 0 to 1, 1.2 becomes 1.
  const double clamped =
      std::isnan(value) ? clampLow : std::min(std::max(value, clampLow), clampHigh);
  if (clamped != value)
    SetValue(clamped);  // an unchanged value is not written back over a newer one
  RaiseMarks(kDirty);
  if (pushToPlugin && plugin && paramIndex >= 0)
    plugin->SetParameterFromEditor(paramIndex, clamped);
}

void IControl::MarkClean() {
  unsigned old = marks.load(std::memory_order_relaxed);
  // Marks of 3 (dirty and redraw requested) become 1, and 1 becomes 0, so a requested redraw keeps
  // the control dirty for one more pass. A failed exchange reloads old, which picks up a mark
  // raised meanwhile.
  while (!marks.compare_exchange_weak(old, (old & kRedrawRequested) ? kDirty : 0u,
                                      std::memory_order_acq_rel, std::memory_order_relaxed)) {
  }
}

bool IControl::IsMarkedDirty() const {
  return (marks.load(std::memory_order_acquire) & kDirty) != 0;
}

bool IControl::IsRedrawRequested() const {
  return (marks.load(std::memory_order_acquire) & kRedrawRequested) != 0;
}

void IControl::RequestRedraw() {
  RaiseMarks(kRedrawRequested);
}

void IControl::RaiseMarks(unsigned newMarks) {
  marks.fetch_or(newMarks, std::memory_order_release);
}

// The auxiliary value is stored unclamped; MarkDirty clamps the main value only.
void IControl::SetAuxValueFromPlugin(int position, double value) {
  if (position < 0 || position >= AuxParamCount())
    return;
  AuxParam& aux = *auxParams[static_cast<size_t>(position)];
  if (aux.value.load(std::memory_order_relaxed) != value) {
    aux.value.store(value, std::memory_order_relaxed);
    RequestRedraw();
    MarkDirty(false);
  }
}

void IControl::RequestValueEntry() {
  // promptDisabled starts out true, so nothing is asked for until it is cleared.
  if (paramIndex < 0 || promptDisabled || !plugin || !graphics)
    return;
  IParameter* parameter = plugin->GetParameter(paramIndex);
  if (!parameter)
    return;
  IRectangle area = drawArea;
  // Without value texts the prompt gets a small box: left 10 and right 61 give a centre of 35.5,
  // cut to 35, so it spans 15 to 55.
  if (parameter->ValueTextCount() == 0) {
    // A 40 x 16 box on the centre, found in single precision.
    const int cx = static_cast<int>(
        (static_cast<float>(drawArea.left) + static_cast<float>(drawArea.right)) * 0.5f);
    const int cy = static_cast<int>(
        (static_cast<float>(drawArea.top) + static_cast<float>(drawArea.bottom)) * 0.5f);
    area = IRectangle(cx - 20, cy - 8, cx + 20, cy + 8);
  }
  graphics->PromptForValue(this, parameter, area);
  RequestRedraw();
}

void IControl::SetClamp(double low, double high) {
  // Refuses NaN bounds as well as reversed ones. The current value is not clamped to the new range
  // until the next MarkDirty.
  if (!(low <= high))
    return;
  clampLow = low;
  clampHigh = high;
}

void IControl::AddAuxParam(int auxParamIndex) {
  // Held by pointer because an atomic member can be neither copied nor moved when the vector
  // grows.
  auto aux = std::make_unique<AuxParam>();
  aux->paramIndex = auxParamIndex;
  auxParams.push_back(std::move(aux));
}

int IControl::GetAuxParamIndex(int position) const {
  if (position < 0 || position >= AuxParamCount())
    return -1;
  return auxParams[static_cast<size_t>(position)]->paramIndex;
}

double IControl::GetAuxValue(int position) const {
  if (position < 0 || position >= AuxParamCount())
    return 0.0;
  return auxParams[static_cast<size_t>(position)]->value.load(std::memory_order_relaxed);
}
