/*
 * Measures text and decides whether a label fits its box. fitText wraps words using widths from
 * FontMetrics, which loads the file fontFile picks, once per typeface. An empty data_ marks a
 * typeface without a usable font, and width then estimates instead of asking stb_truetype.
 */
#include "platform/ui/text_metrics.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ls {

namespace {

constexpr float kLineHeight = 1.15f;  // as the painter spaces lines
constexpr float kWordRoom = 0.96f;    // the share of the width a word may take before shrinking

// The next code point of UTF-8 text (a broken byte reads as itself).
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    // At least one byte is consumed per call, so callers' loops end; `i` must be inside the text
    // on entry. The bytes E2 82 AC give 2, then 0x82, then 0x20AC.
    const auto b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    // A sequence cut off by the end of the text stops there instead of reading past it.
    for (; extra > 0 && i < s.size(); --extra)
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}

}  // namespace

std::filesystem::path fontFile(TextFont font) {
    static constexpr std::pair<const char*, const char*> kFiles[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
         "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"},
    };
    // Passing an error code keeps a failed lookup from throwing; the search just goes on to the
    // next family.
    std::error_code ec;
    for (const auto& [body, heading] : kFiles) {
        const char* file = font == TextFont::Heading ? heading : body;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

FontMetrics::FontMetrics(const std::filesystem::path& file) {
    if (file.empty()) return;
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The font info keeps a pointer into data_, so data_ must be filled first and stay unchanged
    // for as long as the info is used.
    info_.resize(sizeof(stbtt_fontinfo));
    auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
    if (data_.empty() || stbtt_InitFont(info, data_.data(), 0) == 0) {
        // A file that cannot be read or parsed is treated like a missing one.
        data_.clear();
        info_.clear();
    }
}

const FontMetrics& FontMetrics::of(TextFont font) {
    // Both typefaces load on the first call for either, and a font installed later is not noticed.
    static const FontMetrics body(fontFile(TextFont::Body));
    static const FontMetrics heading(fontFile(TextFont::Heading));
    return font == TextFont::Heading ? heading : body;
}

float FontMetrics::width(std::string_view text, float size) const {
    if (data_.empty()) {
        std::size_t letters = 0;
        for (std::size_t i = 0; i < text.size();) {
            nextCodePoint(text, i);
            ++letters;
        }
        // Counts code points, not bytes: five letters at size 20 come to 60 pixels, accented or
        // not.
        return 0.6f * size * static_cast<float>(letters);
    }
    const auto* info = reinterpret_cast<const stbtt_fontinfo*>(info_.data());
    const float scale = stbtt_ScaleForPixelHeight(info, size);
    float w = 0;
    for (std::size_t i = 0; i < text.size();) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(nextCodePoint(text, i)), &advance,
                                   &bearing);
        w += static_cast<float>(advance) * scale;
    }
    return w;
}

TextFit fitText(std::string_view text, TextFont font, float size, glm::vec2 box) {
    const FontMetrics& m = FontMetrics::of(font);
    TextFit fit;
    // Empty text gives no lines and fits any box of non-negative size. A blank line between
    // paragraphs counts towards the height, but a final newline adds nothing.
    std::istringstream paragraphs{std::string(text)};
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            fit.widestWord = std::max(fit.widestWord, m.width(word, size));
            std::string candidate = line.empty() ? word : line + " " + word;
            // A word too wide for the box still gets a line of its own; without the empty test a
            // blank line would be pushed before it.
            if (m.width(candidate, size) > box.x && !line.empty()) {
                fit.lines.push_back(line);
                line = word;
            } else {
                line = std::move(candidate);
            }
        }
        fit.lines.push_back(line);
    }
    fit.height = size * kLineHeight * static_cast<float>(fit.lines.size());
    // In a box 100 wide a word of 97 stays unwrapped yet does not fit, as the limit is 96. The
    // half pixel forgives rounding: two lines at size 20 need 46, so a height of 45.6 passes and
    // 45 does not.
    fit.fits = fit.widestWord <= box.x * kWordRoom && fit.height <= box.y + 0.5f;
    return fit;
}

}  // namespace ls
