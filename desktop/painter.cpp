/*
 * Turns a list of paint commands into ImGui draw-list calls, converting window pixels to ImGui
 * points on the way. paint() first skips whatever a later opaque full-screen fill hides, then
 * handles the rest in list order, so later commands land on top. Large opaque fills become
 * callbacks that clear their pixels when the list is rendered, which is why their data lives in
 * clears_ and not on the stack. Text is shrunk and wrapped here, and pictures come from a cache
 * filled on first use.
 */
#include "desktop/painter.h"

#include <imgui.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "desktop/icons.h"
#include "platform/core/log.h"

namespace ls {

namespace {

// Clamped first, so a colour pushed past 1 by a tint or a fade saturates.
ImU32 toColor(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Greedy word wrap to `width` points; words longer than a line stay whole.
std::vector<std::string> wrapLines(ImFont* font, float size, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        // Reading by words drops leading spaces and turns each run of spaces into one.
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, candidate.c_str()).x;
            // The test for an empty line lets an overlong word stand alone, with no blank line
            // pushed before it.
            if (w > width && !line.empty()) {
                lines.push_back(line);
                line = word;
            } else {
                line = std::move(candidate);
            }
        }
        // Pushed even when empty, so a blank line in the text keeps its height.
        lines.push_back(line);
    }
    return lines;
}

// Nothing would show: no alpha, or no area (a text's box may be empty: it still shows).
bool invisible(const PaintCmd& cmd) {
    // Half of one 8-bit step: any alpha below it rounds to 0.
    constexpr float kNoAlpha = 0.5f / 255.0f;
    // An image may end up as its tinted picture or as its plain colour, and which is not known
    // yet, so it is dropped only if both are transparent.
    const float alpha =
        cmd.kind == PaintKind::Image ? std::max(cmd.tint.a, cmd.color.a) : cmd.color.a;
    if (alpha < kNoAlpha) return true;
    return cmd.kind != PaintKind::Text && (cmd.rect.width <= 0.0f || cmd.rect.height <= 0.0f);
}

// An opaque square-cornered flat fill is a clear of its rectangle: the same pixels, for next to
// nothing on a software rasteriser. Small ones stay quads, so the draw call is not split for
// them.
bool isClear(const PaintCmd& cmd, ImVec2 screen) {
    // The size limit is a 64th of the screen: at 1600 by 900 a fill needs 22500 pixels, such as
    // 150 by 150, to become a clear.
    return cmd.kind == PaintKind::Fill && cmd.color.a >= 0.999f && cmd.rounding <= 0.0f &&
           cmd.rect.width * cmd.rect.height >= screen.x * screen.y / 64.0f;
}

bool coversTheScreen(const Rect& r, ImVec2 screen) {
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= screen.x && r.y + r.height >= screen.y;
}

// A draw-list callback: the rectangle its data names cleared to its colour (the backend
// scissors each of its own draws, so the scissor can be left set).
void clearRect(const ImDrawList*, const ImDrawCmd* cmd) {
    const auto& c = *static_cast<const Painter::Clear*>(cmd->UserCallbackData);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL counts scissor rows from the bottom while the box counts from the top, so y is flipped:
    // in a viewport 720 high, a box from 100 to 300 starts at 720 - 300 = 420 and is 200 high.
    glScissor(c.box.x, viewport[3] - c.box.w, c.box.z - c.box.x, c.box.w - c.box.y);
    glClearColor(c.color.r, c.color.g, c.color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

Painter::Painter(std::filesystem::path contentRoot, FontSet fonts, ShadowCorners shadows)
    : contentRoot_(std::move(contentRoot)), fonts_(fonts), shadows_(shadows) {}

const gl::Texture* Painter::texture(const std::string& image) {
    // A picture that failed to load is cached as null, so it is neither read from disk nor logged
    // again.
    if (auto it = textures_.find(image); it != textures_.end()) return it->second.get();
    std::unique_ptr<gl::Texture> made;
    for (const auto& file : {contentRoot_ / "assets" / image, contentRoot_ / image}) {
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four channels whatever the file holds, so the pixels are
        // always RGBA.
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
        if (pixels == nullptr) continue;
        made = std::make_unique<gl::Texture>(w, h, pixels);
        stbi_image_free(pixels);
        break;
    }
    if (made == nullptr) {
        log::info("sprite picture \"{}\" not found under {}: drawing its colour", image,
                  contentRoot_.string());
    }
    return textures_.emplace(image, std::move(made)).first->second.get();
}

void Painter::text(const PaintCmd& cmd, ImDrawList& target, float scale) {
    // Sizes and positions are in points from here on; only the choice of font goes back to pixels.
    float size = std::max(cmd.textSize / scale, 4.0f);
    const float width = std::max(cmd.rect.width / scale, 1.0f);
    // A word wider than the rectangle cannot wrap: the text shrinks until the widest one fits.
    float widest = 0.0f;
    std::istringstream words(cmd.text);
    for (std::string word; words >> word;) {
        widest = std::max(widest, fonts_.forSize(fonts_.largeSize, cmd.heading)
                                      ->CalcTextSizeA(size, FLT_MAX, 0.0f, word.c_str())
                                      .x);
    }
    // Leaves 4% of the width spare: a word 120 wide at size 14 in a box of 100 brings the size to
    // 14 * 96 / 120 = 11.2. At the floor of 4 a very long word may still stick out.
    if (widest > width * 0.96f) size = std::max(4.0f, size * width * 0.96f / widest);
    // The font is picked for the final size in pixels, after any shrinking, so the glyphs are
    // scaled as little as the font set allows.
    ImFont* font = fonts_.forSize(size * scale, cmd.heading);
    const auto lines = wrapLines(font, size, cmd.text, width);
    const float lineHeight = size * 1.15f;
    const float total = lineHeight * static_cast<float>(lines.size());
    // The block of lines is centred vertically, so text taller than its box sticks out equally
    // above and below.
    float y = cmd.rect.y / scale + (cmd.rect.height / scale - total) * 0.5f;
    const ImU32 color = toColor(cmd.color);
    const ImU32 shadow = toColor({0.0f, 0.0f, 0.0f, 0.45f * cmd.color.a});
    const float drop = std::max(1.0f, size * 0.06f);
    for (const std::string& line : lines) {
        float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x;
        float x = cmd.alignLeft ? cmd.rect.x / scale
                                : cmd.rect.x / scale + (cmd.rect.width / scale - w) * 0.5f;
        const ImVec2 at(x, y + (lineHeight - size) * 0.5f);
        if (cmd.textShadow)
            target.AddText(font, size, ImVec2(at.x, at.y + drop), shadow, line.c_str());
        target.AddText(font, size, at, color, line.c_str());
        y += lineHeight;
    }
}

void Painter::paint(const PaintList& list, ImDrawList& target, float pixelsPerPoint) {
    const float s = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
    const ImVec2 clip = target.GetClipRectMax();
    // The clip rectangle is in points while commands are in pixels, so it is scaled before the two
    // are compared.
    const ImVec2 screen(clip.x * s, clip.y * s);
    // What is under an opaque fill of the whole screen never shows.
    std::size_t first = 0;
    // Searching from the end finds the last such fill, which hides the most; with none, first
    // stays 0 and the whole list is painted.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (isClear(list[i], screen) && coversTheScreen(list[i].rect, screen)) {
            first = i;
            break;
        }
    }
    // The callbacks read these when the draw list is rendered, so a second paint() before that
    // would pull the entries from under the first one's.
    clears_.clear();
    clears_.reserve(list.size() - first);  // the callbacks keep pointers into it
    for (std::size_t i = first; i < list.size(); ++i) {
        const PaintCmd& cmd = list[i];
        if (invisible(cmd)) continue;
        if (isClear(cmd, screen)) {
            // Pixels whose centres lie inside, as a filled quad would cover.
            const glm::ivec4 box(std::lround(cmd.rect.x), std::lround(cmd.rect.y),
                                 std::lround(cmd.rect.x + cmd.rect.width),
                                 std::lround(cmd.rect.y + cmd.rect.height));
            // The box comes from rounding both edges: a fill from 10.4 to 20.6 covers pixels 10 to
            // 20, and 21 is its open end.
            clears_.push_back({box, glm::clamp(glm::vec3(cmd.color), 0.0f, 1.0f)});
            target.AddCallback(clearRect, &clears_.back());
            continue;
        }
        const ImVec2 a(cmd.rect.x / s, cmd.rect.y / s);
        const ImVec2 b((cmd.rect.x + cmd.rect.width) / s, (cmd.rect.y + cmd.rect.height) / s);
        switch (cmd.kind) {
            case PaintKind::Fill:
                target.AddRectFilled(a, b, toColor(cmd.color), cmd.rounding / s);
                break;
            case PaintKind::Outline:
                target.AddRect(a, b, toColor(cmd.color), cmd.rounding / s, 0, cmd.thickness / s);
                break;
            case PaintKind::Circle:
                target.AddCircleFilled(ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f),
                                       std::min(b.x - a.x, b.y - a.y) * 0.5f, toColor(cmd.color));
                break;
            case PaintKind::Text:
                text(cmd, target, s);
                break;
            case PaintKind::Shadow:
                shadows_.draw(target, *ImGui::GetIO().Fonts, a, b, cmd.rounding / s,
                              cmd.thickness / s, toColor(cmd.color), cmd.hollow);
                break;
            case PaintKind::Icon: {
                const glm::vec4 c = glm::clamp(cmd.color, glm::vec4(0.0f), glm::vec4(1.0f));
                drawIcon(cmd.icon, target, a, b, ImVec4(c.r, c.g, c.b, c.a));
                break;
            }
            case PaintKind::Image:
                if (const gl::Texture* t = texture(cmd.image)) {
                    target.AddImageRounded(
                        reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(t->id())), a, b,
                        ImVec2(0, 0), ImVec2(1, 1), toColor(cmd.tint), cmd.rounding / s);
                } else {
                    target.AddRectFilled(a, b, toColor(cmd.color), cmd.rounding / s);
                }
                break;
        }
    }
}

}  // namespace ls
