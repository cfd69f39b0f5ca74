/*
 * Hands out scene objects by template name, reusing returned ones before making new copies, and
 * remembers sprite and material lookups. Get names an object templateName + "(Clone)", while
 * Recycle files it under whatever name it has at that moment, so an object renamed in between is
 * not found by Get for its template. Waiting objects are held as Refs and checked before use,
 * because other code may destroy them. Delayed returns wait in TimerUpdate and then take the
 * immediate Recycle path.
 */
#include "game/core/ObjectPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/TimerUpdate.h"

namespace game {

void ObjectPool::Init() {
    GetTrans();
}

engine::GameObject* ObjectPool::GetTrans() {
    // A destroyed root is replaced on the next call, so callers should ask again rather than keep
    // the pointer.
    if (!poolTrans_ || poolTrans_->destroyed())
        poolTrans_ = engine::World::Current().CreateObject("Pool");
    return poolTrans_.Get();
}

engine::GameObject* ObjectPool::TakePooled(const std::string& name) {
    auto it = poolDic_.find(name);
    if (it == poolDic_.end()) return nullptr;
    auto& list = it->second;
    // Objects destroyed by others while pooled are skipped.
    while (!list.empty()) {
        engine::GameObject* o = list.front().Get();
        // The entry leaves the list whether or not it is usable, so stale ones are dropped for
        // good and the loop must end.
        list.erase(list.begin());
        if (o && !o->destroyed()) return o;
    }
    return nullptr;
}

engine::GameObject* ObjectPool::Get(const std::string& path, const std::string& templateName,
                                    const engine::Vec3& position, const engine::Quat& rotation,
                                    engine::GameObject* parentTrans, bool useOriginTran) {
    std::string name = templateName + "(Clone)";
    // Only the name is searched, so path plays no part while a copy waits: after "UI" and "Coin"
    // were loaded and recycled, asking for "Shop" and "Coin" gives the UI copy.
    engine::GameObject* o = TakePooled(name);
    if (o) {
        // The parent is set before the placement, so the world position and rotation given are the
        // ones that hold at the end.
        o->SetParent(parentTrans);
        o->SetName(name);
        if (!useOriginTran) {
            o->transform().SetPosition(position);
            o->transform().SetRotation(rotation);
        }
    } else {
        // The template cache is keyed by the name alone: the first path wins.
        auto cached = goDic_.find(templateName);
        // Scene templates live under "Prefab/", in the group's folder when there is one.
        std::string assetPath = cached != goDic_.end() ? cached->second
                                : path.empty()         ? "Prefab/" + templateName
                                                       : "Prefab/" + path + "/" + templateName;
        o = engine::World::Current().Instantiate(assetPath, parentTrans);
        if (!o) {
            engine::Log::Error("Failed Load_UIPrefab from " + assetPath);
            return nullptr;
        }
        if (!useOriginTran) {
            o->transform().SetPosition(position);
            o->transform().SetRotation(rotation);
        }
        o->SetName(name);
        // Recorded only after a successful load, so a failed path is not remembered and a later
        // call may try another one.
        goDic_[templateName] = assetPath;
    }
    // Recycled objects come back inactive; this waits until parent, name and placement are set.
    o->SetActive(true);
    return o;
}

engine::GameObject* ObjectPool::Get(const std::string& path, const std::string& templateName,
                                    engine::GameObject* parentTrans, bool useOriginTran) {
    // The zero position and fixed rotation count only when useOriginTran is false.
    return Get(path, templateName, engine::Vec3(0), engine::Quat(1, 0, 0, 0), parentTrans,
               useOriginTran);
}

engine::GameObject* ObjectPool::Get(const std::string& path, const std::string& templateName,
                                    bool useOriginTran) {
    return Get(path, templateName, engine::Vec3(0), engine::Quat(1, 0, 0, 0), GetTrans(),
               useOriginTran);
}

engine::GameObject* ObjectPool::Get(const std::string& path, const std::string& templateName,
                                    const engine::Vec3& position, const engine::Quat& rotation) {
    return Get(path, templateName, position, rotation, GetTrans(), false);
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* o, bool isResetParent) {
    if (!o || o->destroyed()) return o;
    auto& list = poolDic_[o->name()];
    // A second return of the same object must not list it twice, or two later Get calls would hand
    // one object to two users.
    bool held = std::any_of(list.begin(), list.end(), [o](const auto& r) { return r == o; });
    if (!held) list.emplace_back(o);
    if (isResetParent) o->SetParent(GetTrans());
    o->SetActive(false);
    return o;
}

engine::GameObject* ObjectPool::Recycle(engine::GameObject* o, float delay) {
    if (delay <= 0) return Recycle(o, true);
    // The timer keeps a Ref, not the raw pointer, as the object may be destroyed during the delay;
    // the immediate Recycle also turns away destroyed objects.
    engine::Ref<engine::GameObject> later(o);
    TimerUpdate::Instance().AddTimer(delay, [later] {
        if (engine::GameObject* g = later.Get()) ObjectPool::Instance().Recycle(g, true);
    });
    return o;
}

// With goDic_ emptied, the next load of a template settles its path afresh. Sprites and materials
// stay cached.
void ObjectPool::Clear() {
    poolDic_.clear();
    goDic_.clear();
}

// Takes the object's full name, so ask for "Coin(Clone)", not "Coin". Destroyed entries still in
// the list are not counted.
size_t ObjectPool::PooledCount(const std::string& objectName) const {
    auto it = poolDic_.find(objectName);
    if (it == poolDic_.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const auto& r) { return r && !r->destroyed(); }));
}

std::string ObjectPool::GetSprite(const std::string& path, const std::string& spriteName) {
    ObjectPool& pool = Instance();
    const std::string key = path + spriteName;
    if (auto it = pool.sptDic_.find(key); it != pool.sptDic_.end()) return it->second;
    const std::string assetPath = "Atlas/" + path + "/" + spriteName;
    std::string sprite;
    if (!engine::World::Current().assets().Resolve(assetPath, {".json", ".png"}).empty())
        sprite = path == "UI" ? spriteName : path + "/" + spriteName;
    else
        engine::Log::Error("Load_UISprite: sprite = " + assetPath + ", failed!");
    pool.sptDic_.emplace(key, sprite);
    return sprite;
}

// Callers share one read-only JSON object with the cache, so it is loaded once per name.
std::shared_ptr<const nlohmann::json> ObjectPool::GetMaterial(const std::string& materialName) {
    ObjectPool& pool = Instance();
    const std::string key = "Material/" + materialName;
    if (auto it = pool.materialDic_.find(key); it != pool.materialDic_.end()) return it->second;
    auto material = engine::World::Current().assets().LoadJson(key);
    if (!material) engine::Log::Error("Failed Load_Material from " + key);
    // A null result is stored too, so an asset added later in the run is not picked up.
    pool.materialDic_.emplace(key, material);
    return material;
}

}  // namespace game
