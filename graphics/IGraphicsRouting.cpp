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
  if (state.leftButton && GripContains(x, y)) {
    // The grip takes the press; no control sees it.
    gripDragging = true;
    gripStartX = x;
    gripStartY = y;
    return;
  }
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
  } else if (plugin && p >= 0) {
    plugin->BeginParameterEdit(p);
  }
  control.MouseDown(x, y, state);
}

void IGraphics::HandleMouseUp(int x, int y, const IMouseState& state) {
  if (gripDragging) {
    gripDragging = false;
    const int newWidth = surfaceWidth + scale.Device(x - gripStartX);
    const int newHeight = surfaceHeight + scale.Device(y - gripStartY);
    ShowGrip(false);
    if (resizeHost && (newWidth != surfaceWidth || newHeight != surfaceHeight))
      resizeHost->RequestEditorSize(newWidth, newHeight);  // granted: FitToSize has run
    return;
  }
  const int c = ControlIndexAt(x, y, false);
  DropMouseCapture();
  if (c < 0)
    return;
  IControl& control = *controls[static_cast<size_t>(c)];
  control.MouseUp(x, y, state);
  if (plugin && control.GetParamIndex() >= 0)
    plugin->EndParameterEdit(control.GetParamIndex());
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
  if (control.IsDoubleClickAsSingle()) {
    captureIndex = c;
    lastMouseX = x;
    lastMouseY = y;
    control.MouseDown(x, y, state);
    return true;
  }
  // No begin notification here; the release that follows still ends the edit.
  control.MouseDoubleClick(x, y, state);
  return false;
}

void IGraphics::HandleMouseWheel(int x, int y, const IMouseState& state, int notches) {
  const int c = ControlIndexAt(x, y, false);
  if (c >= 0)
    controls[static_cast<size_t>(c)]->MouseWheel(x, y, state, notches);
}
