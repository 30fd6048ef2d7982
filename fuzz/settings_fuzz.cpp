// A settings file, read over the defaults.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Starts from the defaults for each input, so nothing carries over from the one before. The
    // result of loadText is ignored on purpose: the getters below run after a refused file as well
    // as an accepted one.
    ls::Settings settings;
    (void)settings.loadText(std::string_view(reinterpret_cast<const char*>(data), size),
                            "fuzz.json");
    // Whatever was refused, every key still reads as its type.
    for (const ls::SettingSpec& s : ls::Settings::schema()) {
        switch (s.type) {
            case ls::SettingType::Int:
                (void)settings.getInt(s.key);
                break;
            case ls::SettingType::Float:
                (void)settings.getFloat(s.key);
                break;
            case ls::SettingType::Bool:
                (void)settings.getBool(s.key);
                break;
            case ls::SettingType::Text:
            // A Choice is read through getText, like plain Text.
            case ls::SettingType::Choice:
                (void)settings.getText(s.key);
                break;
        }
    }
    return 0;
}
