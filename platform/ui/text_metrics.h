#pragma once
// How wide text is in the interface's two typefaces, read from the font files the desktop draws
// with (stb_truetype), and whether a label fits its box the way the painter lays it out: words
// wrapped greedily to the box's width, lines 1.15 font sizes apart, a word wider than the box
// shrinking the whole text. Without the font files, widths are estimated at 0.6 font sizes a
// letter.

#include <glm/glm.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphics.h"

namespace ls {

// The font file of a typeface (DejaVu Sans or Sans Bold, else Noto), or empty when none is
// installed.
std::filesystem::path fontFile(TextFont font);

class FontMetrics {
public:
    // The metrics of a typeface, read once.
    static const FontMetrics& of(TextFont font);

    // The advance width of UTF-8 text at `size` pixels.
    float width(std::string_view text, float size) const;
    bool fromFile() const { return !data_.empty(); }

private:
    explicit FontMetrics(const std::filesystem::path& file);
    std::vector<unsigned char> data_;
    std::vector<unsigned char> info_;  // stbtt_fontinfo, kept opaque
};

struct TextFit {
    std::vector<std::string> lines;
    float widestWord = 0;  // pixels
    float height = 0;      // of all lines, pixels
    bool fits = true;      // every word fits the width and every line the height
};

// Lays `text` out at `size` pixels in a box of `box` pixels.
TextFit fitText(std::string_view text, TextFont font, float size, glm::vec2 box);

}  // namespace ls
