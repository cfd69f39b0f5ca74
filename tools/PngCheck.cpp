// Checks that a screenshot shows something: enough distinct colours in a region of it.
//   png_check FILE [--min-colours N] [--region X0 Y0 X1 Y1]   (region in fractions, top left 0 0)
// Colours are counted after dropping the low 3 bits of each channel, so smoothing noise does not
// count as a colour of its own. Exit status 0 when the image passes, 1 when not, 2 on bad use.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: png_check FILE [--min-colours N] [--region X0 Y0 X1 Y1]\n");
        return 2;
    }
    std::string file = argv[1];
    int minColours = 8;
    double region[4] = {0, 0, 1, 1};
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--min-colours" && i + 1 < argc) {
            minColours = std::atoi(argv[++i]);
        } else if (a == "--region" && i + 4 < argc) {
            for (double& r : region) r = std::clamp(std::atof(argv[++i]), 0.0, 1.0);
        } else {
            std::fprintf(stderr, "png_check: unknown or incomplete option %s\n", a.c_str());
            return 2;
        }
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
    if (!pixels) {
        std::fprintf(stderr, "png_check: cannot read %s: %s\n", file.c_str(),
                     stbi_failure_reason());
        return 1;
    }
    int x0 = static_cast<int>(region[0] * w), y0 = static_cast<int>(region[1] * h);
    int x1 = std::max(x0 + 1, static_cast<int>(region[2] * w));
    int y1 = std::max(y0 + 1, static_cast<int>(region[3] * h));
    std::unordered_set<unsigned> colours;
    for (int y = y0; y < std::min(y1, h); ++y) {
        for (int x = x0; x < std::min(x1, w); ++x) {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
            colours.insert(((p[0] >> 3u) << 10u) | ((p[1] >> 3u) << 5u) | (p[2] >> 3u));
        }
    }
    stbi_image_free(pixels);
    int found = static_cast<int>(colours.size());
    std::printf("%s: %dx%d, %d distinct colours in the region (at least %d wanted)\n", file.c_str(),
                w, h, found, minColours);
    return found >= minColours ? 0 : 1;
}
