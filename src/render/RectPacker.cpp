/*
 * Sorts rectangles by falling height and fills rows from the left, opening a new row below when
 * the next one would cross the right edge.
 */
#include "render/RectPacker.h"

#include <algorithm>
#include <numeric>

namespace render {

bool PackRects(const std::vector<PackSize>& sizes, int width, int maxHeight, int padding,
               std::vector<PackPlace>& places, int& usedHeight) {
    places.assign(sizes.size(), {});
    usedHeight = 0;
    // Sorting indices leaves places in the caller's order.
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        int w = std::max(0, sizes[i].width), h = std::max(0, sizes[i].height);
        if (w + 2 * padding > width) return false;
        if (x + w + padding > width) {
            // With width 10 and padding 1, a 4x3 goes to (1,1); a 4x2 would end at 11, so it goes
            // to (1,5).
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        if (y + h + padding > maxHeight) return false;
        places[i] = {x, y};
        x += w + padding;
        shelf = std::max(shelf, h);
        usedHeight = std::max(usedHeight, y + h + padding);
    }
    return true;
}

}  // namespace render
