// Reading a condition: the `read` column of the condition table, and the keyword that picks a row.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "app/scenario/condition_table.h"
#include "app/scenario/cursor.h"
#include "app/scenario/parser.h"

namespace ls::scenario {

namespace {

using K = Condition::Kind;
using Read = void (*)(Cursor&, Condition&);

// Each reader takes its words from the cursor in the order they are written and fills only the
// fields its kind of condition uses. The texts passed along name the expected part for error
// messages.
void readObject(Cursor& c, Condition& cond) {
    cond.object = c.address("the object");
    c.finish();
}

template <FixedText What>
void readName(Cursor& c, Condition& cond) {
    cond.name = c.text(What.view());
    c.finish();
}

// `timescale == N`, `volume == N`: a comparison alone.
template <FixedText What>
void readCompared(Cursor& c, Condition& cond) {
    cond.comparison = comparison(c, What.view(), ValueKinds::Number);
}

void readPref(Cursor& c, Condition& cond) {
    cond.name = c.text("the preference key");
    // The ValueKinds argument limits what may stand on the right of the operator, so a value of
    // the wrong kind is refused while reading and not when the condition is tested.
    cond.comparison = comparison(c, "a preference", ValueKinds::PrefValue);
}

void readText(Cursor& c, Condition& cond) {
    cond.object = c.address("the object");
    cond.comparison = comparison(c, "a text", ValueKinds::Text);
}

void readValue(Cursor& c, Condition& cond) {
    cond.object = c.address("the object");
    cond.comparison = comparison(c, "a slider's value", ValueKinds::Number);
}

void readField(Cursor& c, Condition& cond) {
    cond.object = c.address("the object");
    // A single word holds both parts, and typeMember splits it into the type and the member.
    std::tie(cond.type, cond.member) = typeMember(c.take("Type.field"), "the field");
    cond.comparison = comparison(c, "a field", ValueKinds::Any);
}

// `state` followed by a name (not by a comparison) asks for the layer's state; a parameter may be
// called "state" too.
void readAnim(Cursor& c, Condition& cond) {
    cond.object = c.address("the object");
    // After the object, `state Idle` asks for a state, while `state == 1` compares a parameter
    // called state. The count is tested first so that peek(1) has a word to look at.
    if (c.left() >= 2 && isBare(c.peek(), "state") && !toOp(c.peek(1))) {
        c.take("state");
        // Replaces the kind that parseCondition set from the table, since one keyword serves two
        // kinds of condition.
        cond.kind = K::AnimState;
        cond.name = c.text("the state's name");
        // The layer is optional; when it is left out, cond.layer keeps its default.
        if (!c.done()) {
            c.expectWord("layer", "the state's name");
            cond.layer = static_cast<int>(c.integer("the layer", 0, 1000));
        }
        return;
    }
    cond.kind = K::Anim;
    cond.name = c.text("the animator parameter");
    cond.comparison = comparison(c, "an animator parameter", ValueKinds::BoolOrNumber);
}

void readScreenAt(Cursor& c, Condition& cond) {
    cond.object = c.address("the object");
    const Word& axis = c.take("x or y");
    if (!isBare(axis, "x") && !isBare(axis, "y"))
        fail(fmt::format("expected x or y (across or up the screen), found {}", shown(axis)));
    // The axis is stored as the name, and the check above ensures that it is exactly "x" or "y".
    cond.name = axis.text;
    cond.comparison = comparison(c, "a place on the screen", ValueKinds::Number);
}

void readWeight(Cursor& c, Condition& cond) {
    cond.object = c.address("the object");
    cond.layer = static_cast<int>(c.integer("the layer", 0, 1000));
    cond.comparison = comparison(c, "a layer weight", ValueKinds::Number);
}

void readMaterial(Cursor& c, Condition& cond) {
    cond.name = c.text("the material's name");
    cond.member = c.text("the property");
    cond.comparison = comparison(c, "a material property", ValueKinds::Number);
}

void readEvents(Cursor& c, Condition& cond) {
    while (!c.done()) cond.names.push_back(c.text("an event name"));
    // The loop accepts any number of names, so an empty list has to be refused separately.
    if (cond.names.empty()) fail("missing the event names");
}

void takeLevel(Cursor& c, Condition& cond) {
    // The word is looked at before it is taken, so the error can show it. Both callers make sure
    // that a word is left.
    cond.level = levelWord(c.peek());
    if (!cond.level)
        fail(fmt::format("expected a log level (debug, info, warning, error), found {}",
                         shown(c.peek())));
    c.take("the level");
}

// A level is there when two words are left: `log error "text"`.
void readLog(Cursor& c, Condition& cond) {
    // With exactly two words left, the first has to be a level, and anything else is an error.
    // With one word, the level stays unset.
    if (c.left() == 2) takeLevel(c, cond);
    cond.name = c.text("the log message");
    c.finish();
}

void readCountEvent(Cursor& c, Condition& cond) {
    cond.name = c.text("the event name");
    cond.comparison = comparison(c, "a count", ValueKinds::Integer);
}

// A level is there when the word after the next one is not the comparison.
void readCountLog(Cursor& c, Condition& cond) {
    // In `"saved" == 2` the second word is an operator, so no level was given; in `error "saved"
    // == 2` it is the message, so the first word is read as the level.
    if (c.left() >= 2 && !toOp(c.peek(1))) takeLevel(c, cond);
    cond.name = c.text("the log message");
    cond.comparison = comparison(c, "a count", ValueKinds::Integer);
}

void readBanner(Cursor& c, Condition& cond) {
    const Word& pos = c.take("the banner position");
    // The position has to be unquoted and in capitals, exactly as listed.
    if (pos.quoted || (pos.text != "TL" && pos.text != "TR" && pos.text != "BL" &&
                       pos.text != "BR" && pos.text != "PANEL"))
        fail(fmt::format("expected TL, TR, BL, BR or PANEL, found {}", shown(pos)));
    cond.name = pos.text;
    const Word& state = c.take("shown or hidden");
    if (!isBare(state, "shown") && !isBare(state, "hidden"))
        fail(fmt::format("expected shown or hidden, found {}", shown(state)));
    // Only the two words checked above can get here, so anything but "shown" means hidden.
    cond.shown = state.text == "shown";
    c.finish();
}

void readAd(Cursor& c, Condition& cond) {
    const Word& state = c.take("showing or none");
    if (!isBare(state, "showing") && !isBare(state, "none"))
        fail(fmt::format("expected showing or none, found {}", shown(state)));
    cond.shown = state.text == "showing";
    c.finish();
}

// One row of the condition table as the parser needs it: the keyword of one or two words, the kind
// it stands for and the function that reads the rest.
struct ConditionSyntax {
    std::string_view keyword;
    K kind;
    Read read;

    // For a one-word keyword, find() gives npos and substr() then returns the whole word.
    std::string_view first() const { return keyword.substr(0, keyword.find(' ')); }
    // The second word of a two-word keyword, empty for one word.
    std::string_view second() const {
        const auto blank = keyword.find(' ');
        return blank == std::string_view::npos ? std::string_view() : keyword.substr(blank + 1);
    }
};

#define LS_CONDITION_SYNTAX(kind, keyword, read, describe, find) {keyword, K::kind, &read},
// Built from the shared condition list, keeping the keyword, kind and reader and dropping the
// other two columns. A condition added to that list is known to the parser without a change here.
const ConditionSyntax kConditionSyntax[] = {LS_SCENARIO_CONDITIONS(LS_CONDITION_SYNTAX)};
#undef LS_CONDITION_SYNTAX

// "`event` or `log`": the words that may follow a keyword's first word.
std::string secondWords(std::string_view first) {
    std::vector<std::string> words;
    for (const ConditionSyntax& row : kConditionSyntax) {
        if (row.first() == first) words.push_back(fmt::format("`{}`", row.second()));
    }
    // Joins with commas and a final "or": three words come out as "`a`, `b` or `c`", and a single
    // word stands alone.
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return out;
}

// The row the condition's first words name.
const ConditionSyntax& syntaxOf(Cursor& c, const Word& keyword) {
    const auto named = [&](const ConditionSyntax& row) { return row.first() == keyword.text; };
    // Finds the first row with this first word. If that row is a one-word keyword it is the
    // answer, so a one-word row placed before two-word rows with the same first word would hide
    // them.
    const auto* row = std::find_if(std::begin(kConditionSyntax), std::end(kConditionSyntax), named);
    if (row == std::end(kConditionSyntax))
        fail(fmt::format("unknown condition `{}`", keyword.text));
    if (row->second().empty()) return *row;
    // Prepared before the second word is taken, because the same text serves both when no word is
    // left and when the word is wrong.
    const std::string after = fmt::format("{} after {}", secondWords(row->first()), keyword.text);
    const Word& w = c.take(after);
    // Starts at the first match and runs to the end of the table, so rows sharing a first word
    // need not stand next to each other.
    for (; row != std::end(kConditionSyntax); ++row) {
        if (named(*row) && isBare(w, row->second())) return *row;
    }
    fail(fmt::format("expected {}, found {}", after, shown(w)));
}

}  // namespace

// Reads an optional run of `not`, then the keyword, then whatever its table row's reader expects.
Condition parseCondition(const Words& words) {
    Condition cond;
    std::size_t first = 0;
    while (first < words.size() && isBare(words[first], "not")) {
        // Each `not` flips the flag, so `not not` cancels out. The flag is only recorded here; the
        // readers do not look at it.
        cond.negated = !cond.negated;
        ++first;
    }
    // The cursor starts after the last `not`, so the readers see only the condition itself.
    Cursor c(words, first);
    const Word& kw = c.take("a condition");
    if (kw.quoted) fail(fmt::format("expected a condition, found {}", shown(kw)));
    const ConditionSyntax& syntax = syntaxOf(c, kw);
    // Set before the reader runs, because readAnim may replace it; the other order would undo that
    // choice.
    cond.kind = syntax.kind;
    syntax.read(c, cond);
    return cond;
}

}  // namespace ls::scenario
