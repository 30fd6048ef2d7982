#pragma once
// Test components that write every hook they receive into a shared journal.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace ls::test {

struct Journal {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    // Lines that start with `prefix`, in order.
    std::vector<std::string> with(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        }
        return out;
    }
};

// Records lifecycle hooks as "hook:label". `onAwake` etc. let a test act inside a hook.
class Recorder : public Component {
public:
    Recorder(Journal& j, std::string l) : journal(&j), label(std::move(l)) {}
    Journal* journal;
    std::string label;
    std::function<void(Recorder&)> onAwake, onEnableDo, onStart, onUpdate;

    void awake() override { note("awake", onAwake); }
    void onEnable() override { note("enable", onEnableDo); }
    void start() override { note("start", onStart); }
    void update() override { note("update", onUpdate); }
    void onDisable() override { note("disable", {}); }
    void onDestroy() override { note("destroy", {}); }

private:
    void note(const char* hook, const std::function<void(Recorder&)>& act) {
        if (journal != nullptr) journal->add(std::string(hook) + ":" + label);
        if (act) act(*this);
    }
};

// No per-frame hooks at all.
class Quiet : public Component {};

inline Recorder& addRecorder(GameObject& o, Journal& j, std::string label) {
    return o.addComponent<Recorder>(j, std::move(label));
}

}  // namespace ls::test
