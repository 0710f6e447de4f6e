#pragma once

#include "resources/art/ArtCanvas.h"

#include <string>

// The editor's 300 x 100 panel: title, the four knob wells with their labels,
// and the light display under the "Delay" knob on which the editor prints the
// delay in black. fontFolder holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 100;

// The device size of the panel at a scale, rounded to whole pixels.
int PanelDeviceWidth(float scale);
int PanelDeviceHeight(float scale);

// Paints at the canvas's scale onto a canvas of the panel's device size. False when a font
// file cannot be read.
bool PaintBackground(ArtCanvas& canvas, const std::string& fontFolder);
