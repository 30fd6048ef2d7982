/*
 * Simulates banner and interstitial ads on a clock that moves only when advance() is called. Loads
 * and events become jobs sorted by due time; advance() wakes the worker thread, which runs the due
 * jobs, and waits for it, so event handlers run on the worker while the caller is held. All state
 * lives in one core behind `mutex`, and ad handles refer to it weakly, so they do nothing once the
 * ads object is gone. Handlers run with `mutex` released but `dispatch` held, and where both are
 * needed `dispatch` is taken first.
 */
#include "platform/sdk/display_ads.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>

#include "platform/core/guarded.h"
#include "platform/core/log.h"
#include "platform/services/random.h"

namespace ls::sdk {

const char* adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Custom:
            return "custom";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

namespace {
// Loads due "now" are due when the clock has reached them, give or take rounding.
constexpr double kClockSlack = 1e-9;
}  // namespace

struct DisplayAdsCore {
    // The seed fixes the sequence of fill draws, so the same calls in the same order give the same
    // results.
    explicit DisplayAdsCore(DisplayAdsConfig c) : config(c), random(c.seed) {}

    struct Banner {
        BannerSnapshot snapshot;
        std::uint64_t ticket = 0;  // the load in flight; a newer load or a destroy outdates it
        // Drawn when the load is requested, but applied only when its job comes due.
        bool willFill = false;
    };
    // `owner` is only compared, to find the subscriptions to remove; it is not dereferenced.
    struct Subscription {
        InterstitialEvent event;
        const void* owner;
        AdEventHandler handler;
    };
    // A load goes from Loading to Loaded or Failed, and only Loaded can become Shown. A new load
    // leads back to Loading from any state but Destroyed, which is final.
    enum class AdState { Idle, Loading, Loaded, Failed, Shown, Destroyed };
    struct Interstitial {
        // Weak, so the entry does not keep the ad alive; dropping the last handle destroys the ad.
        std::weak_ptr<InterstitialAd> handle;
        std::string adUnitId;
        AdState state = AdState::Idle;
        std::uint64_t ticket = 0;
        bool willFill = false;
        std::vector<Subscription> subscriptions;
    };
    struct OnScreen {
        std::uint64_t interstitial;
        std::shared_ptr<InterstitialAd> handle;  // kept until it closes, destroyed or not
        std::string adUnitId;
        double openedAt;
    };
    enum class JobKind { BannerLoaded, InterstitialLoaded, Raise };
    // The load kinds use `ticket` to recognise an outdated load; Raise uses `event`, `args` and
    // `sender` instead.
    struct Job {
        double due = 0.0;
        std::uint64_t seq = 0;
        JobKind kind = JobKind::Raise;
        std::uint64_t id = 0;
        std::uint64_t ticket = 0;
        InterstitialEvent event = InterstitialEvent::Loaded;
        AdEventArgs args;
        std::shared_ptr<InterstitialAd> sender;  // for events of an ad whose handle may be gone
    };

    const DisplayAdsConfig config;
    mutable std::mutex mutex;
    // Held while handlers run; unsubscribe takes it first, so it waits for a call in progress.
    std::recursive_mutex dispatch;
    std::condition_variable work;
    std::condition_variable done;
    // advance() raises the first and waits for the second to catch up. They are equal when the
    // worker has nothing to do.
    std::uint64_t ticksAsked = 0, ticksDone = 0;
    bool stopping = false;

    Random random;
    double clock = 0.0;
    std::uint64_t nextId = 1;
    std::uint64_t nextSeq = 1;
    std::map<std::uint64_t, Banner> banners;  // by id: creation order
    std::map<std::uint64_t, Interstitial> interstitials;
    std::vector<OnScreen> onScreen;
    std::vector<Job> jobs;  // kept sorted by (due, seq)

    // Callers hold `mutex`.
    void schedule(Job job) {
        // The new number is the highest, so a job goes behind those due at the same time. With
        // jobs due at 1.0 and 2.0, another due at 1.0 lands between them.
        job.seq = nextSeq++;
        auto at = std::upper_bound(jobs.begin(), jobs.end(), job, [](const Job& a, const Job& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        jobs.insert(at, std::move(job));
    }
    static Job job(double due, JobKind kind, std::uint64_t id, std::uint64_t ticket = 0) {
        Job j;
        j.due = due;
        j.kind = kind;
        j.id = id;
        j.ticket = ticket;
        return j;
    }
    // The event is due at once, but nothing here wakes the worker: it is delivered by the next
    // advance(), or in the current pass when a handler caused it. A given `sender` keeps the ad
    // alive until then; without one the ad is looked up at delivery.
    void raiseLater(std::uint64_t id, InterstitialEvent event, AdEventArgs args = {},
                    std::shared_ptr<InterstitialAd> sender = nullptr) {
        Job job = DisplayAdsCore::job(clock, JobKind::Raise, id);
        job.event = event;
        job.args = std::move(args);
        job.sender = std::move(sender);
        schedule(std::move(job));
    }
    // Only the front needs a look, as the list is sorted. Ten steps of 0.1 add up to
    // 0.9999999999999999, and the slack still makes a job due at 1.0 run on the tenth.
    bool anyDue() const { return !jobs.empty() && jobs.front().due <= clock + kClockSlack; }
    // A fill of 1 or more succeeds without using up a random number.
    bool draw(double fill) { return fill >= 1.0 || random.unit() < fill; }

    // A destroyed ad keeps its entry while it is on screen, because its subscriptions are needed
    // for the Closed event. Callers hold `mutex`.
    void forgetIfDone(std::uint64_t id) {
        auto it = interstitials.find(id);
        if (it == interstitials.end() || it->second.state != AdState::Destroyed) return;
        const bool showing = std::any_of(onScreen.begin(), onScreen.end(),
                                         [&](const OnScreen& s) { return s.interstitial == id; });
        if (!showing) interstitials.erase(it);
    }

    // Worker side: applies one due job under `lock`, raising events with the lock released.
    void run(Job job, std::unique_lock<std::mutex>& lock) {
        // `lock` is held on entry and again on every return. Cases that raise events release it in
        // between, so iterators obtained before that must not be used afterwards.
        switch (job.kind) {
            case JobKind::BannerLoaded: {
                auto it = banners.find(job.id);
                // Two loads in a row leave tickets 1 and 2: the job with ticket 1 finds 2 in the
                // banner and does nothing.
                if (it == banners.end() || it->second.ticket != job.ticket) return;
                it->second.snapshot.loaded = it->second.willFill;
                it->second.snapshot.noFill = !it->second.willFill;
                return;
            }
            case JobKind::InterstitialLoaded: {
                auto it = interstitials.find(job.id);
                if (it == interstitials.end() || it->second.ticket != job.ticket ||
                    it->second.state != AdState::Loading)
                    return;
                const bool filled = it->second.willFill;
                it->second.state = filled ? AdState::Loaded : AdState::Failed;
                // The strong reference keeps the ad alive while its handlers run; if the handle is
                // already gone, nobody is told.
                std::shared_ptr<InterstitialAd> sender = it->second.handle.lock();
                if (!sender) return;
                // raise() locks `mutex` itself, and handlers may call methods that do, so it
                // cannot stay held here.
                lock.unlock();
                raise(job.id, filled ? InterstitialEvent::Loaded : InterstitialEvent::FailedToLoad,
                      filled ? AdEventArgs{} : AdEventArgs{"No fill"}, sender);
                sender.reset();  // may destroy the ad: outside the lock
                lock.lock();
                return;
            }
            case JobKind::Raise: {
                // A closing ad comes with its job, since it may have no other owner left; other
                // events find it through the entry.
                std::shared_ptr<InterstitialAd> sender = std::move(job.sender);
                if (!sender) {
                    auto it = interstitials.find(job.id);
                    if (it != interstitials.end()) sender = it->second.handle.lock();
                }
                if (!sender) return;
                lock.unlock();
                raise(job.id, job.event, job.args, sender);
                // Dropping the last reference runs the ad's destructor, which locks `mutex`, so
                // this comes before locking again.
                sender.reset();
                lock.lock();
                forgetIfDone(job.id);
                return;
            }
        }
    }

    void raise(std::uint64_t id, InterstitialEvent event, const AdEventArgs& args,
               const std::shared_ptr<InterstitialAd>& sender) {
        // Held until the last handler returns, which is what makes unsubscribe() wait for calls in
        // progress.
        std::lock_guard<std::recursive_mutex> calling(dispatch);
        std::vector<AdEventHandler> handlers;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = interstitials.find(id);
            if (it == interstitials.end()) return;
            // The matching handlers are copied so that they can run unlocked; one that subscribes
            // another changes the list without disturbing this round.
            for (const Subscription& s : it->second.subscriptions)
                if (s.event == event) handlers.push_back(s.handler);
        }
        for (const AdEventHandler& handler : handlers) {
            logErrors([&] { handler(*sender, args); },
                      [] { return "interstitial event handler failed"; });
        }
    }

    void workerLoop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // Comparing counters instead of relying on the signal means a request made while the
            // worker is busy is not missed.
            work.wait(lock, [&] { return stopping || ticksAsked != ticksDone; });
            if (stopping) return;
            // Read before the jobs run. A request arriving while a handler runs unlocked is not
            // marked done by this pass and causes another.
            const std::uint64_t asked = ticksAsked;
            // Tested afresh after each job, so events that handlers raise at the current clock
            // time run in the same pass.
            while (anyDue()) {
                Job job = std::move(jobs.front());
                // Removed before it runs, because the list can change while run() has the lock
                // released.
                jobs.erase(jobs.begin());
                run(std::move(job), lock);
            }
            ticksDone = asked;
            done.notify_all();
        }
    }
};

// ---- BannerView ----

BannerView::BannerView(Token, std::weak_ptr<DisplayAdsCore> core, std::uint64_t id,
                       std::string adUnitId, AdSize size, AdPosition position)
    : core_(std::move(core)),
      id_(id),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position) {}

// Decides the outcome now and schedules its arrival: at clock 10 with a load time of 2 seconds,
// the job is due at 12. The new ticket cancels an earlier load in flight.
void BannerView::loadAd(const AdRequest& /*request*/) {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->banners.find(id_);
    if (it == core->banners.end()) return;
    DisplayAdsCore::Banner& b = it->second;
    b.ticket += 1;
    b.willFill = core->draw(core->config.bannerFill);
    core->schedule(DisplayAdsCore::job(core->clock + core->config.bannerLoadSeconds,
                                       DisplayAdsCore::JobKind::BannerLoaded, id_, b.ticket));
}

// Sets only the wish to be visible, which is independent of whether a load has finished.
void BannerView::show() {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->banners.find(id_);
    if (it != core->banners.end()) it->second.snapshot.visible = true;
}

void BannerView::hide() {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->banners.find(id_);
    if (it != core->banners.end()) it->second.snapshot.visible = false;
}

// A load in flight needs no cancelling: its job no longer finds the id, and ids are not reused.
void BannerView::destroy() {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->mutex);
    core->banners.erase(id_);
}

bool BannerView::isShown() const {
    auto core = core_.lock();
    if (!core) return false;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->banners.find(id_);
    return it != core->banners.end() && it->second.snapshot.shown();
}

// ---- InterstitialAd ----

InterstitialAd::InterstitialAd(Token, std::weak_ptr<DisplayAdsCore> core, std::uint64_t id,
                               std::string adUnitId)
    : core_(std::move(core)), id_(id), adUnitId_(std::move(adUnitId)) {}

// destroy() locks the core's `mutex`, so a last reference to an ad must never be dropped while
// that is held. Several functions here move handles out of the lock for this reason.
InterstitialAd::~InterstitialAd() {
    destroy();
}

// Calling it again restarts the load. An ad that was Loaded is not ready again until the new load
// fills.
void InterstitialAd::loadAd(const AdRequest& /*request*/) {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->interstitials.find(id_);
    if (it == core->interstitials.end()) return;
    DisplayAdsCore::Interstitial& ad = it->second;
    if (ad.state == DisplayAdsCore::AdState::Destroyed) return;
    ad.state = DisplayAdsCore::AdState::Loading;
    ad.ticket += 1;
    ad.willFill = core->draw(core->config.interstitialFill);
    core->schedule(DisplayAdsCore::job(core->clock + core->config.interstitialLoadSeconds,
                                       DisplayAdsCore::JobKind::InterstitialLoaded, id_,
                                       ad.ticket));
}

bool InterstitialAd::isLoaded() const {
    auto core = core_.lock();
    if (!core) return false;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->interstitials.find(id_);
    return it != core->interstitials.end() && it->second.state == DisplayAdsCore::AdState::Loaded;
}

// Works only from Loaded and uses that load up, so showing the ad again takes another loadAd().
// Otherwise it changes nothing.
void InterstitialAd::show() {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->interstitials.find(id_);
    if (it == core->interstitials.end() || it->second.state != DisplayAdsCore::AdState::Loaded) {
        log::debug("interstitial {} is not ready to be shown", adUnitId_);
        return;
    }
    it->second.state = DisplayAdsCore::AdState::Shown;
    // The shared handle keeps the ad alive on screen even if the caller drops its own.
    core->onScreen.push_back({id_, shared_from_this(), adUnitId_, core->clock});
    core->raiseLater(id_, InterstitialEvent::Opening);
}

// Does not take a showing ad off the screen: it stays until closed, and forgetIfDone() keeps its
// entry for that long. Calling it twice does no harm.
void InterstitialAd::destroy() {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->interstitials.find(id_);
    if (it == core->interstitials.end()) return;
    it->second.state = DisplayAdsCore::AdState::Destroyed;
    it->second.ticket += 1;  // a load in flight raises nothing
    core->forgetIfDone(id_);
}

// Each call adds an entry, so a handler subscribed twice is called twice. Handlers run on the
// worker thread.
void InterstitialAd::subscribe(InterstitialEvent event, const void* owner, AdEventHandler handler) {
    auto core = core_.lock();
    if (!core) return;
    std::lock_guard<std::mutex> lock(core->mutex);
    auto it = core->interstitials.find(id_);
    if (it == core->interstitials.end()) return;
    it->second.subscriptions.push_back({event, owner, std::move(handler)});
}

// ---- DisplayAds ----

DisplayAds::DisplayAds(DisplayAdsConfig config)
    : core_(std::make_shared<DisplayAdsCore>(config)),
      worker_([core = core_.get()] { core->workerLoop(); }) {}

DisplayAds::~DisplayAds() {
    {
        // Set under the lock so that the worker cannot test the flag, miss the change and then go
        // to sleep.
        std::lock_guard<std::mutex> lock(core_->mutex);
        core_->stopping = true;
    }
    core_->work.notify_all();
    worker_.join();
    // Nothing raises events any more; drop what the showing ads kept alive, outside the lock.
    std::vector<DisplayAdsCore::OnScreen> showing;
    // Jobs can hold ads as well, through `sender`. Both lists outlive the inner scope, so the ads
    // are destroyed unlocked; their destroy() then finds no entry and returns.
    std::vector<DisplayAdsCore::Job> jobs;
    {
        std::lock_guard<std::mutex> lock(core_->mutex);
        showing.swap(core_->onScreen);
        jobs.swap(core_->jobs);
        core_->interstitials.clear();
        core_->banners.clear();
    }
}

BannerHandle DisplayAds::createBanner(std::string adUnitId, AdSize size, AdPosition anchor) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    const std::uint64_t id = core_->nextId++;
    DisplayAdsCore::Banner b;
    b.snapshot.id = id;
    // Copied, because the original string is moved into the handle below.
    b.snapshot.adUnitId = adUnitId;
    b.snapshot.size = size;
    b.snapshot.position = anchor;
    core_->banners.emplace(id, std::move(b));
    return std::make_shared<BannerView>(BannerView::Token{}, core_, id, std::move(adUnitId), size,
                                        anchor);
}

BannerHandle DisplayAds::createBanner(std::string adUnitId, AdSize size, int x, int y) {
    // The other overload locks `mutex` itself, and that mutex is not recursive, so it is taken
    // here only after the call.
    BannerHandle view = createBanner(std::move(adUnitId), size, AdPosition::Custom);
    std::lock_guard<std::mutex> lock(core_->mutex);
    BannerSnapshot& s = core_->banners.at(view->id()).snapshot;
    s.x = x;
    s.y = y;
    return view;
}

InterstitialHandle DisplayAds::createInterstitial(std::string adUnitId) {
    std::lock_guard<std::mutex> lock(core_->mutex);
    const std::uint64_t id = core_->nextId++;
    auto handle = std::make_shared<InterstitialAd>(InterstitialAd::Token{}, core_, id, adUnitId);
    DisplayAdsCore::Interstitial ad;
    // The only strong reference goes to the caller; if that is dropped, the ad is destroyed unless
    // it is on screen.
    ad.handle = handle;
    ad.adUnitId = std::move(adUnitId);
    core_->interstitials.emplace(id, std::move(ad));
    return handle;
}

void DisplayAds::unsubscribe(const void* owner) {
    // From another thread this waits until running handlers return, so afterwards no handler of
    // `owner` is in progress. A handler may call it too, since `dispatch` is recursive. Do not
    // call it while holding a lock that a handler needs.
    std::lock_guard<std::recursive_mutex> calling(core_->dispatch);
    std::lock_guard<std::mutex> lock(core_->mutex);
    for (auto& [id, ad] : core_->interstitials) {
        std::erase_if(ad.subscriptions,
                      [&](const DisplayAdsCore::Subscription& s) { return s.owner == owner; });
    }
}

// Returns after the worker has run the jobs due. A handler must not call it: the handler runs on
// the worker, and the wait below would then wait for its own thread.
void DisplayAds::advance(double realSeconds) {
    std::vector<std::shared_ptr<InterstitialAd>> released;  // dropped after the lock
    {
        std::unique_lock<std::mutex> lock(core_->mutex);
        // A negative step counts as 0, so the clock never runs backwards.
        core_->clock += std::max(0.0, realSeconds);
        if (core_->config.autoClose) {
            auto& screen = core_->onScreen;
            for (auto it = screen.begin(); it != screen.end();) {
                // An ad opened at 12 with a fullscreen time of 5 closes once the clock reaches 17.
                if (core_->clock + kClockSlack >= it->openedAt + core_->config.fullscreenSeconds) {
                    // Due at the current time, so the Closed event is delivered before this call
                    // returns. The job copies the handle, which must happen before the move on the
                    // next line.
                    core_->raiseLater(it->interstitial, InterstitialEvent::Closed, {}, it->handle);
                    released.push_back(std::move(it->handle));
                    it = screen.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (core_->anyDue()) {
            // Waits for its own request number, so an earlier pass that finishes first does not
            // release it.
            const std::uint64_t asked = ++core_->ticksAsked;
            core_->work.notify_one();
            core_->done.wait(lock, [&] { return core_->ticksDone >= asked; });
        }
    }
}

double DisplayAds::clock() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    return core_->clock;
}

std::vector<BannerSnapshot> DisplayAds::banners() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    std::vector<BannerSnapshot> out;
    out.reserve(core_->banners.size());
    // In order of creation, as the map is sorted by id.
    for (const auto& [id, b] : core_->banners) out.push_back(b.snapshot);
    return out;
}

std::vector<FullscreenSnapshot> DisplayAds::fullscreen() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    std::vector<FullscreenSnapshot> out;
    for (const auto& s : core_->onScreen) {
        // The last value is the time on screen so far: opened at 12 with the clock at 15 gives 3.
        out.push_back(
            {FullscreenKind::Interstitial, s.adUnitId, s.openedAt, core_->clock - s.openedAt});
    }
    return out;
}

// Closes the ad opened last, whatever `autoClose` says, and returns false if none is showing. The
// Closed event waits for the next advance(), unless a handler made this call.
bool DisplayAds::closeFullscreen() {
    // Declared before the lock, so it is destroyed after the lock is released.
    std::optional<DisplayAdsCore::OnScreen> top;  // released after the lock
    std::lock_guard<std::mutex> lock(core_->mutex);
    if (core_->onScreen.empty()) return false;
    top = std::move(core_->onScreen.back());
    core_->onScreen.pop_back();
    core_->raiseLater(top->interstitial, InterstitialEvent::Closed, {}, top->handle);
    return true;
}

// This is the thread on which event handlers run.
std::thread::id DisplayAds::workerThread() const {
    return worker_.get_id();
}

}  // namespace ls::sdk
