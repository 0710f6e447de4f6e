// Paints the editor's pictures: velmora-artwork <output folder> [<font folder>]
// writes Background.png, KNB02uni43.png and KNB02bi43.png. Running it again
// gives the same bytes.
#include "tools/artwork/ArtPng.h"
#include "tools/artwork/Background.h"
#include "tools/artwork/KnobStrip.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  // A wrong command line exits with 2, a failure while working with 1.
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: velmora-artwork <output folder> [<font folder>]\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string fonts = argc == 3 ? argv[2] : "/usr/share/fonts/truetype/dejavu";

  ArtCanvas background(kPanelWidth, kPanelHeight);
  // Everything is painted before the first file is written, so missing fonts leave the output
  // folder untouched.
  if (!PaintBackground(background, fonts)) {
    std::fprintf(stderr, "velmora-artwork: cannot load the DejaVu fonts from %s\n", fonts.c_str());
    return 1;
  }
  ArtCanvas unipolar(kKnobSide, kKnobSide * kKnobFrames),
      bipolar(kKnobSide, kKnobSide * kKnobFrames);
  PaintKnobStrip(unipolar, false);
  PaintKnobStrip(bipolar, true);

  // The entries refer to the canvases above rather than copying them. The background is painted
  // opaque and goes out as RGB; the strips need alpha for their clear corners.
  const struct {
    const char* name;
    const ArtCanvas& canvas;
    bool alpha;
  } files[] = {{"Background.png", background, false},
               {"KNB02uni43.png", unipolar, true},
               {"KNB02bi43.png", bipolar, true}};
  for (const auto& f : files) {
    const std::string path = out + "/" + f.name;
    // The output folder has to exist already. The first failure stops the run, and pictures
    // written before it stay.
    if (!WritePng(path, f.canvas, f.alpha)) {
      std::fprintf(stderr, "velmora-artwork: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
