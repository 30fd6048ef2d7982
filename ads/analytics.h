#pragma once
// The analytics logger. When an Analytics starts it becomes `instance` (the last started wins)
// and starts the SDK's dependency check; Firbase logs one event by name, with no parameters.
//
// `instance` stays usable after the logger's scene is gone: it holds the logger's working part
// strongly. That is the one exception to liveness-checked handles; reaching through an empty
// `instance` throws MissingReferenceError like an empty Ref, and an instance from an earlier run
// (an earlier set of SDK stand-ins) reads as empty.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/data/bind.h"

namespace ls {

class Analytics : public Component {
public:
    LS_BINDABLE(Analytics);
    // What Firbase needs; shared by the component and `instance`.
    class Logger {
    public:
        explicit Logger(std::uint64_t run) : run_(run) {}
        void Firbase(const std::string& STRING) const;
        std::uint64_t run() const { return run_; }

    private:
        std::uint64_t run_;
    };

    // A strong handle to a logger.
    class Instance {
    public:
        Instance() = default;
        explicit Instance(std::shared_ptr<const Logger> logger) : logger_(std::move(logger)) {}
        // Set, and from this run.
        bool valid() const;
        explicit operator bool() const { return valid(); }
        const Logger* operator->() const;
        void reset() { logger_.reset(); }
        bool holds(const std::shared_ptr<const Logger>& logger) const {
            return logger && logger_ == logger;
        }

    private:
        std::shared_ptr<const Logger> logger_;
    };

    static inline Instance instance;

    void start() override;
    void Firbase(const std::string& STRING);
    // Whether `instance` is this logger.
    bool isInstance() const;

private:
    std::shared_ptr<const Logger> logger_;
};

// Logs the main-menu event from a scene event.
class MainMenu : public Component {
public:
    LS_BINDABLE(MainMenu);
    void ShowAnalytics();
};

}  // namespace ls
