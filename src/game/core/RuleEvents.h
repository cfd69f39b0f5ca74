#pragma once

#include <string>
#include <string_view>

#include "engine/Callback.h"

namespace game {

// What the rules announce for the screen to show, one per World (world.Service<RuleEvents>()).
// The managers invoke these where they used to open a window; the windows' side subscribes once
// at start-up. In a World without windows nobody listens and the announcements go nowhere.
struct RuleEvents {
    // Start-up has settled: the farm's windows replace the loading window.
    engine::Callback<> OnStartSettled;
    // The player reached a new level.
    engine::Callback<int> OnLevelUp;
    // The rating prompt is due.
    engine::Callback<> OnRatePrompt;
    // The game was opened (or came back into focus): offer what was earned away.
    engine::Callback<> OnOfflineOffer;
    // A chicken of a type never seen before stands on the farm.
    engine::Callback<int> OnNewChickenType;
    // A short notice for the player ("Cash is not enough!").
    engine::Callback<const std::string&> OnTip;
    // Coins and diamonds to credit through the top bar's counters. `payer` names who reports
    // a reward that finds no top bar; an empty payer drops it quietly.
    engine::Callback<double, std::string_view> OnCoinReward;
    engine::Callback<int, std::string_view> OnDiamondReward;
    // The truck has been paid while the farm is in view.
    engine::Callback<> OnTruckSale;
};

}  // namespace game
