#include "app/check_command.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <string>
#include <vector>

#include "app/registry_setup.h"
#include "platform/data/json_text.h"
#include "platform/data/registry.h"
#include "platform/data/scene_manager.h"
#include "platform/services/settings.h"

namespace ls {

namespace {

// The deployed settings: their own errors, and a first scene that exists.
std::vector<std::string> checkSettings(const std::filesystem::path& dir,
                                       const std::filesystem::path& runSettings) {
    std::vector<std::string> problems;
    const std::filesystem::path file = dir / "config" / "settings.json";
    std::error_code ec;
    Settings settings;
    const bool deployed = std::filesystem::exists(file, ec);
    if (!deployed && runSettings.empty()) return problems;  // defaults apply
    if (deployed) {
        const FileText in = readFileText(file.string());
        problems = in.ok() ? settings.loadText(in.text, "config/settings.json")
                           : std::vector<std::string>{"config/settings.json: " + in.error};
    }
    if (!runSettings.empty()) {
        for (std::string& p : settings.loadFile(runSettings)) problems.push_back(std::move(p));
    }
    const std::string first = settings.getText("firstScene");
    if (!std::filesystem::is_regular_file(dir / "scenes" / (first + ".json"), ec))
        problems.push_back(
            fmt::format("config/settings.json: firstScene: no scene file scenes/{}.json", first));
    return problems;
}

}  // namespace

int runCheckCommand(const std::filesystem::path& contentDir, std::ostream& out, std::ostream& err,
                    const std::filesystem::path& settingsFile) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        fmt::print(err, "lifesim check: {} is not a folder\n", contentDir.string());
        return 1;
    }
    Registry registry;
    registerAll(registry);
    CheckReport report = checkContent(registry, contentDir);
    std::vector<std::string> settingProblems = checkSettings(contentDir, settingsFile);

    for (const std::string& p : settingProblems) fmt::print(out, "{}\n", p);
    for (const DataError& e : report.errors) fmt::print(out, "{}\n", e.text());
    const std::size_t problems = report.errors.size() + settingProblems.size();
    const std::string what = fmt::format("{} scene file{} and {} asset file{}", report.sceneFiles,
                                         report.sceneFiles == 1 ? "" : "s", report.assetFiles,
                                         report.assetFiles == 1 ? "" : "s");
    if (problems > 0) {
        fmt::print(out, "{} problem{} in {}\n", problems, problems == 1 ? "" : "s", what);
        return 1;
    }
    fmt::print(out, "checked {} ({} objects, {} components): no problems\n", what, report.objects,
               report.components);
    return 0;
}

}  // namespace ls
