/*
 * Sends named events to the analytics SDK. start makes a Logger stamped with the current SDK run
 * and shares it with the static instance, then launches the dependency check. MainMenu logs
 * through instance, whose validity rests on that stamp and not on the component being alive.
 */
#include "ads/analytics.h"

#include "platform/core/ref.h"
#include "platform/data/class_builder.h"
#include "platform/sdk/sdks.h"

namespace ls {

void Analytics::Logger::Firbase(const std::string& STRING) const {
    sdk::sdks().analytics().logEvent(STRING);
}

bool Analytics::Instance::valid() const {
    return logger_ != nullptr && logger_->run() == sdk::currentSdkRun();
}

const Analytics::Logger* Analytics::Instance::operator->() const {
    if (!valid()) throw MissingReferenceError("Analytics.instance: no Analytics has started");
    return logger_.get();
}

void Analytics::start() {
    sdk::AnalyticsSdk& sdk = sdk::sdks().analytics();
    logger_ = std::make_shared<const Logger>(sdk::currentSdkRun());
    instance = Instance(logger_);
    // The continuation runs on the check's thread and touches only the SDK, which joins its
    // tasks before it goes; its status is not looked at.
    sdk.checkAndFixDependenciesAsync().continueWith(
        [&sdk](sdk::DependencyStatus) { sdk.defaultInstance(); });
}

// Goes straight to the SDK without logger_, so it does not depend on start having run.
void Analytics::Firbase(const std::string& STRING) {
    sdk::sdks().analytics().logEvent(STRING);
}

bool Analytics::isInstance() const {
    // An older component answers false once another Analytics has started.
    return instance.valid() && instance.holds(logger_);
}

void MainMenu::ShowAnalytics() {
    // The test keeps operator-> from throwing; without a valid instance the event is dropped.
    if (Analytics::instance) Analytics::instance->Firbase("MainMenu");
}

void Analytics::bind(ClassBuilder<Analytics>& b) {
    b.op(LS_NAMED(Firbase)).property(LS_NAMED(isInstance));
}

void MainMenu::bind(ClassBuilder<MainMenu>& b) {
    b.op(LS_NAMED(ShowAnalytics));
}

}  // namespace ls
