/*
 * Turns game milestones and advert steps into event names and sends them through
 * SDKBundle::TrackCustomEvent. Upload names no provider, which selects the analytics service.
 */
#include "game/ads/DataUpload.h"

#include "game/ads/SDKBundle.h"
#include "game/core/TextFormat.h"

namespace game {

// The format pads with zeros and does not cut longer numbers: "LevelUp:" with 7 gives
// LevelUp:0007, and with 12345 it gives LevelUp:12345.
std::string DataUpload::NumberedName(std::string_view prefix, int number) {
    return std::string(prefix) + Utility::Text::Format("{0:D4}", number);
}

void DataUpload::Upload(const std::string& eventName) {
    SDKBundle::TrackCustomEvent(eventName);
}

void DataUpload::BuyChicken(int type, int /*count*/) {
    Upload(NumberedName("BuyChicken:", type));
}
void DataUpload::MergeChicken(int type, int /*count*/) {
    Upload(NumberedName("MergeChicken:", type));
}
void DataUpload::LevelUp(int level) {
    Upload(NumberedName("LevelUp:", level));
}
void DataUpload::Minute(int min) {
    Upload(NumberedName("Minute:", min));
}
void DataUpload::ChickenUnlock(int level) {
    Upload(NumberedName("Chicken:", level));
}
void DataUpload::ChickenLevel50(int level) {
    Upload(NumberedName("ChickenLevel50:", level));
}
void DataUpload::CoopLevel(int level) {
    Upload(NumberedName("CoopLevel:", level));
}
// The id counts from 0, so id 0 is sent as Worker:0001.
void DataUpload::Worker(int id) {
    // Players count workers from 1.
    Upload(NumberedName("Worker:", id + 1));
}
void DataUpload::DisplayRv(std::string_view eventName) {
    Upload("ad_" + std::string(eventName) + "_BtnDisplay");
}
void DataUpload::ClickRv(std::string_view eventName) {
    Upload("ad_" + std::string(eventName) + "_Click");
}
// The first event names the placement; the second has the same name for every placement and so
// counts them all together.
void DataUpload::ShowRv(std::string_view eventName) {
    Upload("ad_" + std::string(eventName) + "_Done");
    Upload("ad_reward_total");
}
void DataUpload::TotalInter() {
    Upload("ad_Interstitial");
}

}  // namespace game
