/*
 * Checks event calls written as JSON and breaks them into parts. parseCall() comes first: it finds
 * the class and operation in the registry and fills a ParsedCall. callArgValue() then turns the
 * argument into a Value or a reference path, and someOverloadFits() builds on that to ask whether
 * an overload accepts it. A ParsedCall points into both the registry and the JSON, so both must
 * outlive it. Each function stops at the first problem, describes it in the CallProblem and
 * returns false.
 */
#include "platform/data/event_calls.h"

#include <fmt/format.h>

#include "platform/data/json_text.h"

namespace ls {

using nlohmann::json;

namespace {

std::string shown(const json& j) {
    return previewValue(j);
}

// Always returns false, so a check can record its problem and leave in one statement.
bool problem(CallProblem& p, std::string sub, std::string message) {
    p = {std::move(sub), std::move(message)};
    return false;
}

}  // namespace

// `out` may be partly filled on failure, for instance with target and call set but no class; use
// it only after true.
bool parseCall(const json& call, const Registry& registry, ParsedCall& out, CallProblem& p) {
    if (!call.is_object())
        return problem(p, "",
                       "expected a call { \"target\", \"call\", \"arg\" }, found " + shown(call));
    // Runs before the checks for missing keys, so a misspelt "traget" is reported as an unknown
    // key at "/traget" and not as a missing target.
    for (const auto& [key, value] : call.items()) {
        if (key != "target" && key != "call" && key != "arg")
            return problem(
                p, "/" + key,
                fmt::format("unknown key \"{}\" (a call has target, call, arg)", preview(key)));
    }
    auto target = call.find("target");
    if (target == call.end()) return problem(p, "", "missing key \"target\"");
    if (!target->is_string())
        return problem(p, "/target", "expected an object path, found " + shown(*target));
    auto name = call.find("call");
    if (name == call.end()) return problem(p, "", "missing key \"call\"");
    if (!name->is_string())
        return problem(p, "/call", "expected \"Type.operation\", found " + shown(*name));
    out.target = target->get<std::string>();
    out.call = name->get<std::string>();
    auto [type, op] = Registry::splitCall(out.call);
    if (type.empty() || op.empty())
        return problem(p, "/call",
                       fmt::format("expected \"Type.operation\", found \"{}\"", out.call));
    out.cls = registry.findClass(type);
    if (out.cls == nullptr)
        return problem(
            p, "/call",
            fmt::format("unknown type \"{}\" in \"{}\"", preview(type), preview(out.call)));
    out.op = std::string(op);
    // Checks only that the name exists; whether an overload takes the argument is left to later
    // steps.
    if (out.cls->ops(op).empty())
        return problem(p, "/call", fmt::format("unknown operation \"{}\"", preview(out.call)));
    auto arg = call.find("arg");
    // Null means the key is absent, while a written null gives a pointer to a JSON null;
    // callArgValue() turns both into an empty value.
    out.arg = arg != call.end() ? &*arg : nullptr;
    return true;
}

bool callArgValue(const ParsedCall& parsed, Value& out, std::string& refPath, CallProblem& p) {
    // Both outputs are reset first, so nothing from an earlier call remains when the argument is
    // absent or a reference.
    refPath.clear();
    out = Value();
    if (parsed.arg == nullptr) return true;
    const json& a = *parsed.arg;
    switch (a.type()) {
        case json::value_t::null:
            return true;
        case json::value_t::boolean:
            out = Value(a.get<bool>());
            return true;
        // The parser stores 5 as unsigned and -5 as signed, so both cases are needed.
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: {
            if (!a.is_number_integer() || a.get<std::int64_t>() < INT32_MIN ||
                a.get<std::int64_t>() > INT32_MAX)
                return problem(p, "/arg", "integer out of range: " + shown(a));
            out = Value(a.get<int>());
            return true;
        }
        case json::value_t::number_float:
            out = Value(a.get<double>());
            return true;
        case json::value_t::string:
            out = Value(a.get<std::string>());
            return true;
        case json::value_t::array: {
            // is_number() accepts integers and floats, so [1, 0.5] is a valid vector.
            if (a.size() < 2 || a.size() > 4 ||
                !std::all_of(a.begin(), a.end(), [](const json& e) { return e.is_number(); }))
                return problem(p, "/arg", "expected a vector of 2 to 4 numbers, found " + shown(a));
            // The array's length picks the kind: [1, 2, 3] fills v as (1, 2, 3, 0) and becomes a
            // vec3, while four numbers become a color.
            glm::vec4 v{0};
            for (std::size_t i = 0; i < a.size(); ++i) v[static_cast<int>(i)] = a[i].get<float>();
            out = a.size() == 2   ? Value::vec2(glm::vec2(v))
                  : a.size() == 3 ? Value::vec3(glm::vec3(v))
                                  : Value::color(v);
            return true;
        }
        case json::value_t::object: {
            // The key must stand alone; an object with "ref" and anything else falls through to
            // the error below.
            if (a.size() == 1 && a.contains("ref")) {
                if (!a["ref"].is_string())
                    return problem(p, "/arg/ref",
                                   "expected an object path, found " + shown(a["ref"]));
                refPath = a["ref"].get<std::string>();
                return true;
            }
            if (a.size() == 1 && a.contains("asset")) {
                if (!a["asset"].is_string())
                    return problem(p, "/arg/asset",
                                   "expected an asset name, found " + shown(a["asset"]));
                // Carries just the name; no asset is looked up here.
                out = Value::assetName(a["asset"].get<std::string>());
                return true;
            }
            return problem(p, "/arg",
                           "expected { \"ref\": PATH } or { \"asset\": NAME }, found " + shown(a));
        }
        default:
            return problem(p, "/arg", "unsupported argument " + shown(a));
    }
}

// Needs a ParsedCall that parseCall() accepted, as `cls` is dereferenced unchecked.
bool someOverloadFits(const ParsedCall& parsed, const Registry& registry, CallProblem& p) {
    Value arg;
    std::string ref;
    if (!callArgValue(parsed, arg, ref, p)) return false;
    std::vector<const OpInfo*> ops = parsed.cls->ops(parsed.op);
    auto any = [&](auto pred) { return std::any_of(ops.begin(), ops.end(), pred); };
    if (!ref.empty()) {
        // The path is not resolved, so the kind of the parameter is all that is compared, not the
        // component's class.
        if (any([](const OpInfo* o) {
                return o->arg.kind == ValueKind::Object || o->arg.kind == ValueKind::Component;
            }))
            return true;
        return problem(p, "/arg", fmt::format("{} takes no object or component", parsed.call));
    }
    // Handled before resolve(), because the context built below has no asset library.
    if (arg.kind() == ValueKind::Asset) {
        if (any([](const OpInfo* o) { return o->arg.kind == ValueKind::Asset; })) return true;
        return problem(p, "/arg", fmt::format("{} takes no asset", parsed.call));
    }
    // Scalars pick an overload by kind alone; assets are not looked up here.
    CallContext ctx{&registry, nullptr, nullptr};
    Result<const OpInfo*> pick = registry.resolve(*parsed.cls, parsed.op, arg, ctx);
    // With no argument written there is no "/arg" to point at, so the problem is placed on the
    // call itself.
    if (!pick) return problem(p, parsed.arg != nullptr ? "/arg" : "", pick.error());
    return true;
}

}  // namespace ls
