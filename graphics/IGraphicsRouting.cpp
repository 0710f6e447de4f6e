// Mouse routing: the window hands every event to the host, which finds the control that takes
// it, keeps the mouse captured from press to release, and brackets gestures with the plug-in's
// begin and end notifications.
#include "graphics/IGraphics.h"

#include "framework/BindingKind.h"
#include "framework/IEffectBase.h"

int IGraphics::ControlIndexAt(int x, int y, bool forHover) const {
  if (captureIndex >= 0)
    return captureIndex;
  for (int i = ControlCount() - 1; i >= 0; --i) {
    const IControl& control = *controls[static_cast<size_t>(i)];
    if (control.IsHidden())
      continue;
    if (control.IsGrayed() && !(forHover && control.IsHoverWhenGrayed()))
      continue;
    if (control.HitTest(x, y))
      return i;
  }
  return -1;
}

bool IGraphics::HandleKeyDown(int x, int y, int key) {
  if (key < 0)
    return false;
  const int index = ControlIndexAt(x, y, false);
  return index >= 1 && controls[static_cast<size_t>(index)]->KeyDown(x, y, key);
}

void IGraphics::DropMouseCapture() {
  captureIndex = -1;
  lastMouseX = -1;
  lastMouseY = -1;
}

void IGraphics::HandleMouseDown(int x, int y, const IMouseState& state) {
  DropMouseCapture();
  const int c = ControlIndexAt(x, y, false);
  if (c < 0)
    return;
  captureIndex = c;
  lastMouseX = x;
  lastMouseY = y;
  IControl& control = *controls[static_cast<size_t>(c)];
  const int p = control.GetParamIndex();
  if (plugin && plugin->GetBindingKind() == kVst3BindingKind && state.rightButton) {
    if (p >= 0) {
      // The host's menu for the parameter takes the click; the control sees nothing of it.
      DropMouseCapture();
      plugin->ShowHostParameterMenu(p, x, y);
      return;
    }
  } else {
    BeginEdit(p);
  }
  control.MouseDown(x, y, state);
}

void IGraphics::BeginEdit(int paramIndex) {
  EndEdit();  // one gesture at a time: a press without its release does not leave an edit open
  if (plugin && paramIndex >= 0) {
    plugin->BeginParameterEdit(paramIndex);
    editParam = paramIndex;
  }
}

void IGraphics::EndEdit() {
  const int p = editParam;
  editParam = -1;
  if (plugin && p >= 0)
    plugin->EndParameterEdit(p);
}

void IGraphics::SetValueInEdit(IControl& control, double normalized) {
  const int p = control.GetParamIndex();
  if (p < 0 || p == editParam) {
    control.SetValueFromUser(normalized);
    return;
  }
  BeginEdit(p);
  control.SetValueFromUser(normalized);
  EndEdit();
}

void IGraphics::HandleMouseUp(int x, int y, const IMouseState& state) {
  const int c = ControlIndexAt(x, y, false);
  DropMouseCapture();
  if (c < 0)
    return;
  IControl& control = *controls[static_cast<size_t>(c)];
  control.MouseUp(x, y, state);
  EndEdit();  // only an edit that began: a right press's release ends nothing
}

void IGraphics::HandleMouseDrag(int x, int y, const IMouseState& state) {
  if (captureIndex < 0)
    return;
  const int dX = x - lastMouseX;
  const int dY = y - lastMouseY;
  if (dX == 0 && dY == 0)
    return;
  lastMouseX = x;
  lastMouseY = y;
  controls[static_cast<size_t>(captureIndex)]->MouseDrag(x, y, dX, dY, state);
}

bool IGraphics::HandleDoubleClick(int x, int y, const IMouseState& state) {
  DropMouseCapture();
  const int c = ControlIndexAt(x, y, false);
  if (c < 0)
    return false;
  IControl& control = *controls[static_cast<size_t>(c)];
  // The double click is an edit of its own, which the release that follows ends.
  BeginEdit(control.GetParamIndex());
  if (control.IsDoubleClickAsSingle()) {
    captureIndex = c;
    lastMouseX = x;
    lastMouseY = y;
    control.MouseDown(x, y, state);
    return true;
  }
  control.MouseDoubleClick(x, y, state);
  return false;
}

void IGraphics::HandleMouseWheel(int x, int y, const IMouseState& state, int notches) {
  const int c = ControlIndexAt(x, y, false);
  if (c < 0 || notches == 0)
    return;  // a turn of less than a notch changes nothing
  IControl& control = *controls[static_cast<size_t>(c)];
  const int p = control.GetParamIndex();
  if (p < 0 || p == editParam) {
    control.MouseWheel(x, y, state, notches);
    return;
  }
  // Each turn is an edit of its own (inside a drag of the same parameter, part of that one).
  const int open = editParam;
  editParam = -1;
  if (plugin)
    plugin->BeginParameterEdit(p);
  control.MouseWheel(x, y, state, notches);
  if (plugin)
    plugin->EndParameterEdit(p);
  editParam = open;
}
