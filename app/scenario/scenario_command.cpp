/*
 * Runs scenario files one after another and turns the results into a report and an exit code. The
 * scripts read from a file have their names checked against one shared registry before the first
 * of them runs. Each script then gets its own temporary directory, its own copy of the base
 * settings and its own Runtime, so one run's data does not carry into the next. What keeps a
 * script from running goes to the error stream, and the tallies of those that ran are summed.
 */
#include "app/scenario/scenario_command.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/content.h"
#include "app/scenario/parser.h"
#include "app/scenario/runner.h"
#include "platform/data/registry.h"
#include "platform/services/services.h"
#include "runtime/registry_setup.h"
#include "runtime/runtime.h"

namespace ls {

namespace {

// A fresh directory for one scenario's data, removed with everything in it afterwards.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "lifesim-scenario-XXXXXX").string();
        // mkdtemp writes the unique suffix over the X's in the buffer itself, so the pattern has
        // to be a writable string. On failure path_ stays empty, which runScript tests before
        // going on.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // Empty when none could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void printReadError(std::ostream& err, const std::string& file, const scenario::ReadError& e) {
    if (e.line > 0)
        fmt::print(err, "{}:{}: {}\n", file, e.line, e.reason);
    else
        fmt::print(err, "{}: {}\n", file, e.reason);
}

// Runs one script from a fresh data directory on a runtime of its own; none when it cannot run.
std::optional<scenario::Tally> runScript(const scenario::Script& script, const Settings& base,
                                         const std::filesystem::path& root,
                                         const CommonOptions& options, std::ostream& out,
                                         std::ostream& err) {
    const std::string& file = script.file;
    // Declared before the runtime, so it is destroyed after it: the directory outlasts the runtime
    // that uses it.
    const TemporaryDirectory dataDir;
    if (dataDir.path().empty()) {
        fmt::print(err, "{}: cannot make a temporary data directory\n", file);
        return std::nullopt;
    }
    RuntimeConfig config;
    config.contentRoot = root;
    config.dataDir = dataDir.path();
    config.settings = base;
    // A flag instead of an early return, so that each refused setting is reported and not just the
    // first.
    bool settingsTaken = true;
    for (const scenario::SettingOverride& s : script.settings) {
        // Checked when read already; kept for keys a later settings schema refuses.
        if (const std::string e = config.settings.set(s.key, s.value); !e.empty()) {
            printReadError(err, file, {s.line, e});
            settingsTaken = false;
        }
    }
    if (!settingsTaken) return std::nullopt;
    // The script's seed wins over the command's: 7 in the script and 3 in the options give 7, 3 in
    // the options alone gives 3, neither gives 1.
    config.seed = script.seed.value_or(options.seed.value_or(1));
    config.frameTime = script.frameTime;
    for (const scenario::SceneMapping& m : script.maps)
        config.sceneMaps.emplace_back(m.scene, m.file);

    logRecord::clear();
    Result<std::unique_ptr<Runtime>> runtime = Runtime::open(std::move(config));
    if (!runtime) {
        fmt::print(err, "{}: cannot run: {}\n", file, runtime.error());
        return std::nullopt;
    }
    Runtime& rt = **runtime;
    // Preferences are set through the runtime's services, so this has to come after open, and
    // before runSteps so that the first step finds them in place.
    for (const scenario::PrefPreset& p : script.prefs) {
        if (p.isText)
            rt.services().prefs.setText(p.key, p.textValue);
        else
            rt.services().prefs.setInt(p.key, p.intValue);
    }
    return scenario::runSteps(script, rt, out);
}

}  // namespace

int runScenarioCommand(const std::vector<std::string>& files, const CommonOptions& options) {
    return runScenarioCommand(files, options, std::cout, std::cerr);
}

int runScenarioCommand(const std::vector<std::string>& files, const CommonOptions& options,
                       std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        fmt::print(err, "usage: lifesim scenario FILE...\n");
        return 2;
    }
    if (options.logLevel) log::setConsoleLevel(*options.logLevel);
    const std::filesystem::path root = contentRoot();

    Settings base;
    const std::vector<std::string> settingErrors =
        loadRunSettings(base, root, options.settingsFile);
    if (!settingErrors.empty()) {
        for (const std::string& e : settingErrors) fmt::print(err, "{}\n", e);
        return 2;
    }
    Registry names;
    registerAll(names);

    scenario::Tally total;
    bool unreadable = false;
    for (const std::string& file : files) {
        scenario::ReadResult read = scenario::readScript(file);
        for (const scenario::Script& script : read.runs) {
            if (read.error) break;
            // All scripts of the file are checked before any runs: a bad name in the third case
            // keeps the first two from running as well.
            read.error = scenario::checkNames(script, names);
            if (read.error && !script.caseName.empty())
                read.error->reason += " (" + script.caseName + ")";
        }
        if (read.error) {
            printReadError(err, file, *read.error);
            unreadable = true;
            continue;
        }
        for (const scenario::Script& script : read.runs) {
            const std::optional<scenario::Tally> t =
                runScript(script, base, root, options, out, err);
            if (!t) {
                unreadable = true;
                continue;
            }
            total.passed += t->passed;
            total.failed += t->failed;
        }
    }
    fmt::print(out, "{} passed, {} failed\n", total.passed, total.failed);
    out.flush();
    // An unreadable scenario outranks failed steps: 3 failures and one unreadable file give 2, not
    // 1.
    if (unreadable) return 2;
    return total.failed > 0 ? 1 : 0;
}

}  // namespace ls
