#pragma once
#include <cstdint>
#include <vector>

namespace VelmoraRender {

// The editor as it shows on screen: width x height pixels, 0xAARRGGBB, rows top to bottom.
struct EditorPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

}  // namespace VelmoraRender
