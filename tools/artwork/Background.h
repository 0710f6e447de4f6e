#pragma once

#include "tools/artwork/ArtCanvas.h"

#include <string>

// The editor's 300 x 100 panel: title, the four knob wells with their labels,
// and the light display under the "Delay" knob on which the editor prints the
// delay in black. fontFolder holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 100;

bool PaintBackground(ArtCanvas& canvas, const std::string& fontFolder);
