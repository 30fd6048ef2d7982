#pragma once
// The GLSL 3.30 sources of the 3D pass. Meshes are drawn instanced: per vertex a position and a
// normal (locations 0, 1); per instance the model matrix (2-5), colour (6), emission with the
// pattern number in w (7), the pattern's colour (8), (pattern scale, the model's scale in x, y, z)
// (9), the normals' 3 × 3 transform (10-12) and the colour and pattern colour as seen in shade
// (13, 14). Each pattern has a program of its own: the software rasteriser runs
// every branch a shader has, taken or not.

#include <string>

namespace ls::shaders {

extern const char* const kLitVertex;
// The lit fragment shader for MaterialPattern `pattern` (by number).
std::string litFragment(int pattern);
extern const char* const kDepthVertex;  // depth alone: the shadow map, the camera's depth pass
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;  // particles, and the glow rings under zones
extern const char* const kBillboardFragment;

}  // namespace ls::shaders
