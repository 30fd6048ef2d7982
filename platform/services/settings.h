#pragma once
// The game's settings: typed values under dotted keys ("screen.height", "ads.banner.fill").
// Every key has a type and a default in the schema table (settings.cpp); a settings file (JSON,
// comments allowed) overrides some of them, a second file overrides the first, and single keys
// can be overridden last (scenarios). Unknown keys and values of the wrong type are errors that
// name the file and the key; loading reports them and never throws.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

enum class SettingType {
    Text,
    Int,    // 32-bit, within [min, max]
    Float,  // any JSON number within [min, max]
    Bool,
    Choice,  // a text out of `choices`
};

struct SettingSpec {
    std::string key;
    SettingType type;
    nlohmann::json defaultValue;
    double min;
    double max;
    std::vector<std::string> choices;
};

class Settings {
public:
    // Every key at its default.
    Settings();

    // The schema: every key there is, in the order of the settings table.
    static const std::vector<SettingSpec>& schema();
    // The entry of `key`, or null when there is no such setting.
    static const SettingSpec* find(std::string_view key);

    // Reads a settings file over the current values. Returns the errors, each naming the file and
    // the key ("config/settings.json: ads.banner.fill: expected a number in 0..1, found \"x\"");
    // keys that are valid are applied even when others are not.
    std::vector<std::string> loadFile(const std::filesystem::path& file);
    // The same for text already read; `origin` names it in the errors.
    std::vector<std::string> loadText(std::string_view text, std::string_view origin);
    // Overrides one key. Returns the error ("screen.height: expected an integer in 1..16384,
    // found true"), empty when the value was taken.
    std::string set(std::string_view key, const nlohmann::json& value);

    // Typed reads. Asking for a key that is not in the schema, or through the getter of another
    // type, is a programming error: std::logic_error. getText reads Text and Choice keys.
    std::string getText(std::string_view key) const;
    int getInt(std::string_view key) const;
    double getFloat(std::string_view key) const;
    bool getBool(std::string_view key) const;
    // A key's value whatever its type (null for a key not in the schema): for writing settings
    // back out, as a recorded scenario does.
    nlohmann::json get(std::string_view key) const;

private:
    const nlohmann::json& value(std::string_view key, SettingType a, SettingType b) const;
    void apply(const nlohmann::json& object, const std::string& prefix, std::string_view origin,
               std::vector<std::string>& errors);

    std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace ls
