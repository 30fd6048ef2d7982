#pragma once
// The base of the asset readers: errors recorded at JSON pointers of one source file, and objects
// held to the keys their form allows.

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/source.h"

namespace ls {

class JsonReader {
public:
    JsonReader(const SourceFile& file, ErrorSink& errors) : file_(file), errors_(errors) {}

    // Records `message` at `pointer`; false, so a read can `return fail(...)`.
    bool fail(const std::string& pointer, std::string message);

    // `j` is an object with only `allowed` keys, `required` ones among them.
    bool keys(const nlohmann::json& j, const std::string& pointer,
              std::initializer_list<const char*> allowed,
              std::initializer_list<const char*> required = {});

    const SourceFile& file() const { return file_; }
    ErrorSink& errors() const { return errors_; }

private:
    const SourceFile& file_;
    ErrorSink& errors_;
};

}  // namespace ls
