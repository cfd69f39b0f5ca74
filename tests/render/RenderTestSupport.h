#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/FontAtlas.h"
#include "render/UiGeometry.h"

namespace rendertest {

inline const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

inline bool FontsPresent() {
    return std::filesystem::exists(kRegularFont) && std::filesystem::exists(kBoldFont);
}

// The game's font, built once for all the tests that lay text out.
inline const render::FontAtlas& GameFont() {
    static render::FontAtlas* font = [] {
        auto* f = new render::FontAtlas();
        std::string error;
        if (!f->Build(kRegularFont, kBoldFont, render::DefaultCharacterSet(), 32, error))
            ADD_FAILURE() << error;
        return f;
    }();
    return *font;
}

// The area covered by interface triangles, in the space they were built in.
inline float Area(const std::vector<render::UiVertex>& v) {
    float area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        float ax = v[i + 1].x - v[i].x, ay = v[i + 1].y - v[i].y;
        float bx = v[i + 2].x - v[i].x, by = v[i + 2].y - v[i].y;
        area += std::abs(ax * by - ay * bx) * 0.5f;
    }
    return area;
}

}  // namespace rendertest
