/*
 * Runs callbacks in order and keeps the handler list unchanged while it is being walked. raise()
 * counts its nesting depth; above zero, new handlers wait in added_ and a clear is only noted, and
 * the outermost raise applies both at its end.
 */
#include "platform/core/event_list.h"

#include "platform/core/guarded.h"

namespace ls {

namespace {

template <typename F>
void runCallback(const std::string& what, F& f) {
    logErrors(f, [&] { return "error in event call " + what; });
}

}  // namespace

void EventList::addPersistentCall(std::string description, Callback call) {
    persistent_.push_back({std::move(description), std::move(call)});
}

void EventList::addListener(Callback handler) {
    // Growing the vector mid-raise would move the handler that is running.
    (raising_ > 0 ? added_ : handlers_).push_back(std::move(handler));
}

// The handler now running may be in handlers_, so destroying it has to wait, though the flag
// already stops those after it. A handler added later in the same raise survives the clear.
void EventList::removeAllListeners() {
    if (raising_ > 0) {
        clearRequested_ = true;
        added_.clear();
        return;
    }
    handlers_.clear();
    added_.clear();
}

void EventList::raise() {
    ++raising_;
    for (std::size_t i = 0; i < persistent_.size(); ++i) {
        runCallback(persistent_[i].description, persistent_[i].call);
    }
    static const std::string kHandler = "(run-time handler)";
    for (std::size_t i = 0; i < handlers_.size() && !clearRequested_; ++i) {
        runCallback(kHandler, handlers_[i]);
    }
    // A nested raise only brings the count from 2 to 1 and leaves the lists alone for the outer
    // loop.
    if (--raising_ == 0) {
        if (clearRequested_) {
            handlers_.clear();
            clearRequested_ = false;
        }
        for (Callback& h : added_) handlers_.push_back(std::move(h));
        added_.clear();
    }
}

}  // namespace ls
