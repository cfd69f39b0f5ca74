/*
 * Holds analytics events back until the service reports that it has started, then forwards them in
 * arrival order. Both Track methods build a Pending and, depending on started_, either queue it or
 * hand it to Deliver. Init gives the service a callback to OnServiceStarted, which sets started_
 * and drains the queue.
 */
#include "game/ads/AnalyticsManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/ads/TaviLog.h"

namespace game {

namespace {
constexpr SDKBundle::AnalyticsProvider kDefaultProviders[] = {
    SDKBundle::AnalyticsProvider::AnalyticsService};
}

void AnalyticsManager::Init(platform::AnalyticsProvider* service) {
    if (service_) {
        TaviLog::LogW(TAG, "analytics already started; ignoring a second start");
        return;
    }
    if (!service) {
        TaviLog::LogW(TAG, "no analytics service; events are kept until one starts");
        return;
    }
    // service_ and registeredCustom_ are set before Start because the callback may run inside that
    // call, and Deliver drops a custom event unless both are set.
    service_ = service;
    // The service is registered for game start, game finish and custom events; the game only
    // sends custom ones.
    registeredCustom_ = true;
    service_->Start(true, [this] { OnServiceStarted(); });
}

void AnalyticsManager::OnServiceStarted() {
    if (started_) return;
    started_ = true;
    size_t count = queue_.size();
    // The queue is swapped into a local, so the loop walks a container that no Track call can
    // change. With started_ already true, an event tracked during the loop goes straight to
    // Deliver.
    std::deque<Pending> queued;
    queued.swap(queue_);
    for (const Pending& event : queued) Deliver(event);
    TaviLog::Log(TAG, "Analytics started, sent " + std::to_string(count) + " queued events");
}

void AnalyticsManager::TrackCustomEvent(std::string_view eventName,
                                        std::span<const SDKBundle::AnalyticsProvider> providers) {
    if (providers.empty()) providers = kDefaultProviders;
    bool toService = std::find(providers.begin(), providers.end(),
                               SDKBundle::AnalyticsProvider::AnalyticsService) != providers.end();
    // No provider of any other kind is registered.
    if (!toService) return;
    Pending event{true, std::string(eventName), {}, {}, {}};
    if (!started_) {
        TaviLog::Log(TAG, "Analytics not started yet, queued event " + event.name);
        Enqueue(std::move(event));
        return;
    }
    TaviLog::Log(TAG, "Send design event " + event.name);
    Deliver(event);
}

void AnalyticsManager::TrackAdEvent(platform::AdAction action, platform::AdType type,
                                    std::string_view network, std::string_view placement) {
    // For an advert event the name field carries the placement, which Deliver passes on as the
    // last argument.
    Pending event{false, std::string(placement), action, type, std::string(network)};
    if (!started_) {
        Enqueue(std::move(event));
        return;
    }
    Deliver(event);
}

void AnalyticsManager::Enqueue(Pending event) {
    // At 10000 waiting events the oldest makes room for the new one, so the size stays at the cap.
    // dropWarned_ is not reset, which keeps a long wait from logging a warning per event.
    if (queue_.size() >= kMaxQueued) {
        if (!dropWarned_) {
            TaviLog::LogW(TAG, "Analytics queue is full; dropping the oldest events");
            dropWarned_ = true;
        }
        queue_.pop_front();
    }
    queue_.push_back(std::move(event));
}

void AnalyticsManager::Deliver(const Pending& event) {
    if (!service_) return;
    if (event.design) {
        if (registeredCustom_) service_->DesignEvent(event.name);
    } else {
        service_->AdEvent(event.action, event.type, event.network, event.name);
    }
}

}  // namespace game
