/*
 * Ties places in a JSON text to line numbers and JSON pointers, so that an error can name both.
 * Constructing a file parses its text at once: a syntax error gets its pointer from a scan that
 * stops at the error's offset, while a good file keeps its document and is not scanned yet. The
 * first question about a pointer's line scans the whole text into an index of value positions,
 * which is kept; the table of line starts is kept the same way. A lookup then goes from pointer to
 * node, from node to byte offset, and from offset to line.
 */
#include "platform/data/source.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>

#include "platform/data/json_text.h"

namespace ls {

namespace {

// A pointer deep in a file keeps its start and its end.
std::string shortPointer(const std::string& pointer) {
    // A pointer of up to 123 bytes is returned whole; one of 200 bytes loses its middle and keeps
    // its last 60 bytes, which name the value itself.
    constexpr std::size_t kHead = 60, kTail = 60;
    if (pointer.size() <= kHead + kTail + 3) return pointer;
    return preview(pointer, kHead) + pointer.substr(pointer.size() - kTail);
}

}  // namespace

std::string DataError::text() const {
    // Messages quote what they found in a preview; a long key in a pointer or in a message
    // written elsewhere is cut here, so no error ever echoes a whole file.
    constexpr std::size_t kMessageChars = 400;
    std::string out = file;
    if (line > 0) out += fmt::format(":{}", line);
    out += ": ";
    if (!pointer.empty()) out += shortPointer(pointer) + ": ";
    return out + preview(message, kMessageChars);
}

// Escapes the two characters that have a meaning in a pointer, so a key stays one token: `a/b~c`
// is appended as `/a~1b~0c`. unescapeToken undoes this in Index::find.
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

namespace {

// Stands for no node: it is the parent of the root, and what find returns when nothing was
// indexed.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

}  // namespace

// Where each value of a file starts, as a tree mirroring the JSON: no pointer is kept, one is
// followed token by token when asked (an object's members sorted by key for a binary search).
struct SourceFile::Index {
    struct Node {
        std::size_t offset = 0;
        std::uint32_t parent = kNone;
        std::uint32_t firstChild = 0;  // into `children`, once the container is closed
        std::uint32_t childCount = 0;
        std::uint32_t index = 0;  // position in its parent
        bool isObject = false;
        // Views the file's text or an entry of decodedKeys, so the index must not outlive either.
        std::string_view key;  // its key in a parent object
    };
    std::vector<Node> nodes;                // in document order; nodes[0] is the root
    // A container's run is in document order for an array and sorted by key for an object. Inner
    // containers close first, so their runs come before that of their parent.
    std::vector<std::uint32_t> children;    // each container's, contiguous
    // A deque because appending leaves its elements in place; in a growing vector short strings
    // would move and the key views into them would dangle.
    std::deque<std::string> decodedKeys;    // keys written with escapes, as read
    std::vector<std::uint32_t> duplicates;  // members under a key used before in their object

    // The node at `pointer`, or its nearest existing ancestor; kNone when there is no root.
    std::uint32_t find(std::string_view pointer) const;
    std::string pointerOf(std::uint32_t node) const;
};

namespace {

// One pass from left to right, so `~01` becomes `~1` and is not unescaped again into `/`. A `~`
// before anything else is kept as it is.
std::string unescapeToken(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size() &&
            (token[i + 1] == '0' || token[i + 1] == '1')) {
            out += token[i + 1] == '0' ? '~' : '/';
            ++i;
        } else {
            out += token[i];
        }
    }
    return out;
}

// A tolerant pass over JSON text (comments allowed) that notes where every value starts. It
// stops quietly at the first thing it does not understand, or at `stopAt`, and then tells which
// value it was in. The parser has already bounded the nesting of any text indexed whole.
class PositionScanner {
public:
    PositionScanner(std::string_view text, std::size_t stopAt, SourceFile::Index& out)
        : text_(text), stopAt_(stopAt), out_(out) {}

    // The pointer of the value open (or expected) where the scan stopped.
    std::string run() {
        // Each turn handles one token: a key with its colon, a comma, a closing bracket or the
        // start of a value. What may come next is held in expectingValue_ and the top frame's
        // expectKey; the explicit stack keeps deep nesting off the call stack.
        while (true) {
            skipBlank();
            if (pos_ >= text_.size() || pos_ >= stopAt_) return here();
            char c = text_[pos_];
            if (!stack_.empty() && stack_.back().expectKey) {
                Frame& top = stack_.back();
                // Reached after a comma too, so `{"a":1,}` closes here without complaint.
                if (c == '}') {
                    ++pos_;
                    closeContainer();
                    continue;
                }
                if (c != '"') return here();
                std::string_view key;
                if (!readString(&key)) return here();
                skipBlank();
                // Without a colon the key has no value to point at, so the object that holds it is
                // named.
                if (pos_ >= text_.size() || text_[pos_] != ':') return pointerOfFrame(top);
                ++pos_;
                top.expectKey = false;
                pendingKey_ = key;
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
                        // Counted at the comma, before the next element exists, so a scan that
                        // stops after `[1,` can already answer `/1`.
                        ++top.index;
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
                stack_.back().index == 0 && stack_.back().kids.empty()) {
                // The opening bracket asked for a value, so an empty array has to be closed here.
                // In `[1,]` the index is already 1: the bracket is then noted as a value that
                // cannot be read, and the scan stops with `/1`.
                ++pos_;
                closeContainer();
                continue;
            }
            if (stack_.empty() && !out_.nodes.empty()) return here();  // a second document
            // The node is added before its value is read, so a value that turns out to be broken
            // still has a pointer.
            const std::uint32_t id = addNode(c == '{');
            last_ = id;
            expectingValue_ = false;
            if (c == '{' || c == '[') {
                ++pos_;
                openContainer(id, c == '{');
                // An array expects a value next; an object expects a key, which its frame's
                // expectKey already says.
                expectingValue_ = c == '[';
            } else if (c == '"') {
                if (!readString(nullptr)) return out_.pointerOf(last_);
            } else {
                std::size_t start = pos_;
                // Numbers, `true`, `false` and `null` are skipped unchecked up to a delimiter; `/`
                // is one because a comment may follow directly.
                while (pos_ < text_.size() &&
                       std::string_view(",]} \t\r\n/").find(text_[pos_]) == std::string_view::npos)
                    ++pos_;
                if (pos_ == start) return out_.pointerOf(last_);
            }
            // The place asked about is inside this value (a number too large, a bad escape).
            if (pos_ > stopAt_) return out_.pointerOf(id);
            if (stack_.empty()) finishedRoot_ = true;
        }
    }

private:
    // An open container. `kids` gathers its node ids until it closes, since those of nested
    // containers are created in between; `index` is the array position being read or expected.
    struct Frame {
        std::uint32_t node;
        bool isObject;
        bool expectKey;
        std::size_t index;
        std::vector<std::uint32_t> kids;
    };

    std::uint32_t addNode(bool isObject) {
        SourceFile::Index::Node n;
        n.offset = pos_;
        n.isObject = isObject;
        if (!stack_.empty()) {
            Frame& top = stack_.back();
            n.parent = top.node;
            // Taken before this node joins `kids`, so the first child gets 0.
            n.index = static_cast<std::uint32_t>(top.kids.size());
            if (top.isObject) n.key = pendingKey_;
        }
        out_.nodes.push_back(n);
        const auto id = static_cast<std::uint32_t>(out_.nodes.size() - 1);
        if (!stack_.empty()) stack_.back().kids.push_back(id);
        return id;
    }

    void openContainer(std::uint32_t id, bool isObject) {
        stack_.push_back(Frame{id, isObject, isObject, 0, {}});
    }

    void closeContainer() {
        Frame& f = stack_.back();
        auto& nodes = out_.nodes;
        if (f.isObject) {
            // Stability keeps equal keys in document order, so a lookup finds the first and the
            // later ones count as duplicates. In `{"b":1,"a":2,"a":3}` the members are nodes 1, 2
            // and 3; they sort to 2, 3, 1 and node 3 is recorded.
            std::stable_sort(f.kids.begin(), f.kids.end(), [&](std::uint32_t a, std::uint32_t b) {
                return nodes[a].key < nodes[b].key;
            });
            for (std::size_t i = 1; i < f.kids.size(); ++i) {
                if (nodes[f.kids[i]].key == nodes[f.kids[i - 1]].key)
                    out_.duplicates.push_back(f.kids[i]);
            }
        }
        // A container still open when the scan stops never gets here and keeps a child count of 0,
        // so a lookup below it ends at the container.
        nodes[f.node].firstChild = static_cast<std::uint32_t>(out_.children.size());
        nodes[f.node].childCount = static_cast<std::uint32_t>(f.kids.size());
        out_.children.insert(out_.children.end(), f.kids.begin(), f.kids.end());
        // Destroys the frame that `f` refers to, so its ids must have been copied by now.
        stack_.pop_back();
        expectingValue_ = false;
        if (stack_.empty()) finishedRoot_ = true;
    }

    std::string pointerOfFrame(const Frame& f) const { return out_.pointerOf(f.node); }

    // Names the value that should come next, even if it has no node: `{"a": ` gives `/a`. When no
    // value is due it names the innermost open container, and outside any container the root,
    // whose pointer is empty.
    std::string here() const {
        if (expectingValue_) {
            if (stack_.empty()) return {};
            const Frame& top = stack_.back();
            std::string p = pointerOfFrame(top);
            return top.isObject ? pointerAppend(p, pendingKey_) : pointerAppend(p, top.index);
        }
        if (!stack_.empty()) return pointerOfFrame(stack_.back());
        return finishedRoot_ || last_ == kNone ? std::string() : out_.pointerOf(last_);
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

    // Reads a string; `out` (when given) views it in the text, or in a decoded copy when it
    // has escapes.
    bool readString(std::string_view* out) {
        const std::size_t start = ++pos_;  // past the opening quote
        bool escaped = false;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') {
                if (out == nullptr) return true;
                std::string_view raw = text_.substr(start, pos_ - 1 - start);
                *out = escaped ? std::string_view(out_.decodedKeys.emplace_back(decode(raw))) : raw;
                return true;
            }
            if (c == '\\' && pos_ < text_.size()) {
                escaped = true;
                ++pos_;
            }
        }
        return false;
    }

    // Turns a key's escapes into the characters they stand for, so that it compares equal to a
    // pointer token holding those characters.
    static std::string decode(std::string_view raw) {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (c != '\\' || i + 1 >= raw.size()) {
                out += c;
                continue;
            }
            char e = raw[++i];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    unsigned code = 0;
                    for (int k = 0; k < 4 && i + 1 < raw.size(); ++k) {
                        char h = raw[++i];
                        code = code * 16 +
                               static_cast<unsigned>(
                                   std::isdigit(h) ? h - '0' : (std::tolower(h) - 'a' + 10));
                    }
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default:
                    // `\"`, `\\` and `\/` stand for the character after the backslash.
                    out += e;
            }
        }
        return out;
    }

    std::string_view text_;
    std::size_t stopAt_;
    SourceFile::Index& out_;
    std::size_t pos_ = 0;
    std::vector<Frame> stack_;
    std::string_view pendingKey_;  // key of the member expected next
    std::uint32_t last_ = kNone;   // the last value started
    // True at the start because the document itself is a value.
    bool expectingValue_ = true;
    bool finishedRoot_ = false;
};

}  // namespace

// Stops at the deepest node it can reach, so an error about a missing member still gets the line
// of its container: `/a/5` in `{"a":[1,2]}` finds the array. An empty pointer finds the root.
std::uint32_t SourceFile::Index::find(std::string_view pointer) const {
    if (nodes.empty()) return kNone;
    std::uint32_t at = 0;
    while (!pointer.empty() && pointer.front() == '/') {
        pointer.remove_prefix(1);
        const std::size_t slash = pointer.find('/');
        const std::string token = unescapeToken(pointer.substr(0, slash));
        pointer = slash == std::string_view::npos ? std::string_view() : pointer.substr(slash);
        const Node& n = nodes[at];
        const std::uint32_t* first = children.data() + n.firstChild;
        const std::uint32_t* last = first + n.childCount;
        if (n.isObject) {
            // The first member under that key (a key given twice points at its first place).
            const std::uint32_t* it = std::lower_bound(
                first, last, token,
                [&](std::uint32_t id, const std::string& k) { return nodes[id].key < k; });
            if (it == last || nodes[*it].key != token) return at;
            at = *it;
        } else {
            if (token.empty() || token.size() > 9 ||
                token.find_first_not_of("0123456789") != std::string::npos)
                return at;
            // At most nine digits get here, so the conversion cannot overflow or throw.
            const std::size_t i = std::stoul(token);
            if (i >= n.childCount) return at;
            at = first[i];
        }
    }
    return at;
}

// Climbs from the node to the root, then writes the tokens in reverse. It needs only parents, keys
// and positions, which are set when a node is added, so the scanner can call it while containers
// are still open.
std::string SourceFile::Index::pointerOf(std::uint32_t node) const {
    std::vector<std::uint32_t> chain;
    for (std::uint32_t n = node; n != kNone && nodes[n].parent != kNone; n = nodes[n].parent)
        chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& n = nodes[*it];
        out = nodes[n.parent].isObject ? pointerAppend(out, n.key) : pointerAppend(out, n.index);
    }
    return out;
}

// The index is thrown away afterwards; the result is a string of its own. For `{"a": x` and offset
// 6 the scan stops before the `x` and answers `/a`.
std::string pointerAtOffset(std::string_view text, std::size_t offset) {
    SourceFile::Index scratch;
    return PositionScanner(text, offset, scratch).run();
}

SourceFile::SourceFile(std::string displayName, std::string text)
    : name_(std::move(displayName)), text_(std::move(text)) {
    JsonText parsed = parseJsonText(text_);
    if (parsed.ok) {
        doc_ = std::move(parsed.doc);
        return;
    }
    failed_ = true;
    std::string pointer;
    // The pointer of a place in text too deep or too large to index would cost more than it
    // tells; the line says where.
    if (text_.size() <= DataLimits::kMaxFileBytes &&
        nestingExceededAt(text_, DataLimits::kMaxNesting) == std::string::npos)
        pointer = pointerAtOffset(text_, parsed.errorOffset);
    syntaxError_ =
        DataError{name_, text_.size() <= DataLimits::kMaxFileBytes ? lineAt(parsed.errorOffset) : 0,
                  std::move(pointer), std::move(parsed.error)};
}

// Defined here because destroying the index needs its full type.
SourceFile::~SourceFile() = default;

// A file that cannot be read still gives an object, not a null pointer: it is built on the valid
// text `null` and then marked failed with the read error.
std::unique_ptr<SourceFile> SourceFile::read(const std::string& path, std::string displayName) {
    FileText in = readFileText(path);
    if (!in.ok()) {
        auto f = std::make_unique<SourceFile>(displayName, "null");
        f->failed_ = true;
        f->syntaxError_ = DataError{std::move(displayName), 0, "", std::move(in.error)};
        return f;
    }
    return std::make_unique<SourceFile>(std::move(displayName), std::move(in.text));
}

// Built on first use, within a const method and without a lock. Its keys view text_, which must
// therefore stay unchanged from then on.
const SourceFile::Index& SourceFile::index() const {
    if (!index_) {
        index_ = std::make_unique<Index>();
        PositionScanner(text_, text_.size(), *index_).run();
    }
    return *index_;
}

const std::vector<std::size_t>& SourceFile::lineStarts() const {
    if (lineStarts_.empty()) {
        lineStarts_.push_back(0);
        for (std::size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\n') lineStarts_.push_back(i + 1);
        }
    }
    return lineStarts_;
}

int SourceFile::lineAt(std::size_t offset) const {
    const std::vector<std::size_t>& starts = lineStarts();
    offset = std::min(offset, text_.size());
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) -
                            starts.begin());
}

// Gives the line where the value starts, not its key, when the two are on different lines.
int SourceFile::lineOf(std::string_view pointer) const {
    const Index& idx = index();
    const std::uint32_t node = idx.find(pointer);
    return node == kNone ? 1 : lineAt(idx.nodes[node].offset);
}

std::vector<DataError> SourceFile::duplicateKeys() const {
    std::vector<DataError> out;
    if (!ok()) return out;
    const Index& idx = index();
    std::vector<std::uint32_t> dups = idx.duplicates;
    // Duplicates are recorded as containers close, inner ones first; node ids follow the text, so
    // sorting them restores its order.
    std::sort(dups.begin(), dups.end());  // in the order they appear
    for (std::uint32_t d : dups) {
        // The line comes from the node itself: both members share one pointer, and looking that up
        // would give the first one's line.
        out.push_back(DataError{
            name_, lineAt(idx.nodes[d].offset), idx.pointerOf(d),
            fmt::format("key \"{}\" given twice in one object", preview(idx.nodes[d].key))});
    }
    return out;
}

DataError SourceFile::error(std::string pointer, std::string message) const {
    // Must come before the return, which moves the pointer away.
    int line = lineOf(pointer);
    return DataError{name_, line, std::move(pointer), std::move(message)};
}

}  // namespace ls
