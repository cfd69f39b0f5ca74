#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/core/Singleton.h"

namespace game {

// Scene objects made from templates and kept for reuse. Pooled objects are known by their
// name, the template name + "(Clone)"; a returned object is handed out again (earliest
// returned first) instead of a new copy being made.
class ObjectPool : public Singleton<ObjectPool> {
  public:
    // Makes the pool root, a scene object named "Pool".
    void Init();

    // An active object of the template under parentTrans (the scene root when null). Unless
    // useOriginTran, it is placed at position and rotation in world space; with it, a new copy
    // keeps the template's own local placement and a reused one stays where it was. The
    // template comes from "path/templateName" (or "templateName" when path is empty); null,
    // with an error, when it cannot be loaded.
    engine::GameObject* Get(const std::string& path, const std::string& templateName,
                            const engine::Vec3& position, const engine::Quat& rotation,
                            engine::GameObject* parentTrans, bool useOriginTran);
    engine::GameObject* Get(const std::string& path, const std::string& templateName,
                            engine::GameObject* parentTrans, bool useOriginTran);
    // Under the pool root.
    engine::GameObject* Get(const std::string& path, const std::string& templateName,
                            bool useOriginTran);
    engine::GameObject* Get(const std::string& path, const std::string& templateName,
                            const engine::Vec3& position, const engine::Quat& rotation);

    // The pool root (made on demand if Init has not run).
    engine::GameObject* GetTrans();

    // Deactivates o and keeps it for reuse under its current name; with isResetParent it goes
    // under the pool root. A null or destroyed object is returned unchanged.
    engine::GameObject* Recycle(engine::GameObject* o, bool isResetParent = true);
    // The same after delay seconds (at once when delay <= 0); o stays active until then.
    engine::GameObject* Recycle(engine::GameObject* o, float delay);

    // Forgets every pooled object and template; pooled objects stay in the scene, inactive.
    void Clear();

    // Objects of that name waiting for reuse.
    size_t PooledCount(const std::string& objectName) const;

    // The sprite spriteName of the atlas pack path, as images name it ("coin" in the UI pack,
    // "Pack/coin" in another); empty when
    // it has no asset. Looked up once per pair and remembered, a missing one too, so its error
    // is logged once. Kept for the whole run: Clear leaves it.
    static std::string GetSprite(const std::string& path, const std::string& spriteName);
    // The material asset "Material/" + materialName, remembered the same way; null when missing.
    static std::shared_ptr<const nlohmann::json> GetMaterial(const std::string& materialName);

  private:
    engine::GameObject* TakePooled(const std::string& name);

    engine::Ref<engine::GameObject> poolTrans_;
    // Template name -> the asset path it was first loaded from.
    std::unordered_map<std::string, std::string> goDic_;
    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> poolDic_;
    std::unordered_map<std::string, std::string> sptDic_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> materialDic_;
};

}  // namespace game
