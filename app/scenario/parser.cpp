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
#include "platform/services/settings.h"

namespace ls::scenario {

namespace {

std::filesystem::path existingFile(const std::filesystem::path& folder, const std::string& name,
                                   std::string_view what) {
    const std::filesystem::path path = folder / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        fail(fmt::format("{} not found: {}", what, path.string()));
    return path;
}

bool isSetUp(std::string_view keyword) {
    return keyword == "pref" || keyword == "setting" || keyword == "map" || keyword == "seed" ||
           keyword == "frame";
}

const std::pair<std::string_view, Step::Kind> kRunSteps[] = {
    {"start", Step::Kind::Start},     {"frames", Step::Kind::Frames}, {"wait", Step::Kind::Wait},
    {"until", Step::Kind::Until},     {"click", Step::Kind::Click},   {"tap", Step::Kind::Tap},
    {"pointer", Step::Kind::Pointer}, {"stick", Step::Kind::Stick},   {"press", Step::Kind::Press},
    {"release", Step::Kind::Release}, {"hold", Step::Kind::Hold},     {"drag", Step::Kind::DragTo},
    {"gui", Step::Kind::Gui},         {"walk", Step::Kind::Walk},     {"drive", Step::Kind::Drive},
    {"place", Step::Kind::Place},     {"call", Step::Kind::Call},     {"ad", Step::Kind::Ad},
    {"expect", Step::Kind::Expect},
};

// `steps N` and `hold SECONDS` after a drag, each at most once.
void dragOptions(Cursor& c, Step& step) {
    step.count = 10;
    bool haveSteps = false, haveHold = false;
    while (!c.done()) {
        const Word& w = c.take("a drag option");
        if (isBare(w, "steps") && !haveSteps) {
            step.count = static_cast<int>(c.integer("the number of drag steps", 1, 100000));
            haveSteps = true;
        } else if (isBare(w, "hold") && !haveHold) {
            step.seconds = c.seconds("the hold time");
            haveHold = true;
        } else {
            fail(fmt::format("unexpected argument {} (a drag takes `steps N` and `hold SECONDS`)",
                             shown(w)));
        }
    }
}

// A trailing `within SECONDS`, removed from `words`.
std::optional<double> takeWithin(Words& words) {
    if (words.size() < 2 || !isBare(words[words.size() - 2], "within")) return std::nullopt;
    Cursor c(words, words.size() - 1);
    const double s = c.seconds("the time after `within`");
    words.resize(words.size() - 2);
    return s;
}

Step parseRunStep(Step::Kind kind, const Words& words, const std::filesystem::path& folder) {
    Step step;
    step.kind = kind;
    Cursor c(words, 1);
    switch (kind) {
        case Step::Kind::Start:
            if (!c.done()) {
                const Word& w = c.take("a scene");
                if (w.text.size() > 5 && w.text.ends_with(".json"))
                    step.file = existingFile(folder, w.text, "scene file");
                else
                    step.name = w.text;
            }
            break;
        case Step::Kind::Frames:
            step.count = static_cast<int>(c.integer("the number of frames", 0, 100000000));
            break;
        case Step::Kind::Wait:
            step.seconds = c.seconds("the time to wait");
            break;
        case Step::Kind::Until: {
            Words rest(words.begin() + 1, words.end());
            step.seconds = takeWithin(rest).value_or(120.0);
            step.condition = parseCondition(rest);
            return step;
        }
        case Step::Kind::Expect:
            step.condition = parseCondition(Words(words.begin() + 1, words.end()));
            return step;
        case Step::Kind::Click:
        case Step::Kind::Press:
        case Step::Kind::Release:
            step.object = c.address("the object");
            break;
        case Step::Kind::Pointer: {
            const Word& phase = c.take("down, move or up");
            if (!isBare(phase, "down") && !isBare(phase, "move") && !isBare(phase, "up"))
                fail(fmt::format("expected down, move or up, found {}", shown(phase)));
            step.name = phase.text;
            step.x = static_cast<float>(c.number("X"));
            step.y = static_cast<float>(c.number("Y"));
            if (!c.done()) step.pointerId = static_cast<int>(c.integer("the pointer", 0, 1000));
            break;
        }
        case Step::Kind::Stick:
            step.object = c.address("the joystick");
            step.x = static_cast<float>(c.number("X"));
            step.y = static_cast<float>(c.number("Y"));
            break;
        case Step::Kind::Tap:
            if (c.left() >= 2 && toNumber(c.peek()) && toNumber(c.peek(1))) {
                step.atPoint = true;
                step.x = static_cast<float>(c.number("X"));
                step.y = static_cast<float>(c.number("Y"));
                if (!c.done()) {
                    const Word& unit = c.take("the unit");
                    if (!isBare(unit, "canvas"))
                        fail(fmt::format("expected `canvas` or nothing after X Y, found {}",
                                         shown(unit)));
                    step.canvasUnits = true;
                }
            } else {
                step.object = c.address("the object or X Y");
            }
            break;
        case Step::Kind::Hold:
            step.object = c.address("the object");
            step.seconds = c.seconds("the time to hold");
            break;
        case Step::Kind::DragTo:
        case Step::Kind::DragBy: {
            step.object = c.address("the object to drag");
            const Word& how = c.take("`to OBJECT` or `by DX DY`");
            if (isBare(how, "to")) {
                step.kind = Step::Kind::DragTo;
                step.target = c.address("the object to drag to");
            } else if (isBare(how, "by")) {
                step.kind = Step::Kind::DragBy;
                step.dx = static_cast<float>(c.number("DX"));
                step.dy = static_cast<float>(c.number("DY"));
            } else {
                fail(fmt::format("expected `to OBJECT` or `by DX DY`, found {}", shown(how)));
            }
            dragOptions(c, step);
            return step;
        }
        case Step::Kind::Gui:
            step.name = c.text("the button's label");
            break;
        case Step::Kind::Walk: {
            Words rest(words.begin(), words.end());
            step.seconds = takeWithin(rest).value_or(120.0);
            Cursor w(rest, 1);
            step.object = w.address("the character");
            w.expectWord("to", "the character");
            step.target = w.address("the place to walk to");
            w.finish();
            return step;
        }
        case Step::Kind::Drive:
            step.object = c.address("the vehicle");
            c.expectWord("at", "the vehicle");
            step.target = c.address("what to drive at");
            c.expectWord("for", "the target");
            step.seconds = c.seconds("the time to drive");
            break;
        case Step::Kind::Place:
            step.object = c.address("the object");
            c.expectWord("at", "the object");
            step.target = c.address("the place");
            break;
        case Step::Kind::Call: {
            step.object = c.address("the object");
            std::tie(step.type, step.operation) =
                typeMember(c.take("Type.operation"), "the operation");
            if (!c.done()) {
                const Word& arg = c.take("the argument");
                if (!arg.quoted && (arg.text.starts_with('/') || arg.text.starts_with('@')))
                    step.argumentObject = parseAddress(arg);
                else
                    step.argument = parseLiteral(arg);
            }
            break;
        }
        case Step::Kind::Ad: {
            const Word& w = c.take("close, finish, skip or fail");
            if (w.quoted ||
                (w.text != "close" && w.text != "finish" && w.text != "skip" && w.text != "fail"))
                fail(fmt::format("expected close, finish, skip or fail, found {}", shown(w)));
            step.name = w.text;
            break;
        }
    }
    c.finish();
    return step;
}

void parseSetUp(std::string_view keyword, const Words& words, const std::filesystem::path& folder,
                Script& script) {
    Cursor c(words, 1);
    if (keyword == "pref") {
        PrefPreset p;
        p.key = c.text("the preference key");
        const Word& type = c.take("`int` or `text`");
        if (isBare(type, "int")) {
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
        script.seed = static_cast<std::uint64_t>(
            c.integer("the seed", 0, std::numeric_limits<std::int64_t>::max()));
        c.finish();
    } else if (keyword == "frame") {
        const double s = c.seconds("the frame time");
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
    if (!in) fail(fmt::format("cannot read {}", path.string()));
    return text.str();
}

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
        chain_.push_back(canonicalOf(file));
        const std::filesystem::path folder = file.parent_path();
        std::optional<ReadError> error;
        for (const Line& line : lines) {
            try {
                if (chain_.size() == 1 && table_ && line.number >= table_->line &&
                    line.number <= table_->endLine) {
                    if (started_) fail("`cases` must come before the first `start`");
                    continue;
                }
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
        const auto* found = std::find_if(std::begin(kRunSteps), std::end(kRunSteps),
                                         [&](const auto& e) { return e.first == kw.text; });
        if (found == std::end(kRunSteps)) fail(fmt::format("unknown step `{}`", kw.text));
        if (found->second == Step::Kind::Start) started_ = true;
        if (!started_) fail(fmt::format("`{}` before `start`", kw.text));
        Step step = parseRunStep(found->second, split.words, folder);
        // A step read from an included file reports at the scenario's `include` line.
        step.line = chain_.size() == 1 ? lineNo : includeLine_;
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
    return "?";
}

Literal parseLiteral(const Word& w) {
    Literal v;
    v.text = w.text;
    v.quoted = w.quoted;
    v.written = writtenForm(w);
    if (w.quoted) return v;
    if (w.text == "true" || w.text == "false") {
        v.kind = Literal::Kind::Bool;
        v.boolean = w.text == "true";
    } else if (const auto i = toInteger(w)) {
        v.kind = Literal::Kind::Int;
        v.integer = *i;
        v.number = static_cast<double>(*i);
    } else if (const auto d = toNumber(w)) {
        v.kind = Literal::Kind::Float;
        v.number = *d;
    }
    return v;
}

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
        const auto open = head.rfind('[');
        const Word index{head.substr(open + 1, head.size() - open - 2), false};
        const auto i = open == std::string::npos ? std::nullopt : toInteger(index);
        if (!i || *i < 0 || *i > std::numeric_limits<int>::max())
            fail(fmt::format("a bad list index in the object address {}", a.written));
        a.index = static_cast<int>(*i);
        head.resize(open);
    }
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
    if (!nameOk(a.type) || (dot != std::string::npos && !nameOk(a.field)) ||
        (a.index && a.field.empty()))
        fail(fmt::format("expected @Type, @Type.field or @Type.field[i] in the object address {}",
                         a.written));
    return a;
}

ReadResult parseScript(std::string_view text, std::string file,
                       const std::filesystem::path& folder) {
    ReadResult result;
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
