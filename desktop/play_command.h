#pragma once
// `lifesim play` on the command line: the window options of the `play` subcommand, and the run
// with the common options and the content root the app resolved.

#include <filesystem>

#include "desktop/play.h"

namespace CLI {
class App;
}

namespace ls {

// Adds --window WxH, --fullscreen, --screenshot FILE, --frames N and --scene NAME|FILE to
// `play`, read into `options` (which must outlive the parse).
void addPlayOptions(CLI::App& play, PlayOptions& options);

// Runs the window with those options (plain `lifesim`: their defaults).
int runPlayCommand(PlayOptions options, const CommonOptions& common,
                   const std::filesystem::path& contentRoot);

}  // namespace ls
