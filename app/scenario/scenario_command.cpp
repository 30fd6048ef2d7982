#include "app/scenario/scenario_command.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <cstdlib>
#include <iostream>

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
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ec;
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
        if (!read.error) read.error = scenario::checkNames(read.script, names);
        if (read.error) {
            printReadError(err, file, *read.error);
            unreadable = true;
            continue;
        }
        const scenario::Script& script = read.script;

        const TemporaryDirectory dataDir;
        if (dataDir.path().empty()) {
            fmt::print(err, "{}: cannot make a temporary data directory\n", file);
            unreadable = true;
            continue;
        }
        RuntimeConfig config;
        config.contentRoot = root;
        config.dataDir = dataDir.path();
        config.settings = base;
        bool settingsTaken = true;
        for (const scenario::SettingOverride& s : script.settings) {
            // Checked when read already; kept for keys a later settings schema refuses.
            if (const std::string e = config.settings.set(s.key, s.value); !e.empty()) {
                printReadError(err, file, {s.line, e});
                settingsTaken = false;
            }
        }
        if (!settingsTaken) {
            unreadable = true;
            continue;
        }
        config.seed = script.seed.value_or(options.seed.value_or(1));
        config.frameTime = script.frameTime;
        for (const scenario::SceneMapping& m : script.maps)
            config.sceneMaps.emplace_back(m.scene, m.file);

        logRecord::clear();
        Result<std::unique_ptr<Runtime>> runtime = Runtime::open(std::move(config));
        if (!runtime) {
            fmt::print(err, "{}: cannot run: {}\n", file, runtime.error());
            unreadable = true;
            continue;
        }
        Runtime& rt = **runtime;
        for (const scenario::PrefPreset& p : script.prefs) {
            if (p.isText)
                rt.services().prefs.setText(p.key, p.textValue);
            else
                rt.services().prefs.setInt(p.key, p.intValue);
        }
        const scenario::Tally t = scenario::runSteps(script, rt, out);
        total.passed += t.passed;
        total.failed += t.failed;
    }
    fmt::print(out, "{} passed, {} failed\n", total.passed, total.failed);
    out.flush();
    if (unreadable) return 2;
    return total.failed > 0 ? 1 : 0;
}

}  // namespace ls
