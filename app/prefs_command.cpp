/*
 * Checks the words of the command, looks for the store file in the data directory, and only then
 * hands over to the function for the verb. Those functions open the store through one shared
 * helper, which turns an unusable store into a message and an exit code of 1. Opening can create a
 * store, so the cases where no file exists are answered before anything is opened. Results go to
 * `out`, while refusals and warnings go to `err`.
 */
#include "app/prefs_command.h"

#include "platform/core/quoted.h"
#include "platform/prefs/prefs_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

namespace ls {

namespace {

constexpr const char* kUsage = "usage: lifesim prefs list | get KEY | reset --yes";

// Text as the table shows it: quoted, with control characters escaped.
std::string quotedText(std::string_view text) {
    return ls::quoted(text);
}

// In the table, text is quoted and escaped so that a line break in a value cannot split a row.
// `get` passes false and prints the text exactly as stored.
std::string valueText(const PrefEntry& e, bool forTable) {
    switch (e.type) {
        case PrefType::Int:
            return std::to_string(e.intValue);
        case PrefType::Float:
            return fmt::format("{}", e.floatValue);
        case PrefType::Text:
            return forTable ? quotedText(e.textValue) : e.textValue;
    }
    // Reached only if the type holds a value outside the three enumerators.
    return {};
}

// Keys are shown bare unless they would break the table.
std::string keyText(const std::string& key) {
    // The bound 0x20 takes in the space as well as the control characters. Without the cast to
    // unsigned, the bytes of a UTF-8 letter could be negative where char is signed, and such keys
    // would be quoted too.
    const bool plain = !key.empty() && std::none_of(key.begin(), key.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '"';
    });
    return plain ? key : quotedText(key);
}

// Terminal columns of UTF-8 text, counting each code point as one.
std::size_t columns(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx and are skipped. "é" is two bytes, 0xC3 0xA9, and
    // counts as one column.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t width) {
    // The min() keeps the unsigned subtraction from wrapping: text wider than `width` gets no
    // padding and is not cut.
    return text + std::string(width - std::min(width, columns(text)), ' ');
}

// The store of `dataDir`, or nothing (and a message) when there is none or it cannot be used.
std::optional<PrefsStore> openExisting(const std::filesystem::path& file, std::ostream& err) {
    PrefsStore store = PrefsStore::open(file);
    // A store held in memory means the file could not be opened. Going on would show an empty
    // list, or report a deletion that never touched the file.
    if (store.isInMemory()) {
        err << fmt::format("prefs: cannot open the preference store {}: {}\n", file.string(),
                           store.openError());
        return std::nullopt;
    }
    // A damaged store is a warning, not a failure: the caller goes on with the fresh one, so
    // `list` then finds whatever that holds.
    if (!store.setAsidePath().empty()) {
        err << fmt::format(
            "prefs: the preference store was damaged; it was set aside as {} and a "
            "fresh one started\n",
            store.setAsidePath().string());
    }
    return store;
}

int list(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::optional<PrefsStore> store = openExisting(file, err);
    if (!store) return 1;
    const std::vector<PrefEntry> entries = store->entries();
    if (entries.empty()) {
        out << fmt::format("no saved preferences in {}\n", file.string());
        return 0;
    }
    // The header is an ordinary first row, so its words count towards the column widths and are
    // padded like the rest.
    std::vector<std::array<std::string, 3>> rows = {{"KEY", "TYPE", "VALUE"}};
    for (const PrefEntry& e : entries) {
        rows.push_back({keyText(e.key), prefTypeName(e.type), valueText(e, true)});
    }
    // Widths are measured in a first pass over all rows and used in a second. The last column
    // needs none because nothing follows it.
    std::size_t keyWidth = 0, typeWidth = 0;
    for (const auto& row : rows) {
        keyWidth = std::max(keyWidth, columns(row[0]));
        typeWidth = std::max(typeWidth, columns(row[1]));
    }
    for (const auto& row : rows) {
        out << padded(row[0], keyWidth) << "  " << padded(row[1], typeWidth) << "  " << row[2]
            << "\n";
    }
    return 0;
}

int get(const std::filesystem::path& file, const std::string& key, std::ostream& out,
        std::ostream& err) {
    std::optional<PrefsStore> store = openExisting(file, err);
    if (!store) return 1;
    // A missing key is an error with exit code 1, which keeps it distinct from a key whose stored
    // text is empty.
    const std::optional<PrefEntry> e = store->entry(key);
    if (!e) {
        err << fmt::format("prefs: no preference named {} in {}\n", quotedText(key), file.string());
        return 1;
    }
    out << valueText(*e, false) << "\n";
    return 0;
}

int reset(const std::filesystem::path& file, bool yes, std::ostream& out, std::ostream& err) {
    // The refusal comes before the store is opened, so a reset without --yes touches nothing on
    // disk. runPrefsCommand relies on this when there is no store file.
    if (!yes) {
        err << fmt::format(
            "prefs: reset deletes every saved preference in {}; pass --yes to do it\n",
            file.string());
        return 1;
    }
    std::optional<PrefsStore> store = openExisting(file, err);
    if (!store) return 1;
    // The count is taken before the deletion, as afterwards there would be nothing left to count.
    const std::size_t count = store->entries().size();
    if (!store->deleteAll()) {
        err << fmt::format("prefs: cannot delete the preferences in {}\n", file.string());
        return 1;
    }
    out << fmt::format("deleted {} saved preference{} from {}\n", count, count == 1 ? "" : "s",
                       file.string());
    return 0;
}

}  // namespace

int runPrefsCommand(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                    bool yes, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = dataDir / PrefsStore::kFileName;
    const std::string verb = args.empty() ? "" : args.front();
    // The number of words includes the verb itself: `get Cash` is two, `list` is one. A missing or
    // an extra word leads to the usage line.
    const std::size_t wanted = verb == "get" ? 2 : 1;
    if ((verb != "list" && verb != "get" && verb != "reset") || args.size() != wanted) {
        err << "prefs: " << kUsage << "\n";
        return 1;
    }
    // The overloads taking an error code do not throw, so a path that cannot be examined does not
    // end the program with an exception.
    std::error_code ec;
    if (std::filesystem::exists(dataDir, ec) && !std::filesystem::is_directory(dataDir, ec)) {
        err << fmt::format("prefs: the data directory {} is a file, not a folder\n",
                           dataDir.string());
        return 1;
    }
    if (!std::filesystem::exists(file, ec)) {
        // Nothing was ever saved here; do not create a store just to look into it.
        if (verb == "get") {
            err << fmt::format("prefs: no preference named {}: nothing is saved in {}\n",
                               quotedText(args[1]), dataDir.string());
            return 1;
        }
        // Without --yes, reset() returns its refusal before opening anything, so the user gets the
        // same message as with a store and no file is created.
        if (verb == "reset" && !yes) return reset(file, yes, out, err);
        // Reached by `list` and by a confirmed reset: having nothing to show or delete counts as
        // success.
        out << fmt::format("no saved preferences in {}\n", dataDir.string());
        return 0;
    }
    if (verb == "list") return list(file, out, err);
    if (verb == "get") return get(file, args[1], out, err);
    return reset(file, yes, out, err);
}

}  // namespace ls
