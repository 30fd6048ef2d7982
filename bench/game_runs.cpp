/*
 * Runs the game headless and takes the times that bench_game prints, in seconds. The in-process
 * measurements open a Runtime on a new scratch data folder, so saved state from one cannot change
 * the next, and declare that folder before the Runtime so that it is removed last.
 * runAutoplayCommand starts the program as a child process instead, to get its own wall time and
 * peak memory. Failures to open, load, parse or start a process are thrown as runtime_error.
 */
#include "bench/game_runs.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/autoplay/bot.h"
#include "app/autoplay/report.h"
#include "platform/core/system.h"
#include "platform/core/world.h"
#include "platform/data/json_text.h"
#include "platform/data/scene_manager.h"
#include "platform/services/services.h"
#include "runtime/runtime.h"
#include "saves/player_prefs_manager.h"

namespace ls::bench {

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A headless game on `dataDir`, with the deployed settings; throws when it cannot open.
std::unique_ptr<Runtime> openGame(const std::filesystem::path& contentRoot,
                                  const std::filesystem::path& dataDir) {
    RuntimeConfig config;
    config.contentRoot = contentRoot;
    config.dataDir = dataDir;
    config.openLogFile = false;
    // The settings must load before the game opens with them; only the first error goes into the
    // message.
    if (const auto errors = loadRunSettings(config.settings, contentRoot, {}); !errors.empty())
        throw std::runtime_error("settings: " + errors.front());
    Result<std::unique_ptr<Runtime>> opened = Runtime::open(std::move(config));
    if (!opened) throw std::runtime_error("cannot open the game: " + opened.error());
    // Moves the pointer out of the Result, since a unique_ptr cannot be copied.
    return std::move(*opened);
}

// Turns a failed Status into an exception, so that the callers can time the load without checking
// it.
void loadNow(Runtime& rt, const std::string& scene) {
    if (const Status loaded = rt.scenes().loadSceneNow(scene); !loaded)
        throw std::runtime_error("cannot load \"" + scene + "\": " + loaded.error);
}

// Times each frame from after the scene loads of its start (the scene manager's own stage) to
// the end of its systems' work; added last, so its hooks run after every other system's.
class FrameClock : public System {
public:
    // Keeps a reference, so the scene manager must outlive this system.
    explicit FrameClock(const SceneManager& scenes) : scenes_(scenes) {}

    void beginFrame(World&) override {
        // Scene and level are read once at the start of the frame; if the frame changes either,
        // its time still goes to the level it began in.
        inGame_ = scenes_.activeSceneName() == "GamePlayScene 1";
        if (inGame_) level_ = PlayerPrefsManager::ActivityPref();
        start_ = Clock::now();
    }
    void endFrame(World&) override {
        if (inGame_) frames[level_].push_back(since(start_));
    }

    // Seconds per frame, keyed by level. autoplayTimed takes the map once the play is over.
    std::map<int, std::vector<double>> frames;

private:
    const SceneManager& scenes_;
    bool inGame_ = false;
    int level_ = 0;
    Clock::time_point start_;
};

// Every prefab file a scene's object entries use, found the way the loader looks: next to the
// file that names it first, then under scenes/.
void collectPrefabs(const nlohmann::json& j, const std::filesystem::path& fromDir,
                    const std::filesystem::path& scenesDir,
                    std::vector<std::filesystem::path>& out) {
    // Only adds files to out and does not open them; parseSceneFiles reads each one and calls this
    // again for the prefabs nested in it.
    if (j.is_array()) {
        for (const nlohmann::json& e : j) collectPrefabs(e, fromDir, scenesDir, out);
        return;
    }
    if (!j.is_object()) return;
    if (auto it = j.find("prefab"); it != j.end() && it->is_string()) {
        const std::string rel = it->get<std::string>();
        std::filesystem::path file = fromDir / rel;
        if (!std::filesystem::exists(file)) file = scenesDir / rel;
        out.push_back(file.lexically_normal());
    }
    // Goes down only into child entries, so a "prefab" key inside component data is not taken for
    // a file.
    for (const auto& [key, value] : j.items())
        if (key == "objects" || key == "children") collectPrefabs(value, fromDir, scenesDir, out);
}

}  // namespace

ScratchDir::ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lifesim-bench-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the six X characters, so it needs
    // the string's own writable buffer.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // A destructor must not throw, hence the error_code overload; a folder that cannot be removed
    // is left behind.
    std::filesystem::remove_all(path_, ec);
}

double launchToMenu(const std::filesystem::path& contentRoot) {
    const ScratchDir data;
    const Clock::time_point start = Clock::now();
    std::unique_ptr<Runtime> rt = openGame(contentRoot, data.path());
    loadNow(*rt, rt->services().settings.getText("firstScene"));
    // The splash waits in game time; headless frames take no real time to wait, only to run.
    for (int frame = 0; frame < 100000; ++frame) {
        rt->step();  // a finished load swaps in at the start of a frame, which then runs it
        // Tested after the step, so the time includes the first frame that ends with the menu
        // active. The frame limit turns a launch that never gets there into an error instead of an
        // endless loop.
        if (rt->scenes().activeSceneName() == "MainMenu") return since(start);
    }
    throw std::runtime_error("the main menu never came up");
}

double parseSceneFiles(const std::filesystem::path& contentRoot, const std::string& scene,
                       int* files) {
    const std::filesystem::path scenesDir = contentRoot / "scenes";
    // Reading the files counts towards the time as well as parsing them.
    const Clock::time_point start = Clock::now();
    std::vector<std::filesystem::path> todo{scenesDir / (scene + ".json")};
    std::set<std::filesystem::path> seen;
    while (!todo.empty()) {
        const std::filesystem::path file = todo.back();
        todo.pop_back();
        // Each file is parsed once however many entries use it, and prefabs that name each other
        // cannot keep the loop going.
        if (!seen.insert(file).second) continue;
        const FileText text = readFileText(file.string());
        if (!text.ok()) throw std::runtime_error(file.string() + ": " + text.error);
        const JsonText parsed = parseJsonText(text.text);
        if (!parsed.ok) throw std::runtime_error(file.string() + ": " + parsed.error);
        collectPrefabs(parsed.doc, file.parent_path(), scenesDir, todo);
    }
    if (files != nullptr) *files = static_cast<int>(seen.size());
    return since(start);
}

SceneLoadTimes loadScene(const std::filesystem::path& contentRoot, const std::string& scene,
                         int iterations) {
    SceneLoadTimes times;
    for (int i = 0; i < iterations; ++i) {
        const ScratchDir data;
        std::unique_ptr<Runtime> rt = openGame(contentRoot, data.path());
        // The same Runtime loads the scene twice. The first pass goes to cold and the second to
        // warm, when the game already holds what the first one prepared, so the order of the list
        // matters.
        for (std::vector<double>* into : {&times.cold, &times.warm}) {
            const Clock::time_point start = Clock::now();
            loadNow(*rt, scene);
            rt->step();  // the first frame: its start hooks
            into->push_back(since(start));
        }
    }
    std::vector<double> parses;
    for (int i = 0; i < iterations; ++i)
        parses.push_back(parseSceneFiles(contentRoot, scene, &times.files));
    times.parseOnly = median(parses);
    return times;
}

AutoplayFrames autoplayTimed(const std::filesystem::path& contentRoot) {
    const ScratchDir data;
    std::unique_ptr<Runtime> rt = openGame(contentRoot, data.path());
    // Added once the game is open, so that it comes after the game's own systems, which FrameClock
    // relies on.
    FrameClock& clock = rt->world().addSystem<FrameClock>(rt->scenes());
    const Clock::time_point start = Clock::now();
    loadNow(*rt, rt->services().settings.getText("firstScene"));
    std::ostringstream lines;
    autoplay::Report report(lines, false);
    const autoplay::PlayResult played = autoplay::playActivities(*rt, {}, report);
    AutoplayFrames out;
    out.wall = since(start);
    out.gameTime = rt->world().time().time;
    out.activities = static_cast<int>(played.activities.size());
    // Needs all three: play did not stop early, as many activities were played as planned, and
    // each was won or skipped. The count matters because all_of is also true for a list cut short.
    out.allPlayed =
        played.stopped.empty() && out.activities == played.planned &&
        std::all_of(played.activities.begin(), played.activities.end(), [](const auto& a) {
            return a.outcome == autoplay::Outcome::Won || a.outcome == autoplay::Outcome::Skipped;
        });
    // The clock belongs to the Runtime's world, which ends with this function, so the frames have
    // to be moved out first.
    out.levelFrames = std::move(clock.frames);
    return out;
}

CommandRun runAutoplayCommand(const std::filesystem::path& lifesim) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    // Built before the fork, so the child has its path ready and only makes system calls.
    const std::string program = lifesim.string();
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(program.c_str(), program.c_str(), "autoplay", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves without running the parent's exit handlers
        // or writing out its copied buffers, and 127 is the shell's code for a command that was
        // not found.
        _exit(127);
    }
    // The parent must close its copy of the write end, or read would never report the end of the
    // output.
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    // Reads to the end before waiting: a child that fills the pipe would block, and waiting for it
    // first would hang both.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the resources of this one child, where getrusage would mix in the earlier
    // runs.
    if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("wait4 failed");
    CommandRun run;
    run.wall = since(start);
    // A child ended by a signal has no exit code and is reported as -1, so it counts as failed.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    // Takes the game time from the command's printed text: "1234.5 s of game time" gives 1234.5.
    // Without such text the field keeps its default.
    std::smatch m;
    if (std::regex_search(output, m, std::regex(R"(([0-9.]+) s of game time)")))
        run.gameTime = std::stod(m[1].str());
    return run;
}

double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Picks the nearest element and does not interpolate. For 20 values and p 0.5 the position 9.5
    // rounds to 10, the eleventh smallest; for 1,000 values and p 0.99 it is 989. The min below
    // keeps a p above 1 on the last element.
    const auto at =
        static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[std::min(at, values.size() - 1)];
}

}  // namespace ls::bench
