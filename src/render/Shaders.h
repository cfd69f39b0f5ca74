#pragma once

namespace render::shaders {

// Shapes already placed in the world. Neither has a version line: they are built once per MODE
// (0 lit, 1 flat for outlines, 2 blob shadows, 3 particles), each a small shader.
extern const char* const kMeshVertexBody;
extern const char* const kMeshFragmentBody;
// Interface triangles: sprites from the atlas or signed-distance text.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace render::shaders
