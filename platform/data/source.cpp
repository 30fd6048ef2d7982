#include "platform/data/source.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace ls {

std::string DataError::text() const {
    std::string out = file;
    if (line > 0) out += fmt::format(":{}", line);
    out += ": ";
    if (!pointer.empty()) out += pointer + ": ";
    return out + message;
}

std::string pointerAppend(std::string_view pointer, std::string_view token) {
    std::string out(pointer);
    out.reserve(pointer.size() + token.size() + 1);
    out += '/';
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string pointerAppend(std::string_view pointer, std::size_t index) {
    std::string out(pointer);
    out += '/';
    out += std::to_string(index);
    return out;
}

int lineAtOffset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

namespace {

// A tolerant pass over JSON text (comments allowed) that notes where every value starts, keyed
// by its JSON pointer. It stops quietly at the first thing it does not understand, or at
// `stopAt`, and then tells which value it was in.
class PositionScanner {
public:
    PositionScanner(std::string_view text, std::size_t stopAt,
                    std::unordered_map<std::string, std::size_t>* offsets,
                    std::vector<std::pair<std::string, std::size_t>>* duplicates = nullptr)
        : text_(text), stopAt_(stopAt), offsets_(offsets), duplicates_(duplicates) {}

    // The pointer of the value open (or expected) where the scan stopped.
    std::string run() {
        while (true) {
            skipBlank();
            if (pos_ >= text_.size() || pos_ >= stopAt_) return here();
            char c = text_[pos_];
            if (!stack_.empty() && stack_.back().expectKey) {
                Frame& top = stack_.back();
                if (c == '}') {
                    ++pos_;
                    closeContainer();
                    continue;
                }
                if (c != '"') return here();
                std::string key;
                if (!readString(&key)) return here();
                skipBlank();
                if (pos_ >= text_.size() || text_[pos_] != ':') return top.pointer;
                ++pos_;
                top.expectKey = false;
                pending_ = pointerAppend(top.pointer, key);
                expectingValue_ = true;
                continue;
            }
            if (!expectingValue_) {
                if (stack_.empty()) return here();  // trailing text after the document
                Frame& top = stack_.back();
                if (c == ',') {
                    ++pos_;
                    if (top.isObject) {
                        top.expectKey = true;
                    } else {
                        ++top.index;
                        pending_ = pointerAppend(top.pointer, top.index);
                        expectingValue_ = true;
                    }
                    continue;
                }
                if ((c == '}' && top.isObject) || (c == ']' && !top.isObject)) {
                    ++pos_;
                    closeContainer();
                    continue;
                }
                return here();
            }
            // A value starts here.
            if (c == ']' && !stack_.empty() && !stack_.back().isObject &&
                stack_.back().index == 0 && !stack_.back().hadValue) {
                ++pos_;
                closeContainer();
                continue;
            }
            if (offsets_ != nullptr && !offsets_->emplace(pending_, pos_).second &&
                duplicates_ != nullptr)
                duplicates_->push_back({pending_, pos_});
            last_ = pending_;
            expectingValue_ = false;
            if (!stack_.empty()) stack_.back().hadValue = true;
            if (c == '{') {
                ++pos_;
                stack_.push_back({true, true, false, 0, pending_});
            } else if (c == '[') {
                ++pos_;
                stack_.push_back({false, false, false, 0, pending_});
                pending_ = pointerAppend(stack_.back().pointer, std::size_t{0});
                expectingValue_ = true;
            } else if (c == '"') {
                if (!readString(nullptr)) return last_;
            } else {
                std::size_t start = pos_;
                while (pos_ < text_.size() &&
                       std::string_view(",]} \t\r\n/").find(text_[pos_]) == std::string_view::npos)
                    ++pos_;
                if (pos_ == start) return last_;
            }
            if (stack_.empty()) finishedRoot_ = true;
        }
    }

private:
    struct Frame {
        bool isObject;
        bool expectKey;
        bool hadValue;
        std::size_t index;
        std::string pointer;
    };

    std::string here() const {
        if (expectingValue_) return pending_;
        if (!stack_.empty()) return stack_.back().pointer;
        return finishedRoot_ ? std::string() : last_;
    }

    void closeContainer() {
        stack_.pop_back();
        expectingValue_ = false;
        if (stack_.empty()) finishedRoot_ = true;
    }

    void skipBlank() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                std::size_t end = text_.find("*/", pos_ + 2);
                pos_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else {
                return;
            }
        }
    }

    bool readString(std::string* out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c == '\\' && pos_ < text_.size()) {
                char e = text_[pos_++];
                if (out == nullptr) continue;
                switch (e) {
                    case 'n':
                        *out += '\n';
                        break;
                    case 't':
                        *out += '\t';
                        break;
                    case 'r':
                        *out += '\r';
                        break;
                    case 'b':
                        *out += '\b';
                        break;
                    case 'f':
                        *out += '\f';
                        break;
                    case 'u': {
                        unsigned code = 0;
                        for (int i = 0; i < 4 && pos_ < text_.size(); ++i, ++pos_) {
                            char h = text_[pos_];
                            code = code * 16 +
                                   static_cast<unsigned>(
                                       std::isdigit(h) ? h - '0' : (std::tolower(h) - 'a' + 10));
                        }
                        if (code < 0x80) {
                            *out += static_cast<char>(code);
                        } else if (code < 0x800) {
                            *out += static_cast<char>(0xC0 | (code >> 6));
                            *out += static_cast<char>(0x80 | (code & 0x3F));
                        } else {
                            *out += static_cast<char>(0xE0 | (code >> 12));
                            *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                            *out += static_cast<char>(0x80 | (code & 0x3F));
                        }
                        break;
                    }
                    default:
                        *out += e;
                }
            } else if (out != nullptr) {
                *out += c;
            }
        }
        return false;
    }

    std::string_view text_;
    std::size_t stopAt_;
    std::unordered_map<std::string, std::size_t>* offsets_;
    std::vector<std::pair<std::string, std::size_t>>* duplicates_;
    std::size_t pos_ = 0;
    std::vector<Frame> stack_;
    std::string pending_;  // pointer of the value expected next
    std::string last_;     // pointer of the last value started
    bool expectingValue_ = true;
    bool finishedRoot_ = false;
};

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3,
// column 5: "; we name the place ourselves.
std::string cleanParseMessage(const std::string& what) {
    std::string msg = what;
    if (auto b = msg.find("] "); msg.rfind("[json.exception", 0) == 0 && b != std::string::npos)
        msg = msg.substr(b + 2);
    if (auto colon = msg.find(": "); msg.rfind("parse error", 0) == 0 && colon != std::string::npos)
        msg = msg.substr(colon + 2);
    return msg;
}

}  // namespace

std::string pointerAtOffset(std::string_view text, std::size_t offset) {
    return PositionScanner(text, offset, nullptr).run();
}

struct SourceFile::Index {
    std::unordered_map<std::string, std::size_t> offsets;         // first value of each pointer
    std::vector<std::pair<std::string, std::size_t>> duplicates;  // later values of a key
};

SourceFile::SourceFile(std::string displayName, std::string text)
    : name_(std::move(displayName)), text_(std::move(text)) {
    try {
        doc_ = nlohmann::json::parse(text_, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        failed_ = true;
        std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        syntaxError_ = DataError{name_, lineAtOffset(text_, offset), pointerAtOffset(text_, offset),
                                 cleanParseMessage(e.what())};
    }
}

SourceFile::~SourceFile() = default;

std::unique_ptr<SourceFile> SourceFile::read(const std::string& path, std::string displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        auto f = std::make_unique<SourceFile>(displayName, "null");
        f->failed_ = true;
        f->syntaxError_ = DataError{std::move(displayName), 0, "", "cannot be read"};
        return f;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    return std::make_unique<SourceFile>(std::move(displayName), buf.str());
}

const SourceFile::Index& SourceFile::index() const {
    if (!index_) {
        index_ = std::make_unique<Index>();
        PositionScanner(text_, text_.size(), &index_->offsets, &index_->duplicates).run();
    }
    return *index_;
}

int SourceFile::lineOf(std::string_view pointer) const {
    const Index& idx = index();
    std::string p(pointer);
    while (true) {
        auto it = idx.offsets.find(p);
        if (it != idx.offsets.end()) return lineAtOffset(text_, it->second);
        if (p.empty()) return 1;
        std::size_t slash = p.rfind('/');
        p.erase(slash == std::string::npos ? 0 : slash);
    }
}

std::vector<DataError> SourceFile::duplicateKeys() const {
    std::vector<DataError> out;
    if (!ok()) return out;
    for (const auto& [pointer, offset] : index().duplicates) {
        std::string key = pointer.substr(pointer.rfind('/') + 1);
        out.push_back(DataError{name_, lineAtOffset(text_, offset), pointer,
                                fmt::format("key \"{}\" given twice in one object", key)});
    }
    return out;
}

DataError SourceFile::error(std::string pointer, std::string message) const {
    int line = lineOf(pointer);
    return DataError{name_, line, std::move(pointer), std::move(message)};
}

}  // namespace ls
