#pragma once

#include <string>

#include "game/farm/FarmDocument.h"

namespace game {

class ChickenMgr;
struct SceneData;

// The save of the farm: chickens, floor eggs, hatchlings, gifts and boxed eggs, kept as the
// "farm" document of the preference store and committed by every flush of the stored values,
// so both always come from one moment. After each commit the chickens and floor eggs are also
// exported to "SceneChickenData.txt" and "SceneEggData.txt"; those files are read only when the
// store holds no farm (a save from before the document, or a store that was lost).
//
// Nothing damaged is written over: a document or file that cannot be read whole is kept aside
// (as "farm.corrupt-<time>" or "<file>.corrupt-<time>") before the next save, and records this
// build cannot show (a missing template, a later build's type) are carried into every save.
// Owned by ChickenMgr.
class FarmSnapshot {
  public:
    static constexpr const char* kDocumentName = "farm";

    explicit FarmSnapshot(ChickenMgr& owner) : owner_(owner) {}

    // Paths in the data folder; empty when the World has no data folder.
    std::string SceneFileName() const;
    std::string SceneEggFileName() const;
    // Commits the farm and every stored value now.
    void SaveData();
    // Puts the saved farm back and starts taking part in every save.
    void ReadData();
    void ReadContent(const SceneData& d);
    // Whether start-up found a farm, shown or not: the first chickens are never added to one.
    bool FoundFarm() const { return found_; }
    // Objects of the farm are being destroyed (the World ends): what is left is not the farm,
    // so nothing more is saved from it.
    void Freeze() { frozen_ = true; }
    void StopSaving();

  private:
    void BeforeSave();
    void AfterSave(bool committed);
    FarmDocument Capture() const;
    void Restore(const FarmDocument& farm);
    void RestoreChickens(const FarmDocument& farm);
    void RestoreBoxes(const FarmDocument& farm);
    // The snapshot files of an older save; false when there were none.
    bool ImportFiles(FarmDocument& farm);
    void KeepDocumentAside(const std::string& text);
    void Export(const FarmDocument& farm);

    ChickenMgr& owner_;
    FarmDocument carried_;  // saved records this build could not show
    FarmDocument pending_;  // what the last save handed to the store
    bool found_ = false;
    bool frozen_ = false;
    bool hooked_ = false;
    bool warnedNoDataFolder_ = false;
    std::string exportedChickens_, exportedEggs_;
};

}  // namespace game
