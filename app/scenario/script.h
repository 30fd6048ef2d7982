#pragma once
// A scenario as read from its file: the set-up (preferences, settings, scene map, seed, frame
// time) and the steps to run, each with its line and its text as written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenario/condition_table.h"
#include "app/scenario/step_table.h"
#include "platform/core/log.h"

namespace ls::scenario {

// An object as a scenario names it: "/Root/Child"; "@Type"; "@Type.field"; "@Type.field[i]";
// and "/Child/..." appended to either form.
struct ObjectAddress {
    std::string path;          // "/Root/Child" when the address starts with a path
    std::string type;          // "@Type": the object of the first live component of this type
    std::string field;         // "@Type.field": the object that reference field points to
    std::optional<int> index;  // "@Type.field[i]": element i of a list field
    std::string rest;          // "Child/Sub" below what the parts above name
    std::string written;       // as written, for messages

    bool byType() const { return !type.empty(); }
};

// A value written in a scenario: true/false, an integer, a number with a decimal point, or a text
// (quoted; or a bare word: an enumeration name, a path, `null`).
struct Literal {
    enum class Kind { Bool, Int, Float, Text };
    Kind kind = Kind::Text;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0.0;  // also set for Int
    std::string text;
    bool quoted = false;
    std::string written;  // as written, for messages

    bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

struct Comparison {
    CompareOp op = CompareOp::Eq;
    Literal value;
};

struct Condition {
    // One per row of LS_SCENARIO_CONDITIONS (condition_table.h), which gives each its syntax.
    enum class Kind { LS_SCENARIO_CONDITIONS(LS_CONDITION_KIND) };
    Kind kind = Kind::Active;
    bool negated = false;
    ObjectAddress object;
    std::string
        name;  // scene, key, sky, material, event, log text, url, banner position, anim parameter
    std::string type;                      // field: the class
    std::string member;                    // field: the field; material: the property
    int layer = 0;                         // weight, anim state
    std::vector<std::string> names;        // events
    std::optional<LogLevel> level;         // log, count log
    bool shown = false;                    // banner shown, ad showing
    std::optional<Comparison> comparison;  // the kinds that compare
};

struct Step {
    // One per row of LS_SCENARIO_STEPS (step_table.h), which gives each its syntax.
    enum class Kind { LS_SCENARIO_STEPS(LS_STEP_KIND) };
    Kind kind = Kind::Expect;
    int line = 0;
    std::string text;  // the step as written (blanks at the ends trimmed)

    ObjectAddress object;
    ObjectAddress target;         // drag to, walk to, drive at, place at
    Condition condition;          // until, expect
    double seconds = 0.0;         // wait, hold, until/walk within, drag hold, drive for
    int count = 0;                // frames; drag steps
    float dx = 0.0f, dy = 0.0f;   // drag by
    bool atPoint = false;         // tap X Y: at a point instead of an object
    bool canvasUnits = false;     // tap X Y canvas: the point in canvas units
    float x = 0.0f, y = 0.0f;     // tap X Y, pointer, stick
    int pointerId = 0;            // pointer
    std::string name;             // start: scene name; gui: label; ad: action
    std::filesystem::path file;   // start: a scene file (resolved against the scenario's folder)
    std::string type, operation;  // call
    std::optional<Literal> argument;              // call
    std::optional<ObjectAddress> argumentObject;  // call with an object address

    // The steps the last line of the report counts.
    bool counted() const {
        static constexpr bool kCounted[] = {LS_SCENARIO_STEPS(LS_STEP_COUNTED)};
        return kCounted[static_cast<std::size_t>(kind)];
    }
};

struct PrefPreset {
    std::string key;
    bool isText = false;
    int intValue = 0;
    std::string textValue;
};

struct SettingOverride {
    std::string key;
    nlohmann::json value;
    int line = 0;
};

struct SceneMapping {
    std::string scene;
    std::filesystem::path file;  // resolved against the scenario's folder
};

struct Script {
    std::string file;      // as named on the command line
    std::string caseName;  // "case line 7: A=2 U=5" for a row of a cases table, else empty
    std::vector<PrefPreset> prefs;
    std::vector<SettingOverride> settings;
    std::vector<SceneMapping> maps;
    std::optional<std::uint64_t> seed;
    double frameTime = 1.0 / 60.0;
    std::vector<Step> steps;
};

}  // namespace ls::scenario
