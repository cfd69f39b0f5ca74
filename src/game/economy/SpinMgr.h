#pragma once

#include <vector>

#include "game/core/Singleton.h"
#include "game/economy/SpinInfo.h"

namespace game {

// The prizes of the lucky spin and the weighted draw that picks one before the wheel turns.
class SpinMgr : public SingletonComponent<SpinMgr> {
  public:
    // The prizes in table order and their total weight. Runs once; a second call only logs.
    void Init();

    // Draws r in 1..total weight and returns the Index of the first row whose running weight
    // reaches r; 0 (with an error) when the wheel has no weight.
    int GetSpinIndex();
    // The first prize with that Index, or null.
    const SpinInfo* GetSpinInfo(int index) const;

    const std::vector<SpinInfo>& spinList() const { return spinList_; }
    int totalWeight() const { return totalWeight_; }

  private:
    std::vector<SpinInfo> spinList_;
    int totalWeight_ = 0;
    bool inited_ = false;
};

}  // namespace game
