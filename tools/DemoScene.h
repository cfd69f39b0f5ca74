#pragma once

#include <string>

namespace engine {
class World;
}

namespace tools {

struct DemoSceneOptions {
    // "synthetic": shapes made here (a floor, a coop, chickens, eggs, a truck, trees) and an
    // interface with panels, texts, sprites, fills, a clipped list and a model in a button.
    // "farm": the game's own farm scene asset with its chicken and egg templates.
    // "lineup": the farm with the twenty chicken types side by side, in type order.
    // "squares": spheres, boxes, cylinders and cones of every placement over a plain background
    // (see --compare-squares).
    // "empty": a camera and nothing else.
    std::string kind = "synthetic";
    int chickens = 20;
    int eggs = 150;
};

// Builds a scene to look at and to time the renderer with; returns the number of objects made.
int BuildDemoScene(engine::World& world, const DemoSceneOptions& options);

}  // namespace tools
