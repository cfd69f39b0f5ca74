#pragma once

#include <vector>

namespace render {

struct PackSize {
    int width = 0, height = 0;
};
struct PackPlace {
    int x = 0, y = 0;
};

// Places rectangles on shelves in a texture of the given width, tallest first, with padding
// pixels around each so that filtering never reads a neighbour. False when they do not fit
// within maxHeight (or a rectangle is wider than the texture); usedHeight is then meaningless.
bool PackRects(const std::vector<PackSize>& sizes, int width, int maxHeight, int padding,
               std::vector<PackPlace>& places, int& usedHeight);

}  // namespace render
