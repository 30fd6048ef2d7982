#pragma once
// An event list: persistent calls bound in the scene, then run-time handlers added in code.
// Raising runs the persistent calls in order, then the handlers; an error in one callback is
// logged and the rest still run. Raising an empty list does nothing.

#include <functional>
#include <string>
#include <vector>

namespace ls {

class EventList {
public:
    using Callback = std::function<void()>;

    // `description` names the call in error lines ("/Managers GameManager.ActivityCompleted").
    void addPersistentCall(std::string description, Callback call);
    void addListener(Callback handler);
    // Removes the run-time handlers only.
    void removeAllListeners();

    void raise();

    std::size_t persistentCallCount() const { return persistent_.size(); }
    std::size_t listenerCount() const { return handlers_.size() + added_.size(); }
    const std::string& persistentCallDescription(std::size_t i) const {
        return persistent_[i].description;
    }
    bool empty() const { return persistent_.empty() && listenerCount() == 0; }

private:
    struct PersistentCall {
        std::string description;
        Callback call;
    };
    std::vector<PersistentCall> persistent_;
    std::vector<Callback> handlers_;
    std::vector<Callback> added_;  // added while raising: joins after the raise
    int raising_ = 0;
    bool clearRequested_ = false;
};

}  // namespace ls
