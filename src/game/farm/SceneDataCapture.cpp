// The snapshot of live farm objects, apart from the record readers and writers in
// SceneData.cpp, which build on their own (the fuzz harness links them without the scene).
#include "engine/GameObject.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/EggEntity.h"
#include "game/farm/SceneData.h"

namespace game {

SceneData::SceneData(const std::vector<ChickenEntity*>& chickens,
                     const std::vector<EggEntity*>& eggs) {
    auto& cs = ChickSceneDatas.emplace();
    cs.reserve(chickens.size());
    for (const ChickenEntity* c : chickens) {
        const engine::Transform& t = c->transform();
        cs.push_back({c->Type(), MyVector3(t.position()), MyVector3(t.eulerAngles())});
    }
    auto& es = EggSceneDatas.emplace();
    es.reserve(eggs.size());
    for (const EggEntity* e : eggs) {
        const engine::Transform& t = e->transform();
        es.push_back({e->Type(), e->Value(), MyVector3(t.position()), MyVector3(t.eulerAngles())});
    }
}

}  // namespace game
