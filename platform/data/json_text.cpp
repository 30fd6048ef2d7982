#include "platform/data/json_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace ls {

using nlohmann::json;

namespace {

// The library's DOM builder, with a depth count in front and the failure kept instead of thrown
// (a number too large for a double is reported here too, with its place).
class LimitedDom {
public:
    explicit LimitedDom(json& out) : dom_(out, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) {
        return dom_.number_float(v, s);
    }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool key(json::string_t& k) { return dom_.key(k); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() { return --depth_, dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        failedAt_ = position > 0 ? position - 1 : 0;
        message_ = e.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    std::size_t failedAt() const { return failedAt_; }
    const std::string& message() const { return message_; }

private:
    bool deeper() {
        if (++depth_ <= DataLimits::kMaxNesting) return true;
        tooDeep_ = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t failedAt_ = 0;
    std::string message_;
};

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3,
// column 5: "; the place is named by whoever reports it.
std::string cleanMessage(const std::string& what) {
    std::string msg = what;
    if (auto b = msg.find("] "); msg.rfind("[json.exception", 0) == 0 && b != std::string::npos)
        msg = msg.substr(b + 2);
    if (auto colon = msg.find(": "); msg.rfind("parse error", 0) == 0 && colon != std::string::npos)
        msg = msg.substr(colon + 2);
    return msg;
}

// The reader takes a NUL byte for the end of the text; say what is really there, since a file
// with one in it is most often binary data saved under a JSON name.
std::string nulByteMessage(const std::string& message) {
    const std::string what = "a NUL byte (binary data)";
    const auto during = message.find("while parsing ");
    const auto dash = message.find(" - ", during);
    if (during == std::string::npos || dash == std::string::npos) return what;
    const std::string context = message.substr(during + 14, dash - during - 14);
    if (context == "value") return what + " where a value was expected";
    const auto expected = message.find("; expected ", dash);
    return what + " while parsing " + context +
           (expected == std::string::npos ? "" : message.substr(expected));
}

// JSON text of `v`; a text cut inside a UTF-8 sequence shows the replacement character.
std::string dumped(const json& v) {
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Appends a bounded rendering of `v` to `out`; stops once `out` is longer than `max`.
void previewInto(const json& v, std::size_t max, std::string& out) {
    if (out.size() > max) return;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        out += dumped(json(s.substr(0, max + 1)));
    } else if (v.is_array() || v.is_object()) {
        out += v.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= max; ++it) {
            if (!first) out += ',';
            first = false;
            if (v.is_object()) {
                out += dumped(json(it.key().substr(0, max + 1)));
                out += ':';
            }
            previewInto(*it, max, out);
        }
        out += v.is_array() ? ']' : '}';
    } else {
        out += dumped(v);
    }
}

}  // namespace

std::size_t nestingExceededAt(std::string_view text, int limit) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

JsonText parseJsonText(std::string_view text) {
    JsonText out;
    if (text.size() > DataLimits::kMaxFileBytes) {
        out.error = fmt::format("larger than {} MB", DataLimits::kMaxFileBytes >> 20);
        return out;
    }
    LimitedDom sax(out.doc);
    bool parsed = false;
    try {
        parsed = json::sax_parse(text, &sax, json::input_format_t::json, true, true);
    } catch (const std::exception& e) {
        // Only running out of memory gets here; the parser reports the rest to `sax`.
        out.error = e.what();
        return out;
    }
    if (parsed) {
        out.ok = true;
        return out;
    }
    out.doc = nullptr;
    if (sax.tooDeep()) {
        std::size_t at = nestingExceededAt(text, DataLimits::kMaxNesting);
        out.errorOffset = at == std::string_view::npos ? 0 : at;
        out.error = fmt::format("values nested deeper than {} levels", DataLimits::kMaxNesting);
    } else {
        out.errorOffset = sax.failedAt();
        out.error = cleanMessage(sax.message());
        if (out.errorOffset < text.size() && text[out.errorOffset] == '\0')
            out.error = nulByteMessage(out.error);
    }
    return out;
}

std::string preview(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    std::size_t cut = max > 3 ? max - 3 : 0;
    // Not in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string previewValue(const json& value, std::size_t max) {
    std::string out;
    previewInto(value, max, out);
    return out.size() > max ? preview(std::string_view(out), max) : out;
}

FileText readFileText(const std::string& path) {
    FileText out;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        out.error = "is a folder, not a file";
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = fmt::format("cannot be read: {}", std::strerror(errno));
        return out;
    }
    // Refused before reading: a huge file must not be held in memory to be refused.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > static_cast<std::streamoff>(DataLimits::kMaxFileBytes)) {
        out.error = fmt::format("larger than {} MB", DataLimits::kMaxFileBytes >> 20);
        return out;
    }
    in.seekg(0, std::ios::beg);
    out.text.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size > 0 && !in.read(out.text.data(), size)) {
        out.text.clear();
        out.error = "cannot be read";
    }
    return out;
}

}  // namespace ls
