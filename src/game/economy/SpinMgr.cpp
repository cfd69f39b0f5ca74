/*
 * Loads the prizes, adds up their weights and draws one with a chance in proportion to its weight.
 * Init has to come before a draw, because the total is 0 until then and GetSpinIndex refuses it.
 */
#include "game/economy/SpinMgr.h"

#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

void SpinMgr::Init() {
    if (inited_) {
        engine::Log::Warning("SpinMgr: Init called again; keeping the prizes");
        return;
    }
    inited_ = true;
    const auto& table = world().Service<RefDataMgr>().Spins();
    // Summed in a wider type so that a total past the int range is noticed instead of overflowing.
    long long total = 0;
    for (const RefSpin& row : table.Rows()) {
        spinList_.emplace_back(row);
        total += row.Probability;
    }
    if (total > std::numeric_limits<int>::max()) {
        engine::Log::Error("SpinMgr: the spin weights add up past the int range; the wheel is off");
        total = 0;
    }
    totalWeight_ = static_cast<int>(total);
}

int SpinMgr::GetSpinIndex() {
    if (totalWeight_ <= 0) {
        engine::Log::Error("SpinMgr: the wheel has no weight to draw from");
        return 0;
    }
    // 1..total, both included.
    int r = world().random().Range(1, totalWeight_ + 1);
    // With weights 10, 30 and 60, r of 1 to 10 takes the first row, 11 to 40 the second and 41 to
    // 100 the third.
    int sum = 0;
    for (const SpinInfo& info : spinList_) {
        sum += info.RefData().Probability;
        if (r <= sum) return info.Index();
    }
    // Only negative weights late in the table can leave r above every running sum.
    engine::Log::Error("SpinMgr: draw " + std::to_string(r) + " reached no prize");
    return 0;
}

const SpinInfo* SpinMgr::GetSpinInfo(int index) const {
    for (const SpinInfo& info : spinList_)
        if (info.Index() == index) return &info;
    return nullptr;
}

}  // namespace game
