#include "app/scenario/parser.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/services/settings.h"

namespace ls::scenario {

namespace {

using Words = std::vector<Word>;

[[noreturn]] void fail(std::string reason) {
    throw std::invalid_argument(std::move(reason));
}

std::string shown(const Word& w) {
    return writtenForm(w);
}

bool isBare(const Word& w, std::string_view text) {
    return !w.quoted && w.text == text;
}

std::optional<std::int64_t> toInteger(const Word& w) {
    if (w.quoted || w.text.empty()) return std::nullopt;
    const char* begin = w.text.data();
    const char* end = begin + w.text.size();
    if (*begin == '+') ++begin;
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, v);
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
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Walks the words of one line.
class Cursor {
public:
    Cursor(const Words& words, std::size_t first = 0) : words_(words), i_(first) {}

    bool done() const { return i_ >= words_.size(); }
    std::size_t left() const { return words_.size() - i_; }
    const Word& peek(std::size_t ahead = 0) const { return words_[i_ + ahead]; }
    const Word& take(std::string_view what) {
        if (done()) fail(fmt::format("missing {}", what));
        return words_[i_++];
    }
    void expectWord(std::string_view keyword, std::string_view after) {
        if (done()) fail(fmt::format("missing `{}` after {}", keyword, after));
        const Word& w = take(keyword);
        if (!isBare(w, keyword))
            fail(fmt::format("expected `{}` after {}, found {}", keyword, after, shown(w)));
    }
    void finish() const {
        if (!done()) fail(fmt::format("unexpected argument {}", shown(words_[i_])));
    }
    std::int64_t integer(std::string_view what, std::int64_t min, std::int64_t max) {
        const Word& w = take(what);
        const auto v = toInteger(w);
        if (!v || *v < min || *v > max)
            fail(
                fmt::format("{} must be an integer in {}..{}, found {}", what, min, max, shown(w)));
        return *v;
    }
    // A duration of game time: from 0 up to a day, so that frame counts stay small and exact.
    double seconds(std::string_view what) {
        constexpr double kDay = 86400;
        const Word& w = take(what);
        const auto v = toNumber(w);
        if (!v || !(*v >= 0))
            fail(fmt::format("{} must be a number of seconds, found {}", what, shown(w)));
        if (!(*v <= kDay))
            fail(fmt::format("{} must be at most {} seconds (a day of game time), found {}", what,
                             kDay, shown(w)));
        return *v;
    }
    double number(std::string_view what) {
        const Word& w = take(what);
        const auto v = toNumber(w);
        if (!v) fail(fmt::format("{} must be a number, found {}", what, shown(w)));
        return *v;
    }
    std::string text(std::string_view what) { return take(what).text; }
    ObjectAddress address(std::string_view what) {
        if (done()) fail(fmt::format("missing {}", what));
        return parseAddress(take(what));
    }

private:
    const Words& words_;
    std::size_t i_;
};

std::optional<CompareOp> toOp(const Word& w) {
    if (w.quoted) return std::nullopt;
    static const std::pair<std::string_view, CompareOp> ops[] = {
        {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
        {"<=", CompareOp::Le}, {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
    for (const auto& [text, op] : ops) {
        if (w.text == text) return op;
    }
    return std::nullopt;
}

enum class ValueKinds { Number, Integer, Text, BoolOrNumber, PrefValue, Any };

Comparison comparison(Cursor& c, std::string_view what, ValueKinds kinds) {
    const Word& opWord = c.take(fmt::format("a comparison (== != < <= > >=) after {}", what));
    const auto op = toOp(opWord);
    if (!op)
        fail(fmt::format("expected a comparison (== != < <= > >=) after {}, found {}", what,
                         shown(opWord)));
    Comparison result{*op,
                      parseLiteral(c.take(fmt::format("a value after {}", compareOpText(*op))))};
    const Literal& v = result.value;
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
            if (ordered) fail(fmt::format("{} compares with == or != only", what));
            break;
        case ValueKinds::BoolOrNumber:
            if (!v.isNumber() && v.kind != Literal::Kind::Bool)
                fail(fmt::format("{} compares with true, false or a number, found {}", what,
                                 v.written));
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
            if (ordered && !v.isNumber())
                fail(fmt::format("{} compares with == or != only", v.written));
            break;
    }
    c.finish();
    return result;
}

// "Type.member" into its two parts.
std::pair<std::string, std::string> typeMember(const Word& w, std::string_view what) {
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

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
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
// lines are read as if written there, relative to its own folder.
class Reader {
public:
    explicit Reader(Script& script) : script_(script) {}

    // Reads the lines of `file` (its text given); the first line that cannot be read, if any.
    std::optional<ReadError> lines(std::string_view text, const std::filesystem::path& file) {
        chain_.push_back(canonicalOf(file));
        const std::filesystem::path folder = file.parent_path();
        int lineNo = 0;
        std::size_t pos = 0;
        while (pos <= text.size()) {
            const std::size_t eol = std::min(text.find('\n', pos), text.size());
            std::string_view raw = text.substr(pos, eol - pos);
            pos = eol + 1;
            ++lineNo;
            if (raw.ends_with('\r')) raw.remove_suffix(1);
            const std::string line = trim(raw);
            if (line.empty() || line.starts_with('#')) continue;
            try {
                readLine(line, lineNo, folder);
            } catch (const std::invalid_argument& e) {
                chain_.pop_back();
                return ReadError{lineNo, e.what()};
            }
        }
        chain_.pop_back();
        return std::nullopt;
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
        const std::string text = fileText(path);
        if (const auto error = lines(text, path))
            fail(fmt::format("in {} line {}: {}", name, error->line, error->reason));
    }

    Script& script_;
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

Condition parseCondition(const Words& words) {
    Condition cond;
    std::size_t first = 0;
    while (first < words.size() && isBare(words[first], "not")) {
        cond.negated = !cond.negated;
        ++first;
    }
    Cursor c(words, first);
    const Word& kw = c.take("a condition");
    if (kw.quoted) fail(fmt::format("expected a condition, found {}", shown(kw)));
    const std::string& k = kw.text;
    using K = Condition::Kind;
    const auto objectOnly = [&](K kind) {
        cond.kind = kind;
        cond.object = c.address("the object");
        c.finish();
    };
    const auto nameOnly = [&](K kind, std::string_view what) {
        cond.kind = kind;
        cond.name = c.text(what);
        c.finish();
    };
    if (k == "active")
        objectOnly(K::Active);
    else if (k == "inactive")
        objectOnly(K::Inactive);
    else if (k == "exists")
        objectOnly(K::Exists);
    else if (k == "interactable")
        objectOnly(K::Interactable);
    else if (k == "reachable")
        objectOnly(K::Reachable);
    else if (k == "playing")
        objectOnly(K::Playing);
    else if (k == "scene")
        nameOnly(K::Scene, "the scene name");
    else if (k == "sky")
        nameOnly(K::Sky, "the sky material's name");
    else if (k == "url")
        nameOnly(K::Url, "the address");
    else if (k == "event")
        nameOnly(K::Event, "the event name");
    else if (k == "pref") {
        cond.kind = K::Pref;
        cond.name = c.text("the preference key");
        cond.comparison = comparison(c, "a preference", ValueKinds::PrefValue);
    } else if (k == "text") {
        cond.kind = K::Text;
        cond.object = c.address("the object");
        cond.comparison = comparison(c, "a text", ValueKinds::Text);
    } else if (k == "value") {
        cond.kind = K::Value;
        cond.object = c.address("the object");
        cond.comparison = comparison(c, "a slider's value", ValueKinds::Number);
    } else if (k == "field") {
        cond.kind = K::Field;
        cond.object = c.address("the object");
        std::tie(cond.type, cond.member) = typeMember(c.take("Type.field"), "the field");
        cond.comparison = comparison(c, "a field", ValueKinds::Any);
    } else if (k == "timescale" || k == "volume") {
        cond.kind = k == "timescale" ? K::TimeScale : K::Volume;
        cond.comparison = comparison(c, k, ValueKinds::Number);
    } else if (k == "anim") {
        cond.object = c.address("the object");
        // `state` followed by a name (not by a comparison) asks for the layer's state; a
        // parameter may be called "state" too.
        if (c.left() >= 2 && isBare(c.peek(), "state") && !toOp(c.peek(1))) {
            c.take("state");
            cond.kind = K::AnimState;
            cond.name = c.text("the state's name");
            if (!c.done()) {
                c.expectWord("layer", "the state's name");
                cond.layer = static_cast<int>(c.integer("the layer", 0, 1000));
            }
        } else {
            cond.kind = K::Anim;
            cond.name = c.text("the animator parameter");
            cond.comparison = comparison(c, "an animator parameter", ValueKinds::BoolOrNumber);
        }
    } else if (k == "weight") {
        cond.kind = K::Weight;
        cond.object = c.address("the object");
        cond.layer = static_cast<int>(c.integer("the layer", 0, 1000));
        cond.comparison = comparison(c, "a layer weight", ValueKinds::Number);
    } else if (k == "material") {
        cond.kind = K::Material;
        cond.name = c.text("the material's name");
        cond.member = c.text("the property");
        cond.comparison = comparison(c, "a material property", ValueKinds::Number);
    } else if (k == "events") {
        cond.kind = K::Events;
        while (!c.done()) cond.names.push_back(c.text("an event name"));
        if (cond.names.empty()) fail("missing the event names");
    } else if (k == "log") {
        cond.kind = K::Log;
        if (c.left() == 2) {
            cond.level = levelWord(c.peek());
            if (!cond.level)
                fail(fmt::format("expected a log level (debug, info, warning, error), found {}",
                                 shown(c.peek())));
            c.take("the level");
        }
        cond.name = c.text("the log message");
        c.finish();
    } else if (k == "count") {
        const Word& what = c.take("`event` or `log` after count");
        if (isBare(what, "event")) {
            cond.kind = K::CountEvent;
            cond.name = c.text("the event name");
        } else if (isBare(what, "log")) {
            cond.kind = K::CountLog;
            if (c.left() >= 2 && !toOp(c.peek(1))) {
                cond.level = levelWord(c.peek());
                if (!cond.level)
                    fail(fmt::format("expected a log level (debug, info, warning, error), found {}",
                                     shown(c.peek())));
                c.take("the level");
            }
            cond.name = c.text("the log message");
        } else {
            fail(fmt::format("expected `event` or `log` after count, found {}", shown(what)));
        }
        cond.comparison = comparison(c, "a count", ValueKinds::Integer);
    } else if (k == "banner") {
        cond.kind = K::Banner;
        const Word& pos = c.take("the banner position");
        if (pos.quoted || (pos.text != "TL" && pos.text != "TR" && pos.text != "BL" &&
                           pos.text != "BR" && pos.text != "PANEL"))
            fail(fmt::format("expected TL, TR, BL, BR or PANEL, found {}", shown(pos)));
        cond.name = pos.text;
        const Word& state = c.take("shown or hidden");
        if (!isBare(state, "shown") && !isBare(state, "hidden"))
            fail(fmt::format("expected shown or hidden, found {}", shown(state)));
        cond.shown = state.text == "shown";
        c.finish();
    } else if (k == "ad") {
        cond.kind = K::Ad;
        const Word& state = c.take("showing or none");
        if (!isBare(state, "showing") && !isBare(state, "none"))
            fail(fmt::format("expected showing or none, found {}", shown(state)));
        cond.shown = state.text == "showing";
        c.finish();
    } else {
        fail(fmt::format("unknown condition `{}`", k));
    }
    return cond;
}

ReadResult parseScript(std::string_view text, std::string file,
                       const std::filesystem::path& folder) {
    ReadResult result;
    result.script.file = file;
    Reader reader(result.script);
    result.error = reader.lines(text, folder / std::filesystem::path(file).filename());
    return result;
}

ReadResult readScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(file, ec)) {
        ReadResult result;
        result.script.file = file;
        result.error = ReadError{0, "cannot open the scenario file"};
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), file, std::filesystem::path(file).parent_path());
}

}  // namespace ls::scenario
