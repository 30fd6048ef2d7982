#pragma once
// The preference store: integers, floats and texts by key, kept in one SQLite file
// (`prefs.sqlite` in the data directory, WAL journal). Every write goes to the file at once and a
// write that returned survives a crash of the process. Reads go to the file too: nothing is
// cached, so a value written is read back at once by every accessor.
//
// Each key holds one value of one type; writing a key with another setter replaces value and
// type. A read through an accessor of another type returns the default (an int read of a text key
// gives the default, as does a float read of an int key).
//
// A write never blocks the frame: when the file cannot take it now (another process holds the
// write lock, the file is read-only, the disk is full) it is kept in memory, read back from
// there, retried a few times a second as the store is used and once more when the store closes;
// the log says so once. A read-only store is reported at open.
//
// A store that cannot be used because it is damaged (not a database, failed integrity check, a
// schema that is not ours) is renamed aside, with its -wal and -shm, reported once in the log with
// both paths, and a fresh one is started. A store that cannot be opened at all (missing directory,
// locked, no permission) is left alone and an in-memory store is used for the run, with an error
// in the log: the game always keeps running.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ls {

// How much a returned write survives. ProcessCrash (WAL, synchronous=NORMAL) survives any crash or
// kill of the process; a power cut may lose the last writes but never damages the file.
// PowerLoss (synchronous=FULL) also syncs the WAL to the disk on every write, at the cost of one
// fsync per write.
enum class PrefsDurability { ProcessCrash, PowerLoss };

enum class PrefType { Int, Float, Text };

const char* prefTypeName(PrefType type);  // "int", "float", "text"

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    std::int64_t intValue = 0;  // Int (always within 32 bits when written by this store)
    double floatValue = 0.0;    // Float
    std::string textValue;      // Text
};

class PrefsStore {
public:
    // The usual file name inside the data directory.
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens or creates the store at `file`. Never fails: see the top of this file.
    static PrefsStore open(const std::filesystem::path& file,
                           PrefsDurability durability = PrefsDurability::ProcessCrash);
    // A store that lives only as long as this object.
    static PrefsStore openInMemory();

    PrefsStore(PrefsStore&&) noexcept;
    PrefsStore& operator=(PrefsStore&&) noexcept;
    ~PrefsStore();

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getText(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setText(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    std::optional<PrefEntry> entry(std::string_view key) const;
    // Every entry, ordered by key (bytewise).
    std::vector<PrefEntry> entries() const;
    // Removes every key. Only for `lifesim prefs reset`: the game never deletes a key.
    bool deleteAll();

    // Writes kept in memory because the file could not take them yet.
    std::size_t keptWrites() const;
    // Tries to save the kept writes now; true when none is left.
    bool saveKeptWrites();

    // The file this store was asked to use (also when it fell back to memory).
    const std::filesystem::path& path() const;
    // True when the store lives in memory: asked for, or because the file could not be opened.
    bool isInMemory() const;
    // Why the file could not be used, when the store fell back to memory; empty otherwise.
    const std::string& openError() const;
    // Where a damaged store was set aside at open; empty when nothing was.
    const std::filesystem::path& setAsidePath() const;

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ls
