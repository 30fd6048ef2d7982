/*
 * Gives the data tests something to load, call and read back through a Registry. registerProbe
 * ties names to the members of Probe and Target, and from then on scene files and calls reach them
 * by those names. Most operations leave no effect but a line of text in Probe::calls, so a test
 * can see which overload ran and with what argument. Setting a field leaves no such line; it shows
 * only in the field itself.
 */
#pragma once
// A test-only component class with one field of every kind, and operations of every argument
// kind, each recording what it was called with.

#include <string>
#include <vector>

#include "platform/data/registry.h"

namespace ls::test {

// The values have gaps, so a number that is mistaken for a position shows up: Busy is second but
// has the value 3, and 5 is no Mood at all.
enum class Mood { Calm = 0, Busy = 3, Cross = 7 };

class Target : public Component {
public:
    int hits = 0;
};

class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec2 offset{0};
    glm::vec3 place{0};
    glm::vec4 tint{1};
    Ref<GameObject> other;
    Ref<Target> target;
    AssetRef<AudioClip> clip;
    AssetRef<Sprite> icon;
    AssetRef<Material> material;
    AssetRef<AnimatorController> controller;
    AssetRef<TimelineAsset> timeline;
    EventList onDone;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> others;
    std::vector<std::string> words;

    float clamped() const { return clamped_; }
    // Limits v to 0..1, so 5 is stored as 1. A test that sets 5 and reads 1 knows that the
    // registry went through this setter.
    void setClamped(float v) { clamped_ = v < 0 ? 0 : v > 1 ? 1 : v; }

    // What the operations saw, as "Op(arg)".
    std::vector<std::string> calls;
    void ping() { calls.push_back("Ping()"); }
    // The four take functions share the operation name Take, so each writes the kind it received;
    // the name alone would not tell them apart.
    void takeBool(bool b) {
        calls.push_back(std::string("Take(bool ") + (b ? "true" : "false") + ")");
    }
    void takeInt(int i) { calls.push_back("Take(int " + std::to_string(i) + ")"); }
    // to_string writes six decimals, so 2.5 is recorded as 2.500000.
    void takeFloat(float f) { calls.push_back("Take(float " + std::to_string(f) + ")"); }
    void takeText(const std::string& s) { calls.push_back("Take(text " + s + ")"); }
    void onlyFloat(float f) { calls.push_back("OnlyFloat(" + std::to_string(f) + ")"); }
    void setMood(Mood m) {
        calls.push_back("SetMood(" + std::to_string(static_cast<int>(m)) + ")");
    }
    void takeObject(GameObject* o) {
        calls.push_back("Obj(" + (o ? o->path() : std::string("null")) + ")");
    }
    void takeTarget(Target* t) {
        calls.push_back("Tgt(" + (t ? t->gameObject().path() : std::string("null")) + ")");
    }
    void playClip(AssetRef<AudioClip> c) {
        calls.push_back("Clip(" + (c ? c->name : std::string("null")) + ")");
    }
    // Throws before anything is recorded, so calls stays as it was.
    void throwing() { throw std::runtime_error("boom"); }

private:
    float clamped_ = 0;
};

inline void registerProbe(Registry& r) {
    // Must come before the fields: a field whose enumeration is not registered throws
    // std::logic_error. The names and numbers here have to be kept equal to those of Mood by hand.
    r.enumeration<Mood>("Mood", {{"Calm", 0}, {"Busy", 3}, {"Cross", 7}});
    r.add<Target>("Target").field("hits", &Target::hits);
    // clamped is registered by its getter and setter, while the other fields give the member
    // directly. Bump changes count and records nothing. callCount has only a getter.
    r.add<Probe>("Probe")
        .field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("ratio", &Probe::ratio)
        .field("precise", &Probe::precise)
        .field("label", &Probe::label)
        .field("mood", &Probe::mood)
        .field("offset", &Probe::offset)
        .field("place", &Probe::place)
        .field("tint", &Probe::tint)
        .field("other", &Probe::other)
        .field("target", &Probe::target)
        .field("clip", &Probe::clip)
        .field("icon", &Probe::icon)
        .field("material", &Probe::material)
        .field("controller", &Probe::controller)
        .field("timeline", &Probe::timeline)
        .field("onDone", &Probe::onDone)
        .field("numbers", &Probe::numbers)
        .field("others", &Probe::others)
        .field("words", &Probe::words)
        .field("clamped", &Probe::clamped, &Probe::setClamped)
        .op("Ping", &Probe::ping)
        .op("Take", &Probe::takeBool)
        .op("Take", &Probe::takeInt)
        .op("Take", &Probe::takeFloat)
        .op("Take", &Probe::takeText)
        .op("OnlyFloat", &Probe::onlyFloat)
        .op("SetMood", &Probe::setMood)
        .op("Obj", &Probe::takeObject)
        .op("Tgt", &Probe::takeTarget)
        .op("Clip", &Probe::playClip)
        .op("Throw", &Probe::throwing)
        .op("Bump", [](Probe& p, int by) { p.count += by; })
        .property("callCount", [](const Probe& p) { return static_cast<int>(p.calls.size()); });
}

}  // namespace ls::test
