/*
 * Imitates an advert network on a clock of its own that moves only in Update. Calls such as Load
 * and Show change an advert's state and queue timed events; Update takes out the due ones and
 * Deliver turns them into callbacks, so no callback runs inside the call that caused it. The mode,
 * the live rules and a seeded random generator decide when loads finish, whether they fill and how
 * long a show lasts.
 */
#include "platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

namespace {
constexpr AdFormat kFormats[] = {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner};
}

SimulatedAdNetwork::SimulatedAdNetwork(Options options) : options_(options), random_(options.seed) {
    for (AdFormat f : kFormats) {
        failNext_[f] = false;
        loadRequests_[f] = 0;
        shows_[f] = 0;
    }
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    onInitialized_ = std::move(onComplete);
    // Init belongs to no advert, and Deliver handles it before looking up a handle.
    Schedule(now_, 0, Step::Init);
}

AdHandle SimulatedAdNetwork::Create(AdFormat format, std::string unitId, AdCallbacks callbacks) {
    AdHandle handle = next_++;
    Ad ad;
    ad.format = format;
    ad.unit = std::move(unitId);
    ad.callbacks = std::move(callbacks);
    ads_.emplace(handle, std::move(ad));
    return handle;
}

void SimulatedAdNetwork::Release(AdHandle handle) {
    ads_.erase(handle);
    // Drops the queued events too, so a released advert gets no more callbacks.
    std::erase_if(events_, [handle](const Event& e) { return e.ad == handle; });
}

void SimulatedAdNetwork::Load(AdHandle handle) {
    auto it = ads_.find(handle);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    // A repeated request is neither queued nor counted. A full-screen advert on screen is no
    // longer loaded, so its next load may start during the show.
    if (ad.loading || ad.loaded) return;
    ++loadRequests_[ad.format];
    ad.loading = true;
    ScheduleLoad(handle, ad);
}

void SimulatedAdNetwork::ScheduleLoad(AdHandle handle, Ad& ad) {
    // SetMode can reschedule a load already queued; removing the old event keeps one result per
    // load.
    std::erase_if(events_,
                  [handle](const Event& e) { return e.ad == handle && e.step == Step::Loaded; });
    if (mode_ == Mode::Unready) {
        ad.loadDue.reset();  // withheld until another mode
        return;
    }
    ad.loadDue = now_ + Delay(options_.loadSeconds);
    // The cap belongs to the unit, not the handle. If a show ends at 30 with a cap of 60, a load
    // requested at 31 finishes no earlier than 90.
    if (IsLive(ad) && mode_ != Mode::Auto)
        if (auto it = cappedUntil_.find(ad.unit); it != cappedUntil_.end())
            ad.loadDue = std::max(*ad.loadDue, it->second);
    Schedule(*ad.loadDue, handle, Step::Loaded);
}

bool SimulatedAdNetwork::IsLoaded(AdHandle handle) const {
    auto it = ads_.find(handle);
    return it != ads_.end() && it->second.loaded;
}

bool SimulatedAdNetwork::IsShowing(AdHandle handle) const {
    auto it = ads_.find(handle);
    return it != ads_.end() && it->second.showing;
}

// Show refuses a second full-screen advert while this is true, so the two timing queries below can
// stop at the first match.
bool SimulatedAdNetwork::AnyFullScreenShowing() const {
    for (const auto& [handle, ad] : ads_)
        if (ad.showing && ad.format != AdFormat::Banner) return true;
    return false;
}

double SimulatedAdNetwork::ShowSecondsLeft() const {
    for (const auto& [handle, ad] : ads_)
        if (ad.showing && ad.format != AdFormat::Banner) return std::max(0.0, ad.showEnd - now_);
    return 0;
}

double SimulatedAdNetwork::ShowSecondsTotal() const {
    for (const auto& [handle, ad] : ads_)
        if (ad.showing && ad.format != AdFormat::Banner) return ad.showEnd - ad.showStart;
    return 0;
}

void SimulatedAdNetwork::SetLiveRules(const AdServingRules& rules) {
    if (options_.followLiveRules) live_ = rules;
}

bool SimulatedAdNetwork::IsLive(const Ad& ad) const {
    return ad.unit != kTestRewardedUnit && ad.unit != kTestInterstitialUnit &&
           ad.unit != kTestBannerUnit;
}

bool SimulatedAdNetwork::Fills(const Ad& ad) {
    // Returns before drawing, so these cases use up no number of the seeded sequence.
    if (!IsLive(ad) || mode_ == Mode::Auto || live_.fillRate >= 1.0f) return true;
    // The draw is below 1, so a rate of 0 never fills; at 0.25 a draw of 0.2 fills and 0.6 does
    // not.
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < live_.fillRate;
}

double SimulatedAdNetwork::ShowLength(const Ad& ad) {
    if (!IsLive(ad) || ad.format != AdFormat::Rewarded) return options_.showSeconds;
    // The distribution needs lo <= hi. A minimum of 30 with a maximum of 15 becomes 30 to 30.
    float lo = live_.minShowSeconds, hi = std::max(lo, live_.maxShowSeconds);
    return std::uniform_real_distribution<float>(lo, hi)(random_);
}

void SimulatedAdNetwork::Show(AdHandle handle) {
    auto it = ads_.find(handle);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    if (ad.format == AdFormat::Banner) {
        // A banner stays loaded when shown, so it can be hidden and shown again without a new
        // load.
        if (!ad.loaded) {
            Schedule(now_, handle, Step::FailedToShow, "no banner loaded");
        } else if (!ad.showing) {
            ad.showing = true;
            ++shows_[ad.format];
            Schedule(now_, handle, Step::Opened);
        }
        return;
    }
    // Tested before the loaded flag is touched, so a refused advert stays loaded for a later try.
    if (AnyFullScreenShowing()) {
        Schedule(now_, handle, Step::FailedToShow, "another advert is showing");
        return;
    }
    if (!ad.loaded) {
        Schedule(now_, handle, Step::FailedToShow, "no advert loaded");
        return;
    }
    ad.loaded = false;  // an advert is shown once
    ad.showing = true;
    ++shows_[ad.format];
    Schedule(now_, handle, Step::Opened);
    double end = now_ + Delay(static_cast<float>(ShowLength(ad)));
    ad.showStart = now_;
    ad.showEnd = end;
    if (IsLive(ad)) cappedUntil_[ad.unit] = end + live_.frequencyCapSeconds;
    // Queued before Closed with the same due time; the stable sort in Update keeps that order, so
    // the reward arrives first.
    if (ad.format == AdFormat::Rewarded) Schedule(end, handle, Step::Rewarded);
    Schedule(end, handle, Step::Closed);
}

void SimulatedAdNetwork::Hide(AdHandle handle) {
    auto it = ads_.find(handle);
    if (it == ads_.end() || it->second.format != AdFormat::Banner || !it->second.showing) return;
    // Cleared here and not on delivery, so a banner can be shown again before its Closed event
    // arrives.
    it->second.showing = false;
    Schedule(now_, handle, Step::Closed);
}

void SimulatedAdNetwork::SetMode(Mode mode) {
    if (mode == mode_) return;
    Mode old = mode_;
    // Set before the loops, because ScheduleLoad reads it.
    mode_ = mode;
    if (mode == Mode::Unready) {
        // Withdrawn adverts come back as loads that finish once adverts are available again.
        for (auto& [handle, ad] : ads_) {
            // A loaded banner stays available, and one already loading keeps its queued result.
            if (ad.format == AdFormat::Banner) continue;
            if (ad.loaded) {
                ad.loaded = false;
                ad.loading = true;
            }
            if (ad.loading) ScheduleLoad(handle, ad);
        }
        return;
    }
    for (auto& [handle, ad] : ads_) {
        // Loading without a due time marks a load held back by Unready; it gets a fresh delay from
        // now.
        bool withheld = ad.loading && !ad.loadDue;
        // Auto ignores the frequency cap, so loads waiting for it are scheduled again without it.
        if (withheld || (mode == Mode::Auto && ad.loading)) ScheduleLoad(handle, ad);
    }
    if (mode == Mode::Auto && old != Mode::Auto) {
        // What is on screen finishes at once too.
        for (auto& e : events_) e.due = std::min(e.due, now_);
    }
}

void SimulatedAdNetwork::FailNextLoad() {
    // One flag per format: a single call can fail one rewarded, one interstitial and one banner
    // load.
    for (AdFormat f : kFormats) failNext_[f] = true;
}

// "fail" leaves the mode as it is; an unknown name changes nothing and gives false.
bool SimulatedAdNetwork::SetMode(std::string_view name) {
    if (name == "ready")
        SetMode(Mode::Ready);
    else if (name == "unready")
        SetMode(Mode::Unready);
    else if (name == "auto")
        SetMode(Mode::Auto);
    else if (name == "fail")
        FailNextLoad();
    else
        return false;
    return true;
}

int SimulatedAdNetwork::LoadRequests(AdFormat format) const {
    auto it = loadRequests_.find(format);
    return it == loadRequests_.end() ? 0 : it->second;
}

int SimulatedAdNetwork::Shows(AdFormat format) const {
    auto it = shows_.find(format);
    return it == shows_.end() ? 0 : it->second;
}

void SimulatedAdNetwork::Schedule(double due, AdHandle ad, Step step, std::string message) {
    events_.push_back({due, ad, step, std::move(message)});
}

void SimulatedAdNetwork::Update(float deltaSeconds) {
    // A zero or negative step leaves the clock alone but still delivers what is already due.
    if (deltaSeconds > 0) now_ += deltaSeconds;
    // What is due now, in time order (then in the order it was scheduled). What the callbacks
    // schedule waits for the next update, so an update always ends.
    std::vector<Event> due;
    for (auto it = events_.begin(); it != events_.end();) {
        if (it->due <= now_) {
            // Moved out before any callback runs, because callbacks may add to or erase from
            // events_.
            due.push_back(std::move(*it));
            it = events_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Event& a, const Event& b) { return a.due < b.due; });
    for (const Event& e : due) Deliver(e);
}

void SimulatedAdNetwork::Deliver(const Event& event) {
    if (event.step == Step::Init) {
        initialized_ = true;
        // A copy, as the callback may call Initialize and replace the function being run.
        auto done = onInitialized_;
        if (done) done();
        return;
    }
    auto it = ads_.find(event.ad);
    if (it == ads_.end()) return;  // released meanwhile
    Ad& ad = it->second;
    // Copies: a callback may release the advert.
    AdCallbacks cb = ad.callbacks;
    switch (event.step) {
        case Step::Loaded: {
            // State is settled before the callbacks, so loadFailed can call Load again and loaded
            // can call Show.
            ad.loading = false;
            ad.loadDue.reset();
            // Comes before the fill test, so a forced failure works in Auto too and takes no
            // random draw.
            if (failNext_[ad.format]) {
                failNext_[ad.format] = false;
                if (cb.loadFailed) cb.loadFailed("simulated load failure");
            } else if (!Fills(ad)) {
                if (cb.loadFailed) cb.loadFailed("no fill");
            } else {
                ad.loaded = true;
                if (cb.loaded) cb.loaded();
            }
            break;
        }
        case Step::Opened:
            if (cb.opened) cb.opened();
            break;
        case Step::Rewarded:
            if (cb.rewarded) cb.rewarded();
            break;
        case Step::Closed:
            if (ad.format != AdFormat::Banner) ad.showing = false;  // Hide took a banner down
            if (cb.closed) cb.closed();
            break;
        case Step::FailedToShow:
            if (cb.failedToShow) cb.failedToShow(event.message);
            break;
        case Step::Init:
            break;
    }
}

}  // namespace platform
