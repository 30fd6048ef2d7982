/*
 * Keeps at most one progress bar on the stream: bar() draws it, and line() wipes it before
 * printing, so permanent text takes its place. Wiping also clears the shown flag, so the next
 * bar() call redraws at once instead of waiting out the interval.
 */
#include "app/autoplay/report.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <cmath>

namespace ls::autoplay {

namespace {

constexpr std::chrono::milliseconds kRedrawEvery{100};

}  // namespace

std::string barText(double fraction, int width) {
    // NaN would pass through clamp, and converting it to int is undefined.
    const double f = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    // The 1e-9 absorbs rounding: 0.29 * 100 comes out just under 29 and would floor to 28.
    const int filled = static_cast<int>(std::floor(f * width + 1e-9));
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '.') + "]";
}

void Report::line(std::string_view text) {
    clearBar();
    fmt::print(out_, "{}\n", text);
    out_.flush();
}

void Report::bar(double fraction, std::string_view caption) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (barShown_ && now - drawnAt_ < kRedrawEvery) return;
    drawnAt_ = now;
    // Carriage return, the bar, then erase whatever a longer caption left to the right.
    fmt::print(out_, "\r{} {}\x1b[K", barText(fraction), caption);
    out_.flush();
    barShown_ = true;
}

void Report::clearBar() {
    if (!barShown_) return;
    fmt::print(out_, "\r\x1b[K");
    out_.flush();
    barShown_ = false;
}

}  // namespace ls::autoplay
