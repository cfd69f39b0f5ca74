#include <gtest/gtest.h>

#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "render/MeshBuilder.h"
#include "render/ViewVolume.h"

namespace {

using engine::Mat4;
using engine::Vec3;

// A camera at the origin looking along +z, as the game's are (left-handed).
Mat4 Camera() {
    return glm::perspectiveLH_NO(glm::radians(60.f), 1.f, 0.3f, 100.f);
}

// Leaving out a shape that shows even a sliver would cut a hole in the picture; so only balls
// wholly outside one plane may go.
TEST(ViewVolume, LeavesOutOnlyWhatLiesWhollyOutside) {
    const render::ViewVolume volume(Camera());
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1, true},      // in front
        {{0, 0, -5}, 1, false},     // behind the camera
        {{0, 0, 0.5f}, 1, true},    // across the near plane
        {{0, 0, 150}, 1, false},    // past the far plane
        {{0, 0, 100.5f}, 1, true},  // across the far plane
        {{20, 0, 10}, 1, false},    // off to the right (the edge is at x = 5.77)
        {{6.5f, 0, 10}, 1, true},   // over the right edge
        {{0, -20, 10}, 1, false},   // below
        {{0, -20, 10}, 20, true},   // below, but big enough to reach in
    };
    for (const Case& c : cases)
        EXPECT_EQ(volume.MaySee(c.centre, c.radius), c.seen)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z << " r " << c.radius;
}

TEST(ViewVolume, MeshesCountTheirPlacementAndOutline) {
    const render::ViewVolume volume(Camera());
    const render::MeshData box = render::MakeBox();  // a unit cube about its centre
    // Centred 12 to the right at depth 10, a 2-wide box lies well outside the right edge
    // (5.77 off there)...
    Mat4 model = glm::scale(glm::translate(Mat4(1), Vec3(12, 0, 10)), Vec3(2, 2, 2));
    EXPECT_FALSE(volume.MaySee(box, model));
    EXPECT_FALSE(volume.MaySee(box, model, 1.f));
    // ...but stretched along x, or with a wide outline, it reaches in.
    EXPECT_TRUE(volume.MaySee(box, glm::scale(model, Vec3(8, 1, 1))));
    EXPECT_TRUE(volume.MaySee(box, model, 6.f));
}

TEST(ViewVolume, ABrokenViewOrPlacementHidesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Mat4 broken = Camera();
    broken[0][0] = nan;
    EXPECT_TRUE(render::ViewVolume(broken).MaySee(Vec3(0, 0, -50), 1));
    EXPECT_TRUE(render::ViewVolume(Camera()).MaySee(Vec3(nan, 0, 0), 1));
}

}  // namespace
