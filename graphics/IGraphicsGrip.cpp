// The resize grip at the bottom right of the window, for hosts whose own window frame does not
// resize plug-ins.
#include "graphics/IGraphics.h"

#include <algorithm>

namespace {

constexpr int kGripSize = 12;  // logical pixels
constexpr int kStrokeStep = 4;
constexpr uint32_t kStrokeColor = 0xFFB4BAC2u;

}  // namespace

void IGraphics::SetResizeHost(IEditorResizeHost* host) {
  resizeHost = host;
  gripDragging = false;
  if (!host)
    ShowGrip(false);
}

IRectangle IGraphics::GripArea() const {
  if (!resizeHost)
    return IRectangle();
  const int side = scale.Device(kGripSize);
  return IRectangle(surfaceWidth - side, surfaceHeight - side, surfaceWidth, surfaceHeight);
}

bool IGraphics::GripContains(int x, int y) const {
  const IRectangle grip = GripArea();
  // A logical pixel belongs to the grip when its device pixel does.
  return grip.Contains(scale.Device(x), scale.Device(y));
}

void IGraphics::HandleMouseOver(int x, int y) {
  if (!gripDragging)
    ShowGrip(GripContains(x, y));
}

void IGraphics::HandleMouseOut() {
  if (!gripDragging)
    ShowGrip(false);
}

void IGraphics::ShowGrip(bool show) {
  if (show == gripShown)
    return;
  gripShown = show;
  // Shown or hidden at the next tick; hidden, what lies under it is drawn again.
  const int side = scale.Device(kGripSize);
  repaintArea = repaintArea.Union(
      IRectangle(surfaceWidth - side, surfaceHeight - side, surfaceWidth, surfaceHeight));
}

void IGraphics::DrawGrip() {
  KIT_IBitmap* target = backBuffer.get();
  if (!target)
    return;
  // Three diagonal strokes towards the corner.
  const IRectangle grip = GripArea().Intersection(clipArea);
  const int step = scale.Device(kStrokeStep);
  const int stroke = std::max(1, scale.Device(1));
  const int right = surfaceWidth - 1, bottom = surfaceHeight - 1;
  for (int y = std::max(grip.top, 0); y < std::min(grip.bottom, target->Height()); ++y) {
    uint32_t* row = target->Row(y);
    for (int x = std::max(grip.left, 0); x < std::min(grip.right, target->Width()); ++x) {
      const int distance = (right - x) + (bottom - y);
      for (int k = 1; k <= 3; ++k) {
        if (distance >= k * step - stroke && distance < k * step)
          row[x] = kStrokeColor;
      }
    }
  }
}
