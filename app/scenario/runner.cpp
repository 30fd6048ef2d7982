/*
 * Plays a Script against a running game and counts what passed and failed. checkNames can be
 * called without a Runtime and finds class, field and operation names the registry does not know.
 * runSteps hands the script to a Runner, which picks a method for each step from the step table,
 * runs it under a guard and prints a line for each failure. Steps share the one Runtime, so each
 * begins in the state the last one left; some advance frames themselves, while others only change
 * state that a later frame picks up.
 */
#include "app/scenario/runner.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <glm/glm.hpp>

#include <exception>
#include <limits>

#include "app/scenario/address.h"
#include "app/scenario/conditions.h"
#include "app/scenario/walk.h"
#include "platform/core/world.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/physics/joystick.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/services/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"
#include "runtime/pointer_input.h"
#include "runtime/runtime.h"

namespace ls::scenario {

namespace {

using SK = Step::Kind;

constexpr int kMouse = 0;  // taps and drags are the mouse's, as in the window

// What a step came to: passed, or failed with what was expected and what was found.
struct StepResult {
    // The brace lists in the factories below depend on the order of these fields.
    bool passed = true;
    std::string expected;
    std::string found;
    // When not empty, report() prints this in place of expected and found, so notAvailable needs a
    // text that is not empty.
    std::string unavailable;  // failed because this build lacks a part

    static StepResult ok() { return {}; }
    static StepResult fail(std::string expected, std::string found) {
        return {false, std::move(expected), std::move(found), {}};
    }
    static StepResult notAvailable(std::string what) { return {false, {}, {}, std::move(what)}; }
};

class Runner {
public:
    Runner(const Script& script, Runtime& rt, std::ostream& out)
        : script_(script), rt_(rt), out_(out) {}

    // A failure always counts, but a pass counts only for steps whose `counted()` is true. After a
    // failed `start` the remaining steps are neither run nor counted.
    Tally run() {
        for (const Step& step : script_.steps) {
            // Taken before the step, so that a load failing in any frame the step runs shows as a
            // difference afterwards, even if the step itself passes.
            const std::size_t failedLoads = rt_.scenes().failedLoads();
            const StepResult r = runGuarded(step);
            // A scene the game asked for that could not load leaves the game where it was: the
            // step during which that happened fails with why, whatever it checked itself.
            const bool loadFailed = rt_.scenes().failedLoads() != failedLoads;
            if (loadFailed)
                report(step, StepResult::fail("the scene to load", rt_.scenes().loadFailure()));
            if (r.passed) {
                if (step.counted() && !loadFailed) ++tally_.passed;
                continue;
            }
            report(step, r);
            if (step.kind == SK::Start) break;  // nothing after it can mean anything
        }
        return tally_;
    }

private:
    void report(const Step& step, const StepResult& r) {
        ++tally_.failed;
        // A row of a cases table is named after what failed in it.
        const std::string row = script_.caseName.empty() ? "" : " (" + script_.caseName + ")";
        if (!r.unavailable.empty())
            fmt::print(out_, "{}:{}: {} — not available in this build: {}{}\n", script_.file,
                       step.line, step.text, r.unavailable, row);
        else
            fmt::print(out_, "{}:{}: {} — expected {}, found {}{}\n", script_.file, step.line,
                       step.text, r.expected, r.found, row);
    }

    // A step that throws (a reference gone while the runner reached through it) fails with the
    // error; the game's own hooks and calls are guarded by the World and the registry already.
    StepResult runGuarded(const Step& s) {
        try {
            return runStep(s);
        } catch (const std::exception& e) {
            return StepResult::fail("the step to run", std::string("an error: ") + e.what());
        }
    }

    StepResult runStep(const Step& s);

    // Searches the live world at every call, so a step finds objects that earlier frames created
    // and misses those they removed.
    Found object(const ObjectAddress& a) const {
        return findObject(a, rt_.world(), rt_.registry());
    }

    // The scene comes from the file if the step has one, then from its name, then from the
    // `firstScene` setting.
    StepResult start(const Step& s) {
        std::string what = s.file.empty() ? s.name : s.file.string();
        if (what.empty()) what = rt_.services().settings.getText("firstScene");
        const Status loaded = rt_.scenes().loadSceneNow(what);
        if (!loaded) return StepResult::fail("the scene to load", loaded.error);
        return StepResult::ok();
    }

    StepResult frames(const Step& s) {
        rt_.step(s.count);
        return StepResult::ok();
    }

    StepResult wait(const Step& s) {
        rt_.step(rt_.framesFor(s.seconds));
        return StepResult::ok();
    }

    // Looks at the game as it stands and runs no frame. A missing part is tested for first, so it
    // is not mistaken for a condition that does not hold.
    StepResult expect(const Step& s) {
        const Outcome o = evaluate(s.condition, rt_);
        if (!o.unavailable.empty()) return StepResult::notAvailable(o.unavailable);
        if (o.holds) return StepResult::ok();
        return StepResult::fail(o.expected, o.found);
    }

    // Checked after each frame; fails after the time is up with what it last found.
    StepResult until(const Step& s) {
        // At least one frame runs even for a time of 0, so `last` holds a real outcome when the
        // failure is reported. A condition that is already true is therefore noticed only after
        // one frame.
        const int frames = std::max(1, rt_.framesFor(s.seconds));
        Outcome last;
        for (int i = 0; i < frames; ++i) {
            rt_.step();
            last = evaluate(s.condition, rt_);
            if (!last.unavailable.empty()) return StepResult::notAvailable(last.unavailable);
            if (last.holds) return StepResult::ok();
        }
        return StepResult::fail(last.expected, last.found);
    }

    StepResult click(const Step& s) {
        const Found f = object(s.object);
        if (f.object == nullptr) return StepResult::fail("a button to click", f.missing);
        const PointerResult r = rt_.events().click(*f.object);
        if (r != PointerResult::Ok)
            return StepResult::fail("a click on " + f.object->path(), std::string(describe(r)));
        // One frame lets the game react to the click before the next step looks at it.
        rt_.step();
        return StepResult::ok();
    }

    // The mouse pressed at one point and released there a frame later, as a click in the window:
    // through the same path (runtime/pointer_input.h), so a full-screen ad or an immediate-mode
    // button over the point takes it as it would take the player's.
    StepResult tap(const Step& s) {
        glm::vec2 at{s.x, s.y};
        // Stays null for a tap at a point: such a tap has no intended target, so the checks that
        // depend on one are skipped and the step passes once the pointer events are delivered.
        const GameObject* aimed = nullptr;
        std::string what;
        if (s.atPoint && s.canvasUnits) {
            at = canvasToScreen(at);
        } else if (!s.atPoint) {
            const Found f = object(s.object);
            if (f.object == nullptr) return StepResult::fail("an object to tap", f.missing);
            aimed = f.object;
            // Built now because the frames below may destroy the object; after them `aimed` is
            // only compared with null.
            what = "a tap on " + f.object->path();
            at = EventSystem::screenPositionOf(*f.object);
        }
        // Whatever lies over the canvases takes the press before any element does.
        const std::string over = overCanvases(at);
        if (aimed != nullptr && over.empty()) {
            GameObject* top = nullptr;
            if (!EventSystem::tapReaches(rt_.world(), *aimed, top))
                return StepResult::fail(what, tapMiss(*aimed, top));
            // The element hit takes the tap: it must answer it as a click would be answered.
            const PointerResult click = EventSystem::checkClick(*top);
            // Only these two answers end the step here; another result of checkClick is left to
            // checkPress, which must return Ok.
            if (click == PointerResult::NotInteractable || click == PointerResult::ButtonDisabled)
                return StepResult::fail(what, std::string(describe(click)));
            if (const PointerResult press = EventSystem::checkPress(*top);
                press != PointerResult::Ok)
                return StepResult::fail(what, std::string(describe(press)));
        }
        PointerInput& input = rt_.pointers();
        // The press and the release each get a frame of their own, so the game sees the pointer
        // held down for one frame.
        input.down(kMouse, at);
        rt_.step();
        input.up(kMouse, at);
        rt_.step();
        // The tap was still sent, so whatever lies on top has received it, but the step fails
        // because the aimed object did not.
        if (aimed != nullptr && !over.empty()) return StepResult::fail(what, over + " over it");
        return StepResult::ok();
    }

    std::string overCanvases(glm::vec2 at) const { return rt_.pointers().takenBeforeCanvases(at); }

    // A raw pointer event, as the window reports one; the next frame delivers it.
    StepResult pointer(const Step& s) {
        const glm::vec2 at{s.x, s.y};
        PointerInput& input = rt_.pointers();
        if (s.name == "down")
            input.down(s.pointerId, at);
        else if (s.name == "move")
            input.move(s.pointerId, at);
        else
            input.up(s.pointerId, at);
        return StepResult::ok();
    }

    StepResult stick(const Step& s) {
        const Found f = object(s.object);
        if (f.object == nullptr) return StepResult::fail("a joystick", f.missing);
        Joystick* stick = f.object->getComponent<Joystick>();
        if (stick == nullptr)
            return StepResult::fail("a joystick", "no Joystick on " + f.object->path());
        // Sets the component directly, without pointer events or a frame; the effect shows once a
        // later step runs frames.
        stick->setInput({s.x, s.y});
        return StepResult::ok();
    }

    // Canvas units (from the centre, +y up) of the first active canvas, in screen pixels.
    glm::vec2 canvasToScreen(glm::vec2 canvasPoint) const {
        // Used when no active canvas is found: the screen height measured against the default
        // reference height.
        float scale = screenSize().y / Canvas::kDefaultReferenceHeight;
        bool found = false;
        rt_.world().forEachObject([&](GameObject& o) {
            // The callback has no way to end the walk over the objects, so `found` makes it ignore
            // those after the first match.
            if (found || !o.activeInHierarchy()) return;
            if (const Canvas* c = o.getComponent<Canvas>()) {
                scale = c->scaleFactor();
                found = true;
            }
        });
        return canvasPoint * scale + screenSize() * 0.5f;
    }

    // Press and release differ only in the event sent and the wording; both run one frame on
    // success, which hold() takes into account.
    StepResult pressOrRelease(const ObjectAddress& a, bool press) {
        const Found f = object(a);
        const char* what = press ? "an object to press" : "an object to release";
        if (f.object == nullptr) return StepResult::fail(what, f.missing);
        const PointerResult r =
            press ? rt_.events().press(*f.object) : rt_.events().release(*f.object);
        if (r != PointerResult::Ok)
            return StepResult::fail(
                fmt::format("a {} on {}", press ? "press" : "release", f.object->path()),
                std::string(describe(r)));
        rt_.step();
        return StepResult::ok();
    }

    StepResult press(const Step& s) { return pressOrRelease(s.object, true); }
    StepResult release(const Step& s) { return pressOrRelease(s.object, false); }

    StepResult hold(const Step& s) {
        StepResult pressed = pressOrRelease(s.object, true);
        if (!pressed.passed) return pressed;
        // The press has already run one frame, so it is taken off: a hold of 30 frames runs 1 and
        // then 29. The max keeps a time of 0 from asking for -1 frames.
        rt_.step(std::max(0, rt_.framesFor(s.seconds) - 1));
        // The address is looked up again, because the object may have gone during the hold; the
        // release then fails with the reason. Its own frame comes on top of the held time.
        return pressOrRelease(s.object, false);
    }

    // The screen position of an element's rectangle, or why it has none.
    std::optional<glm::vec2> screenPosition(const GameObject& obj, std::string& why) const {
        if (obj.getComponent<UiRect>() == nullptr) {
            why = "no UiRect on " + obj.path();
            return std::nullopt;
        }
        return EventSystem::screenPositionOf(obj);
    }

    // Both ends of the drag are fixed before the press, so a target that moves meanwhile is not
    // followed. Everything that can fail is checked first, so a failed drag sends no pointer
    // events.
    StepResult drag(const Step& s) {
        const Found item = object(s.object);
        if (item.object == nullptr) return StepResult::fail("an object to drag", item.missing);
        std::string why;
        const auto from = screenPosition(*item.object, why);
        if (!from) return StepResult::fail("an object on the screen to drag", why);
        // The offset is added in screen pixels, without the canvas scaling that tap offers.
        glm::vec2 to = *from + glm::vec2(s.dx, s.dy);
        if (s.kind == SK::DragTo) {
            const Found target = object(s.target);
            if (target.object == nullptr)
                return StepResult::fail("a place to drag to", target.missing);
            const auto at = screenPosition(*target.object, why);
            if (!at) return StepResult::fail("a place on the screen to drag to", why);
            to = *at;
        }
        // The press must land on the item (or something of it): else it would drag another.
        const GameObject* hit = EventSystem::raycast(rt_.world(), *from);
        // Climbs from the element hit to its parents, so a press on an icon inside the item counts
        // as a press on the item. With nothing hit it returns false at once.
        const auto within = [&](const GameObject* o) {
            for (; o != nullptr; o = o->parent()) {
                if (o == item.object) return true;
            }
            return false;
        };
        const std::string press = "the pointer to press " + item.object->path();
        if (const std::string over = overCanvases(*from); !over.empty())
            return StepResult::fail(press, over + " over it");
        if (!within(hit))
            return StepResult::fail(
                press, hit ? hit->path() + " under the pointer" : "nothing under the pointer");
        PointerInput& input = rt_.pointers();
        input.down(kMouse, *from);
        rt_.step();
        // Moves in equal parts, one a frame, and the last lands exactly on `to`. With a count of
        // 4, a drag from x 100 to 300 passes 150, 200, 250 and 300; the cast keeps the division
        // from dropping the fraction.
        for (int i = 1; i <= s.count; ++i) {
            input.move(kMouse, *from + (to - *from) * (static_cast<float>(i) / s.count));
            rt_.step();
        }
        // Rests at the end point with the button still down, for targets that need the pointer
        // over them for a while before the release.
        rt_.step(rt_.framesFor(s.seconds));
        input.up(kMouse, to);
        rt_.step();
        return StepResult::ok();
    }

    // The request is made before the frame and the answer read after it, because immediate-mode
    // buttons exist only as the game draws them.
    StepResult gui(const Step& s) {
        rt_.gui().pressLabel(s.name);
        rt_.step();
        std::string drawn;
        for (const GuiButton& b : rt_.gui().buttons()) {
            // Needs the pressed flag as well as the label, so a button that was drawn but did not
            // take the press fails the step. With two buttons of one label, either being pressed
            // is enough.
            if (b.label == s.name && b.pressed) return StepResult::ok();
            drawn += (drawn.empty() ? "" : ", ") + fmt::format("\"{}\"", b.label);
        }
        return StepResult::fail(fmt::format("a GUI button \"{}\"", s.name),
                                drawn.empty() ? "no GUI buttons" : "the GUI buttons " + drawn);
    }

    StepResult walk(const Step& s) {
        const Found who = object(s.object);
        if (who.object == nullptr) return StepResult::fail("a character to walk", who.missing);
        const Found where = object(s.target);
        if (where.object == nullptr) return StepResult::fail("a place to walk to", where.missing);
        // The time is a limit, not a duration to fill: the step passes if the walk reports arrival
        // within that many frames.
        const WalkResult r = walkTo(rt_, *who.object, *where.object, rt_.framesFor(s.seconds));
        if (r.arrived) return StepResult::ok();
        return StepResult::fail(fmt::format("{} within {} of {}", who.object->path(),
                                            kWalkArrivalDistance, where.object->path()),
                                r.found);
    }

    // Passes once the frames have been driven, wherever the car ends up; a following `expect` can
    // check the result. Only the two objects and the controller are verified here.
    StepResult drive(const Step& s) {
        const Found car = object(s.object);
        if (car.object == nullptr) return StepResult::fail("a vehicle to drive", car.missing);
        const Found at = object(s.target);
        if (at.object == nullptr) return StepResult::fail("something to drive at", at.missing);
        if (car.object->getComponent<VehicleController>() == nullptr)
            return StepResult::fail("a VehicleController", car.object->path() + " has none");
        driveAt(rt_, *car.object, *at.object, rt_.framesFor(s.seconds));
        return StepResult::ok();
    }

    // Copies position and rotation but not scale, and runs no frame.
    StepResult place(const Step& s) {
        const Found who = object(s.object);
        if (who.object == nullptr) return StepResult::fail("an object to place", who.missing);
        const Found where = object(s.target);
        if (where.object == nullptr) return StepResult::fail("a place", where.missing);
        Transform& t = who.object->transform();
        t.setPosition(where.object->transform().position());
        t.setRotation(where.object->transform().rotation());
        return StepResult::ok();
    }

    StepResult call(const Step& s) {
        const std::string op = s.type + "." + s.operation;
        const Found target = object(s.object);
        if (target.object == nullptr)
            return StepResult::fail("an object to call " + op + " on", target.missing);
        // Stays a default Value when the step has neither an object nor a literal to pass.
        Value arg;
        if (s.argumentObject) {
            const Found a = object(*s.argumentObject);
            if (a.object == nullptr) return StepResult::fail("an object to pass", a.missing);
            arg = Value::object(a.object);
        } else if (s.argument) {
            const Literal& l = *s.argument;
            switch (l.kind) {
                case Literal::Kind::Bool:
                    arg = Value(l.boolean);
                    break;
                case Literal::Kind::Int:
                    // An integer that does not fit an int is passed as a double rather than cut
                    // off: 3000000000 becomes 3000000000.0, while 7 stays an int.
                    if (l.integer < std::numeric_limits<int>::min() ||
                        l.integer > std::numeric_limits<int>::max())
                        arg = Value(static_cast<double>(l.integer));
                    else
                        arg = Value(static_cast<int>(l.integer));
                    break;
                case Literal::Kind::Float:
                    arg = Value(l.number);
                    break;
                case Literal::Kind::Text:
                    arg = Value(l.text);
                    break;
            }
        }
        const Status done = rt_.registry().call(*target.object, op, arg, &rt_.scenes().assets());
        if (!done) return StepResult::fail("a call of " + op, done.error);
        return StepResult::ok();
    }

    StepResult ad(const Step& s) {
        // The probe is an optional hook: when it is not set, the step reports a missing part
        // instead of a wrong result. When it is set, an empty string from it means success.
        if (!rt_.probes().actOnAd) return StepResult::notAvailable("full-screen ads");
        const std::string why = rt_.probes().actOnAd(s.name);
        if (!why.empty()) return StepResult::fail("an ad to " + s.name, why);
        rt_.step();
        return StepResult::ok();
    }

    const Script& script_;
    Runtime& rt_;
    std::ostream& out_;
    Tally tally_;
};

StepResult Runner::runStep(const Step& s) {
    // The `run` column of the step table, in the order of Step::Kind.
#define LS_STEP_RUN(kind, keyword, read, run, counted) &Runner::run,
    // Every table row must name a Runner method that takes a Step and returns a StepResult, or
    // this array does not compile. A new kind of step thus needs both a row and a method.
    static constexpr StepResult (Runner::*kRuns[])(const Step&) = {LS_SCENARIO_STEPS(LS_STEP_RUN)};
#undef LS_STEP_RUN
    return (this->*kRuns[static_cast<std::size_t>(s.kind)])(s);
}

// Checks one address's class and field names.
std::string checkAddress(const ObjectAddress& a, const Registry& registry) {
    // Addresses by path pass unchecked: object names belong to the scenes, and the registry knows
    // only classes.
    if (!a.byType()) return {};
    const ClassInfo* cls = registry.findClass(a.type);
    // The game object's own class is refused along with unknown ones, so a type address has to
    // name another class.
    if (cls == nullptr || cls->isGameObject())
        return fmt::format("unknown class {} in {}", a.type, a.written);
    if (!a.field.empty() && cls->property(a.field) == nullptr)
        return fmt::format("{} has no field {} (in {})", a.type, a.field, a.written);
    return {};
}

std::string checkStep(const Step& s, const Registry& registry) {
    // All three are checked whatever the kind of step, which relies on an address the step does
    // not use answering false to byType().
    for (const ObjectAddress* a : {&s.object, &s.target, &s.condition.object}) {
        if (std::string e = checkAddress(*a, registry); !e.empty()) return e;
    }
    if (s.argumentObject) {
        if (std::string e = checkAddress(*s.argumentObject, registry); !e.empty()) return e;
    }
    if (s.kind == SK::Call) {
        const ClassInfo* cls = registry.findClass(s.type);
        if (cls == nullptr) return fmt::format("unknown class {}", s.type);
        if (cls->ops(s.operation).empty())
            return fmt::format("{} has no operation {}", s.type, s.operation);
    }
    const Condition& c = s.condition;
    if ((s.kind == SK::Expect || s.kind == SK::Until) && c.kind == Condition::Kind::Field) {
        const ClassInfo* cls = registry.findClass(c.type);
        if (cls == nullptr) return fmt::format("unknown class {}", c.type);
        // A member that is no property itself may still name one part of a vector property; then
        // the property holding that part must exist.
        const auto part = vectorPartOf(c.member);
        if (cls->property(c.member) == nullptr && (!part || cls->property(part->field) == nullptr))
            return fmt::format("{} has no field or readable state {}", c.type, c.member);
    }
    return {};
}

}  // namespace

// Returns only the first bad name. A step from an included file carries the scenario's `include`
// line, so that is the line given here.
std::optional<ReadError> checkNames(const Script& script, const Registry& registry) {
    for (const Step& s : script.steps) {
        if (std::string e = checkStep(s, registry); !e.empty()) return ReadError{s.line, e};
    }
    return std::nullopt;
}

// A new Runner for each call keeps the tally to this script alone. The runtime is used as it is
// given, so a fresh start for each run is up to the caller.
Tally runSteps(const Script& script, Runtime& runtime, std::ostream& out) {
    return Runner(script, runtime, out).run();
}

}  // namespace ls::scenario
