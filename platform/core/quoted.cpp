/*
 * Builds a quoted, printable form of any byte string in one pass. ASCII is copied or escaped byte
 * by byte, while bytes from 0x80 up are first checked as UTF-8 and copied as a whole sequence or
 * escaped singly.
 */
#include "platform/core/quoted.h"

#include <fmt/format.h>

namespace ls {

namespace {

// Bytes of the valid UTF-8 sequence starting at `text[i]`, or 0 when it is not one.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    unsigned long min = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F for n = 2, 0x0F for 3, 0x07 for 4.
    // For C3 A9 the code starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    unsigned long code = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800. F4 90 80 80 gives
    // 0x110000 and fails the upper limit.
    return code >= min && code <= 0x10FFFF && !surrogate ? n : 0;
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            if (const std::size_t n = sequenceLength(text, i)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                out += fmt::format("\\x{{{:02x}}}", c);
                // Skips just the bad byte, so a valid sequence right after it is still recognized.
                ++i;
            }
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += fmt::format("\\x{{{:x}}}", c);
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out + "\"";
}

}  // namespace ls
