#pragma once
// Containing errors: a guarded group, whose errors are caught and ignored (an error ends the rest
// of the group; the caller goes on after it); and a call whose error is logged, so that one
// failing hook or callback never stops the loop that runs the others.

#include <exception>

#include "platform/core/log.h"

namespace ls {

template <typename F>
void guarded(F&& group) noexcept {
    try {
        group();
    } catch (const std::exception& e) {
        log::debug("guarded group skipped: {}", e.what());
    } catch (...) {
        log::debug("guarded group skipped: unknown error");
    }
}

// Runs `call`; an error it throws is logged as "<what()>: <the error>" and goes no further.
// `what` (which names the hook or callback) is called only when there is an error.
template <typename Call, typename What>
void logErrors(Call&& call, What&& what) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        log::error("{}: {}", what(), e.what());
    } catch (...) {
        log::error("{}: unknown error", what());
    }
}

}  // namespace ls
