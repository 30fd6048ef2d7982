#pragma once
// Data files as read: their text, where each JSON value starts, and errors that name the file,
// the line and the JSON pointer of the value at fault:
//   scenes/X.json:42: /objects/3/components/1/EnterTrigger/0/call: unknown operation "Foo.Bar"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

struct DataError {
    std::string file;     // as shown: relative to the content root when inside it
    int line = 0;         // 1-based; 0 when unknown
    std::string pointer;  // JSON pointer of the value at fault ("" = the whole document)
    std::string message;

    // "file:line: pointer: message", with a long pointer or message cut short.
    std::string text() const;
};

// Collects errors. In first-error mode (loading) the first one stops the work; a check keeps going.
class ErrorSink {
public:
    explicit ErrorSink(bool stopAtFirst) : stopAtFirst_(stopAtFirst) {}
    void add(DataError e) { errors_.push_back(std::move(e)); }
    // True once work should stop.
    bool full() const { return stopAtFirst_ && !errors_.empty(); }
    bool stopsAtFirst() const { return stopAtFirst_; }
    bool empty() const { return errors_.empty(); }
    const std::vector<DataError>& errors() const { return errors_; }
    std::vector<DataError> take() { return std::move(errors_); }

private:
    bool stopAtFirst_;
    std::vector<DataError> errors_;
};

// One JSON file (comments allowed), parsed, with lines found on demand for error messages.
class SourceFile {
public:
    // Parses `text` within the limits of json_text.h; on a syntax error (or a limit passed)
    // `ok()` is false and `syntaxError()` says where.
    SourceFile(std::string displayName, std::string text);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // Reads and parses a file; a file that cannot be read (or is too large) gives a SourceFile
    // with an error.
    static std::unique_ptr<SourceFile> read(const std::string& path, std::string displayName);

    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }
    bool ok() const { return !failed_; }
    const nlohmann::json& doc() const { return doc_; }
    const DataError& syntaxError() const { return syntaxError_; }

    // The 1-based line where the value at `pointer` starts (its nearest existing ancestor's when
    // it does not exist, e.g. a missing key). The first call indexes the file once; each call
    // after that costs the pointer's length and a binary search.
    int lineOf(std::string_view pointer) const;
    // The 1-based line of a byte offset into text().
    int lineAt(std::size_t offset) const;
    DataError error(std::string pointer, std::string message) const;
    // Keys given twice in one object (the parser keeps the last silently): one error each, at
    // the second. Scans the text once; checks and small files use it, loads do not.
    std::vector<DataError> duplicateKeys() const;

    // Where each value starts (source.cpp).
    struct Index;

private:
    const Index& index() const;
    const std::vector<std::size_t>& lineStarts() const;

    std::string name_;
    std::string text_;
    nlohmann::json doc_;
    bool failed_ = false;
    DataError syntaxError_;
    mutable std::unique_ptr<Index> index_;
    mutable std::vector<std::size_t> lineStarts_;  // offset of each line's first byte
};

// Appends one reference token to a JSON pointer, escaping "~" and "/".
std::string pointerAppend(std::string_view pointer, std::string_view token);
std::string pointerAppend(std::string_view pointer, std::size_t index);
// The JSON pointer of the innermost value open at `offset` in `text` (best effort on bad JSON).
std::string pointerAtOffset(std::string_view text, std::size_t offset);

}  // namespace ls
