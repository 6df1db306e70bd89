// Checks a screenshot of the game for the CI test:
//   tiptoe-screenshot-check FILE.png --size WxH --colour R,G,B [--min-share S]
//                           [--tall-colour R,G,B [--min-height H] [--within TOP,BOTTOM]]
//                           [--differs OTHER.png --min-differing S]
// Fails (exit 1) with the reason when the image has the wrong size, is a blank frame, shows too
// little of the colour (the level's ground), shows a thing of the tall colour (the character) less
// than H of the frame's height tall or reaching outside the band from TOP to BOTTOM (shares of the
// frame's height from the top), or differs from OTHER in less than S of its pixels. This file is a program of its own, not one of
// the folder's GoogleTest sources, hence its extension.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ImageCheck.h"

namespace {
bool Load(const std::string& file, imagecheck::Image& out) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
  if (!pixels) {
    std::fprintf(stderr, "FAIL %s: cannot read it: %s\n", file.c_str(), stbi_failure_reason());
    return false;
  }
  out = {w, h, std::vector<uint8_t>(pixels, pixels + size_t(w) * size_t(h) * 3)};
  stbi_image_free(pixels);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::string file, size, regionText;
  std::string colourText;
  double minShare = 0.05;
  std::string tallText, otherFile;
  double minHeight = 0, minDiffering = 0;
  double bandTop = 0, bandBottom = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--size" && hasValue) size = argv[++i];
    else if (a == "--colour" && hasValue) colourText = argv[++i];
    else if (a == "--min-share" && hasValue) minShare = std::atof(argv[++i]);
    else if (a == "--tall-colour" && hasValue) tallText = argv[++i];
    else if (a == "--min-height" && hasValue) minHeight = std::atof(argv[++i]);
    else if (a == "--within" && hasValue && std::sscanf(argv[++i], "%lf,%lf", &bandTop, &bandBottom) == 2) {}
    else if (a == "--differs" && hasValue) otherFile = argv[++i];
    else if (a == "--min-differing" && hasValue) minDiffering = std::atof(argv[++i]);
    else if (a == "--region" && hasValue) regionText = argv[++i];  // X0,Y0,X1,Y1 from the top left: --differs counts there only
    else if (!a.empty() && a[0] != '-' && file.empty()) file = a;
    else {
      std::fprintf(stderr, "usage: %s FILE.png --size WxH --colour R,G,B [--min-share S]\n", argv[0]);
      return 2;
    }
  }
  int wantW = 0, wantH = 0;
  int region[4] = {0, 0, 0, 0};
  imagecheck::Rgb colour, tall;
  if (file.empty() || std::sscanf(size.c_str(), "%dx%d", &wantW, &wantH) != 2 ||
      (!regionText.empty() &&
       std::sscanf(regionText.c_str(), "%d,%d,%d,%d", &region[0], &region[1], &region[2], &region[3]) != 4) ||
      !imagecheck::ParseColour(colourText, colour) || (!tallText.empty() && !imagecheck::ParseColour(tallText, tall))) {
    std::fprintf(stderr, "usage: %s FILE.png --size WxH --colour R,G,B [--min-share S]\n", argv[0]);
    return 2;
  }

  imagecheck::Image image;
  if (!Load(file, image)) return 1;
  const int w = image.width, h = image.height;

  if (w != wantW || h != wantH) {
    std::fprintf(stderr, "FAIL %s: %d x %d, expected %d x %d\n", file.c_str(), w, h, wantW, wantH);
    return 1;
  }
  const imagecheck::ColourSpread spread = imagecheck::SpreadOf(image);
  if (imagecheck::LooksBlank(image)) {
    std::fprintf(stderr, "FAIL %s: a blank frame (%d colours, the commonest covers %.0f%%)\n", file.c_str(),
                 spread.distinctColours, spread.dominantShare * 100);
    return 1;
  }
  const double share = imagecheck::ShareOfColour(image, colour);
  if (share < minShare) {
    std::fprintf(stderr, "FAIL %s: the colour %s covers %.1f%% of the frame, expected at least %.1f%%\n", file.c_str(),
                 colourText.c_str(), share * 100, minShare * 100);
    return 1;
  }
  if (!tallText.empty()) {
    const imagecheck::RowSpan rows = imagecheck::RowsOfColour(image, tall, 0.05f);
    const double height = rows.height();
    if (rows.top < 0) {
      std::fprintf(stderr, "FAIL %s: the colour %s is not in the frame\n", file.c_str(), tallText.c_str());
      return 1;
    }
    if (height < minHeight) {
      std::fprintf(stderr, "FAIL %s: the colour %s stands %.1f%% of the frame's height, expected at least %.1f%%\n",
                   file.c_str(), tallText.c_str(), height * 100, minHeight * 100);
      return 1;
    }
    if (rows.top < bandTop || rows.bottom > bandBottom) {
      std::fprintf(stderr, "FAIL %s: the colour %s stands from %.0f%% to %.0f%% of the frame's height, expected "
                   "within %.0f%% to %.0f%%\n", file.c_str(), tallText.c_str(), rows.top * 100, rows.bottom * 100,
                   bandTop * 100, bandBottom * 100);
      return 1;
    }
    std::printf("ok %s: %s stands %.1f%% of the height, from %.0f%% to %.0f%% down\n", file.c_str(),
                tallText.c_str(), height * 100, rows.top * 100, rows.bottom * 100);
  }
  if (!otherFile.empty()) {
    imagecheck::Image other;
    if (!Load(otherFile, other)) return 1;
    const double differing =
        regionText.empty() ? imagecheck::ShareDiffering(image, other)
                           : imagecheck::ShareDiffering(imagecheck::Crop(image, region[0], region[1], region[2], region[3]),
                                                        imagecheck::Crop(other, region[0], region[1], region[2], region[3]));
    if (differing < minDiffering) {
      std::fprintf(stderr, "FAIL %s: differs from %s in %.2f%% of its pixels, expected at least %.2f%%\n",
                   file.c_str(), otherFile.c_str(), differing * 100, minDiffering * 100);
      return 1;
    }
    std::printf("ok %s: differs from %s in %.2f%% of its pixels\n", file.c_str(), otherFile.c_str(), differing * 100);
  }
  std::printf("ok %s: %d x %d, %d colours, %s covers %.1f%%\n", file.c_str(), w, h, spread.distinctColours,
              colourText.c_str(), share * 100);
  return 0;
}
