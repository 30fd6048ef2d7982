#pragma once
// Stand-in for the analytics SDK. Events are recorded locally: each logged event is appended to
// `analytics.sqlite` in the data directory as (session, time, name), where a session is one run
// of the SDK and time is the wall-clock UTC time of the call. `lifesim analytics` reads it.
//
// logEvent may be called from any thread and never waits for the disk: events go to a writer
// thread through a queue and are written in batches with bound parameters. The dependency check
// runs on a background task and completes with a status; continuations attached to it run on
// that task's thread. Events logged before the check completes are recorded like any other.
//
// A record that is damaged or not ours is renamed aside (reported once in the log, naming both
// paths) and a fresh one started; one that cannot be opened at all is left alone, reported once,
// and this run's events are kept in memory only.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ls::sdk {

struct AnalyticsTaskPool;

enum class DependencyStatus { Available, UnavailableOther };
const char* dependencyStatusName(DependencyStatus status);

// The background task of a dependency check.
class DependencyCheck {
public:
    bool isCompleted() const;
    DependencyStatus status() const;  // meaningful once completed
    // Runs `then` with the status on a background thread when the check completes (at once, on
    // another background thread, when it already has).
    void continueWith(std::function<void(DependencyStatus)> then);
    // Blocks until the check and its continuations are done (tests).
    void wait() const;

    struct State;
    explicit DependencyCheck(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

// The SDK's app object, made on first use.
struct AnalyticsApp {
    std::string name = "[DEFAULT]";
    std::int64_t session = 0;
};

struct AnalyticsEvent {
    std::int64_t session = 0;
    std::string time;  // "2024-05-01T12:00:00.123Z"
    std::string name;
};

class AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.sqlite";

    // Records into `dataDir`/analytics.sqlite; an empty path records nothing to disk.
    explicit AnalyticsSdk(std::filesystem::path dataDir);
    ~AnalyticsSdk();  // writes out every event logged so far, then stops its threads
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    DependencyCheck checkAndFixDependenciesAsync();
    // Thread-safe; made on the first call.
    const AnalyticsApp& defaultInstance();
    bool hasDefaultInstance() const;

    // Any thread. Returns at once.
    void logEvent(std::string_view name);

    // This run's most recent event names (up to kRecentEvents), in the order logged.
    std::vector<std::string> events() const;
    // How many times `name` was logged in this run.
    std::size_t eventCount(std::string_view name) const;
    static constexpr std::size_t kRecentEvents = 10'000;
    // Waits until every event logged so far is in the file (or known to be lost). True when all
    // of them are in the file.
    bool flush();
    // This run's session number in the record; 0 until the record is open, or when there is none.
    std::int64_t session() const;
    const std::filesystem::path& file() const { return file_; }

    struct Writer;

private:
    std::filesystem::path file_;
    std::unique_ptr<Writer> writer_;
    mutable std::mutex mutex_;
    std::deque<std::string> recent_;  // bounded: endless runs keep their memory flat
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::once_flag appOnce_;
    AnalyticsApp app_;
    bool appMade_ = false;
    std::shared_ptr<AnalyticsTaskPool> pool_;  // dependency checks and their continuations
};

}  // namespace ls::sdk
