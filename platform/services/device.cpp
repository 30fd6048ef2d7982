/*
 * Answers questions about the device from a stored configuration and opens web addresses. An
 * address passes isOpenableUrl(), is recorded and logged, and only then, when not headless, goes
 * to launchOpener(), which finds the program and starts it detached from the game. A failed launch
 * is only logged: openURL() still returns true, because its result tells whether the address was
 * accepted.
 */
#include "platform/services/device.h"

#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/services/settings.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace ls {

namespace {

// Only `text` is folded to lower case, so `prefix` must be given in lower case. The folding covers
// A to Z and ignores the locale.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// The opener as an executable path: `program` itself when it has a slash, else its PATH match.
std::string findProgram(const std::filesystem::path& program) {
    const std::string name = program.string();
    // A name with a slash is never searched for in PATH, as in a shell.
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // An empty PATH entry means the current directory: for ":/usr/bin" the first candidate is
        // "./xdg-open", the second "/usr/bin/xdg-open".
        const std::string candidate = std::string(dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
    }
    return "";
}

}  // namespace

DeviceConfig DeviceConfig::fromSettings(const Settings& settings, bool headless) {
    DeviceConfig c;
    c.applicationIdentifier = settings.getText("app.identifier");
    c.screenWidth = settings.getInt("screen.width");
    c.screenHeight = settings.getInt("screen.height");
    c.safeInsets = {settings.getInt("screen.safeArea.left"), settings.getInt("screen.safeArea.top"),
                    settings.getInt("screen.safeArea.right"),
                    settings.getInt("screen.safeArea.bottom")};
    c.developmentBuild = settings.getBool("app.developmentBuild");
    c.headless = headless;
    return c;
}

Device::Device(DeviceConfig config) : config_(std::move(config)) {}

bool Device::isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else
        return false;
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') {
        return false;
    }
    for (const char c : url) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters without the cast, which would refuse addresses holding UTF-8.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool Device::openURL(std::string_view url) {
    if (!isOpenableUrl(url)) {
        log::warning("refused to open the address {}: only http and https addresses are opened",
                     ls::quoted(url));
        return false;
    }
    opened_.emplace_back(url);
    log::info("open URL {}", url);
    if (!config_.headless) launchOpener(opened_.back());
    return true;
}

const std::string& Device::lastOpenedUrl() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string none;
    return opened_.empty() ? none : opened_.back();
}

const std::vector<std::string>& Device::openedUrls() const {
    return opened_;
}

void Device::setScreenSize(int width, int height) {
    config_.screenWidth = width;
    config_.screenHeight = height;
}

void Device::launchOpener(const std::string& url) const {
    const std::string program = findProgram(config_.urlOpener);
    if (program.empty()) {
        log::warning("cannot open {}: {} is not installed", url, config_.urlOpener.string());
        return;
    }
    // Everything the children need is made before fork: after it, only async-signal-safe calls.
    std::string arg0 = config_.urlOpener.filename().string();
    std::string arg1 = url;
    // These pointers refer to arg0 and arg1, which must stay alive and unchanged up to execv().
    char* argv[] = {arg0.data(), arg1.data(), nullptr};

    // Fork twice: the middle child exits at once and is reaped here, the opener is adopted by
    // init, so nothing waits for the browser and no zombie is left behind.
    const pid_t middle = fork();
    if (middle == 0) {
        const pid_t opener = fork();
        if (opener == 0) {
            // A session of its own detaches the opener from the game's terminal, so an interrupt
            // typed there does not reach it.
            setsid();
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            // Closes each descriptor from 3 up, the spare /dev/null one included; otherwise the
            // opener could keep the game's files and sockets open.
            close_range(3, ~0U, 0);
            execv(program.c_str(), argv);
            // Reached only when execv() fails. _exit() skips the exit handlers and stdio buffers
            // copied from the game, which must not run a second time in a child.
            _exit(127);
        }
        // Status 1 reports a failed second fork to the game. A failed execv() stays unseen, since
        // nobody waits for the opener.
        _exit(opener < 0 ? 1 : 0);
    }
    if (middle < 0) {
        log::warning("cannot open {}: {}", url, std::strerror(errno));
        return;
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the middle child could be left unreaped.
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log::warning("cannot open {}: starting {} failed", url, program);
    }
}

}  // namespace ls
