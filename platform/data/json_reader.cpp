/*
 * Holds JSON objects to the keys their form permits, and adds each problem to the shared error
 * sink together with its place in the source file.
 */
#include "platform/data/json_reader.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/data/json_text.h"

namespace ls {

bool JsonReader::fail(const std::string& pointer, std::string message) {
    errors_.add(file_.error(pointer, std::move(message)));
    return false;
}

bool JsonReader::keys(const nlohmann::json& j, const std::string& pointer,
                      std::initializer_list<const char*> allowed,
                      std::initializer_list<const char*> required) {
    if (!j.is_object()) return fail(pointer, "expected an object, found " + previewValue(j));
    // A bad key clears this without ending the checks, so one call reports every unknown and
    // missing key. An unknown key is reported at its own pointer, a missing one at the object's.
    bool ok = true;
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            ok = fail(pointerAppend(pointer, key),
                      fmt::format("unknown key \"{}\" (expected {})", preview(key), list));
        }
    }
    for (const char* r : required) {
        if (!j.contains(r)) ok = fail(pointer, fmt::format("missing key \"{}\"", r));
    }
    return ok;
}

}  // namespace ls
