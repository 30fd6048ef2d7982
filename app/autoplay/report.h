#pragma once
// The autoplay bot's output: permanent lines (one per activity, the summary) and a progress bar.
// On a terminal the bar is redrawn in place on the last line, under the permanent ones; to
// anything else only the permanent lines go, each activity line carrying the bar as it stood.

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

namespace ls::autoplay {

// "[#####...............]": `fraction` (clamped to 0..1) of `width` cells filled.
std::string barText(double fraction, int width = 20);

class Report {
public:
    Report(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
    ~Report() { clearBar(); }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // A line that stays.
    void line(std::string_view text);
    // The live bar (terminal only; nothing otherwise). Cheap to call every frame: it redraws at
    // most ten times a second of wall-clock time.
    void bar(double fraction, std::string_view caption);
    bool terminal() const { return terminal_; }

private:
    void clearBar();

    std::ostream& out_;
    bool terminal_;
    bool barShown_ = false;
    std::chrono::steady_clock::time_point drawnAt_;
};

}  // namespace ls::autoplay
