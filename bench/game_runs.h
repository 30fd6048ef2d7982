#pragma once
// Timed runs over the shipped content, for bench_game: each returns what a player waits for,
// in seconds of wall-clock time. Every run opens its own headless game on a fresh data folder.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ls::bench {

// A fresh folder for one run's data, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Open the game (settings, services, registry, catalog), load its first scene and step until
// the main menu has run its first frame.
double launchToMenu(const std::filesystem::path& contentRoot);

struct SceneLoadTimes {
    std::vector<double> cold;  // the first load in a fresh game: every file read and compiled
    std::vector<double> warm;  // the next (as on every Next): prefabs compiled already
    double parseOnly = 0;      // reading and parsing the scene's file and all its prefabs
    int files = 0;             // how many files that is
};
// Load `scene` to its first frame (parse, build, bind, start hooks), cold and again, each in
// `iterations` fresh games.
SceneLoadTimes loadScene(const std::filesystem::path& contentRoot, const std::string& scene,
                         int iterations);
// Only read and parse `scene`'s file and every prefab file it uses, once each.
double parseSceneFiles(const std::filesystem::path& contentRoot, const std::string& scene,
                       int* files = nullptr);

struct AutoplayFrames {
    // Per stored activity index: every headless frame's time while that level was in play.
    std::map<int, std::vector<double>> levelFrames;
    double wall = 0;      // the whole bot run
    double gameTime = 0;  // game seconds it covered
    int activities = 0;
    bool allPlayed = false;  // every activity won or skipped
};
// The autoplay bot's whole game in this process, with every frame timed.
AutoplayFrames autoplayTimed(const std::filesystem::path& contentRoot);

struct CommandRun {
    double wall = 0;
    double gameTime = 0;  // read from its summary line
    double peakRssMiB = 0;
    int exitCode = -1;
};
// `lifesim autoplay` as a player runs it: a child process, timed, with its peak resident memory.
CommandRun runAutoplayCommand(const std::filesystem::path& lifesim);

double median(std::vector<double> values);
double percentile(std::vector<double> values, double p);

}  // namespace ls::bench
