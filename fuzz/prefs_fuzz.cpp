// A stored preference value of any kind and bytes (as another program or a damaged write may
// leave one), read back by the store and shown by `lifesim prefs list` and `get`.
//   input: one byte for the kind (integer, real, text, blob), the key up to the first NUL,
//   then the value's bytes.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "app/prefs_command.h"
#include "fuzz/fuzz_content.h"
#include "platform/prefs/prefs_store.h"

using namespace ls;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzz::quietLog(), true);
    (void)ready;
    if (size < 1) return 0;
    const std::filesystem::path dir = fuzz::contentDir() / "data";
    const std::filesystem::path file = dir / PrefsStore::kFileName;
    static const bool made = [&] {
        std::filesystem::create_directories(dir);
        PrefsStore::open(file).setInt("made", 1);
        return true;
    }();
    (void)made;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const std::size_t rest = size - 1;
    const std::size_t keyLength = strnlen(bytes, rest);
    const std::string key(bytes, keyLength);
    const std::string value =
        keyLength < rest ? std::string(bytes + keyLength + 1, rest - keyLength - 1) : std::string();

    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 0;
    sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", -1, &insert, nullptr);
    sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    switch (data[0] % 4) {
        case 0: {
            std::int64_t v = 0;
            std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
            sqlite3_bind_int64(insert, 2, v);
            break;
        }
        case 1: {
            double v = 0;
            std::memcpy(&v, value.data(), std::min(value.size(), sizeof v));
            sqlite3_bind_double(insert, 2, v);
            break;
        }
        case 2:
            sqlite3_bind_text64(insert, 2, value.data(), value.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            break;
        default:
            sqlite3_bind_blob64(insert, 2, value.data(), value.size(), SQLITE_TRANSIENT);
    }
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    sqlite3_close(db);

    {
        PrefsStore store = PrefsStore::open(file);
        (void)store.getInt(key);
        (void)store.getFloat(key);
        (void)store.getText(key);
        (void)store.entries();
    }
    std::ostringstream out, err;
    runPrefsCommand(dir, {"list"}, false, out, err);
    runPrefsCommand(dir, {"get", key}, false, out, err);
    return 0;
}
