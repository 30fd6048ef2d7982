/*
 * Turns scenario text into one Script per run, checking arguments as it reads. readScript loads
 * the file and passes it to parseScript, which splits it into lines, looks for a cases table and
 * gives each run a Reader of its own. The Reader tries each line as an `include`, then as a set-up
 * keyword, then as a step, and remembers the include chain and whether `start` has been seen.
 * Helpers reject a line by throwing std::invalid_argument through `fail`; Reader::lines catches it
 * and adds the line number, so the helpers need not know where they are.
 */
#include "app/scenario/parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "app/scenario/cases.h"
#include "app/scenario/cursor.h"
#include "app/scenario/step_syntax.h"
#include "platform/services/settings.h"

namespace ls::scenario {

namespace {

// Must name the same keywords as the branches of parseSetUp: one listed here without a branch
// there would be accepted and do nothing.
bool isSetUp(std::string_view keyword) {
    return keyword == "pref" || keyword == "setting" || keyword == "map" || keyword == "seed" ||
           keyword == "frame";
}

// Each branch calls finish() before it stores its result, so a line refused for its last words
// leaves the script as it was.
void parseSetUp(std::string_view keyword, const Words& words, const std::filesystem::path& folder,
                Script& script) {
    Cursor c(words, 1);
    if (keyword == "pref") {
        PrefPreset p;
        p.key = c.text("the preference key");
        const Word& type = c.take("`int` or `text`");
        if (isBare(type, "int")) {
            // The limits passed here make the cast from 64 bits to int lossless.
            p.intValue = static_cast<int>(c.integer("the value", std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
        } else if (isBare(type, "text")) {
            p.isText = true;
            p.textValue = c.text("the text");
        } else {
            fail(fmt::format("expected `int` or `text` after the key, found {}", shown(type)));
        }
        c.finish();
        script.prefs.push_back(std::move(p));
    } else if (keyword == "setting") {
        SettingOverride s;
        s.key = c.text("the setting key");
        const Literal v = parseLiteral(c.take("the value"));
        c.finish();
        switch (v.kind) {
            case Literal::Kind::Bool:
                s.value = v.boolean;
                break;
            case Literal::Kind::Int:
                s.value = v.integer;
                break;
            case Literal::Kind::Float:
                s.value = v.number;
                break;
            case Literal::Kind::Text:
                s.value = v.text;
                break;
        }
        // A throwaway Settings tries the pair now, so a key or value it refuses is reported at
        // this line instead of when the script runs.
        Settings check;
        if (std::string error = check.set(s.key, s.value); !error.empty()) fail(error);
        script.settings.push_back(std::move(s));
    } else if (keyword == "map") {
        SceneMapping m;
        m.scene = c.text("the scene name");
        m.file = existingFile(folder, c.text("the scene file"), "scene file");
        c.finish();
        script.maps.push_back(std::move(m));
    } else if (keyword == "seed") {
        // The lower limit of 0 lets the signed value become unsigned without changing.
        script.seed = static_cast<std::uint64_t>(
            c.integer("the seed", 0, std::numeric_limits<std::int64_t>::max()));
        c.finish();
    } else if (keyword == "frame") {
        const double s = c.seconds("the frame time");
        // Cursor::seconds accepts 0 up to a day, far too wide for a frame, so the range is
        // narrowed here: 0.02 is accepted, 0 and 0.5 are refused.
        if (s <= 0 || s > 0.1)
            fail(fmt::format("the frame time must be more than 0 and at most 0.1 seconds, found {}",
                             words[1].text));
        c.finish();
        script.frameTime = s;
    }
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // One check covers a file that did not open and one that failed while being read. An empty
    // file sets the fail state of `text`, not of `in`, so it passes and gives an empty string.
    if (!in) fail(fmt::format("cannot read {}", path.string()));
    return text.str();
}

// Gives one spelling per file, so that the cycle check can compare paths with ==. Links and `..`
// are resolved where possible; on an error only the text of the path is tidied.
std::filesystem::path canonicalOf(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : p;
}

// Reads a scenario's lines into its Script, running `include FILE` in place: the included file's
// lines are read as if written there, relative to its own folder. With a cases table, the lines
// are read for one of its rows.
class Reader {
public:
    Reader(Script& script, const CasesTable* table, const CasesTable::Row* row)
        : script_(script), table_(table), row_(row) {}

    // Reads the lines of `file`; the first line that cannot be read, if any.
    std::optional<ReadError> lines(const std::vector<Line>& lines,
                                   const std::filesystem::path& file) {
        // Stays on the chain while this file's lines are read, nested includes among them, and is
        // removed below whether or not a line failed. Because of that, a file may be included
        // twice in a row, but not from within itself.
        chain_.push_back(canonicalOf(file));
        const std::filesystem::path folder = file.parent_path();
        std::optional<ReadError> error;
        for (const Line& line : lines) {
            try {
                // The table's line numbers belong to the scenario itself, so they are compared
                // only while the chain holds one file; the same numbers in an included file are
                // ordinary lines.
                if (chain_.size() == 1 && table_ && line.number >= table_->line &&
                    line.number <= table_->endLine) {
                    if (started_) fail("`cases` must come before the first `start`");
                    continue;
                }
                // Lines of included files are bound to the row too, since one Reader reads them
                // all.
                readLine(table_ ? table_->bind(line.text, *row_) : line.text, line.number, folder);
            } catch (const std::invalid_argument& e) {
                error = ReadError{line.number, e.what()};
                break;
            }
        }
        chain_.pop_back();
        return error;
    }

private:
    void readLine(const std::string& line, int lineNo, const std::filesystem::path& folder) {
        SplitResult split = splitWords(line);
        if (!split.error.empty()) fail(split.error);
        // Relies on a split without an error giving at least one word.
        const Word& kw = split.words.front();
        if (kw.quoted) fail(fmt::format("expected a step, found {}", shown(kw)));
        if (kw.text == "include") {
            include(split.words, lineNo, folder);
            return;
        }
        if (kw.text == "cases")
            fail("a cases table belongs in the scenario, not in a file it includes");
        if (isSetUp(kw.text)) {
            if (started_) fail(fmt::format("`{}` must come before the first `start`", kw.text));
            parseSetUp(kw.text, split.words, folder, script_);
            return;
        }
        const std::optional<Step::Kind> kind = stepKind(kw.text);
        if (!kind) fail(fmt::format("unknown step `{}`", kw.text));
        // Set before the check below, so that `start` itself passes it. The flag is shared by the
        // whole chain: a `start` in an included file counts for the lines after the `include` as
        // well.
        if (*kind == Step::Kind::Start) started_ = true;
        if (!started_) fail(fmt::format("`{}` before `start`", kw.text));
        Step step = parseStep(*kind, split.words, folder);
        // A step read from an included file reports at the scenario's `include` line.
        step.line = chain_.size() == 1 ? lineNo : includeLine_;
        // The line after binding, so messages show the row's values and not the table's column
        // names.
        step.text = line;
        script_.steps.push_back(std::move(step));
    }

    void include(const Words& words, int lineNo, const std::filesystem::path& folder) {
        Cursor c(words, 1);
        const std::string name = c.text("the file to include");
        c.finish();
        const std::filesystem::path path = existingFile(folder, name, "included file");
        if (std::find(chain_.begin(), chain_.end(), canonicalOf(path)) != chain_.end())
            fail(fmt::format("an include cycle: {} includes {}, which is already being read",
                             chain_.back().filename().string(), path.filename().string()));
        if (chain_.size() == 1) includeLine_ = lineNo;
        // An error inside the file is thrown again as the reason for this line, so each level of
        // nesting puts its own "in FILE line N" in front of it.
        if (const auto error = lines(meaningfulLines(fileText(path)), path))
            fail(fmt::format("in {} line {}: {}", name, error->line, error->reason));
    }

    Script& script_;
    const CasesTable* table_;
    const CasesTable::Row* row_;
    std::vector<std::filesystem::path> chain_;  // the files being read, the scenario first
    bool started_ = false;
    int includeLine_ = 0;
};

}  // namespace

const char* compareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq:
            return "==";
        case CompareOp::Ne:
            return "!=";
        case CompareOp::Lt:
            return "<";
        case CompareOp::Le:
            return "<=";
        case CompareOp::Gt:
            return ">";
        case CompareOp::Ge:
            return ">=";
    }
    // Reached only by a value outside the enum; it also gives every path a return.
    return "?";
}

// Never fails: a word that is neither a boolean nor a number keeps the default kind, with its
// text. Integers are tried before other numbers, so 5 becomes an Int and 1.5 a Float.
Literal parseLiteral(const Word& w) {
    Literal v;
    v.text = w.text;
    v.quoted = w.quoted;
    v.written = writtenForm(w);
    // Quotes keep a word from being read as a boolean or number: "true" in quotes stays text.
    if (w.quoted) return v;
    if (w.text == "true" || w.text == "false") {
        v.kind = Literal::Kind::Bool;
        v.boolean = w.text == "true";
    } else if (const auto i = toInteger(w)) {
        v.kind = Literal::Kind::Int;
        v.integer = *i;
        // An Int fills `number` too, so code that wants a double can read it for both kinds of
        // number.
        v.number = static_cast<double>(*i);
    } else if (const auto d = toNumber(w)) {
        v.kind = Literal::Kind::Float;
        v.number = *d;
    }
    return v;
}

// Cuts the address from the outside in: the path after the first slash, then the list index, then
// the field. `@Enemy.slots[2]/Gun` gives rest `Gun`, index 2, field `slots` and type `Enemy`.
ObjectAddress parseAddress(const Word& w) {
    ObjectAddress a;
    a.written = writtenForm(w);
    const std::string& t = w.text;
    const auto checkPath = [&](std::string_view path) {
        if (path.empty() || path.ends_with('/') || path.find("//") != std::string_view::npos)
            fail(fmt::format("an empty name in the object address {}", a.written));
    };
    if (t.starts_with('/')) {
        checkPath(std::string_view(t).substr(1));
        // An absolute path keeps its leading slash, while `rest` below is stored without one.
        a.path = t;
        return a;
    }
    if (!t.starts_with('@'))
        fail(fmt::format("expected an object address (/Path or @Type), found {}", a.written));
    const auto slash = t.find('/');
    std::string head = t.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    if (slash != std::string::npos) {
        a.rest = t.substr(slash + 1);
        checkPath(a.rest);
    }
    if (head.ends_with(']')) {
        // Without a '[' `open` is npos and the substr below wraps round to start at 0, which is
        // harmless: `i` is then empty and the address is refused before resize() uses `open`.
        const auto open = head.rfind('[');
        const Word index{head.substr(open + 1, head.size() - open - 2), false};
        const auto i = open == std::string::npos ? std::nullopt : toInteger(index);
        if (!i || *i < 0 || *i > std::numeric_limits<int>::max())
            fail(fmt::format("a bad list index in the object address {}", a.written));
        a.index = static_cast<int>(*i);
        head.resize(open);
    }
    // Only the first dot separates, so a second one lands in the field, where nameOk refuses it:
    // `@A.b.c` fails.
    const auto dot = head.find('.');
    a.type = head.substr(0, dot);
    if (dot != std::string::npos) a.field = head.substr(dot + 1);
    const auto nameOk = [](std::string_view s) {
        if (s.empty()) return false;
        for (const char ch : s) {
            if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
        }
        return true;
    };
    // `@Type.` fails because a dot needs a field after it, and `@Type[2]` because an index needs a
    // list field to count in.
    if (!nameOk(a.type) || (dot != std::string::npos && !nameOk(a.field)) ||
        (a.index && a.field.empty()))
        fail(fmt::format("expected @Type, @Type.field or @Type.field[i] in the object address {}",
                         a.written));
    return a;
}

ReadResult parseScript(std::string_view text, std::string file,
                       const std::filesystem::path& folder) {
    ReadResult result;
    // Joined so that Reader::lines, which takes the parent of this path, gets `folder` back for
    // the files the scenario names.
    const std::filesystem::path path = folder / std::filesystem::path(file).filename();
    const std::vector<Line> lines = meaningfulLines(text);
    const TableRead cases = readCasesTable(lines);
    if (!cases.error.empty()) {
        result.error = ReadError{cases.errorLine, cases.error};
        return result;
    }
    if (!cases.table) {
        Script& script = result.runs.emplace_back();
        script.file = file;
        result.error = Reader(script, nullptr, nullptr).lines(lines, path);
        return result;
    }
    // All the lines are read again for each row with a new Reader and Script, so no set-up, step
    // or `start` carries over from one row to the next. The first row that fails ends the reading,
    // and its partly filled Script stays in `runs`.
    for (const CasesTable::Row& row : cases.table->rows) {
        Script& script = result.runs.emplace_back();
        script.file = file;
        script.caseName = cases.table->rowName(row);
        if (auto error = Reader(script, &*cases.table, &row).lines(lines, path)) {
            error->reason += " (" + script.caseName + ")";
            result.error = std::move(error);
            return result;
        }
    }
    return result;
}

ReadResult readScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // On some systems a directory opens as a stream, so it is tested for separately. The
    // error_code overload keeps that test from throwing.
    if (!in || std::filesystem::is_directory(file, ec)) {
        ReadResult result;
        result.error = ReadError{0, "cannot open the scenario file"};
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), file, std::filesystem::path(file).parent_path());
}

}  // namespace ls::scenario
