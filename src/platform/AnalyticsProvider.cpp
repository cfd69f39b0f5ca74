/*
 * Turns the advert enums into the fixed texts used in stored events. Changing a text here means
 * new events no longer match those already stored.
 */
#include "platform/AnalyticsProvider.h"

namespace platform {

std::string_view ToString(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failed_show";
        case AdAction::RewardReceived:
            return "reward_received";
        case AdAction::Request:
            return "request";
        case AdAction::Loaded:
            return "loaded";
    }
    // The switch has no default, so a compiler that checks enum switches can report an enumerator
    // left out; only a value without a case gets here.
    return "undefined";
}

std::string_view ToString(AdType type) {
    switch (type) {
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewarded_video";
        case AdType::Playable:
            return "playable";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::OfferWall:
            return "offer_wall";
        case AdType::Banner:
            return "banner";
    }
    return "undefined";
}

}  // namespace platform
