#pragma once
// Reading the words of one scenario line: the checks every step and condition share, each
// failing with a reason that names what was expected and what was found.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/scenario/script.h"
#include "app/scenario/words.h"

namespace ls::scenario {

using Words = std::vector<Word>;

// Throws std::invalid_argument with the reason; the reader adds the file and the line.
[[noreturn]] void fail(std::string reason);

// A word as the messages show it.
std::string shown(const Word& w);
bool isBare(const Word& w, std::string_view text);
std::optional<std::int64_t> toInteger(const Word& w);
std::optional<double> toNumber(const Word& w);
std::optional<CompareOp> toOp(const Word& w);
std::optional<LogLevel> levelWord(const Word& w);

// Walks the words of one line.
class Cursor {
public:
    Cursor(const Words& words, std::size_t first = 0) : words_(words), i_(first) {}

    bool done() const { return i_ >= words_.size(); }
    std::size_t left() const { return words_.size() - i_; }
    const Word& peek(std::size_t ahead = 0) const { return words_[i_ + ahead]; }
    const Word& take(std::string_view what);
    void expectWord(std::string_view keyword, std::string_view after);
    void finish() const;
    std::int64_t integer(std::string_view what, std::int64_t min, std::int64_t max);
    // A duration of game time: from 0 up to a day, so that frame counts stay small and exact.
    double seconds(std::string_view what);
    double number(std::string_view what);
    std::string text(std::string_view what) { return take(what).text; }
    ObjectAddress address(std::string_view what);
    // The words not taken yet, all taken now.
    Words takeRest();

private:
    const Words& words_;
    std::size_t i_;
};

// What a comparison may compare with.
enum class ValueKinds { Number, Integer, Text, BoolOrNumber, PrefValue, Any };

// An operator and a value, the last words of the line.
Comparison comparison(Cursor& c, std::string_view what, ValueKinds kinds);

// "Type.member" into its two parts.
std::pair<std::string, std::string> typeMember(const Word& w, std::string_view what);

// `folder / name`, which must be a file; `what` names it in the message when it is not.
std::filesystem::path existingFile(const std::filesystem::path& folder, const std::string& name,
                                   std::string_view what);

}  // namespace ls::scenario
