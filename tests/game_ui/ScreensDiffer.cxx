// Checks that screenshots of different screens really differ:
//   tiptoe-screens-differ A.png B.png [C.png ...]
// Fails (exit 1) naming the pair when two pictures have the same size and fewer than 5% of their
// pixels differ visibly. A program of its own, not one of the folder's GoogleTest sources.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct Picture {
  std::string file;
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

double ShareDiffering(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return 1;
  size_t differing = 0;
  const size_t pixels = a.rgb.size() / 3;
  for (size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(a.rgb[i * 3 + c]) - int(b.rgb[i * 3 + c])) > 24) {
        ++differing;
        break;
      }
  return pixels ? double(differing) / double(pixels) : 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s A.png B.png [C.png ...]\n", argv[0]);
    return 2;
  }
  std::vector<Picture> pictures;
  for (int i = 1; i < argc; ++i) {
    Picture p{argv[i]};
    int channels = 0;
    unsigned char* pixels = stbi_load(argv[i], &p.width, &p.height, &channels, 3);
    if (!pixels) {
      std::fprintf(stderr, "FAIL %s: cannot read it: %s\n", argv[i], stbi_failure_reason());
      return 1;
    }
    p.rgb.assign(pixels, pixels + size_t(p.width) * size_t(p.height) * 3);
    stbi_image_free(pixels);
    pictures.push_back(std::move(p));
  }
  int failures = 0;
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      const double share = ShareDiffering(pictures[i], pictures[j]);
      const bool same = share < 0.05;
      std::fprintf(same ? stderr : stdout, "%s %s vs %s: %.1f%% of the pixels differ\n", same ? "FAIL" : "ok",
                   pictures[i].file.c_str(), pictures[j].file.c_str(), share * 100);
      failures += same;
    }
  return failures ? 1 : 0;
}
