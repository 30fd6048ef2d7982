/*
 * Records named events in memory and, through one writer thread, in an SQLite file. A logged event
 * updates the recent names and counts under the SDK's mutex, then joins the writer's queue; the
 * writer swaps out the whole queue and stores it in one transaction. Opening the file also happens
 * on that thread, so flushes and dependency checks wait for its outcome on a condition variable.
 * Checks and their continuations run on a separate task pool, which must be closed before the
 * writer goes because its tasks use the writer.
 */
#include "platform/sdk/analytics_sdk.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/core/guarded.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_file.h"
#include "platform/sdk/record_schema.h"

namespace ls::sdk {

namespace {

// In milliseconds: how long a statement waits for another connection's lock before it fails as
// busy.
constexpr int kBusyTimeoutMs = 2000;

using sqlite::Db;
using sqlite::Stmt;

// Seconds and milliseconds come from one clock reading, so they belong together; 7 ms past the
// second is padded to ".007Z". `gmtime_r` fills the caller's own struct, which matters because
// logging threads and the writer thread both call this.
std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, millis);
}

// Drops the message here; callers fetch it with `sqlite3_errmsg` before using the connection
// again.
bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// Runs background tasks on threads of their own and joins them when the SDK goes.
struct AnalyticsTaskPool {
    // Guards `threads` and `closed` together, so a thread is either in the list that close() joins
    // or refused.
    std::mutex mutex;
    std::vector<std::jthread> threads;
    bool closed = false;

    // False when the pool is closed: then the caller runs `task` itself.
    bool spawn(std::function<void()> task) {
        std::lock_guard<std::mutex> lock(mutex);
        if (closed) return false;
        threads.emplace_back(std::move(task));
        return true;
    }
    void close() {
        std::vector<std::jthread> joining;
        {
            std::lock_guard<std::mutex> lock(mutex);
            closed = true;
            // Joining happens after the mutex is released. A running task may attach a
            // continuation and so call spawn(); it would block on the mutex while close() waited
            // for that same task.
            joining.swap(threads);
        }
        joining.clear();  // joins; tasks spawned meanwhile were refused and ran inline
    }
};

const char* dependencyStatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "available" : "unavailable";
}

// ---- the writer ----

struct AnalyticsSdk::Writer {
    explicit Writer(std::filesystem::path f) : file(std::move(f)), thread([this] { run(); }) {}
    // The thread leaves its loop only when the queue is empty, so joining it also waits for the
    // remaining events to be handled.
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    // The count rises under the same lock as the queue, which lets flush() use it as its target.
    void push(AnalyticsEvent event) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(std::move(event));
            ++queued;
        }
        wake.notify_one();
    }
    // Waits for the open attempt; true when events go to the file.
    bool waitOpened() {
        std::unique_lock<std::mutex> lock(mutex);
        settled.wait(lock, [&] { return opened; });
        return usable;
    }
    // Waits for the events queued at the time of the call, not for later ones: with 5 queued and 3
    // finished it returns once `finished` reaches 5. Lost events count as finished, so a failed
    // write cannot block it. `lost` is never reset, so after one lost batch the result stays false
    // for the rest of the run. Without a usable file it is false even when nothing was logged.
    bool flush() {
        std::unique_lock<std::mutex> lock(mutex);
        const std::uint64_t target = queued;
        settled.wait(lock, [&] { return opened && finished >= target; });
        return usable && lost == 0;
    }

    // The statement is declared after the connection and is therefore finalized before the
    // connection closes.
    void run() {
        Db db = open();
        Stmt insert;
        if (db) {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(db.get(),
                                   "INSERT INTO events (session, time, name) VALUES (?1, ?2, ?3)",
                                   -1, &raw, nullptr) == SQLITE_OK) {
                insert.reset(raw);
            } else {
                log::error("analytics record {}: cannot prepare writing: {}", file.string(),
                           sqlite3_errmsg(db.get()));
                // From here on a missing connection means no recording; the loop still empties the
                // queue and counts its events as lost.
                db.reset();
            }
        }
        {
            // Set whether or not opening worked, since waitOpened() and flush() would otherwise
            // wait forever.
            std::lock_guard<std::mutex> lock(mutex);
            opened = true;
            usable = db != nullptr;
        }
        settled.notify_all();

        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            // Stopping alone is not enough to leave: what is still queued is written first.
            if (queue.empty() && stopping) return;
            std::vector<AnalyticsEvent> batch;
            // Taking the whole queue and unlocking keeps push() from waiting for the disk; events
            // logged during the write form the next batch.
            batch.swap(queue);
            lock.unlock();
            const bool written = db && write(db.get(), insert.get(), batch);
            lock.lock();
            // A batch is stored or lost as a whole, so its full size is added; `finished` rises in
            // both cases to release flush().
            if (!written) lost += batch.size();
            finished += batch.size();
            settled.notify_all();
        }
    }

    // Makes at most two attempts. The first may move a damaged file away, and the second then
    // creates a new one; a problem found on the second is reported and ends the attempt. The
    // connection is returned only after the session row is committed.
    Db open() {
        if (file.empty()) return nullptr;
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Noted before SQLite opens the database, because opening and checking can themselves
            // create files beside it.
            const std::vector<bool> hadCompanion = sqlite::companionsPresent(file);
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            Db db(raw);
            if (rc != SQLITE_OK) {
                reportUnusable(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
                return nullptr;
            }
            sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
            bool fresh = false;
            std::optional<record::Problem> problem = record::check(db.get(), fresh);
            // Only damage leads to setting the file aside. A failure of another kind leaves it in
            // place and gives up recording.
            if (problem && problem->damaged && attempt == 0) {
                // The connection has to be closed before the file is moved.
                db.reset();
                std::string error;
                const std::filesystem::path aside = sqlite::setAside(file, hadCompanion, error);
                if (aside.empty()) {
                    reportUnusable(problem->reason + "; it could not be set aside: " + error);
                    return nullptr;
                }
                log::warning(
                    "analytics record {} was unusable ({}); it was set aside as {} and "
                    "a fresh record started",
                    file.string(), problem->reason, aside.string());
                continue;
            }
            if (problem) {
                reportUnusable(problem->reason);
                return nullptr;
            }
            if (!exec(db.get(), "PRAGMA journal_mode = WAL") ||
                !exec(db.get(), "PRAGMA synchronous = NORMAL") ||
                !exec(db.get(), "BEGIN IMMEDIATE") || !exec(db.get(), record::kCreateSchema)) {
                reportUnusable(sqlite3_errmsg(db.get()));
                return nullptr;
            }
            sqlite3_stmt* raw2 = nullptr;
            // The result needs no test here: a failed prepare leaves `raw2` null, which the test
            // of `start` below catches.
            sqlite3_prepare_v2(db.get(), "INSERT INTO sessions (started) VALUES (?1)", -1, &raw2,
                               nullptr);
            Stmt start(raw2);
            const std::string now = utcNow();
            if (!start ||
                sqlite3_bind_text(start.get(), 1, now.c_str(), -1, SQLITE_TRANSIENT) != SQLITE_OK ||
                sqlite3_step(start.get()) != SQLITE_DONE || !exec(db.get(), "COMMIT")) {
                reportUnusable(sqlite3_errmsg(db.get()));
                return nullptr;
            }
            std::lock_guard<std::mutex> lock(mutex);
            // The new row's id is this run's session number. The lock is needed because session()
            // reads it from other threads.
            session = sqlite3_last_insert_rowid(db.get());
            return db;
        }
        return nullptr;
    }

    // Stores the batch in one transaction, so its rows appear together or not at all.
    bool write(sqlite3* db, sqlite3_stmt* insert, const std::vector<AnalyticsEvent>& batch) {
        std::int64_t id = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            id = session;
        }
        // Takes the write lock at the start. If that fails no transaction is open, so there is
        // nothing to roll back.
        if (!exec(db, "BEGIN IMMEDIATE")) return reportLost(sqlite3_errmsg(db));
        for (const AnalyticsEvent& e : batch) {
            // The session comes from the writer; the event's own field is still 0, since
            // logEvent() may run before the record is open.
            sqlite3_bind_int64(insert, 1, id);
            // Passing the length keeps a name whole even if it contains a null character.
            sqlite3_bind_text64(insert, 2, e.time.data(), e.time.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            sqlite3_bind_text64(insert, 3, e.name.data(), e.name.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            const int rc = sqlite3_step(insert);
            // The statement must be reset before it can be bound for the next event, so the step's
            // result was saved first.
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
            if (rc != SQLITE_DONE) return giveUpBatch(db);
        }
        if (!exec(db, "COMMIT")) return giveUpBatch(db);
        return true;
    }

    // Reports why the batch failed, then rolls back what is left of it: SQLite has rolled back
    // itself on some errors (a full disk), and a rollback then fails with a message of its own
    // that would hide the cause.
    bool giveUpBatch(sqlite3* db) {
        const std::string why = sqlite3_errmsg(db);
        // Autocommit is off exactly while a transaction is open, so 0 means there is still
        // something to roll back.
        if (sqlite3_get_autocommit(db) == 0) exec(db, "ROLLBACK");
        return reportLost(why);
    }

    void reportUnusable(const std::string& reason) {
        log::error(
            "analytics record {} cannot be used ({}); this run's events are kept in memory "
            "only",
            file.string(), reason);
    }
    // Logs the first failure only; later losses still count in `lost`. Returns false so that
    // write() can pass it straight on.
    bool reportLost(const std::string& why) {
        if (!lostReported) {
            lostReported = true;
            log::error("analytics record {}: events could not be written: {}", file.string(), why);
        }
        return false;
    }

    const std::filesystem::path file;
    // Guards the queue, the counters, the opening flags and `session`. The thread releases it
    // around disk work.
    std::mutex mutex;
    std::condition_variable wake;
    // Signalled after the open attempt and after each batch.
    std::condition_variable settled;
    std::vector<AnalyticsEvent> queue;
    std::uint64_t queued = 0, finished = 0, lost = 0;
    bool stopping = false;
    bool opened = false;
    bool usable = false;
    bool lostReported = false;  // writer thread only
    std::int64_t session = 0;
    std::thread thread;  // last: starts once the rest is built
};

// ---- dependency checks ----

struct DependencyCheck::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool completed = false;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    // Raised when a continuation is attached, not when it starts, so wait() cannot return between
    // completion and the first call.
    int running = 0;  // continuations not yet finished
    std::vector<std::function<void(DependencyStatus)>> continuations;
    // Weak, so a check kept after the SDK is gone does not keep the pool alive.
    std::weak_ptr<AnalyticsTaskPool> pool;

    // Call without `mutex` held, since `then` may use the same check. It must not call wait(),
    // which would wait for its own count to drop.
    void runContinuation(const std::function<void(DependencyStatus)>& then, DependencyStatus s) {
        logErrors([&] { then(s); },
                  [] { return "analytics dependency check continuation failed"; });
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        changed.notify_all();
    }
};

bool DependencyCheck::isCompleted() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->completed;
}

DependencyStatus DependencyCheck::status() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->status;
}

// The lock decides between two cases: before completion the continuation joins the list that the
// check's task will run; afterwards it gets a task of its own.
void DependencyCheck::continueWith(std::function<void(DependencyStatus)> then) {
    std::shared_ptr<State> state = state_;
    DependencyStatus status;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        ++state->running;
        if (!state->completed) {
            state->continuations.push_back(std::move(then));
            return;
        }
        status = state->status;
    }
    auto task = [state, then = std::move(then), status] { state->runContinuation(then, status); };
    std::shared_ptr<AnalyticsTaskPool> pool = state->pool.lock();
    // spawn() receives a copy, so the task is still here to run on the calling thread when the
    // pool is closed or gone.
    if (!pool || !pool->spawn(task)) task();
}

void DependencyCheck::wait() const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->completed && state_->running == 0; });
}

// ---- the SDK ----

AnalyticsSdk::AnalyticsSdk(std::filesystem::path dataDir)
    : file_(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName),
      writer_(std::make_unique<Writer>(file_)),
      pool_(std::make_shared<AnalyticsTaskPool>()) {}

// The check tasks hold a plain pointer to the writer, which is why the pool is joined first.
AnalyticsSdk::~AnalyticsSdk() {
    pool_->close();   // checks and continuations may still log: let them finish first
    writer_.reset();  // writes out the queue
}

DependencyCheck AnalyticsSdk::checkAndFixDependenciesAsync() {
    auto state = std::make_shared<DependencyCheck::State>();
    state->pool = pool_;
    Writer* writer = writer_.get();
    auto task = [state, writer] {
        // The one dependency of this SDK is its record: usable, or events stay in memory.
        const bool recorded = writer->file.empty() || writer->waitOpened();
        std::vector<std::function<void(DependencyStatus)>> then;
        DependencyStatus status;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->completed = true;
            state->status = status =
                recorded ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
            // The list is taken under the lock that sets `completed`, so no continuation is missed
            // or run twice. They then run unlocked, one after another in the order attached.
            then.swap(state->continuations);
            state->changed.notify_all();
        }
        for (const auto& t : then) state->runContinuation(t, status);
    };
    if (!pool_->spawn(task)) task();
    return DependencyCheck(state);
}

// The reference can be read without a lock because `app_` is not changed after this first call.
const AnalyticsApp& AnalyticsSdk::defaultInstance() {
    std::call_once(appOnce_, [&] {
        AnalyticsApp app;
        // Copied once: if the record is not open yet, the app keeps session 0. It is read before
        // `mutex_` is taken, so the two mutexes are not nested here.
        app.session = session();
        std::lock_guard<std::mutex> lock(mutex_);
        app_ = std::move(app);
        // Set under `mutex_`, because hasDefaultInstance() reads it without going through
        // `appOnce_`.
        appMade_ = true;
    });
    return app_;
}

bool AnalyticsSdk::hasDefaultInstance() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return appMade_;
}

void AnalyticsSdk::logEvent(std::string_view name) {
    // The time is taken before the lock, so events from two threads can be stored in an order that
    // differs slightly from their times.
    AnalyticsEvent event{0, utcNow(), std::string(name)};
    // One lock over both, so the file keeps the order of the in-memory list.
    std::lock_guard<std::mutex> lock(mutex_);
    recent_.push_back(event.name);
    // Event 10,001 pushes out the oldest name; `counts_` still includes it.
    if (recent_.size() > kRecentEvents) recent_.pop_front();
    if (auto it = counts_.find(event.name); it != counts_.end()) {
        ++it->second;
    } else {
        counts_.emplace(event.name, 1);
    }
    writer_->push(std::move(event));
}

std::vector<std::string> AnalyticsSdk::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

// The map's transparent comparison finds a `string_view` without building a string. A name not
// logged gives 0.
std::size_t AnalyticsSdk::eventCount(std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = counts_.find(name);
    return it != counts_.end() ? it->second : 0;
}

// Does not hold `mutex_`, so logging goes on while this waits.
bool AnalyticsSdk::flush() {
    return writer_->flush();
}

std::int64_t AnalyticsSdk::session() const {
    std::lock_guard<std::mutex> lock(writer_->mutex);
    return writer_->session;
}

}  // namespace ls::sdk
