// Reading a step: the `read` column of the step table, and the keyword that picks a row.
#include "app/scenario/step_syntax.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "app/scenario/parser.h"
#include "app/scenario/step_table.h"

namespace ls::scenario {

namespace {

using K = Step::Kind;
using Folder = std::filesystem::path;

// With no argument both name and file stay empty. The length test makes a bare ".json" a scene
// name, since it has nothing before the extension.
void readStart(Cursor& c, Step& step, const Folder& folder) {
    if (c.done()) return;
    const Word& w = c.take("a scene");
    if (w.text.size() > 5 && w.text.ends_with(".json"))
        step.file = existingFile(folder, w.text, "scene file");
    else
        step.name = w.text;
}

void readFrames(Cursor& c, Step& step, const Folder&) {
    // The upper bound keeps the cast to int from overflowing; 0 is accepted.
    step.count = static_cast<int>(c.integer("the number of frames", 0, 100000000));
}

void readWait(Cursor& c, Step& step, const Folder&) {
    step.seconds = c.seconds("the time to wait");
}

// A trailing `within SECONDS`, removed from `words`.
std::optional<double> takeWithin(Words& words) {
    if (words.size() < 2 || !isBare(words[words.size() - 2], "within")) return std::nullopt;
    // The cursor starts on the last word, the number. Of six words ending in `within 5` it reads
    // index 5, and the resize below then leaves the first four.
    Cursor c(words, words.size() - 1);
    const double s = c.seconds("the time after `within`");
    words.resize(words.size() - 2);
    return s;
}

void readUntil(Cursor& c, Step& step, const Folder&) {
    Words rest = c.takeRest();
    // The `within` part has to come off first, because parseCondition is given all the words that
    // remain. Without it the limit is 120 seconds.
    step.seconds = takeWithin(rest).value_or(120.0);
    step.condition = parseCondition(rest);
}

void readExpect(Cursor& c, Step& step, const Folder&) {
    step.condition = parseCondition(c.takeRest());
}

void readObject(Cursor& c, Step& step, const Folder&) {
    step.object = c.address("the object");
}

void readPointer(Cursor& c, Step& step, const Folder&) {
    const Word& phase = c.take("down, move or up");
    if (!isBare(phase, "down") && !isBare(phase, "move") && !isBare(phase, "up"))
        fail(fmt::format("expected down, move or up, found {}", shown(phase)));
    step.name = phase.text;
    step.x = static_cast<float>(c.number("X"));
    step.y = static_cast<float>(c.number("Y"));
    // Without an ID the step keeps pointer 0, its default.
    if (!c.done()) step.pointerId = static_cast<int>(c.integer("the pointer", 0, 1000));
}

void readStick(Cursor& c, Step& step, const Folder&) {
    step.object = c.address("the joystick");
    step.x = static_cast<float>(c.number("X"));
    step.y = static_cast<float>(c.number("Y"));
}

// `tap X Y [canvas]` when two numbers follow, else `tap OBJECT`.
void readTap(Cursor& c, Step& step, const Folder&) {
    // Both words are only peeked at, so the address branch still starts from the first one. The
    // count comes first so that peek(1) is not asked for a word that is not there. A single
    // number, as in `tap 5`, is read as an object.
    if (!(c.left() >= 2 && toNumber(c.peek()) && toNumber(c.peek(1)))) {
        step.object = c.address("the object or X Y");
        return;
    }
    step.atPoint = true;
    step.x = static_cast<float>(c.number("X"));
    step.y = static_cast<float>(c.number("Y"));
    if (c.done()) return;
    const Word& unit = c.take("the unit");
    if (!isBare(unit, "canvas"))
        fail(fmt::format("expected `canvas` or nothing after X Y, found {}", shown(unit)));
    step.canvasUnits = true;
}

void readHold(Cursor& c, Step& step, const Folder&) {
    step.object = c.address("the object");
    step.seconds = c.seconds("the time to hold");
}

// `steps N` and `hold SECONDS` after a drag, each at most once.
void dragOptions(Cursor& c, Step& step) {
    // Set here because Step's own default is 0, while a drag without `steps` takes 10. The hold
    // time keeps its default of 0 seconds.
    step.count = 10;
    bool haveSteps = false, haveHold = false;
    while (!c.done()) {
        const Word& w = c.take("a drag option");
        // A repeated option fails this test and its twin below, so the second `steps` in `steps 5
        // steps 6` ends in the error branch.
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

// `to OBJECT` makes it a DragTo, `by DX DY` a DragBy.
void readDrag(Cursor& c, Step& step, const Folder&) {
    // The keyword alone cannot tell the two drags apart, so parseStep arrives here with DragTo for
    // both, and the word after the object settles the kind.
    step.object = c.address("the object to drag");
    const Word& how = c.take("`to OBJECT` or `by DX DY`");
    if (isBare(how, "to")) {
        step.kind = K::DragTo;
        step.target = c.address("the object to drag to");
    } else if (isBare(how, "by")) {
        step.kind = K::DragBy;
        step.dx = static_cast<float>(c.number("DX"));
        step.dy = static_cast<float>(c.number("DY"));
    } else {
        fail(fmt::format("expected `to OBJECT` or `by DX DY`, found {}", shown(how)));
    }
    dragOptions(c, step);
}

void readGui(Cursor& c, Step& step, const Folder&) {
    step.name = c.text("the button's label");
}

void readWalk(Cursor& c, Step& step, const Folder&) {
    Words rest = c.takeRest();
    step.seconds = takeWithin(rest).value_or(120.0);
    // The words left after `within` need a cursor of their own. The caller's finish only looks at
    // c, which takeRest has already emptied, so leftover words are caught by w.finish() below.
    Cursor w(rest);
    step.object = w.address("the character");
    w.expectWord("to", "the character");
    step.target = w.address("the place to walk to");
    w.finish();
}

void readDrive(Cursor& c, Step& step, const Folder&) {
    step.object = c.address("the vehicle");
    // The second argument names the part just read, not the one that follows.
    c.expectWord("at", "the vehicle");
    step.target = c.address("what to drive at");
    c.expectWord("for", "the target");
    step.seconds = c.seconds("the time to drive");
}

void readPlace(Cursor& c, Step& step, const Folder&) {
    step.object = c.address("the object");
    c.expectWord("at", "the object");
    step.target = c.address("the place");
}

// The argument is an object when it is written as an address, else a value.
void readCall(Cursor& c, Step& step, const Folder&) {
    step.object = c.address("the object");
    std::tie(step.type, step.operation) = typeMember(c.take("Type.operation"), "the operation");
    if (c.done()) return;
    const Word& arg = c.take("the argument");
    // Quoting decides here: /Door is an object address, while "/Door" in quotes stays a text
    // value.
    if (!arg.quoted && (arg.text.starts_with('/') || arg.text.starts_with('@')))
        step.argumentObject = parseAddress(arg);
    else
        step.argument = parseLiteral(arg);
}

void readAd(Cursor& c, Step& step, const Folder&) {
    const Word& w = c.take("close, finish, skip or fail");
    if (w.quoted ||
        (w.text != "close" && w.text != "finish" && w.text != "skip" && w.text != "fail"))
        fail(fmt::format("expected close, finish, skip or fail, found {}", shown(w)));
    step.name = w.text;
}

// The parsing half of a step table row. `read` fills in the step's arguments and may change its
// kind, as readDrag does.
struct StepSyntax {
    std::string_view keyword;
    K kind;
    void (*read)(Cursor&, Step&, const Folder&);
};

// The `run` and `counted` columns are dropped, so this file needs no declaration of the Runner's
// members. The functions in the `read` column must be declared above this point.
#define LS_STEP_SYNTAX(kind, keyword, read, run, counted) {keyword, K::kind, &read},
// Built from the same rows as Step::Kind and in the same order, so a kind's value is also its
// index here.
const StepSyntax kStepSyntax[] = {LS_SCENARIO_STEPS(LS_STEP_SYNTAX)};
#undef LS_STEP_SYNTAX

// The first row of the kind's keyword: rows that share one share its `read`.
const StepSyntax& syntaxOf(K kind) {
    const StepSyntax& row = kStepSyntax[static_cast<std::size_t>(kind)];
    // The search cannot come up empty, since the row itself matches. For DragBy it stops at the
    // earlier DragTo row.
    return *std::find_if(std::begin(kStepSyntax), std::end(kStepSyntax),
                         [&](const StepSyntax& r) { return r.keyword == row.keyword; });
}

}  // namespace

std::optional<Step::Kind> stepKind(std::string_view keyword) {
    // For a keyword with several rows the first one is returned, so "drag" gives DragTo whichever
    // form the line has.
    const auto* row = std::find_if(std::begin(kStepSyntax), std::end(kStepSyntax),
                                   [&](const StepSyntax& r) { return r.keyword == keyword; });
    if (row == std::end(kStepSyntax)) return std::nullopt;
    return row->kind;
}

// Fills in the kind and the arguments only; the step's line and text keep their defaults for the
// caller to set.
Step parseStep(Step::Kind kind, const Words& words, const std::filesystem::path& folder) {
    const StepSyntax& syntax = syntaxOf(kind);
    Step step;
    step.kind = syntax.kind;
    // Starts at word 1, because word 0 is the keyword.
    Cursor c(words, 1);
    syntax.read(c, step, folder);
    // Rejects words the row's `read` left over, which is why most readers do not check for the end
    // themselves.
    c.finish();
    return step;
}

}  // namespace ls::scenario
