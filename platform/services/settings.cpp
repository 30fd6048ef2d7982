/*
 * Keeps the settings as JSON values checked against one table of keys, types, defaults and ranges.
 * An object starts with the defaults, and loading or set() replaces a value only after
 * checkValue() accepts it, so the typed getters convert without checking the range again. Problems
 * in a file or in a value passed to set() come back as messages, while asking a getter for an
 * unknown key or the wrong type is a programming mistake and throws.
 */
#include "platform/services/settings.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/data/json_text.h"

namespace ls {

namespace {

using nlohmann::json;

// Doubles as a marker: range() compares with it to leave the upper bound out of its message.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// The two zeros fill the range fields, which checkValue() does not read for texts; the same goes
// for boolean() and choice().
SettingSpec text(std::string key, std::string value) {
    return {std::move(key), SettingType::Text, json(std::move(value)), 0, 0, {}};
}
// The bounds are doubles, which hold each 32-bit integer exactly, so comparing against them loses
// nothing.
SettingSpec integer(std::string key, int value, double min, double max) {
    return {std::move(key), SettingType::Int, json(value), min, max, {}};
}
SettingSpec number(std::string key, double value, double min, double max = kNoLimit) {
    return {std::move(key), SettingType::Float, json(value), min, max, {}};
}
// A probability: 0 never fills, and 1 always does.
SettingSpec fill(std::string key, double value) {
    return number(std::move(key), value, 0.0, 1.0);
}
SettingSpec boolean(std::string key, bool value) {
    return {std::move(key), SettingType::Bool, json(value), 0, 0, {}};
}
// The default enters the table without passing checkValue(), so it must be spelled exactly like
// one of the choices.
SettingSpec choice(std::string key, std::string value, std::vector<std::string> choices) {
    return {std::move(key), SettingType::Choice, json(std::move(value)), 0, 0, std::move(choices)};
}

// The longest wait a setting may ask for: a billion seconds stands for "never" (a recorded run
// sets the full-screen ads' own close to it, as the player closed them); longer ones overflow
// the float the game reads them as, and a countdown shown on screen with them.
constexpr double kMaxSeconds = 1e9;

// The one table of settings. The defaults match config/settings.json, so that a run without a
// settings file behaves like the deployed game with test ad units.
std::vector<SettingSpec> makeSchema() {
    // The dots in a key are its nesting in the file: "screen.safeArea.left" is `left` inside
    // `safeArea` inside `screen`. No key may also be the group part of another: apply() looks for
    // a setting before a group, so a setting called "screen" would make the nested form of the
    // "screen." keys unreachable.
    return {
        text("firstScene", "Splash"),
        text("app.identifier", "com.pebblelane.lifesim"),
        boolean("app.developmentBuild", false),
        integer("screen.width", 1280, 1, 16384),
        integer("screen.height", 720, 1, 16384),
        // Pixels kept clear of controls at each edge (a notch, rounded corners).
        integer("screen.safeArea.left", 0, 0, 4096),
        integer("screen.safeArea.top", 0, 0, 4096),
        integer("screen.safeArea.right", 0, 0, 4096),
        integer("screen.safeArea.bottom", 0, 0, 4096),
        text("links.moreGames", "https://pebblelane-studio.example/games"),
        text("links.rate",
             "https://store.pebblelane-studio.example/details?id=com.pebblelane.lifesim"),
        text("links.privacyPolicy", "https://pebblelane-studio.example/privacy"),
        text("links.mainStorePrefix", "https://store.pebblelane-studio.example/details?id="),
        text("links.altStorePrefix", "https://apps.pebblelane-studio.example/app/"),
        // The ad identifiers (AddIds): the three right and bottom corners share one banner unit.
        text("ids.AdmobBannerIdTL", "test-app-0000/banner-0001"),
        text("ids.AdmobBannerIdTR", "test-app-0000/banner-0002"),
        text("ids.AdmobBannerIdBL", "test-app-0000/banner-0002"),
        text("ids.AdmobBannerIdBR", "test-app-0000/banner-0002"),
        text("ids.AdmobInterstitialId", "test-app-0000/interstitial-0003"),
        text("ids.VexaAdId", "1000001"),
        text("ids.AppLovinInit", ""),
        text("ids.AppLovinBanner", ""),
        text("ids.AppLovinRewarded", ""),
        text("ids.MoreGamesURL", ""),
        number("ads.banner.loadSeconds", 1.0, 0.0, kMaxSeconds),
        fill("ads.banner.fill", 1.0),
        number("ads.interstitial.loadSeconds", 2.0, 0.0, kMaxSeconds),
        fill("ads.interstitial.fill", 1.0),
        boolean("ads.video.supported", true),
        number("ads.video.initSeconds", 1.0, 0.0, kMaxSeconds),
        number("ads.video.readySeconds", 2.0, 0.0, kMaxSeconds),
        fill("ads.video.fill", 1.0),
        choice("ads.video.result", "finished", {"finished", "skipped", "failed"}),
        number("ads.fullscreenSeconds", 3.0, 0.0, kMaxSeconds),
    };
}

const char* typeName(SettingType type) {
    switch (type) {
        case SettingType::Text:
            return "text";
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
        case SettingType::Bool:
            return "bool";
        case SettingType::Choice:
            return "choice";
    }
    return "text";
}

std::string shown(const json& value) {
    return previewValue(value, 60);
}

std::string range(const SettingSpec& entry) {
    // Without an upper bound, only the minimum can be missed, so only that is named.
    if (entry.max == kNoLimit) return fmt::format(">= {}", entry.min);
    return fmt::format("in {}..{}", entry.min, entry.max);
}

// What is wrong with `value` for `entry`; empty when it fits.
std::string checkValue(const SettingSpec& entry, const json& value) {
    switch (entry.type) {
        case SettingType::Text:
            if (value.is_string()) return {};
            return "expected a text";
        case SettingType::Bool:
            if (value.is_boolean()) return {};
            return "expected true or false";
        case SettingType::Int: {
            // The JSON type decides, not the value: 3 is taken, but 3.0 is parsed as a
            // floating-point number and refused.
            const bool whole = value.is_number_integer();
            const double v = whole ? value.get<double>() : 0.0;
            // The range test also protects the later conversion to int: 5000000000 is a valid JSON
            // integer, but it exceeds the maximum and is turned away here.
            if (whole && v >= entry.min && v <= entry.max) return {};
            return "expected an integer " + range(entry);
        }
        case SettingType::Float: {
            // Comparisons with NaN are false, so anything that is not a number falls through to
            // the error below. Whole numbers are welcome: 2 is as good as 2.0.
            const double v = value.is_number() ? value.get<double>() : std::nan("");
            if (v >= entry.min && v <= entry.max) return {};
            return "expected a number " + range(entry);
        }
        case SettingType::Choice: {
            if (value.is_string()) {
                // The match is exact and case-sensitive, so "Finished" is not taken for
                // "finished".
                for (const std::string& c : entry.choices) {
                    if (value.get<std::string>() == c) return {};
                }
            }
            std::string list;
            for (const std::string& c : entry.choices) list += (list.empty() ? "" : ", ") + c;
            return "expected one of " + list;
        }
    }
    return "unknown type";
}

// Tells a misplaced value from an unknown name. "screen" is a group because "screen.width" has a
// dot right after it; "scr" is not, as the next character there is an "e". The length test comes
// first so that the index stays inside the key.
bool isGroup(std::string_view key) {
    for (const SettingSpec& entry : Settings::schema()) {
        if (entry.key.size() > key.size() && entry.key.compare(0, key.size(), key) == 0 &&
            entry.key[key.size()] == '.') {
            return true;
        }
    }
    return false;
}

// "file:LINE:COLUMN: message" for a JSON syntax error, the position counted from its byte offset.
std::string syntaxError(std::string_view origin, std::string_view text, const JsonText& parsed) {
    std::size_t line = 1, column = 1;
    // Keeps the walk inside the text when the reported offset lies beyond its end.
    const std::size_t end = std::min(parsed.errorOffset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("{}:{}:{}: {}", origin, line, column, parsed.error);
}

}  // namespace

const std::vector<SettingSpec>& Settings::schema() {
    // Built on the first call and never changed afterwards, so the pointers find() returns stay
    // valid for the rest of the run.
    static const std::vector<SettingSpec> table = makeSchema();
    return table;
}

// Matches full dotted keys only; a group name such as "screen" gives null.
const SettingSpec* Settings::find(std::string_view key) {
    for (const SettingSpec& entry : schema()) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

Settings::Settings() {
    // Gives each key of the table a value, which value() relies on when it looks one up without
    // testing the result.
    for (const SettingSpec& entry : schema()) values_[entry.key] = entry.defaultValue;
}

std::vector<std::string> Settings::loadFile(const std::filesystem::path& file) {
    const std::string origin = file.string();
    // With an error code, the two checks below report trouble through it instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return {fmt::format("{}: cannot read the settings file: no such file", origin)};
    }
    if (std::filesystem::is_directory(file, ec)) {
        return {fmt::format("{}: cannot read the settings file: it is a directory", origin)};
    }
    const FileText in = readFileText(origin);
    if (!in.ok()) return {fmt::format("{}: cannot read the settings file: {}", origin, in.error)};
    return loadText(in.text, origin);
}

std::vector<std::string> Settings::loadText(std::string_view text, std::string_view origin) {
    JsonText parsed = parseJsonText(text);
    // A syntax error stops the load before anything is applied, so the earlier values all stay.
    if (!parsed.ok) return {syntaxError(origin, text, parsed)};
    const json& root = parsed.doc;
    if (!root.is_object()) {
        return {fmt::format("{}: expected an object of settings at the top, found {}", origin,
                            shown(root))};
    }
    std::vector<std::string> errors;
    apply(root, "", origin, errors);
    return errors;
}

// Walks the nested objects and joins names into dotted keys. For {"screen": {"width": 800}} the
// key "screen" is no setting but a group, so the call repeats with that prefix and stores 800
// under "screen.width". Written flat at the top level, "screen.width" is found directly and works
// as well.
void Settings::apply(const json& object, const std::string& prefix, std::string_view origin,
                     std::vector<std::string>& errors) {
    for (const auto& [name, value] : object.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (const SettingSpec* entry = find(key)) {
            const std::string problem = checkValue(*entry, value);
            if (problem.empty()) {
                // Stored at once, so a mistake elsewhere in the file does not undo this value; a
                // caller that gets errors back may hold a partly updated object.
                values_[key] = value;
            } else {
                errors.push_back(
                    fmt::format("{}: {}: {}, found {}", origin, key, problem, shown(value)));
            }
        } else if (isGroup(key)) {
            if (value.is_object()) {
                // An empty group is fine and changes nothing.
                apply(value, key, origin, errors);
            } else {
                errors.push_back(
                    fmt::format("{}: {}: expected an object (a group of settings), found {}",
                                origin, preview(key), shown(value)));
            }
        } else {
            errors.push_back(fmt::format("{}: {}: unknown setting", origin, preview(key)));
        }
    }
}

// Takes one full key and returns an empty text on success. On failure the old value stays.
std::string Settings::set(std::string_view key, const json& value) {
    const SettingSpec* entry = find(key);
    if (!entry) return fmt::format("{}: unknown setting", preview(key));
    const std::string problem = checkValue(*entry, value);
    if (!problem.empty()) return fmt::format("{}: {}, found {}", key, problem, shown(value));
    values_[entry->key] = value;
    return {};
}

json Settings::get(std::string_view key) const {
    const auto it = values_.find(key);
    // The JSON null for an unknown key cannot be mistaken for a setting, since checkValue()
    // accepts null for no type.
    return it != values_.end() ? it->second : json();
}

// Accepts either of two types, because getText() serves both texts and choices; the other getters
// pass the same type twice. The error names only the first.
const json& Settings::value(std::string_view key, SettingType a, SettingType b) const {
    const SettingSpec* entry = find(key);
    if (!entry) throw std::logic_error(fmt::format("no setting named \"{}\"", key));
    if (entry->type != a && entry->type != b) {
        throw std::logic_error(fmt::format("setting \"{}\" is of type {}, not {}", key,
                                           typeName(entry->type), typeName(a)));
    }
    // The key is in the table, and the constructor stored a value for each key there, so the
    // lookup finds one.
    return values_.find(key)->second;
}

std::string Settings::getText(std::string_view key) const {
    return value(key, SettingType::Text, SettingType::Choice).get<std::string>();
}

int Settings::getInt(std::string_view key) const {
    // get<int>() does no range check of its own, so an integer setting's bounds in the table must
    // fit an int.
    return value(key, SettingType::Int, SettingType::Int).get<int>();
}

double Settings::getFloat(std::string_view key) const {
    // A whole number from a file is still stored as a JSON integer and becomes a double only here.
    return value(key, SettingType::Float, SettingType::Float).get<double>();
}

bool Settings::getBool(std::string_view key) const {
    return value(key, SettingType::Bool, SettingType::Bool).get<bool>();
}

}  // namespace ls
