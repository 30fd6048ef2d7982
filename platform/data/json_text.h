#pragma once
// Reading JSON text (comments allowed) within fixed limits, so that no file — however large,
// deep or odd — can exhaust the stack, the memory or the time of whoever reads it. Every failure
// comes back as a byte offset and a message; nothing throws.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace ls {

struct DataLimits {
    // JSON values nested in one file; scene objects nested after prefabs are expanded; prefab
    // files that build on one another.
    static constexpr int kMaxNesting = 256;
    // Objects in one scene (or one prefab) after prefabs are expanded.
    static constexpr std::size_t kMaxObjects = 1'000'000;
    // Bytes in one scene, asset, prefab, settings or scenario file.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    // Characters of a value echoed in a message.
    static constexpr std::size_t kPreviewChars = 40;
};

struct JsonText {
    nlohmann::json doc;
    bool ok = false;
    std::size_t errorOffset = 0;  // where it went wrong (a byte offset into the text)
    std::string error;            // what went wrong, without the place
};

// Parses `text` with comments allowed. Refuses text longer than kMaxFileBytes, values nested
// deeper than kMaxNesting and numbers a double cannot hold.
JsonText parseJsonText(std::string_view text);

// The byte offset of the bracket that opens a value nested deeper than `limit`, or npos.
// Strings and comments are skipped; the text need not be valid JSON.
std::size_t nestingExceededAt(std::string_view text, int limit);

// `text` cut to `max` characters (at a UTF-8 boundary) with "..." when it was longer.
std::string preview(std::string_view text, std::size_t max = DataLimits::kPreviewChars);
// A JSON value as text, cut the same way; deep or huge values cost no more than the preview.
std::string previewValue(const nlohmann::json& value, std::size_t max = DataLimits::kPreviewChars);

// A file's text, or why it cannot be read (missing, a folder, over kMaxFileBytes).
struct FileText {
    std::string text;
    std::string error;  // empty when read
    bool ok() const { return error.empty(); }
};
FileText readFileText(const std::string& path);

}  // namespace ls
