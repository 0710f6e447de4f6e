#pragma once

#include "resources/art/ArtCanvas.h"

#include <string>

// Writes the canvas as an 8-bit RGB or RGBA PNG. Nothing in the file depends
// on the time or the machine (no tIME or text chunks, fixed compression), so
// the same canvas always gives the same bytes. False if the file cannot be
// written.
bool WritePng(const std::string& path, const ArtCanvas& canvas, bool withAlpha);
