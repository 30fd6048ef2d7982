#include "platform/prefs/prefs_store.h"

#include "platform/prefs/sqlite_file.h"

#include "platform/core/log.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace ls {

namespace {

// Marks a file as ours ("LSPF"), so that another program's database is never taken for a store.
constexpr int kApplicationId = 0x4C535046;
constexpr int kSchemaVersion = 1;
// Opening may wait for another process (the `prefs` command) to let go of the file; a write
// never waits longer than a sliver of a frame: one the store cannot take now is kept and retried.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr int kWriteBusyTimeoutMs = 5;
// Kept writes are retried at most this often while the game goes on, and once more at close
// with the longer timeout.
constexpr std::chrono::milliseconds kRetryInterval{250};

// IF NOT EXISTS: two processes may find the same new file and both make it.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
    "WITHOUT ROWID;"
    "PRAGMA application_id = 1280528454;"
    "PRAGMA user_version = 1;";
static_assert(kApplicationId == 1280528454);

using sqlite::columnText;
using sqlite::Db;
using sqlite::isDamageCode;
using sqlite::queryColumn;
using sqlite::Stmt;

// Resets a kept statement when a use of it ends, however it ends.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
    ~StmtUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

private:
    sqlite3_stmt* s_;
};

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Why a file could not be used: damaged files are set aside, anything else is left alone.
struct OpenFailure {
    bool damaged = false;
    std::string reason;
};

OpenFailure failure(sqlite3* db, int rc, std::string_view doing) {
    return {isDamageCode(rc),
            fmt::format("{}: {}", doing, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

// Checks what the file holds before anything is written to it: a damaged file must reach the
// set-aside step exactly as it was found. Sets `fresh` when the file holds no database yet.
std::optional<OpenFailure> checkContents(sqlite3* db, bool& fresh) {
    std::vector<std::string> rows;
    int rc = queryColumn(db, "PRAGMA integrity_check", rows);
    if (rc != SQLITE_OK) return failure(db, rc, "integrity check");
    if (rows.empty() || rows.front() != "ok") {
        return OpenFailure{true, "integrity check: " + (rows.empty() ? "no result" : rows.front())};
    }

    rows.clear();
    rc = queryColumn(db, "PRAGMA application_id", rows);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the application id");
    const std::string appId = rows.empty() ? "0" : rows.front();
    rows.clear();
    rc = queryColumn(db, "PRAGMA user_version", rows);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema version");
    const std::string version = rows.empty() ? "0" : rows.front();
    rows.clear();
    rc = queryColumn(db, "SELECT name FROM sqlite_schema", rows);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema");

    if (appId == "0" && rows.empty()) {
        fresh = true;
        return std::nullopt;
    }
    if (appId != std::to_string(kApplicationId)) {
        return OpenFailure{true, "not a preference store (another program's database)"};
    }
    if (version != std::to_string(kSchemaVersion)) {
        return OpenFailure{true, fmt::format("unknown schema version {}", version)};
    }
    rows.clear();
    rc = queryColumn(db,
                     "SELECT name || ' ' || type || ' ' || pk || ' ' || \"notnull\" "
                     "FROM pragma_table_info('prefs') ORDER BY cid",
                     rows);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the table of preferences");
    const std::vector<std::string> expected = {"key TEXT 1 1", "value ANY 0 1"};
    if (rows != expected) return OpenFailure{true, "the table of preferences has the wrong form"};
    return std::nullopt;
}

}  // namespace

const char* prefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::Text:
            return "text";
    }
    return "int";
}

struct PrefsStore::Impl {
    std::filesystem::path path;
    bool inMemory = false;
    std::string openError;
    std::filesystem::path setAsidePath;
    Db db;
    Stmt get;
    Stmt set;
    // Writes the file could not take yet (locked by another process, read-only, full), newest
    // value per key: reads see them, and they are retried until they are saved.
    std::map<std::string, PrefEntry, std::less<>> kept;
    std::chrono::steady_clock::time_point lastRetry{};
    bool reportedKept = false;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        if (kept.empty() || !db) return;
        // The last chance for kept writes: the store is closing, so waiting a moment is fine.
        sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
        if (!retryKept(true)) {
            log::error("preference store {}: {} write{} could not be saved: {}", label(),
                       kept.size(), kept.size() == 1 ? "" : "s", sqlite3_errmsg(db.get()));
        }
    }

    std::string label() const { return inMemory ? std::string(":memory:") : path.string(); }

    // Opens the file (or memory when `file` is null) and makes it ready for use.
    std::optional<OpenFailure> connect(const std::filesystem::path* file,
                                       PrefsDurability durability) {
        db.reset();
        sqlite3* raw = nullptr;
        const std::string name = file ? file->string() : std::string(":memory:");
        int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK)
            return OpenFailure{false, fmt::format("cannot open: {}", sqlite3_errstr(rc))};
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);

        bool fresh = false;
        if (auto bad = checkContents(raw, fresh)) {
            // Leave a damaged file exactly as found: no checkpoint into it at close.
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            db.reset();
            return bad;
        }
        // WAL: a commit is one append to the log. NORMAL syncs only at checkpoints, which keeps
        // every returned write across a process crash (it is in the kernel's cache); FULL also
        // syncs each commit for power loss.
        const char* sync = durability == PrefsDurability::PowerLoss ? "PRAGMA synchronous = FULL"
                                                                    : "PRAGMA synchronous = NORMAL";
        for (const char* sql : {"PRAGMA journal_mode = WAL", sync}) {
            rc = sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return failure(raw, rc, sql);
        }
        if (fresh) {
            rc = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                OpenFailure f = failure(raw, rc, "creating the store");
                sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
                return f;
            }
        }
        return prepareStatements();
    }

    std::optional<OpenFailure> prepareStatements() {
        const std::pair<Stmt*, const char*> statements[] = {
            {&get, "SELECT value FROM prefs WHERE key = ?1"},
            {&set,
             "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        };
        for (const auto& [stmt, sql] : statements) {
            sqlite3_stmt* raw = nullptr;
            const int rc =
                sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            stmt->reset(raw);
            if (rc != SQLITE_OK) return failure(db.get(), rc, "preparing statements");
        }
        return std::nullopt;
    }

    // Runs `use` with the value stored under `key`, when there is one.
    template <typename Use>
    void read(std::string_view key, Use&& use) const {
        sqlite3_stmt* s = get.get();
        StmtUse scope(s);
        bindText(s, 1, key);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            use(s);
        } else if (rc != SQLITE_DONE) {
            log::error("preference store {}: cannot read \"{}\": {}", label(), key,
                       sqlite3_errmsg(db.get()));
        }
    }

    // Saves one entry; the SQLite result code.
    int save(const PrefEntry& e) {
        sqlite3_stmt* s = set.get();
        StmtUse scope(s);
        bindText(s, 1, e.key);
        switch (e.type) {
            case PrefType::Int:
                sqlite3_bind_int64(s, 2, e.intValue);
                break;
            case PrefType::Float:
                sqlite3_bind_double(s, 2, e.floatValue);
                break;
            case PrefType::Text:
                bindText(s, 2, e.textValue);
                break;
        }
        const int rc = sqlite3_step(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    void write(PrefEntry e) {
        retryKept(false);
        // While older writes wait, a newer one waits behind them: the file never goes back.
        if (kept.empty()) {
            if (save(e) == SQLITE_OK) return;
            keep(std::move(e), sqlite3_errmsg(db.get()));
            return;
        }
        std::string key = e.key;
        kept.insert_or_assign(std::move(key), std::move(e));
    }

    void keep(PrefEntry e, const std::string& why) {
        if (!reportedKept) {
            log::warning(
                "preference store {} cannot take writes now ({}); they are kept in memory and "
                "retried",
                label(), why);
            reportedKept = true;
        }
        std::string key = e.key;
        kept.insert_or_assign(std::move(key), std::move(e));
        lastRetry = std::chrono::steady_clock::now();
    }

    // Saves the kept writes in one transaction, when the last try is long enough ago (or
    // `now`). True when none is left.
    bool retryKept(bool now) {
        if (kept.empty()) return true;
        const auto t = std::chrono::steady_clock::now();
        if (!now && t - lastRetry < kRetryInterval) return false;
        lastRetry = t;
        int rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto it = kept.begin(); rc == SQLITE_OK && it != kept.end(); ++it)
            rc = save(it->second);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (sqlite3_get_autocommit(db.get()) == 0)
                sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        log::info("preference store {}: {} kept write{} saved", label(), kept.size(),
                  kept.size() == 1 ? "" : "s");
        kept.clear();
        reportedKept = false;
        return true;
    }

    const PrefEntry* keptEntry(std::string_view key) const {
        auto it = kept.find(key);
        return it != kept.end() ? &it->second : nullptr;
    }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::PrefsStore(PrefsStore&&) noexcept = default;
PrefsStore& PrefsStore::operator=(PrefsStore&&) noexcept = default;
PrefsStore::~PrefsStore() = default;

PrefsStore PrefsStore::openInMemory() {
    auto impl = std::make_unique<Impl>();
    impl->inMemory = true;
    if (auto bad = impl->connect(nullptr, PrefsDurability::ProcessCrash)) {
        // Only running out of memory gets here; there is nothing further to fall back to.
        throw std::runtime_error("cannot create an in-memory preference store: " + bad->reason);
    }
    return PrefsStore(std::move(impl));
}

PrefsStore PrefsStore::open(const std::filesystem::path& file, PrefsDurability durability) {
    auto impl = std::make_unique<Impl>();
    impl->path = file;
    const std::string where = file.string();

    const std::vector<bool> hadCompanion = sqlite::companionsPresent(file);
    std::optional<OpenFailure> bad = impl->connect(&file, durability);
    if (bad && bad->damaged) {
        std::string renameError;
        const std::filesystem::path aside = sqlite::setAside(file, hadCompanion, renameError);
        if (aside.empty()) {
            bad = OpenFailure{
                false, fmt::format("{}, and it cannot be set aside: {}", bad->reason, renameError)};
        } else {
            log::warning(
                "preference store {} is damaged ({}); set aside as {}, starting a fresh store",
                where, bad->reason, aside.string());
            impl->setAsidePath = aside;
            bad = impl->connect(&file, durability);
        }
    }
    if (bad) {
        log::error(
            "preference store {} cannot be used ({}); preferences are kept in memory for "
            "this run only",
            where, bad->reason);
        PrefsStore memory = openInMemory();
        memory.impl_->path = file;
        memory.impl_->openError = bad->reason;
        memory.impl_->setAsidePath = impl->setAsidePath;
        return memory;
    }
    sqlite3_busy_timeout(impl->db.get(), kWriteBusyTimeoutMs);
    if (sqlite3_db_readonly(impl->db.get(), "main") == 1) {
        log::warning(
            "preference store {} is read-only: progress made in this run is kept in memory and "
            "not saved",
            where);
    }
    return PrefsStore(std::move(impl));
}

int PrefsStore::getInt(std::string_view key, int fallback) const {
    impl_->retryKept(false);
    if (const PrefEntry* k = impl_->keptEntry(key))
        return k->type == PrefType::Int ? static_cast<int>(k->intValue) : fallback;
    int out = fallback;
    impl_->read(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
        }
    });
    return out;
}

float PrefsStore::getFloat(std::string_view key, float fallback) const {
    impl_->retryKept(false);
    if (const PrefEntry* k = impl_->keptEntry(key))
        return k->type == PrefType::Float ? static_cast<float>(k->floatValue) : fallback;
    float out = fallback;
    impl_->read(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_FLOAT) {
            out = static_cast<float>(sqlite3_column_double(s, 0));
        }
    });
    return out;
}

std::string PrefsStore::getText(std::string_view key, std::string_view fallback) const {
    impl_->retryKept(false);
    if (const PrefEntry* k = impl_->keptEntry(key))
        return k->type == PrefType::Text ? k->textValue : std::string(fallback);
    std::string out(fallback);
    impl_->read(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) == SQLITE_TEXT) out = columnText(s, 0);
    });
    return out;
}

void PrefsStore::setInt(std::string_view key, int value) {
    impl_->write(PrefEntry{std::string(key), PrefType::Int, value, 0.0, {}});
}

void PrefsStore::setFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which the table refuses; say so rather than fail oddly.
    if (std::isnan(value)) {
        log::error("preference store {}: cannot save \"{}\": not a number", impl_->label(), key);
        return;
    }
    impl_->write(PrefEntry{std::string(key), PrefType::Float, 0, value, {}});
}

void PrefsStore::setText(std::string_view key, std::string_view value) {
    impl_->write(PrefEntry{std::string(key), PrefType::Text, 0, 0.0, std::string(value)});
}

bool PrefsStore::hasKey(std::string_view key) const {
    if (impl_->keptEntry(key) != nullptr) return true;
    bool found = false;
    impl_->read(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

namespace {

PrefEntry entryFromRow(sqlite3_stmt* s, int valueColumn, std::string key) {
    PrefEntry e;
    e.key = std::move(key);
    switch (sqlite3_column_type(s, valueColumn)) {
        case SQLITE_INTEGER:
            e.type = PrefType::Int;
            e.intValue = sqlite3_column_int64(s, valueColumn);
            break;
        case SQLITE_FLOAT:
            e.type = PrefType::Float;
            e.floatValue = sqlite3_column_double(s, valueColumn);
            break;
        default:  // text, or bytes some other program put there
            e.type = PrefType::Text;
            e.textValue = columnText(s, valueColumn);
            break;
    }
    return e;
}

}  // namespace

std::optional<PrefEntry> PrefsStore::entry(std::string_view key) const {
    if (const PrefEntry* k = impl_->keptEntry(key)) return *k;
    std::optional<PrefEntry> out;
    impl_->read(key, [&](sqlite3_stmt* s) { out = entryFromRow(s, 0, std::string(key)); });
    return out;
}

std::vector<PrefEntry> PrefsStore::entries() const {
    std::vector<PrefEntry> out;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(impl_->db.get(), "SELECT key, value FROM prefs ORDER BY key", -1,
                                &raw, nullptr);
    Stmt stmt(raw);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            out.push_back(entryFromRow(raw, 1, columnText(raw, 0)));
        }
    }
    if (rc != SQLITE_DONE) {
        log::error("preference store {}: cannot list the keys: {}", impl_->label(),
                   sqlite3_errmsg(impl_->db.get()));
    }
    if (impl_->kept.empty()) return out;
    // Kept writes over the saved ones, still in key order.
    std::map<std::string, PrefEntry> merged;
    for (PrefEntry& e : out) merged.emplace(e.key, std::move(e));
    for (const auto& [key, e] : impl_->kept) merged.insert_or_assign(key, e);
    out.clear();
    for (auto& [key, e] : merged) out.push_back(std::move(e));
    return out;
}

bool PrefsStore::deleteAll() {
    impl_->kept.clear();
    const int rc = sqlite3_exec(impl_->db.get(), "DELETE FROM prefs", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        log::error("preference store {}: cannot delete the keys: {}", impl_->label(),
                   sqlite3_errmsg(impl_->db.get()));
        return false;
    }
    return true;
}

std::size_t PrefsStore::keptWrites() const {
    return impl_->kept.size();
}

bool PrefsStore::saveKeptWrites() {
    return impl_->retryKept(true);
}

const std::filesystem::path& PrefsStore::path() const {
    return impl_->path;
}
bool PrefsStore::isInMemory() const {
    return impl_->inMemory;
}
const std::string& PrefsStore::openError() const {
    return impl_->openError;
}
const std::filesystem::path& PrefsStore::setAsidePath() const {
    return impl_->setAsidePath;
}

}  // namespace ls
