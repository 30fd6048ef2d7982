#pragma once
// Paints a PaintList into an ImGui draw list. Sprite pictures are loaded once from the content
// folder (assets/NAME, then NAME) and kept as textures; a picture that cannot be read is
// reported once and its colour drawn instead. Everything else samples the font atlas only (its
// glyphs, its white texel, its shadow corners), so it all goes out in one draw call; commands
// that would leave no mark are dropped, since on a software rasteriser every covered pixel costs.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/gl.h"
#include "desktop/paint.h"
#include "desktop/window.h"

struct ImDrawList;

namespace ls {

class Painter {
public:
    // Needs a current GL context (textures) and an ImGui context.
    Painter(std::filesystem::path contentRoot, FontSet fonts, ShadowCorners shadows);

    // `pixelsPerPoint`: drawable pixels per ImGui point (above 1 on high-density screens).
    void paint(const PaintList& list, ImDrawList& target, float pixelsPerPoint);

    // A large opaque flat fill, painted as a clear of its pixels.
    struct Clear {
        glm::ivec4 box;  // x0, y0, x1, y1: drawable pixels from the top-left corner
        glm::vec3 color;
    };

private:
    const gl::Texture* texture(const std::string& image);
    void text(const PaintCmd& cmd, ImDrawList& target, float scale);

    std::filesystem::path contentRoot_;
    FontSet fonts_;
    ShadowCorners shadows_;
    std::vector<Clear> clears_;  // this frame's, read when the draw list is rendered
    std::map<std::string, std::unique_ptr<gl::Texture>, std::less<>> textures_;  // null: unreadable
};

}  // namespace ls
