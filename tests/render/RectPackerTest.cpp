/*
 * Checks that packed rectangles stay inside the sheet and clear of each other, and that a set too
 * large for it is refused.
 */
#include <gtest/gtest.h>

#include "render/RectPacker.h"

namespace {

TEST(RectPacker, PlacesEveryRectangleApartAndInside) {
    std::vector<render::PackSize> sizes;
    // Fixed sizes between 5 by 5 and 44 by 34: for i = 6 the width is 5 + 42 % 40 = 7 and the
    // height 5 + 78 % 30 = 23.
    for (int i = 0; i < 60; ++i) sizes.push_back({5 + (i * 7) % 40, 5 + (i * 13) % 30});
    std::vector<render::PackPlace> places;
    int used = 0;
    const int padding = 2;
    ASSERT_TRUE(render::PackRects(sizes, 256, 256, padding, places, used));
    ASSERT_EQ(places.size(), sizes.size());
    EXPECT_LE(used, 256);
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_GE(places[i].x, padding);
        EXPECT_GE(places[i].y, padding);
        EXPECT_LE(places[i].x + sizes[i].width + padding, 256);
        EXPECT_LE(places[i].y + sizes[i].height, used);
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            // Apart by at least the padding on one axis.
            bool apartX = places[i].x + sizes[i].width + padding <= places[j].x ||
                          places[j].x + sizes[j].width + padding <= places[i].x;
            bool apartY = places[i].y + sizes[i].height + padding <= places[j].y ||
                          places[j].y + sizes[j].height + padding <= places[i].y;
            EXPECT_TRUE(apartX || apartY) << i << " and " << j << " overlap";
        }
    }
}

TEST(RectPacker, RefusesWhatDoesNotFit) {
    std::vector<render::PackPlace> places;
    int used = 0;
    // 300 is wider than the sheet, and the twenty squares after it need 200000 units of area where
    // it has 65536. An empty list succeeds, as there is nothing to place.
    EXPECT_FALSE(render::PackRects({{300, 10}}, 256, 256, 1, places, used));
    EXPECT_FALSE(render::PackRects(std::vector<render::PackSize>(20, {100, 100}), 256, 256, 1,
                                   places, used));
    EXPECT_TRUE(render::PackRects({}, 256, 256, 1, places, used));
}

}  // namespace
