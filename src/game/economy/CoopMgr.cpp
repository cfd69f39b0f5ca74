#include "game/economy/CoopMgr.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "game/refdata/RefDataMgr.h"

namespace game {

void CoopMgr::Init() {
    if (isInit_) {
        engine::Log::Warning("CoopMgr: Init called again; ignored");
        return;
    }
    isInit_ = true;
    for (const RefCoop& row : world().Service<RefDataMgr>().Coops().Rows())
        coopDataList_.push_back(std::make_unique<CoopData>(row));
    if (coopDataList_.empty()) {
        engine::Log::Error("CoopMgr: the coop table has no row; there is no current coop");
        return;
    }
    curCoopData_ = coopDataList_.front().get();
}

bool CoopMgr::IsInCoop(const engine::Vec3& pos) {
    // The right edge is compared in double precision, the other three in single; the edges
    // themselves are outside.
    return pos.x > 6.2f && static_cast<double>(pos.x) < 12.6 && pos.z > -31.2f && pos.z < -23.3f;
}

}  // namespace game
