#pragma once

#include <string>
#include <string_view>

namespace game {

// Progress milestones and advert funnel steps for analytics. Each call sends one design event
// (ShowRv two) through the bundle, which queues them until the analytics service has started.
// Numbers are written with at least four digits: BuyChicken:0003, MergeChicken:0020.
class DataUpload {
  public:
    DataUpload() = delete;

    static void BuyChicken(int type, int count);        // "BuyChicken:" + type
    static void MergeChicken(int type, int count);      // "MergeChicken:" + the type produced
    static void LevelUp(int level);                     // "LevelUp:" + level
    static void Minute(int min);                        // "Minute:" + minutes
    static void ChickenUnlock(int level);               // "Chicken:" + the new highest type
    static void ChickenLevel50(int level);              // "ChickenLevel50:" + the chicken type
    static void CoopLevel(int level);                   // "CoopLevel:" + level
    static void Worker(int id);                         // "Worker:" + (id + 1)
    static void DisplayRv(std::string_view eventName);  // "ad_" + name + "_BtnDisplay"
    static void ClickRv(std::string_view eventName);    // "ad_" + name + "_Click"
    static void ShowRv(std::string_view eventName);     // "ad_" + name + "_Done", "ad_reward_total"
    static void TotalInter();                           // "ad_Interstitial"

    // prefix + number in at least four digits.
    static std::string NumberedName(std::string_view prefix, int number);

  private:
    static void Upload(const std::string& eventName);
};

}  // namespace game
