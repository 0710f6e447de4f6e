// Paints the editor's pictures: velmora-artwork [--scale S] <output folder> [<font folder>]
// writes Background.png, KNB02uni43.png and KNB02bi43.png, and the same pictures painted at
// 1.5, 2 and 3 times the size (Background-150.png, ...). With --scale only the pictures at that
// scale (1 to 4; Background-250.png for 2.5). Running it again gives the same bytes.
#include "resources/art/ArtPictures.h"
#include "tools/artwork/ArtPng.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: velmora-artwork [--scale S] <output folder> [<font folder>]\n");
  return 2;
}

// A scale from 1 to 4 in hundredths, or -1.
int ScalePercent(const char* text) {
  char* end = nullptr;
  const double scale = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(scale >= 1.0 && scale <= 4.0))
    return -1;
  return static_cast<int>(std::lround(scale * 100.0));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> scales = {100};
  for (int s : kArtPaintedScales)
    scales.push_back(s);
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--scale") == 0) {
    if (argc < 3 || ScalePercent(argv[2]) < 0) {
      std::fprintf(stderr, "velmora-artwork: --scale takes a number from 1 to 4\n");
      return 2;
    }
    scales = {ScalePercent(argv[2])};
    first = 3;
  }
  if (argc - first < 1 || argc - first > 2)
    return Usage();
  const std::string out = argv[first];
  const std::string fonts = argc - first == 2 ? argv[first + 1] : ArtDefaultFontFolder();

  for (int scale : scales) {
    for (ArtPicture picture : kArtPictures) {
      const std::unique_ptr<ArtCanvas> canvas = PaintArtPicture(picture, scale, fonts);
      if (!canvas) {
        std::fprintf(stderr, "velmora-artwork: cannot load the DejaVu fonts from %s\n",
                     fonts.c_str());
        return 1;
      }
      const std::string path = out + "/" + ArtPictureFileName(picture, scale);
      if (!WritePng(path, *canvas, ArtPictureHasAlpha(picture))) {
        std::fprintf(stderr, "velmora-artwork: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
