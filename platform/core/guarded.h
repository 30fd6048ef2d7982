#pragma once
// A guarded group: a run of calls whose errors are caught and ignored. An error ends the rest of
// the group; the caller goes on after it.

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

}  // namespace ls
