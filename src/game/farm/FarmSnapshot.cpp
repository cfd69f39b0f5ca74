/*
 * Turns the live farm held by ChickenMgr into a FarmDocument and back. ReadData parses the stored
 * document, or the two exported files when that yields nothing, and Restore rebuilds the objects
 * through ChickenMgr. The save hooks go in last: BeforeSave captures the farm and hands it to the
 * store, then AfterSave exports that same capture once the commit succeeded. Records that could
 * not be rebuilt wait in carried_, and Capture appends them to what it saves.
 */
#include "game/farm/FarmSnapshot.h"

#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/economy/CoopMgr.h"
#include "game/farm/ChickenEntity.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/EggBox.h"
#include "game/farm/EggEntity.h"
#include "game/farm/Gift.h"
#include "game/farm/SceneData.h"
#include "game/persistence/LocalDataBuffer.h"
#include "platform/TextFiles.h"

namespace game {

namespace {
// The UTF-8 byte order mark, put in front of both exported files but not of the store's document.
constexpr const char* kBom = "\xEF\xBB\xBF";
constexpr const char* kChickenFile = "SceneChickenData.txt";
constexpr const char* kEggFile = "SceneEggData.txt";

// Position and rotation stay default because RestoreBoxedEgg takes just the type and the value.
EggSceneData Boxed(const EggEntity& egg) {
    return {egg.Type(), egg.Value(), {}, {}};
}

template <class T>
void Append(std::vector<T>& to, const std::vector<T>& from) {
    to.insert(to.end(), from.begin(), from.end());
}
}  // namespace

std::string FarmSnapshot::SceneFileName() const {
    const std::string& dir = owner_.world().options().dataDir;
    return dir.empty() ? std::string() : dir + "/" + kChickenFile;
}

std::string FarmSnapshot::SceneEggFileName() const {
    const std::string& dir = owner_.world().options().dataDir;
    return dir.empty() ? std::string() : dir + "/" + kEggFile;
}

void FarmSnapshot::SaveData() {
    LocalDataBuffer::SaveAll();
}

// --- saving ----------------------------------------------------------------------------------

void FarmSnapshot::StopSaving() {
    // The hooks capture this, so they have to be removed before the snapshot is destroyed. The
    // flag makes a second call do nothing.
    if (hooked_) LocalDataBuffer::RemoveSaveHooks(engine::CallbackId::Token(this));
    hooked_ = false;
}

void FarmSnapshot::BeforeSave() {
    // Once frozen, no new document is set, so the store keeps the one from the last save before
    // Freeze.
    if (frozen_) return;
    // Kept in a member so that AfterSave exports exactly what was committed, even if the farm has
    // changed in between.
    pending_ = Capture();
    LocalDataBuffer::SetDocument(kDocumentName, SerializeFarm(pending_));
}

void FarmSnapshot::AfterSave(bool committed) {
    // The files follow the commit, never lead it: a failed commit leaves them as they were.
    if (committed && !frozen_) Export(pending_);
}

FarmDocument FarmSnapshot::Capture() const {
    FarmDocument farm;
    ChickenMgr& m = owner_;
    SceneData scene(m.allChickenEntityList(), m.CoopEggList());
    farm.chickens = std::move(*scene.ChickSceneDatas);
    farm.eggs = std::move(*scene.EggSceneDatas);
    // Both hatching lists go into one. On loading, every type in it goes back through
    // ReadyHatchChicken, so a hatch that was already under way is queued again.
    farm.hatching = m.readyToCreateChicken();
    Append(farm.hatching, m.population().hatching());
    for (const Gift* g : m.giftList())
        farm.gifts.push_back({g->Type, MyVector3(g->transform().position())});
    // One inner list per packed box, so that RestoreBoxes can close the boxes at the same places.
    for (EggBox* box : m.eggBoxList()) {
        auto& packed = farm.packedBoxes.emplace_back();
        for (const EggEntity* e : box->EggList) packed.push_back(Boxed(*e));
    }
    if (const EggBox* box = m.curEggBox())
        for (const EggEntity* e : box->EggList) farm.boxEggs.push_back(Boxed(*e));
    // An egg still in the air is saved as if it had reached the open box; otherwise quitting
    // during the flight would lose it. Empty refs and inactive eggs are skipped.
    for (const auto& ref : m.produce().flyingEggs())
        if (const EggEntity* e = ref.Get(); e && e->gameObject()->activeInHierarchy())
            farm.boxEggs.push_back(Boxed(*e));
    farm.beyondMaxEggValue = m.beyondMaxEggValue();

    // carried_ is copied, not emptied, so the next save contains these records again.
    Append(farm.chickens, carried_.chickens);
    Append(farm.eggs, carried_.eggs);
    Append(farm.hatching, carried_.hatching);
    Append(farm.gifts, carried_.gifts);
    Append(farm.boxEggs, carried_.boxEggs);
    return farm;
}

void FarmSnapshot::Export(const FarmDocument& farm) {
    std::string chickenFile = SceneFileName();
    if (chickenFile.empty()) {
        // Warns once per snapshot, since this point is reached after every commit.
        if (!warnedNoDataFolder_)
            engine::Log::Warning("ChickenMgr: no data folder; the farm files are not written");
        warnedNoDataFolder_ = true;
        return;
    }
    std::string chickens = kBom + SerializeChickens(farm.chickens);
    std::string eggs = kBom + SerializeEggs(farm.eggs);
    // Only what changed: most timed saves find the farm as the last one left it.
    if (chickens != exportedChickens_ && platform::TextFiles::WriteAtomic(chickenFile, chickens))
        exportedChickens_ = std::move(chickens);
    // The remembered text changes only after a successful write, so a failed file is tried again
    // after the next commit. It starts empty while the new text has at least the byte order mark,
    // so the first export writes both files.
    if (eggs != exportedEggs_ && platform::TextFiles::WriteAtomic(SceneEggFileName(), eggs))
        exportedEggs_ = std::move(eggs);
}

// --- reading ---------------------------------------------------------------------------------

void FarmSnapshot::ReadData() {
    FarmDocument farm;
    bool have = false;
    if (auto text = LocalDataBuffer::GetDocument(kDocumentName)) {
        bool damaged = false;
        auto parsed = ParseFarm(*text, damaged);
        // Has to happen before the save hooks are added, because the next save replaces the
        // document under its usual name.
        if (damaged) KeepDocumentAside(*text);
        // Set even when parsing gives nothing. With an unreadable document and no files, have
        // stays false but FoundFarm() is true, so the player is not treated as new.
        found_ = true;
        if (parsed) {
            farm = std::move(*parsed);
            have = true;
        }
    }
    // The files hold the last commit's chickens and eggs: a way back when the store has none.
    if (!have) have = ImportFiles(farm);
    found_ = found_ || have;
    if (have) Restore(farm);
    // Hooked after Restore, so that a flush during loading cannot save a half-filled farm over the
    // full one. The flag keeps a second ReadData from adding the hooks twice.
    if (!hooked_) {
        LocalDataBuffer::AddSaveHooks(
            engine::CallbackId::Token(this), [this] { BeforeSave(); },
            [this](bool committed) { AfterSave(committed); });
        hooked_ = true;
    }
}

void FarmSnapshot::KeepDocumentAside(const std::string& text) {
    std::string aside = std::string(kDocumentName) + platform::TextFiles::CorruptSuffix();
    LocalDataBuffer::SetDocument(aside, text);
    engine::Log::Error("saved farm: cannot be read whole; kept as \"" + aside +
                       "\" in the store, restoring what could be read");
}

// The two files are handled independently, so a missing or damaged egg file does not cost the
// chickens. The result tells whether a file was there, not whether it could be read: an empty file
// counts as found and adds nothing.
bool FarmSnapshot::ImportFiles(FarmDocument& farm) {
    bool any = false;
    for (bool chickens : {true, false}) {
        std::string path = chickens ? SceneFileName() : SceneEggFileName();
        const char* name = chickens ? kChickenFile : kEggFile;
        if (path.empty()) continue;
        auto read = platform::TextFiles::ReadBounded(path);
        if (read.status == platform::TextFiles::ReadStatus::Missing) continue;
        any = true;
        bool damaged = read.status != platform::TextFiles::ReadStatus::Ok;
        if (!damaged && !read.text.empty()) {
            // A parser can return a list and also report damage; the readable records are then
            // used and the file is still moved aside.
            if (chickens) {
                if (auto list = ParseChickens(read.text, name, &damaged)) farm.chickens = *list;
            } else if (auto list = ParseEggs(read.text, name, &damaged)) {
                farm.eggs = *list;
            }
        }
        if (!damaged) continue;
        // Moved out of the way because a later export writes to this same path.
        std::string aside = platform::TextFiles::MoveAside(path);
        if (!aside.empty())
            engine::Log::Error(std::string(name) + " cannot be read whole; moved it to " + aside +
                               ", restoring what could be read");
    }
    return any;
}

// A null list counts as empty. Restore adds to what is on the farm and clears nothing first.
void FarmSnapshot::ReadContent(const SceneData& d) {
    FarmDocument farm;
    if (d.ChickSceneDatas) farm.chickens = *d.ChickSceneDatas;
    if (d.EggSceneDatas) farm.eggs = *d.EggSceneDatas;
    Restore(farm);
}

void FarmSnapshot::Restore(const FarmDocument& farm) {
    RestoreChickens(farm);
    ChickenMgr& m = owner_;
    for (const EggSceneData& e : farm.eggs)
        if (!m.CreateCoopEgg(e.Type, e.Value, e.Pos.GetVector3(), e.Rot.GetVector3()))
            carried_.eggs.push_back(e);
    // Added rather than set, so an amount the manager already holds survives: 5 held and 20 saved
    // give 25.
    m.SetBeyondMaxEggValue(m.beyondMaxEggValue() + farm.beyondMaxEggValue);
    RestoreBoxes(farm);
    for (int type : farm.hatching) {
        // A type above MaxType is carried instead of queued.
        if (type <= ChickenMgr::MaxType)
            m.ReadyHatchChicken(type);
        else
            carried_.hatching.push_back(type);
    }
    // Started once, after the whole queue has been filled.
    if (!m.readyToCreateChicken().empty()) m.HatchChicken();
    size_t hidden = carried_.chickens.size() + carried_.eggs.size() + carried_.hatching.size() +
                    carried_.gifts.size() + carried_.boxEggs.size();
    if (hidden > 0)
        engine::Log::Warning("saved farm: " + std::to_string(hidden) +
                             " saved records cannot be shown in this build (" +
                             std::to_string(carried_.chickens.size()) + " chickens, " +
                             std::to_string(carried_.eggs.size() + carried_.boxEggs.size()) +
                             " eggs); they stay in the save");
}

void FarmSnapshot::RestoreChickens(const FarmDocument& farm) {
    ChickenMgr& m = owner_;
    for (const ChickenSceneData& c : farm.chickens) {
        engine::Vec3 p = c.Pos.GetVector3();
        // A spot outside the coop is replaced for the live chicken only. If creation fails, the
        // untouched record is carried with its saved position.
        engine::Vec3 pos = CoopMgr::IsInCoop(p) ? p : m.GetCreatePosition();
        if (!m.CreateChicken(c.Type, pos, c.Rot.GetVector3())) carried_.chickens.push_back(c);
    }
    for (const GiftSceneData& g : farm.gifts) {
        // The type is tested first, so RestoreGift is not called for one above MaxType.
        engine::Vec3 p = g.Pos.GetVector3();
        bool shown =
            g.Type <= ChickenMgr::MaxType &&
            m.population().RestoreGift(g.Type, CoopMgr::IsInCoop(p) ? p : m.GetCreatePosition());
        if (!shown) carried_.gifts.push_back(g);
    }
}

// Packed boxes are refilled through the open box and closed one by one, and the loose eggs come
// last. The other way round, the loose eggs would end up in the first packed box. An egg that
// cannot be shown is carried as a loose one, so it keeps its value but not its box.
void FarmSnapshot::RestoreBoxes(const FarmDocument& farm) {
    ChickenMgr& m = owner_;
    for (const auto& box : farm.packedBoxes) {
        for (const EggSceneData& e : box)
            if (!m.produce().RestoreBoxedEgg(e.Type, e.Value)) carried_.boxEggs.push_back(e);
        m.TryPackBox();
    }
    for (const EggSceneData& e : farm.boxEggs)
        if (!m.produce().RestoreBoxedEgg(e.Type, e.Value)) carried_.boxEggs.push_back(e);
}

}  // namespace game
