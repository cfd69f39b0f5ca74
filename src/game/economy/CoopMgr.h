#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "game/core/Singleton.h"
#include "game/economy/CoopData.h"

namespace game {

// The coop records, one per row of the coop table; the first is the current coop, the only
// one the game consults. Also the coop floor, where chickens may stand.
class CoopMgr : public SingletonComponent<CoopMgr> {
  public:
    // One record per row, in table order. Once per run; a second call is refused with a
    // warning. Without a row there is no current coop (logged as an error).
    void Init();
    bool isInit() const { return isInit_; }

    const std::vector<std::unique_ptr<CoopData>>& CoopDataList() const { return coopDataList_; }
    // Null when the coop table had no row.
    CoopData* CurCoopData() const { return curCoopData_; }

    // Whether pos lies on the coop floor, the open rectangle 6.2 < x < 12.6,
    // -31.2 < z < -23.3 (y is ignored).
    static bool IsInCoop(const engine::Vec3& pos);

  private:
    bool isInit_ = false;
    std::vector<std::unique_ptr<CoopData>> coopDataList_;
    CoopData* curCoopData_ = nullptr;
};

}  // namespace game
