#pragma once

namespace render::shaders {

// The 3D scene. None has a version line: each is built once per MODE (0 lit, 1 flat for
// outlines, 2 blob shadows, 3 particles, 4 squares), a small shader each. Shapes are instances of
// their meshes (modes 0 and 1); shadows and particles come already placed in the world (2 and 3).
extern const char* const kLighting;
extern const char* const kShapeAttributes;
extern const char* const kMeshVertexBody;
extern const char* const kInstancedVertexBody;
extern const char* const kMeshFragmentBody;
// Small opaque spheres, boxes, cylinders and cones, shaded per pixel on a square on the screen
// (mode 4, once per SHAPE): a point, or two triangles at the edges of the view.
extern const char* const kSquareVertexBody;
extern const char* const kSquareFragmentBody;
// Interface triangles: sprites from the atlas or signed-distance text.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace render::shaders
