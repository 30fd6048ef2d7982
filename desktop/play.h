#pragma once
// `lifesim play` (and plain `lifesim`): the game in a window, in real time at up to 60 frames a
// second, from the first scene. Without a display it says so and returns 1, except for
// screenshot runs, which render offscreen (SDL's EGL surface) when there is no display.
//
// A screenshot run (`--screenshot FILE`) steps the game at the fixed frame time of headless
// runs, as fast as it can, so the same frames give the same picture; after `--frames N` frames
// (default 60) it writes the PNG and exits.
//
// With `--dev`, F1 shows and hides the inspector (desktop/inspector.h), open at launch, and
// changed scene, prefab and asset files are reloaded while the game runs (desktop/live_reload.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace ls {

// A press and release of the mouse at a window point (pixels from the top-left corner), the
// press at the start of frame `frame` and the release a frame later: real input for screenshot
// runs of a state behind a button.
struct ScriptedTap {
    int x = 0;
    int y = 0;
    int frame = 1;
};

struct PlayOptions {
    CommonOptions common;
    std::filesystem::path contentRoot;  // holds scenes/, assets/, config/
    int width = 1280;                   // --window WxH|phone|tablet
    int height = 720;
    bool fullscreen = false;     // --fullscreen
    std::string screenshotFile;  // --screenshot FILE
    int frames = 0;              // --frames N: stop after N frames; 0 runs until the window closes
    std::string scene;           // --scene NAME|FILE: start there instead of the first scene
    bool stats = false;          // --stats: report frame times and draw calls at the end
    bool dev = false;            // --dev: the inspector (F1) open, live reload on
    std::string inspect;         // --inspect PATH: the object the inspector shows at launch
    std::string recordFile;      // --record FILE.scenario: the playthrough written as a scenario
    std::vector<ScriptedTap> taps;  // --tap X,Y@FRAME (any number)
};

inline constexpr int kDefaultScreenshotFrames = 60;

// Exit codes: 0 after the window was closed (or the frames ran), 1 when it cannot run (no
// display, no window, a first scene that does not load, a screenshot that cannot be written),
// 2 for bad settings.
int runPlay(const PlayOptions& options);

// "1280x720" (or "1280X720"), "phone" (1560 x 720, 19.5:9 landscape) or "tablet" (1024 x 768,
// 4:3); false for anything else, or sizes outside 64..16384.
bool parseWindowSize(std::string_view text, int& width, int& height);

// "X,Y@FRAME": a point of the window (0 or more each) and a frame (1 or more); false otherwise.
bool parseTap(std::string_view text, ScriptedTap& tap);

}  // namespace ls
