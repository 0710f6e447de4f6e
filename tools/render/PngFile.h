#pragma once
#include "tools/render/EditorPicture.h"

#include <string>

namespace VelmoraRender {

// Writes the picture as an 8-bit RGBA PNG (straight alpha, as the pixels hold it), through a
// temporary file renamed onto path when complete. Throws a failure RenderError.
void WritePngFile(const std::string& path, const EditorPicture& picture);

}  // namespace VelmoraRender
