/*
 * Turns JSON from content files and run-time values into C++ types, refusing whatever does not fit
 * with a message that shows what was found. The JSON converters report through the BindContext,
 * together with the sub-position they were given, while the value converters fill an error string
 * and return false. Both families check the kind before reading, because the typed getters are
 * meant for a matching kind. Assets given by name are resolved through the CallContext, which
 * combines the scene's own assets with the library.
 */
#include "platform/data/conversions.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/data/registry.h"

namespace ls {

namespace {

std::string jsonShown(const nlohmann::json& j) {
    // Keeps messages short: a dump of 41 or more characters is cut to 37 plus three dots, 40 in
    // all.
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

}  // namespace

// ---- CallContext ----

std::shared_ptr<void> CallContext::findAsset(AssetKind kind, std::string_view name) const {
    // Without a library only the scene's own assets can answer, and with neither the result is
    // null.
    if (assets == nullptr) return sceneAssets != nullptr ? sceneAssets->find(kind, name) : nullptr;
    return sceneAssets != nullptr ? assets->findWith(sceneAssets, kind, name)
                                  : assets->find(kind, name);
}

// ---- conversions ----

namespace detail {

bool jsonBool(const json& j, bool& out, BindContext& ctx, std::string_view sub) {
    if (!j.is_boolean()) return ctx.error(sub, "expected true or false, found " + jsonShown(j));
    out = j.get<bool>();
    return true;
}

// Goes through double, which holds every 32-bit int exactly, so one range test serves all three
// number forms. A float with no fraction counts as an integer: 3.0 gives 3, while 3.5 is refused.
bool jsonInt(const json& j, int& out, BindContext& ctx, std::string_view sub) {
    double d = 0;
    // Unsigned first: the library counts unsigned numbers as integers too, and 2^64 - 1 read
    // as a signed one would be -1.
    if (j.is_number_unsigned()) {
        d = static_cast<double>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        d = static_cast<double>(j.get<std::int64_t>());
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        d = j.get<double>();
    } else {
        return ctx.error(sub, "expected an integer, found " + jsonShown(j));
    }
    // Must precede the cast, because converting a double outside the range of int is undefined.
    // 3000000000 is refused here, and so is 1e300, which passes the whole-number test above.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return ctx.error(sub, "integer out of range: " + jsonShown(j));
    out = static_cast<int>(d);
    return true;
}

bool jsonFloat(const json& j, double& out, BindContext& ctx, std::string_view sub) {
    // Integers are numbers too, so 2 is accepted and read as 2.0.
    if (!j.is_number()) return ctx.error(sub, "expected a number, found " + jsonShown(j));
    out = j.get<double>();
    return true;
}

bool jsonText(const json& j, std::string& out, BindContext& ctx, std::string_view sub) {
    if (!j.is_string()) return ctx.error(sub, "expected a text, found " + jsonShown(j));
    out = j.get_ref<const std::string&>();
    return true;
}

// Reads exactly n numbers into the first n parts of out and leaves the rest alone. Since n also
// indexes the table of forms, it must be 2, 3 or 4.
bool jsonVec(const json& j, int n, bool color, glm::vec4& out, BindContext& ctx,
             std::string_view sub) {
    // The two empty entries are padding, so that the form for n parts sits at index n.
    static const char* const kForms[] = {"", "", "[x, y]", "[x, y, z]", "[r, g, b, a]"};
    const char* form = color ? kForms[4] : kForms[n];
    if (!j.is_array() || j.size() != static_cast<std::size_t>(n))
        return ctx.error(sub, fmt::format("expected {}, found {}", form, jsonShown(j)));
    for (int i = 0; i < n; ++i) {
        const json& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number())
            return ctx.error(sub, fmt::format("expected {}, found {}", form, jsonShown(j)));
        float v = e.get<float>();
        // Both ends are allowed. Parts are stored as they are read, so [0.5, 2, 0, 1] fails at the
        // second part with 0.5 already in out; callers must not use out after a failure.
        if (color && (v < 0 || v > 1))
            return ctx.error(sub, fmt::format("colour parts are 0..1, found {}", jsonShown(j)));
        out[i] = v;
    }
    return true;
}

// A text is matched against the names of the enum and an integer against its values. A float is
// refused even when whole, so 1.0 does not stand for 1 as it does in jsonInt.
bool jsonEnum(const json& j, const EnumInfo& info, int& out, BindContext& ctx,
              std::string_view sub) {
    if (j.is_string()) {
        if (auto v = info.valueOf(j.get_ref<const std::string&>())) {
            out = *v;
            return true;
        }
        return ctx.error(sub, fmt::format("{} is not a name of {}", jsonShown(j), info.name));
    }
    if (j.is_number_integer() || j.is_number_unsigned()) {
        std::int64_t v = j.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() &&
            info.nameOf(static_cast<int>(v)) != nullptr) {
            out = static_cast<int>(v);
            return true;
        }
        return ctx.error(sub, fmt::format("{} is not a value of {}", jsonShown(j), info.name));
    }
    return ctx.error(
        sub, fmt::format("expected a name or number of {}, found {}", info.name, jsonShown(j)));
}

bool jsonArray(const json& j, BindContext& ctx, std::string_view sub) {
    if (j.is_array()) return true;
    return ctx.error(sub, "expected an array, found " + jsonShown(j));
}

bool valueBool(const Value& v, bool& out, std::string& error) {
    if (v.kind() != ValueKind::Bool) {
        error = "expected true or false, found " + v.toString();
        return false;
    }
    out = v.asBool();
    return true;
}

bool valueInt(const Value& v, int& out, std::string& error) {
    // An enum value is accepted as its number; a float is not, even a whole one, unlike in the
    // JSON reader.
    if (v.kind() != ValueKind::Int && v.kind() != ValueKind::Enum) {
        error = "expected an integer, found " + v.toString();
        return false;
    }
    out = v.asInt();
    return true;
}

bool valueFloat(const Value& v, double& out, std::string& error) {
    if (!v.isNumber()) {
        error = "expected a number, found " + v.toString();
        return false;
    }
    out = v.asFloat();
    return true;
}

bool valueText(const Value& v, std::string& out, std::string& error) {
    if (v.kind() != ValueKind::Text) {
        error = "expected a text, found " + v.toString();
        return false;
    }
    out = v.text();
    return true;
}

bool valueVec(const Value& v, int n, glm::vec4& out, std::string& error) {
    // The kind must match exactly: n of 2 takes only a Vec2 and 3 only a Vec3, and any other n
    // asks for a Color.
    ValueKind want = n == 2 ? ValueKind::Vec2 : n == 3 ? ValueKind::Vec3 : ValueKind::Color;
    if (v.kind() != want) {
        error = fmt::format("expected a vector of {}, found {}", n, v.toString());
        return false;
    }
    out = v.vec();
    return true;
}

bool valueEnum(const Value& v, const EnumInfo& info, int& out, std::string& error) {
    // Enums are told apart by the address of their description, so a value of this very enum needs
    // no lookup.
    if (v.kind() == ValueKind::Enum && v.enumInfo() == &info) {
        out = v.asInt();
        return true;
    }
    // A value of another enum is treated like a text: it converts when its name also exists here,
    // whatever its number was.
    if (v.kind() == ValueKind::Text || v.kind() == ValueKind::Enum) {
        if (auto x = info.valueOf(v.text())) {
            out = *x;
            return true;
        }
        error = fmt::format("\"{}\" is not a name of {}", v.text(), info.name);
        return false;
    }
    if (v.kind() == ValueKind::Int) {
        // A plain integer must be one of the named values, so a number without a name is refused.
        if (info.nameOf(v.asInt()) != nullptr) {
            out = v.asInt();
            return true;
        }
        error = fmt::format("{} is not a value of {}", v.asInt(), info.name);
        return false;
    }
    error = fmt::format("expected a name of {}, found {}", info.name, v.toString());
    return false;
}

bool valueObject(const Value& v, GameObject*& out, std::string& error) {
    // None is a valid empty reference: it succeeds with null, so callers must allow for null after
    // true.
    if (v.isNone()) {
        out = nullptr;
        return true;
    }
    if (v.kind() != ValueKind::Object && v.kind() != ValueKind::Component) {
        error = "expected an object, found " + v.toString();
        return false;
    }
    out = v.object();
    return true;
}

// Accepts None as null, a component of the wanted class, or anything on an object that carries
// one. cast decides the class and returns null for a component that does not belong to it.
bool valueComponent(const Value& v, std::string_view type, Component* (*cast)(Component*),
                    Component*& out, std::string& error) {
    if (v.isNone()) {
        out = nullptr;
        return true;
    }
    if (v.kind() == ValueKind::Component) {
        // A component of another class is not refused yet: control falls through to its object, so
        // a reference to one component can find a sibling of the wanted class.
        if (Component* c = cast(v.component())) {
            out = c;
            return true;
        }
    }
    if (v.kind() != ValueKind::Object && v.kind() != ValueKind::Component) {
        error = fmt::format("expected a reference to {}, found {}", type, v.toString());
        return false;
    }
    GameObject* o = v.object();
    // The reference may no longer lead to an object; the error then shows "?" in place of a path.
    if (o != nullptr) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->component(i);
            // Takes the first match that is not destroyed, the same choice ClassInfo::firstOn
            // makes.
            if (c.isDestroyed()) continue;
            if (Component* t = cast(&c)) {
                out = t;
                return true;
            }
        }
    }
    error = fmt::format("\"{}\" has no {} component", o != nullptr ? o->path() : "?", type);
    return false;
}

bool valueAsset(const Value& v, AssetKind kind, const CallContext& ctx, std::shared_ptr<void>& out,
                std::string& error) {
    if (v.isNone()) {
        out = nullptr;
        return true;
    }
    // A value that knows its asset kind carries the asset itself, so the pointer is used without a
    // lookup, but only if the kinds agree.
    if (v.kind() == ValueKind::Asset && v.assetKindKnown()) {
        if (v.assetKind() != kind) {
            error = fmt::format("expected a {}, found the {} \"{}\"", assetKindName(kind),
                                assetKindName(v.assetKind()), v.text());
            return false;
        }
        out = v.assetPtr();
        return true;
    }
    if (v.kind() == ValueKind::Asset || v.kind() == ValueKind::Text) {
        // Otherwise only the name is known and the wanted kind guides the search. On failure out
        // has been overwritten with null.
        out = ctx.findAsset(kind, v.text());
        if (out != nullptr) return true;
        error = fmt::format("unknown {} \"{}\"", assetKindName(kind), v.text());
        return false;
    }
    error = fmt::format("expected a {} name, found {}", assetKindName(kind), v.toString());
    return false;
}

const EnumInfo* requireEnum(const Registry& r, std::type_index type, const char* what) {
    const EnumInfo* e = r.enumByType(type);
    // Throws instead of reporting a content error, because an unregistered enum is a mistake in
    // the program's set-up that no content file can correct.
    if (e == nullptr)
        throw std::logic_error(
            fmt::format("{} {} used before it was registered", what, type.name()));
    return e;
}

// Gives one description per persistent call, in order, so the result shows the calls but cannot be
// used to make them. A list without calls becomes an empty list, not None.
Value ValueTraits<EventList>::toValue(const EventList& x, const TypeInfo&) {
    std::vector<Value> items;
    for (std::size_t i = 0; i < x.persistentCallCount(); ++i)
        items.emplace_back(x.persistentCallDescription(i));
    return Value::list(std::move(items));
}

}  // namespace detail

}  // namespace ls
