/*
 * Walks through the words of a scenario line from left to right and turns them into numbers,
 * operators, comparisons and addresses. The cursor's position moves only forward, by one word in
 * take or to the end in takeRest. Errors in the script are thrown by fail as std::invalid_argument
 * with a readable reason, while the small converters return an empty optional and leave the
 * wording to their caller. Parsing a line normally ends with finish, which refuses leftover words;
 * comparison calls it itself.
 */
#include "app/scenario/cursor.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "app/scenario/parser.h"

namespace ls::scenario {

// Marked noreturn, so callers can use a checked value right after `if (!v) fail(...)` without an
// else.
[[noreturn]] void fail(std::string reason) {
    throw std::invalid_argument(std::move(reason));
}

std::string shown(const Word& w) {
    return writtenForm(w);
}

// A quoted word is never a keyword, so a name in quotes may read the same as one.
bool isBare(const Word& w, std::string_view text) {
    return !w.quoted && w.text == text;
}

std::optional<std::int64_t> toInteger(const Word& w) {
    if (w.quoted || w.text.empty()) return std::nullopt;
    const char* begin = w.text.data();
    const char* end = begin + w.text.size();
    // from_chars does not accept a leading plus sign, so it is skipped by hand and +5 reads as 5.
    if (*begin == '+') ++begin;
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // The whole word must be used up, so 12px is refused. A value too large for 64 bits sets ec
    // and is refused as well.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

std::optional<double> toNumber(const Word& w) {
    if (w.quoted || w.text.empty()) return std::nullopt;
    const char* begin = w.text.data();
    const char* end = begin + w.text.size();
    if (*begin == '+') ++begin;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v, std::chars_format::general);
    // from_chars also reads inf and nan, which would upset later range checks and comparisons, so
    // only finite values pass.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// `what` serves only the error message. The reference points into the cursor's own word list and
// stays good after the position moves on.
const Word& Cursor::take(std::string_view what) {
    if (done()) fail(fmt::format("missing {}", what));
    return words_[i_++];
}

void Cursor::expectWord(std::string_view keyword, std::string_view after) {
    // Checked before take so that the message can also say which part the keyword should follow.
    if (done()) fail(fmt::format("missing `{}` after {}", keyword, after));
    const Word& w = take(keyword);
    if (!isBare(w, keyword))
        fail(fmt::format("expected `{}` after {}, found {}", keyword, after, shown(w)));
}

// Call it once a line's arguments are read; without it, extra words would be ignored silently.
void Cursor::finish() const {
    if (!done()) fail(fmt::format("unexpected argument {}", shown(words_[i_])));
}

std::int64_t Cursor::integer(std::string_view what, std::int64_t min, std::int64_t max) {
    const Word& w = take(what);
    const auto v = toInteger(w);
    // Both ends of the range are allowed. A word that is no integer and one out of range share the
    // same message.
    if (!v || *v < min || *v > max)
        fail(fmt::format("{} must be an integer in {}..{}, found {}", what, min, max, shown(w)));
    return *v;
}

double Cursor::seconds(std::string_view what) {
    constexpr double kDay = 86400;
    const Word& w = take(what);
    const auto v = toNumber(w);
    // Zero is accepted. The upper limit is tested separately below to give it a message of its
    // own.
    if (!v || !(*v >= 0))
        fail(fmt::format("{} must be a number of seconds, found {}", what, shown(w)));
    if (!(*v <= kDay))
        fail(fmt::format("{} must be at most {} seconds (a day of game time), found {}", what, kDay,
                         shown(w)));
    return *v;
}

double Cursor::number(std::string_view what) {
    const Word& w = take(what);
    const auto v = toNumber(w);
    if (!v) fail(fmt::format("{} must be a number, found {}", what, shown(w)));
    return *v;
}

Words Cursor::takeRest() {
    // The min keeps the start from passing the end, so with nothing left the result is an empty
    // list.
    Words rest(words_.begin() + static_cast<std::ptrdiff_t>(std::min(i_, words_.size())),
               words_.end());
    i_ = words_.size();
    return rest;
}

ObjectAddress Cursor::address(std::string_view what) {
    if (done()) fail(fmt::format("missing {}", what));
    return parseAddress(take(what));
}

std::optional<CompareOp> toOp(const Word& w) {
    // A quoted "==" is a text, not an operator.
    if (w.quoted) return std::nullopt;
    static const std::pair<std::string_view, CompareOp> ops[] = {
        {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
        {"<=", CompareOp::Le}, {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
    for (const auto& [text, op] : ops) {
        if (w.text == text) return op;
    }
    return std::nullopt;
}

// Reads an operator and a value, then checks that the pair suits `kinds`. It must come last on the
// line, as it ends with finish.
Comparison comparison(Cursor& c, std::string_view what, ValueKinds kinds) {
    const Word& opWord = c.take(fmt::format("a comparison (== != < <= > >=) after {}", what));
    const auto op = toOp(opWord);
    if (!op)
        fail(fmt::format("expected a comparison (== != < <= > >=) after {}, found {}", what,
                         shown(opWord)));
    Comparison result{*op,
                      parseLiteral(c.take(fmt::format("a value after {}", compareOpText(*op))))};
    const Literal& v = result.value;
    // True for < <= > and >=, which make sense only for values that have an order.
    const bool ordered = *op != CompareOp::Eq && *op != CompareOp::Ne;
    switch (kinds) {
        case ValueKinds::Number:
            if (!v.isNumber())
                fail(fmt::format("{} compares with a number, found {}", what, v.written));
            break;
        case ValueKinds::Integer:
            if (v.kind != Literal::Kind::Int)
                fail(fmt::format("{} compares with an integer, found {}", what, v.written));
            break;
        case ValueKinds::Text:
            // Only the operator is restricted here; the literal may be of any kind.
            if (ordered) fail(fmt::format("{} compares with == or != only", what));
            break;
        case ValueKinds::BoolOrNumber:
            if (!v.isNumber() && v.kind != Literal::Kind::Bool)
                fail(fmt::format("{} compares with true, false or a number, found {}", what,
                                 v.written));
            // The literal is known to be a number or a truth value by now, and truth values have
            // no order.
            if (ordered && v.kind == Literal::Kind::Bool)
                fail(fmt::format("true and false compare with == or != only"));
            break;
        case ValueKinds::PrefValue:
            if (v.kind == Literal::Kind::Bool)
                fail(fmt::format("a preference compares with a number or a text, found {}",
                                 v.written));
            if (ordered && !v.isNumber()) fail("a text compares with == or != only");
            break;
        case ValueKinds::Any:
            // The type of the field is not known while parsing, so this refuses only what could
            // never work: an ordered comparison with something other than a number.
            if (ordered && !v.isNumber())
                fail(fmt::format("{} compares with == or != only", v.written));
            break;
    }
    // Comes after the checks above, so an unsuitable value is reported ahead of an extra word.
    c.finish();
    return result;
}

std::pair<std::string, std::string> typeMember(const Word& w, std::string_view what) {
    // Splits at the first dot: Mover.speed.x gives type `Mover` and member `speed.x`, which can
    // then name one part of a vector. A dot at the very start or end leaves one side empty and is
    // refused.
    const auto dot = w.text.find('.');
    if (w.quoted || dot == std::string::npos || dot == 0 || dot + 1 == w.text.size())
        fail(fmt::format("expected {} as Type.name, found {}", what, shown(w)));
    return {w.text.substr(0, dot), w.text.substr(dot + 1)};
}

std::optional<LogLevel> levelWord(const Word& w) {
    LogLevel level{};
    if (!w.quoted && parseLogLevel(w.text, level)) return level;
    return std::nullopt;
}

std::filesystem::path existingFile(const std::filesystem::path& folder, const std::string& name,
                                   std::string_view what) {
    const std::filesystem::path path = folder / name;
    // With an error code passed in, a failed file check counts as "not found" instead of throwing
    // a different exception type. A folder of that name is refused too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        fail(fmt::format("{} not found: {}", what, path.string()));
    return path;
}

}  // namespace ls::scenario
