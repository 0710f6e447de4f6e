#include "resources/art/Background.h"

#include "resources/art/ArtShapes.h"
#include "resources/art/ArtText.h"

#include <cmath>

using namespace art;

namespace {

// Knob columns as the editor places them: left edges, width, top.
const int kKnobLeft[4] = {25, 94, 163, 232};
const char* const kLabel[4] = {"Delay", "Blend", "Feedforward", "Feedback"};
const float kKnobSize = 43.0f, kKnobTop = 26.0f;

void PaintPanel(ArtCanvas& c) {
  const ArtColor top = Hex(0x30343b), bottom = Hex(0x1b1e22);
  // Per device pixel: at a larger scale the grain and the speckle get finer, not coarser.
  const float scale = c.Scale();
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      ArtColor p = Mix(top, bottom, static_cast<float>(y) / scale / (kPanelHeight - 1));
      // Brushed metal: grain that runs along x, plus a fine speckle.
      const float u = static_cast<float>(x) / scale / 9.0f;
      const int i = static_cast<int>(std::floor(u));
      const float t = u - i, s = t * t * (3.0f - 2.0f * t);
      const float grain = Hash(i, y, 7) * (1.0f - s) + Hash(i + 1, y, 7) * s;
      const float shade = (grain * 1.6f + Hash(x, y, 3) * 0.9f) / 255.0f;
      p.r += shade;
      p.g += shade;
      p.b += shade;
      c.Over(x, y, p, 1.0f);
    }
  }
  // Frame: a dark outer edge and a light inner edge along the top and left.
  auto all = [](float, float) {
    return 0.0f;
  };
  c.Shape(0, 0, kPanelWidth, 1, all, [](float, float) { return Hex(0x4a5058); });
  c.Shape(0, 0, 1, kPanelHeight, all, [](float, float) { return Hex(0x40454d); });
  c.Shape(0, kPanelHeight - 1, kPanelWidth, kPanelHeight, all,
          [](float, float) { return Hex(0x0d0e10); });
  c.Shape(kPanelWidth - 1, 0, kPanelWidth, kPanelHeight, all,
          [](float, float) { return Hex(0x101114); });
}

void PaintHeader(ArtCanvas& c, const ArtText& title, const ArtText& small) {
  title.Draw(c, "Velmora", 10.0f, 17.0f, Hex(0x000000, 0.5f), 0.6f);  // engraved shadow
  title.Draw(c, "Velmora", 10.0f, 16.0f, Hex(0xeee7d8), 0.6f);
  // An amber dot ties the title to the lit rings.
  const float dotX = 10.0f + title.Width("Velmora", 0.6f) + 4.5f;
  c.Shape(
      0, 0, kPanelWidth, 24, [&](float x, float y) { return Circle(x, y, dotX, 12.5f, 1.8f); },
      [](float, float) { return Hex(0xf0a23a); });
  const std::string subtitle = "UNIVERSAL DELAY";
  small.Draw(c, subtitle, 290.0f - small.Width(subtitle, 1.0f), 15.0f, Hex(0x8f959e), 1.0f);
  // An engraved rule under the header.
  c.Shape(
      10, 21, 290, 22, [](float, float) { return 0.0f; },
      [](float, float) { return Hex(0x111316, 0.9f); });
  c.Shape(
      10, 22, 290, 23, [](float, float) { return 0.0f; },
      [](float, float) { return Hex(0x4a4f57, 0.5f); });
}

void PaintWell(ArtCanvas& c, float cx, float cy) {
  const int x0 = static_cast<int>(cx) - 26, x1 = static_cast<int>(cx) + 27;
  const int y0 = static_cast<int>(cy) - 26, y1 = static_cast<int>(cy) + 27;
  c.Shape(
      x0, y0, x1, y1, [&](float x, float y) { return Circle(x, y, cx, cy, 22.0f); },
      [](float, float) { return Hex(0x141619, 0.55f); }, 1.5f);
  // Lit from above: the lower lip catches light, the upper one is in shade.
  c.Shape(
      x0, y0, x1, y1,
      [&](float x, float y) { return std::fabs(Circle(x, y, cx, cy, 22.4f)) - 0.45f; },
      [&](float x, float y) {
        const float down = (y - cy) / 22.4f;
        (void)x;
        return down > 0 ? Hex(0x5a616b, 0.55f * down) : Hex(0x08090a, -0.6f * down);
      });
}

void PaintDisplay(ArtCanvas& c) {
  // The read-out is drawn at (25, 70)-(68, 90), centred and unclipped, up to
  // "1000.0 ms": the display is wide enough for that and lies under its line.
  const float x0 = 12.5f, y0 = 69.5f, x1 = 80.5f, y1 = 81.5f;
  c.Shape(
      10, 67, 84, 84,
      [&](float x, float y) { return RoundedBox(x, y, x0 - 1, y0 - 1, x1 + 1, y1 + 1, 3.0f); },
      [](float, float) { return Hex(0x0b0c0e); });
  c.Shape(
      10, 67, 84, 84, [&](float x, float y) { return RoundedBox(x, y, x0, y0, x1, y1, 2.2f); },
      [&](float, float y) { return Mix(Hex(0xd9dfcf), Hex(0xc2cab4), (y - y0) / (y1 - y0)); });
  c.Shape(
      12, 70, 81, 71, [](float, float) { return 0.0f; },
      [](float, float) { return Hex(0x6d7464, 0.35f); });
  c.Shape(
      10, 67, 84, 84,
      [&](float x, float y) {
        return std::fabs(RoundedBox(x, y, x0 - 1.5f, y0 - 1.5f, x1 + 1.5f, y1 + 1.5f, 3.5f)) - 0.3f;
      },
      [&](float, float y) {
        return y > (y0 + y1) / 2 ? Hex(0x5d646d, 0.6f) : Hex(0x000000, 0.0f);
      });
}

}  // namespace

int PanelDeviceWidth(float scale) {
  return static_cast<int>(std::lround(kPanelWidth * scale));
}

int PanelDeviceHeight(float scale) {
  return static_cast<int>(std::lround(kPanelHeight * scale));
}

bool PaintBackground(ArtCanvas& c, const std::string& fontFolder) {
  ArtText title(fontFolder + "/DejaVuSans-Bold.ttf", 15, c.Scale());
  ArtText label(fontFolder + "/DejaVuSans-Bold.ttf", 9, c.Scale());
  ArtText small(fontFolder + "/DejaVuSans.ttf", 8, c.Scale());
  if (!title.Ok() || !label.Ok() || !small.Ok())
    return false;

  PaintPanel(c);
  PaintHeader(c, title, small);
  for (int k = 0; k < 4; ++k)
    PaintWell(c, kKnobLeft[k] + kKnobSize / 2.0f, kKnobTop + kKnobSize / 2.0f);
  PaintDisplay(c);
  for (int k = 0; k < 4; ++k) {
    const float centre = kKnobLeft[k] + kKnobSize / 2.0f;
    label.DrawCentred(c, kLabel[k], centre, 93.0f, Hex(0x000000, 0.45f), 0.4f);
    label.DrawCentred(c, kLabel[k], centre, 92.0f, Hex(0xc3c8cf), 0.4f);
  }
  return true;
}
