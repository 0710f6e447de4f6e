#pragma once

#include "platform/kit/KIT_IBitmap.h"

#include <memory>

// Loads one of the editor's pictures from a static library that links
// velmora_resources, as the editor's own libraries do: the pictures must
// reach the final program through that library alone.
std::unique_ptr<KIT_IBitmap> LoadShippedPicture(int number);
