/*
 * Turns scene and prefab JSON into live objects in separate passes: parse reads the file, compile
 * checks it into node templates, instantiate creates objects and components, and bind sets fields
 * and event calls. Binding comes last so that a path can reach an object declared later in the
 * file. Templates point into their source documents, prefab bases and registry classes, so those
 * must outlive them. Passes collect errors in an ErrorSink and carry on past a bad entry, but
 * unwind as soon as the sink is full. Prefabs are compiled once and shared through a cache.
 */
#include "platform/data/scene_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

#include "platform/data/animation_reader.h"
#include "platform/data/event_calls.h"
#include "platform/data/json_text.h"

namespace ls {

using nlohmann::json;

namespace {

std::string shown(const json& j) {
    return previewValue(j);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// True when `p` (after "..", "." and links) lies inside `folder`.
bool insideFolder(const std::filesystem::path& p, const std::filesystem::path& folder) {
    // The path need not exist: weakly_canonical resolves the part that does and normalizes the
    // rest. If either path cannot be resolved the answer is false, so the caller refuses it.
    std::error_code ec;
    const std::filesystem::path a = std::filesystem::weakly_canonical(p, ec);
    if (ec) return false;
    std::filesystem::path b = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    // A folder written with a trailing separator ends in an empty element, which no path inside it
    // would match: "/c/" has the elements "/", "c" and "". Dropping it makes "/c/" and "/c" behave
    // alike.
    if (b.filename().empty()) b = b.parent_path();
    // Compares whole path elements rather than characters, so "/content2/a" is not taken to be
    // inside "/content". The folder itself counts as inside.
    return std::mismatch(b.begin(), b.end(), a.begin(), a.end()).first == b.end();
}

// "A/B#Type" -> ("A/B", "Type").
std::pair<std::string_view, std::string_view> splitType(std::string_view path) {
    // Without a "#" the type is empty, and so it is for "A/B#"; callers treat both as a reference
    // with no type. The parts are views into `path`.
    std::size_t hash = path.find('#');
    if (hash == std::string_view::npos) return {path, {}};
    return {path.substr(0, hash), path.substr(hash + 1)};
}

// These lists decide which keys are accepted and also supply the text of the "unknown key"
// messages, so a new key needs adding here as well as reading below.
constexpr std::initializer_list<const char*> kObjectKeys = {
    "name", "tag", "active", "position", "rotation", "scale", "prefab", "components", "children"};
constexpr std::initializer_list<const char*> kSceneKeys = {"name", "sky", "assets", "objects"};

std::string keyList(std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* k : keys) out += std::string(out.empty() ? "" : ", ") + k;
    return out;
}

bool known(std::initializer_list<const char*> keys, std::string_view key) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// Resolves a "PATH" or "PATH#Type" reference into an argument value.
bool refValue(std::string_view ref, const PathScope& scope, GameObject* self,
              const Registry& registry, Value& out, std::string& error) {
    auto [path, type] = splitType(ref);
    GameObject* obj = scope.resolve(path, self, error);
    if (obj == nullptr) return false;
    if (type.empty()) {
        out = Value::object(obj);
        return true;
    }
    const ClassInfo* cls = registry.findClass(type);
    // "#GameObject" is refused along with unknown names: a bare path already means the object, and
    // firstOn is for component classes.
    if (cls == nullptr || cls->isGameObject()) {
        error = fmt::format("unknown type \"{}\"", preview(type));
        return false;
    }
    Component* c = cls->firstOn(*obj);
    if (c == nullptr) {
        error = fmt::format("\"{}\" has no {} component", obj->path(), type);
        return false;
    }
    out = Value::component(c);
    return true;
}

// One call, bound: the callback, its description and what it was bound to, or the problem.
struct BoundCall {
    // bindOneCall fills this in only when every step has succeeded; after a failure it still holds
    // its defaults. `op` points into the registry's class data.
    EventCallback callback;
    std::string description;
    const OpInfo* op = nullptr;
    Object* target = nullptr;
    GameObject* object = nullptr;
    Value arg;
};

bool bindOneCall(const json& call, const PathScope& scope, GameObject* self, const CallContext& ctx,
                 const Registry& registry, BoundCall& out, CallProblem& problem) {
    // `problem.sub` is a JSON pointer relative to the call, such as "/target" or "/arg/ref". The
    // bindCall overloads put it after their own location, so this function needs no knowledge of
    // the file.
    ParsedCall parsed;
    if (!parseCall(call, registry, parsed, problem)) return false;
    std::string error;
    GameObject* target = scope.resolve(parsed.target, self, error);
    if (target == nullptr) {
        problem = {"/target", error};
        return false;
    }
    Value arg;
    std::string ref;
    if (!callArgValue(parsed, arg, ref, problem)) return false;
    // callArgValue leaves `ref` filled when the argument is an object reference. Such a reference
    // needs the scope and `self` to become a value, so it is resolved here and replaces `arg`.
    if (!ref.empty() && !refValue(ref, scope, self, registry, arg, error)) {
        problem = {"/arg/ref", error};
        return false;
    }
    Object* on = parsed.cls->targetOn(*target);
    if (on == nullptr) {
        problem = {"/target",
                   fmt::format("\"{}\" has no {} component", target->path(), parsed.cls->name())};
        return false;
    }
    // A call may leave the argument out, and then there is no "/arg" to point at, so a failed
    // overload choice is placed on "/call" instead.
    std::string argSub = parsed.arg != nullptr ? "/arg" : "/call";
    Result<const OpInfo*> pick = registry.resolve(*parsed.cls, parsed.op, arg, ctx);
    if (!pick) {
        problem = {argSub, pick.error()};
        return false;
    }
    Result<EventCallback> bound = (*pick)->bind(*on, arg, ctx);
    if (!bound) {
        problem = {argSub, fmt::format("{}: {}", parsed.call, bound.error())};
        return false;
    }
    out.callback = std::move(*bound);
    out.description = target->path() + " " + parsed.call;
    out.op = *pick;
    out.target = on;
    out.object = target;
    out.arg = std::move(arg);
    return true;
}

// Sets fields from scene values for one component at a time.
class FieldBinder final : public BindContext {
public:
    FieldBinder(const SceneLoader& loader, const PathScope& scope, const CallContext& ctx,
                ErrorSink& errors, std::vector<CheckedCall>* checked)
        : loader_(loader), scope_(scope), ctx_(ctx), errors_(errors), checked_(checked) {}

    // Must be called before fromJson for each field: the error location and the start of relative
    // paths come from these pointers. They are borrowed, so the template and field have to stay
    // alive while the field is being set.
    void at(const ComponentTemplate& tpl, const FieldInfo& field, GameObject* self) {
        tpl_ = &tpl;
        field_ = &field;
        self_ = self;
    }

    const CallContext& calls() const override { return ctx_; }

    // Returns false so that callers can report and fail in one expression, as in `ok =
    // error(...)`. The location is the component's pointer, then the field name, then `sub` for a
    // place within the value.
    bool error(std::string_view sub, std::string message) override {
        std::string p = pointerAppend(tpl_->pointer, field_->name);
        p += sub;
        errors_.add(tpl_->file->error(std::move(p), std::move(message)));
        return false;
    }

    GameObject* object(const json& v, std::string_view sub, bool& ok) override {
        // Null is a valid way to say "no reference", so `ok` stays untouched. A null return
        // therefore means failure only when `ok` was also cleared; this holds for component and
        // asset too.
        if (v.is_null()) return nullptr;
        if (!v.is_string()) {
            ok = error(sub, "expected an object path or null, found " + shown(v));
            return nullptr;
        }
        const std::string& path = v.get_ref<const std::string&>();
        if (path.find('#') != std::string::npos) {
            ok = error(sub, fmt::format("\"{}\": an object reference takes no \"#Type\"", path));
            return nullptr;
        }
        std::string e;
        GameObject* o = scope_.resolve(path, self_, e);
        if (o == nullptr) ok = error(sub, e);
        return o;
    }

    Component* component(const json& v, std::string_view sub, std::string_view type,
                         Component* (*cast)(Component*), bool& ok) override {
        if (v.is_null()) return nullptr;
        if (!v.is_string()) {
            ok = error(sub,
                       fmt::format("expected a path to a {} or null, found {}", type, shown(v)));
            return nullptr;
        }
        // With "#Type" the first component of that class is taken and must also fit the field's
        // type. Without it, the first component that casts to the field's type is used, whatever
        // its class.
        auto [path, named] = splitType(v.get_ref<const std::string&>());
        std::string e;
        GameObject* o = scope_.resolve(path, self_, e);
        if (o == nullptr) {
            ok = error(sub, e);
            return nullptr;
        }
        if (!named.empty()) {
            const ClassInfo* cls = ctx_.registry->findClass(named);
            if (cls == nullptr || cls->isGameObject()) {
                ok = error(sub, fmt::format("unknown type \"{}\"", preview(named)));
                return nullptr;
            }
            Component* c = cls->firstOn(*o);
            if (c == nullptr) {
                ok = error(sub, fmt::format("\"{}\" has no {} component", o->path(), named));
                return nullptr;
            }
            // A named class can exist on the object and still be unrelated to the field. `cast`
            // tests that relation, and its result is what the field receives.
            if (cast(c) == nullptr) {
                ok = error(sub, fmt::format("{} is not a {}", named, type));
                return nullptr;
            }
            return cast(c);
        }
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->component(i);
            // A destroyed component can still be in the object's list, so it is passed over and a
            // later one of the same type can match.
            if (c.isDestroyed()) continue;
            if (Component* t = cast(&c)) return t;
        }
        ok = error(sub, fmt::format("\"{}\" has no {} component", o->path(), type));
        return nullptr;
    }

    std::shared_ptr<void> asset(const json& v, std::string_view sub, AssetKind kind,
                                bool& ok) override {
        if (v.is_null()) return nullptr;
        if (!v.is_string()) {
            ok = error(sub, fmt::format("expected a {} name or null, found {}", assetKindName(kind),
                                        shown(v)));
            return nullptr;
        }
        const std::string& name = v.get_ref<const std::string&>();
        // The lookup goes through the call context, so while a scene is bound it also has that
        // scene's own assets to hand.
        std::shared_ptr<void> a = ctx_.findAsset(kind, name);
        if (a == nullptr)
            ok = error(sub, fmt::format("unknown {} \"{}\"", assetKindName(kind), preview(name)));
        return a;
    }

    bool eventList(const json& v, std::string_view sub, EventList& into) override {
        if (!v.is_array()) return error(sub, "expected an array of calls, found " + shown(v));
        std::string base = pointerAppend(tpl_->pointer, field_->name);
        base += sub;
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // bindCall stands before `&& ok` so that it runs even after an earlier call failed;
            // the other way round, short-circuiting would hide later errors. Calls that bind are
            // added to `into` even when a neighbour fails.
            ok = loader_.bindCall(v[i], scope_, self_, ctx_, tpl_->file, pointerAppend(base, i),
                                  errors_, into, checked_) &&
                 ok;
            if (errors_.full()) return false;
        }
        return ok;
    }

private:
    const SceneLoader& loader_;
    const PathScope& scope_;
    const CallContext& ctx_;
    ErrorSink& errors_;
    std::vector<CheckedCall>* checked_;
    // Unset until the first at(); the members above stay the same for the whole binding pass.
    const ComponentTemplate* tpl_ = nullptr;
    const FieldInfo* field_ = nullptr;
    GameObject* self_ = nullptr;
};

}  // namespace

// ---- paths ----

GameObject* PathScope::resolve(std::string_view path, GameObject* self, std::string& error) const {
    if (path.empty()) {
        error = "empty object path";
        return nullptr;
    }
    // Absolute paths are tried in the scope's scene, then in the world's kept scene, then in the
    // `elsewhere` scenes in order. The first match wins, so an object in the scene hides one with
    // the same path further on. A lone "/" names no object.
    if (path.front() == '/') {
        GameObject* o = nullptr;
        if (path.size() > 1) {
            if (scene != nullptr) o = scene->find(path);
            if (o == nullptr && world != nullptr) o = world->keptScene().find(path);
            for (std::size_t i = 0; o == nullptr && i < elsewhere.size(); ++i)
                o = elsewhere[i]->find(path);
        }
        if (o == nullptr) error = fmt::format("no object at \"{}\"", preview(path));
        return o;
    }
    // The slash is part of the test, so "./Door" and "../Door" are relative but "..Door" is not;
    // it falls through to the last error, as does a bare "Door".
    if (path == "." || path == ".." || startsWith(path, "./") || startsWith(path, "../")) {
        if (self == nullptr) {
            error = fmt::format("\"{}\": a relative path needs an object to start from", path);
            return nullptr;
        }
        GameObject* o = self->findPath(path);
        if (o == nullptr)
            error = fmt::format("no object at \"{}\" from \"{}\"", preview(path), self->path());
        return o;
    }
    error =
        fmt::format("\"{}\" is not an object path: start it with \"/\", \"./\" or \"../\"", path);
    return nullptr;
}

// ---- loader ----

SceneLoader::SceneLoader(World& world, const Registry& registry, const AssetLibrary& assets,
                         std::filesystem::path contentRoot)
    : world_(&world), registry_(&registry), assets_(&assets), root_(std::move(contentRoot)) {}

std::string SceneLoader::displayName(const std::filesystem::path& path) const {
    // Names used in messages are relative to the content root: with root "/c", "/c/scenes/a.json"
    // shows as "scenes/a.json". A path outside the root would begin with ".." and is shown as it
    // was given.
    std::error_code ec;
    auto abs = std::filesystem::weakly_canonical(path, ec);
    auto root = std::filesystem::weakly_canonical(root_, ec);
    if (!ec && !root.empty()) {
        auto rel = abs.lexically_relative(root);
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return path.generic_string();
}

bool SceneLoader::parse(SceneBuild& b, ErrorSink& errors) const {
    // b.file is set even when the text does not parse, because the syntax error comes from it. The
    // templates that compile makes keep pointers into this file.
    b.file = SourceFile::read(b.path.string(), displayName(b.path));
    if (!b.file->ok()) {
        errors.add(b.file->syntaxError());
        return false;
    }
    return true;
}

bool SceneLoader::compile(SceneBuild& b, ErrorSink& errors) {
    const SourceFile& file = *b.file;
    const json& doc = file.doc();
    if (!doc.is_object()) {
        errors.add(file.error("", "a scene file is a JSON object { \"name\", \"objects\", ... }"));
        return false;
    }
    // `ok` remembers any failure while the checks go on, so one pass can report several mistakes.
    // A full sink ends the pass at once.
    bool ok = true;
    for (const auto& [key, value] : doc.items()) {
        if (!known(kSceneKeys, key)) {
            errors.add(file.error(pointerAppend("", key),
                                  fmt::format("unknown key \"{}\" (a scene has {})", preview(key),
                                              keyList(kSceneKeys))));
            ok = false;
            if (errors.full()) return false;
        }
    }
    if (auto it = doc.find("name"); it != doc.end() && !it->is_string()) {
        errors.add(file.error("/name", "expected the scene's name, found " + shown(*it)));
        ok = false;
        if (errors.full()) return false;
    }
    if (auto it = doc.find("assets"); it != doc.end()) {
        // The success of reading and linking assets is judged by whether the error count grew.
        std::size_t before = errors.errors().size();
        b.assets->read(file, "/assets", *it, errors, registry_);
        if (errors.full()) return false;
        linkAnimatorClips(*b.assets, &assets_->catalog(), errors);
        if (errors.full()) return false;
        ok = ok && errors.errors().size() == before;
    }
    // Read after "assets" because the lookup covers the scene's own materials too, and these must
    // be in b.assets first. A null sky is the same as none.
    if (auto it = doc.find("sky"); it != doc.end() && !it->is_null()) {
        if (!it->is_string()) {
            errors.add(file.error("/sky", "expected a material name, found " + shown(*it)));
            ok = false;
        } else {
            b.sky = std::static_pointer_cast<Material>(
                assets_->findWith(b.assets.get(), AssetKind::Material, it->get<std::string>()));
            if (b.sky == nullptr) {
                errors.add(file.error(
                    "/sky", fmt::format("unknown material \"{}\"", it->get<std::string>())));
                ok = false;
            }
        }
        if (errors.full()) return false;
    }
    auto objects = doc.find("objects");
    // A scene without "objects" is valid and simply has no roots.
    if (objects == doc.end()) return ok;
    if (!objects->is_array()) {
        errors.add(
            file.error("/objects", "expected an array of objects, found " + shown(*objects)));
        return false;
    }
    b.roots.resize(objects->size());
    // Prefab names in the scene are tried from the scene file's own folder first.
    std::filesystem::path fromDir = b.path.parent_path();
    for (std::size_t i = 0; i < objects->size(); ++i) {
        ok = compileNode((*objects)[i], file, pointerAppend("/objects", i), fromDir, 1, b.roots[i],
                         errors) &&
             ok;
        if (errors.full()) return false;
    }
    // Each node's count already includes its prefab contents and children, so adding up the roots
    // gives the whole scene.
    std::size_t total = 0;
    return countObjects(total, b.roots, file, "/objects", errors) && ok;
}

namespace {

bool readVec3(const json& j, glm::vec3& out) {
    // Elements are written as they are read, so a false return can leave `out` partly changed: [1,
    // 2, "x"] sets the first two and then fails. Use the result only after true.
    if (!j.is_array() || j.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

}  // namespace

bool SceneLoader::countObjects(std::size_t& total, const std::vector<NodeTemplate>& parts,
                               const SourceFile& file, const std::string& pointer,
                               ErrorSink& errors) const {
    constexpr std::size_t kLimit = DataLimits::kMaxObjects;
    bool partPassed = false;
    for (const NodeTemplate& n : parts) {
        // A part that is over the limit by itself was reported when it was compiled. Remembering
        // it keeps the enclosing levels from repeating the same error.
        partPassed = partPassed || n.objects > kLimit;
        // The sum stops at one past the limit, which is enough to tell "too many" and keeps the
        // count from overflowing when prefabs multiply. With a limit of 10, 8 + 7 is stored as 11.
        total = std::min(total + n.objects, kLimit + 1);
    }
    if (total <= kLimit || partPassed) return true;
    errors.add(
        file.error(pointer, fmt::format("more than {} objects once prefabs are expanded", kLimit)));
    return false;
}

bool SceneLoader::usePrefab(const json& path, const SourceFile& file, const std::string& pointer,
                            const std::filesystem::path& fromDir, int depth, NodeTemplate& out,
                            ErrorSink& errors) {
    auto fail = [&](std::string message) {
        errors.add(file.error(pointer + "/prefab", std::move(message)));
        return false;
    };
    if (!path.is_string()) return fail("expected a prefab file, found " + shown(path));
    std::string why;
    PrefabEntry* entry = prefab(path.get_ref<const std::string&>(), fromDir, why);
    if (entry == nullptr) return fail(why);
    // The return is false even when nothing is added, so a node that uses a broken prefab still
    // fails after its errors have been shown once.
    if (!entry->errors.empty()) {
        // Its errors name the prefab file: a check reports them once, a load stops at the first.
        if (!entry->reported || errors.stopsAtFirst()) {
            for (const DataError& err : entry->errors) {
                errors.add(err);
                if (errors.full()) break;
            }
        }
        if (!errors.stopsAtFirst()) entry->reported = true;
        return false;
    }
    // A cached prefab is not compiled again, so its stored chain and height take the place of
    // walking it. With 2 files open, a prefab of chain 3 counts as 5 files deep.
    constexpr int kLimit = DataLimits::kMaxNesting;
    if (prefabsOpen_ + entry->chain > kLimit)
        return fail(fmt::format("prefabs built on prefabs more than {} files deep", kLimit));
    const NodeTemplate& base = entry->root;
    // The prefab's root takes the place of this node, hence the minus one: a base of height 3 used
    // at depth 5 reaches level 5 - 1 + 3 = 7.
    if (depth - 1 + base.height > kLimit)
        return fail(
            fmt::format("objects nested more than {} levels deep with this prefab", kLimit));
    // The base's properties are copied so that keys read afterwards can override them one by one.
    // Its components and children are not copied: `base` points at the shared template, which must
    // stay alive as long as this node.
    out.name = base.name;
    out.tag = base.tag;
    out.active = base.active;
    out.position = base.position;
    out.rotation = base.rotation;
    out.scale = base.scale;
    out.base = &base;
    out.objects = base.objects;
    out.height = base.height;
    out.chain = entry->chain;
    return true;
}

bool SceneLoader::compileNode(const json& j, const SourceFile& file, const std::string& pointer,
                              const std::filesystem::path& fromDir, int depth, NodeTemplate& out,
                              ErrorSink& errors) {
    // Kept in the template so that errors found while binding can still name the file and place
    // the entry came from, which for a prefab is the prefab's file.
    out.file = &file;
    out.pointer = pointer;
    auto fail = [&](const std::string& p, std::string message) {
        errors.add(file.error(p, std::move(message)));
        return false;
    };
    if (!j.is_object())
        return fail(pointer, "expected an object entry { \"name\", \"components\", ... }, found " +
                                 shown(j));
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        if (!known(kObjectKeys, key)) {
            ok = fail(pointerAppend(pointer, key),
                      fmt::format("unknown key \"{}\" (an object has {})", preview(key),
                                  keyList(kObjectKeys)));
            if (errors.full()) return false;
        }
    }
    // Must come before the other keys: usePrefab fills `out` with the prefab's values, and the
    // keys below overwrite those the entry states itself. Done later, it would undo the overrides.
    if (auto it = j.find("prefab"); it != j.end()) {
        ok = usePrefab(*it, file, pointer, fromDir, depth, out, errors) && ok;
        if (errors.full()) return false;
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) {
            out.name = it->get<std::string>();
            // Paths use "/" between names, so an object with a slash in its name could not be told
            // from two levels.
            if (out.name.empty() || out.name.find('/') != std::string::npos)
                ok = fail(
                    pointer + "/name",
                    fmt::format("an object's name is not empty and has no \"/\": {}", shown(*it)));
        } else {
            ok = fail(pointer + "/name", "expected a name, found " + shown(*it));
        }
    } else if (!j.contains("prefab")) {
        ok = fail(pointer, "missing key \"name\"");
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) {
            out.tag = it->get<std::string>();
        } else {
            ok = fail(pointer + "/tag", "expected a tag, found " + shown(*it));
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) {
            out.active = it->get<bool>();
        } else {
            ok = fail(pointer + "/active", "expected true or false, found " + shown(*it));
        }
    }
    // A key that is absent leaves the vector as it was: the default, or the prefab's value.
    for (auto [key, target] :
         {std::pair{"position", &out.position}, std::pair{"rotation", &out.rotation},
          std::pair{"scale", &out.scale}}) {
        if (auto it = j.find(key); it != j.end() && !readVec3(*it, *target))
            ok = fail(pointer + "/" + key, "expected [x, y, z], found " + shown(*it));
    }
    if (errors.full()) return false;
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            ok = fail(pointer + "/components",
                      "expected an array of components, found " + shown(*it));
        } else {
            out.components.reserve(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                out.components.emplace_back();
                if (!compileComponent((*it)[i], file, pointerAppend(pointer + "/components", i),
                                      out.components.back(), errors)) {
                    // A rejected entry may have no class, so it is removed rather than left for
                    // later passes, which call through `cls` without testing it.
                    out.components.pop_back();
                    ok = false;
                }
                if (errors.full()) return false;
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            ok = fail(pointer + "/children", "expected an array of objects, found " + shown(*it));
        } else {
            // An empty "children" array is still accepted at the deepest level, since it adds
            // none. Stopping here also bounds the recursion of compileNode.
            if (depth >= DataLimits::kMaxNesting && !it->empty())
                return fail(pointer + "/children",
                            fmt::format("objects nested more than {} levels deep",
                                        DataLimits::kMaxNesting));
            // These are added to whatever children the prefab has; they do not replace them.
            out.children.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                ok = compileNode((*it)[i], file, pointerAppend(pointer + "/children", i), fromDir,
                                 depth + 1, out.children[i], errors) &&
                     ok;
                if (errors.full()) return false;
                // Height and chain take the larger of the prefab's value and the children's, so a
                // later user of this node can check its limits without walking the tree. Children
                // of height 1 and 3 give at least 4.
                out.height = std::max(out.height, 1 + out.children[i].height);
                out.chain = std::max(out.chain, out.children[i].chain);
            }
            // out.objects goes in as the running total, already holding the prefab's count if
            // there is one, and comes out as the count for this whole node.
            ok = countObjects(out.objects, out.children, file, pointer, errors) && ok;
        }
    }
    return ok;
}

bool SceneLoader::compileComponent(const json& j, const SourceFile& file,
                                   const std::string& pointer, ComponentTemplate& out,
                                   ErrorSink& errors) {
    out.file = &file;
    out.pointer = pointer;
    auto fail = [&](const std::string& p, std::string message) {
        errors.add(file.error(p, std::move(message)));
        return false;
    };
    if (!j.is_object())
        return fail(pointer, "expected a component { \"type\", fields... }, found " + shown(j));
    auto type = j.find("type");
    if (type == j.end()) return fail(pointer, "missing key \"type\"");
    if (!type->is_string())
        return fail(pointer + "/type", "expected a class name, found " + shown(*type));
    const std::string& typeName = type->get_ref<const std::string&>();
    out.cls = registry_->findClass(typeName);
    if (out.cls == nullptr)
        return fail(pointer + "/type", fmt::format("unknown type \"{}\"", preview(typeName)));
    if (out.cls->isGameObject())
        return fail(pointer + "/type", "GameObject is not a component class");
    bool ok = true;
    // "type" is known to be present by now, so the size is at least one and the subtraction cannot
    // wrap.
    out.fields.reserve(j.size() - 1);
    for (const auto& [key, value] : j.items()) {
        if (key == "type") continue;
        const FieldInfo* f = out.cls->field(key);
        if (f == nullptr) {
            std::string fields;
            for (const FieldInfo& fi : out.cls->fields())
                fields += (fields.empty() ? "" : ", ") + fi.name;
            ok = fail(pointerAppend(pointer, key),
                      fmt::format("unknown field \"{}\" of {} (it has {})", preview(key), typeName,
                                  fields));
            if (errors.full()) return false;
            continue;
        }
        // Stores the address of the value inside the parsed document, not a copy. The SourceFile
        // therefore has to live until the fields are bound.
        out.fields.emplace_back(f, &value);
    }
    // Fields are set in the order the class declares them (a clamped value after its range).
    std::sort(out.fields.begin(), out.fields.end(),
              [](const auto& a, const auto& b) { return a.first->order < b.first->order; });
    return ok;
}

void SceneLoader::applyProps(GameObject& obj, const NodeTemplate& node) {
    // Values equal to the defaults are skipped, so the object must be newly created: on one that
    // was already changed, a default in the template would not reset it.
    if (node.tag != "Untagged") obj.setTag(node.tag);
    if (!node.active) obj.setActive(false);
    Transform& t = obj.transform();
    if (node.position != glm::vec3(0)) t.setLocalPosition(node.position);
    if (node.rotation != glm::vec3(0)) t.setLocalEulerAngles(node.rotation);
    if (node.scale != glm::vec3(1)) t.setLocalScale(node.scale);
}

void SceneLoader::fill(GameObject& obj, const NodeTemplate& node,
                       std::vector<SceneBuild::Pending>& pending, ErrorSink& errors,
                       std::size_t& objects) const {
    // The prefab's components and children come before the entry's own, and with nested prefabs
    // the innermost base comes first. The base's tag, position and so on are not applied here
    // because usePrefab already merged them into `node`.
    if (node.base != nullptr) fill(obj, *node.base, pending, errors, objects);
    for (const ComponentTemplate& c : node.components) {
        // Creating a component can throw, and that becomes an error at the component's place in
        // its file. The remaining components are still created unless the sink is full.
        try {
            // Fields are only queued, not set, because the objects they refer to may not exist
            // yet. The queue points at the component template, so the node tree must not change
            // before bindPending has run.
            pending.push_back({&c.cls->create(obj), &c});
        } catch (const std::exception& e) {
            errors.add(c.file->error(
                c.pointer, fmt::format("creating {} failed: {}", c.cls->name(), e.what())));
            if (errors.full()) return;
        }
    }
    for (const NodeTemplate& child : node.children) {
        GameObject& o = obj.createChild(child.name);
        // The parent's properties are in place before its children are made, and the child's
        // before its own contents are filled in.
        applyProps(o, child);
        ++objects;
        fill(o, child, pending, errors, objects);
        if (errors.full()) return;
    }
}

bool SceneLoader::instantiate(SceneBuild& b, ErrorSink& errors) const {
    // The scene is created before the limit check, so b.scene is set even when this returns false.
    b.scene = world_->newScene(b.name);
    // Past the limit, compiling said so; a check goes on without building it.
    std::size_t total = 0;
    for (const NodeTemplate& node : b.roots) total += node.objects;
    if (total > DataLimits::kMaxObjects) return false;
    std::size_t before = errors.errors().size();
    for (const NodeTemplate& node : b.roots) {
        GameObject& o = b.scene->createRoot(node.name);
        applyProps(o, node);
        ++b.objects;
        fill(o, node, b.pending, errors, b.objects);
        if (errors.full()) return false;
    }
    return errors.errors().size() == before;
}

void SceneLoader::keepFieldValue(const SceneBuild::Pending& p, const FieldInfo& field,
                                 const CallContext& ctx, std::vector<CheckedCall>& checked) const {
    // A value the scene gives a field does what setting it from an event list would.
    const OpInfo* setter = p.tpl->cls->fieldSetter(field.name);
    if (setter == nullptr || setter->effects.empty()) return;
    // The error text is empty because the DataError serves only to work out file, line and
    // pointer.
    const DataError at = p.tpl->file->error(pointerAppend(p.tpl->pointer, field.name), "");
    checked.push_back(CheckedCall{&setter->effects, p.component, &p.component->gameObject(),
                                  declaredArg(*setter, field.get(*p.component), ctx),
                                  fmt::format("{}.{}", p.tpl->cls->name(), field.name),
                                  DataSpot{at.file, at.line, at.pointer}});
}

bool SceneLoader::bindPending(const std::vector<SceneBuild::Pending>& pending,
                              const PathScope& scope, const CallContext& ctx, ErrorSink& errors,
                              std::vector<CheckedCall>* checked) const {
    // One binder serves the whole queue; at() moves it on before every field.
    FieldBinder binder(*this, scope, ctx, errors, checked);
    bool ok = true;
    for (const SceneBuild::Pending& p : pending) {
        for (const auto& [field, value] : p.tpl->fields) {
            binder.at(*p.tpl, *field, &p.component->gameObject());
            // A field that fails does not stop the ones after it. Its value is recorded only after
            // a successful set, since keepFieldValue reads it back from the component.
            if (!field->fromJson(*p.component, *value, binder)) {
                ok = false;
            } else if (checked != nullptr) {
                keepFieldValue(p, *field, ctx, *checked);
            }
            if (errors.full()) return false;
        }
    }
    return ok;
}

bool SceneLoader::bind(SceneBuild& b, ErrorSink& errors,
                       std::vector<const Scene*> elsewhere) const {
    // The scope and context live on this stack frame and the binder keeps references to them,
    // which is enough because binding ends before the return.
    PathScope scope{b.scene.get(), world_, std::move(elsewhere)};
    CallContext ctx{registry_, assets_, b.assets.get()};
    const bool ok = bindPending(b.pending, scope, ctx, errors, b.keepCalls ? &b.calls : nullptr);
    if (b.keepCalls) {
        // Some classes have effects through their hooks, without any field or call in the file.
        // They are recorded once per component, with an empty value and the component entry as
        // their location.
        for (const SceneBuild::Pending& p : b.pending) {
            const std::vector<OpEffect>& effects = p.tpl->cls->hookEffects();
            if (effects.empty()) continue;
            const DataError at = p.tpl->file->error(p.tpl->pointer, "");
            b.calls.push_back(CheckedCall{&effects, p.component, &p.component->gameObject(),
                                          Value(), p.tpl->cls->name(),
                                          DataSpot{at.file, at.line, at.pointer}});
        }
    }
    return ok;
}

bool SceneLoader::build(SceneBuild& b, ErrorSink& errors) {
    // Each pass needs what the one before it left in `b`, so the chain stops at the first that
    // fails: without a parsed file there is nothing to compile, and without components nothing to
    // bind.
    return parse(b, errors) && compile(b, errors) && instantiate(b, errors) && bind(b, errors);
}

bool SceneLoader::bindCall(const json& call, const PathScope& scope, GameObject* self,
                           const CallContext& ctx, const SourceFile* file,
                           const std::string& pointer, ErrorSink& errors, EventList& into,
                           std::vector<CheckedCall>* checked) const {
    BoundCall bound;
    CallProblem problem;
    if (!bindOneCall(call, scope, self, ctx, *registry_, bound, problem)) {
        errors.add(file->error(pointer + problem.sub, problem.message));
        return false;
    }
    // The record is made before the description and callback are moved out of `bound`. It points
    // to the effects in the registry, so it must not outlive the registry.
    if (checked != nullptr && !bound.op->effects.empty()) {
        const DataError at = file->error(pointer, "");
        checked->push_back(CheckedCall{
            &bound.op->effects, bound.target, bound.object, declaredArg(*bound.op, bound.arg, ctx),
            call["call"].get<std::string>(), DataSpot{at.file, at.line, at.pointer}});
    }
    into.addPersistentCall(std::move(bound.description), std::move(bound.callback));
    return true;
}

Result<EventCallback> SceneLoader::bindCall(const json& call, const PathScope& scope,
                                            GameObject* self, const CallContext& ctx,
                                            std::string_view where) const {
    BoundCall bound;
    CallProblem problem;
    if (!bindOneCall(call, scope, self, ctx, *registry_, bound, problem)) {
        // This form has no source file to point into, so `where` and the place inside the call
        // become part of the text: "where: /target: message".
        std::string sub = problem.sub.empty() ? "" : problem.sub + ": ";
        return Result<EventCallback>::failure(fmt::format("{}: {}{}", where, sub, problem.message));
    }
    return std::move(bound.callback);
}

// ---- prefabs ----

PrefabEntry* SceneLoader::prefab(std::string_view relative, const std::filesystem::path& fromDir,
                                 std::string& error) {
    std::filesystem::path rel(relative);
    std::error_code ec;
    if (rel.is_absolute() || relative.empty()) {
        error = fmt::format("prefab \"{}\": a prefab is named by a path inside the content folder",
                            preview(relative));
        return nullptr;
    }
    // An entry still being compiled can only be reached from its own contents, directly or through
    // other prefabs, so meeting one means a cycle.
    const auto isCompiling = [&](const PrefabEntry* e) {
        if (!e->compiling) return false;
        error = fmt::format("prefab \"{}\" includes itself", std::string(relative));
        return true;
    };
    const auto tooDeep = [&] {
        if (prefabsOpen_ < DataLimits::kMaxNesting) return false;
        error = fmt::format("prefabs built on prefabs more than {} files deep",
                            DataLimits::kMaxNesting);
        return true;
    };
    // The same text can mean different files from different folders, so the referring folder is
    // part of the key.
    std::pair<std::filesystem::path, std::string> key{fromDir, std::string(relative)};
    if (auto it = found_.find(key); it != found_.end()) {
        // The depth test is repeated for a cached entry because it depends on how many files are
        // open now, not on when the entry was found.
        if (tooDeep() || isCompiling(it->second)) return nullptr;
        return it->second;
    }
    std::vector<std::filesystem::path> candidates;
    if (!fromDir.empty()) candidates.push_back(fromDir / rel);
    candidates.push_back(root_ / "scenes" / rel);
    // Both candidates must lie inside the content folder before either is looked for, so a name
    // that leads outside from one of them is refused even if the other would exist.
    for (const auto& c : candidates) {
        if (!insideFolder(c, root_)) {
            error = fmt::format("prefab \"{}\" is outside the content folder", preview(relative));
            return nullptr;
        }
    }
    // Checked before loading, because loadPrefab compiles the file and so recurses through every
    // prefab it uses.
    if (tooDeep()) return nullptr;
    for (const auto& c : candidates) {
        if (std::filesystem::is_regular_file(c, ec)) {
            PrefabEntry* e = loadPrefab(c, nullptr);
            // Tested before the name is remembered, so a reference that closes a cycle leaves
            // nothing in found_.
            if (isCompiling(e)) return nullptr;
            found_.emplace(std::move(key), e);
            return e;
        }
    }
    error = fmt::format("no prefab file {}", displayName(candidates.back()));
    return nullptr;
}

void SceneLoader::forgetPrefabs() {
    // Entries are moved aside, not destroyed: templates compiled earlier still point into them
    // through `base`. After this, the next use of a prefab reads its file again.
    for (auto& [key, entry] : prefabs_) forgotten_.push_back(std::move(entry));
    prefabs_.clear();
    found_.clear();
}

PrefabEntry* SceneLoader::loadPrefab(const std::filesystem::path& path, ErrorSink*) {
    std::error_code ec;
    // The canonical path is the key, so different spellings of one file share an entry and the
    // file is compiled once.
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (auto it = prefabs_.find(key); it != prefabs_.end()) return it->second.get();
    auto entry = std::make_unique<PrefabEntry>();
    PrefabEntry& e = *entry;
    // Stored before compiling, so that a prefab that includes itself finds this entry, marked as
    // compiling, instead of loading the file again without end. The entry is on the heap, so `e`
    // stays valid as nested prefabs are added to the map.
    prefabs_.emplace(key, std::move(entry));
    e.file = SourceFile::read(path.string(), displayName(path));
    if (!e.file->ok()) {
        // The entry is returned even when broken, and it stays cached. Callers have to look at
        // `errors` before they use `root`.
        e.errors.push_back(e.file->syntaxError());
        return &e;
    }
    e.compiling = true;
    // Counts the prefab files being compiled one inside the other, which is what the depth checks
    // compare with the limit. It must go down again once this file is done.
    ++prefabsOpen_;
    // The errors go to a sink of their own and are kept with the entry, so that each user of the
    // prefab can decide whether to report them.
    ErrorSink sink(false);
    for (DataError& err : e.file->duplicateKeys()) sink.add(std::move(err));
    compileNode(e.file->doc(), *e.file, "", path.parent_path(), 1, e.root, sink);
    --prefabsOpen_;
    e.compiling = false;
    e.errors = sink.take();
    // Counts this file plus the longest chain below it: a prefab that uses one of chain 2 gets 3.
    e.chain = 1 + e.root.chain;
    return &e;
}

Result<GameObject*> SceneLoader::instantiatePrefab(const PrefabEntry& prefab, Scene& scene,
                                                   GameObject* parent) {
    if (!prefab.errors.empty()) return Result<GameObject*>::failure(prefab.errors.front().text());
    const NodeTemplate& node = prefab.root;
    GameObject& root =
        parent != nullptr ? parent->createChild(node.name) : scene.createRoot(node.name);
    // Nothing runs until the copy is whole and bound.
    root.setActive(false);
    // Carries over the properties except `active`, which is held back until the copy is bound.
    NodeTemplate props = NodeTemplate{};
    props.tag = node.tag;
    props.position = node.position;
    props.rotation = node.rotation;
    props.scale = node.scale;
    applyProps(root, props);
    std::vector<SceneBuild::Pending> pending;
    ErrorSink errors(true);
    std::size_t objects = 1;
    fill(root, node, pending, errors, objects);
    PathScope scope{&scene, world_, {}};
    CallContext ctx{registry_, assets_, nullptr};
    // If creating a component failed, binding is skipped and the first error is returned.
    if (!errors.empty() || !bindPending(pending, scope, ctx, errors)) {
        // In a live scene the half-made copy goes at the end of the frame; a scene still being
        // built is dropped by its builder, so the inactive copy stays until then.
        if (scene.isLive()) world_->destroy(root);
        return Result<GameObject*>::failure(errors.errors().front().text());
    }
    // Applied last, so an active prefab starts with its fields set and its references resolved.
    root.setActive(node.active);
    return &root;
}

void SceneLoader::compileAllPrefabs(ErrorSink& errors) {
    std::error_code ec;
    std::filesystem::path scenes = root_ / "scenes";
    if (!std::filesystem::is_directory(scenes, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(scenes, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Files directly in the folder are skipped, but the iterator still goes down into its
        // subfolders, where the prefabs are.
        if (it.depth() == 0) continue;  // scenes themselves are checked as scenes
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is not specified; sorting makes the errors come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        PrefabEntry* e = loadPrefab(f, nullptr);
        // A prefab used by a scene may have been reported by usePrefab already, and the flag keeps
        // its errors from appearing twice.
        if (e->reported) continue;
        for (const DataError& err : e->errors) errors.add(err);
        e->reported = true;
    }
}

}  // namespace ls
