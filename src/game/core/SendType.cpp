/*
 * Gives the bus's message keys a text form and reads that text back. One constant table pairs the
 * SendType values with their names, and both directions hand that same table to the helpers of
 * EnumNames.h. The name of the enum itself comes from a separate overload. Nothing here changes at
 * run time, so the functions need no order of calls.
 */
#include "game/core/SendType.h"

#include <array>

#include "game/core/EnumNames.h"

namespace game {

namespace {
// The size is written by hand and must grow with the list. A 70th entry under a size of 69 does
// not compile, but a size of 70 with 69 entries does, and leaves a value-initialized entry at the
// end. A new enumerator does not appear here by itself and needs its own line. Being constexpr,
// the table is ready before the constructors of static objects run.
constexpr std::array<EnumName<SendType>, 69> kSendTypeNames{{
    {SendType::TimeUpdate, "TimeUpdate"},
    {SendType::LoadingProgress, "LoadingProgress"},
    {SendType::SignStateChange, "SignStateChange"},
    {SendType::GradeChange, "GradeChange"},
    {SendType::SignDayChange, "SignDayChange"},
    {SendType::TryUnLockItem, "TryUnLockItem"},
    {SendType::UnLockItemSuccess, "UnLockItemSuccess"},
    {SendType::UseItemChange, "UseItemChange"},
    {SendType::TaskComplete, "TaskComplete"},
    {SendType::TaskValueChange, "TaskValueChange"},
    {SendType::UnlockNewMap, "UnlockNewMap"},
    {SendType::MapChange, "MapChange"},
    {SendType::ShowTip, "ShowTip"},
    {SendType::MapInfoChange, "MapInfoChange"},
    {SendType::VibrationStateChange, "VibrationStateChange"},
    {SendType::MusicStateChange, "MusicStateChange"},
    {SendType::LeaveGame, "LeaveGame"},
    {SendType::OpenGame, "OpenGame"},
    {SendType::LangChange, "LangChange"},
    {SendType::ProductionUnlock, "ProductionUnlock"},
    {SendType::OfflineCollect, "OfflineCollect"},
    {SendType::ShutDown, "ShutDown"},
    {SendType::ResetCameraPosition, "ResetCameraPosition"},
    {SendType::GoldChange, "GoldChange"},
    {SendType::DiamondChange, "DiamondChange"},
    {SendType::CameraMove, "CameraMove"},
    {SendType::GuideComplete, "GuideComplete"},
    {SendType::CtrlDown, "CtrlDown"},
    {SendType::CtrlDrag, "CtrlDrag"},
    {SendType::CtrlUp, "CtrlUp"},
    {SendType::CameraSizeChange, "CameraSizeChange"},
    {SendType::SimDeviceChange, "SimDeviceChange"},
    {SendType::LaunchOver, "LaunchOver"},
    {SendType::GameTotalTimeChange, "GameTotalTimeChange"},
    {SendType::ActiveDaysChange, "ActiveDaysChange"},
    {SendType::AdComplete, "AdComplete"},
    {SendType::ExerciseLevelChange, "ExerciseLevelChange"},
    {SendType::ExerciseUnlock, "ExerciseUnlock"},
    {SendType::UpgradeCountChange, "UpgradeCountChange"},
    {SendType::GroupsLevelChange, "GroupsLevelChange"},
    {SendType::DayUp, "DayUp"},
    {SendType::WorldUnlock, "WorldUnlock"},
    {SendType::GiftStateChange, "GiftStateChange"},
    {SendType::AdReadyChange, "AdReadyChange"},
    {SendType::GuideStateChange, "GuideStateChange"},
    {SendType::DecorateStateChange, "DecorateStateChange"},
    {SendType::UserInDecorate, "UserInDecorate"},
    {SendType::AbTest, "AbTest"},
    {SendType::WorldChange, "WorldChange"},
    {SendType::ClickEnergy, "ClickEnergy"},
    {SendType::StageRewardStateChange, "StageRewardStateChange"},
    {SendType::UseRoleDecorate, "UseRoleDecorate"},
    {SendType::UnlockMuscle, "UnlockMuscle"},
    {SendType::UseCustomRole, "UseCustomRole"},
    {SendType::PurchaseSuccess, "PurchaseSuccess"},
    {SendType::ChickenUpgrade, "ChickenUpgrade"},
    {SendType::UpgradeWorker, "UpgradeWorker"},
    {SendType::WorkerUnlock, "WorkerUnlock"},
    {SendType::RewardDataStateChange, "RewardDataStateChange"},
    {SendType::MergeChicken, "MergeChicken"},
    {SendType::Research, "Research"},
    {SendType::NestUnlock, "NestUnlock"},
    {SendType::HighestTypeChange, "HighestTypeChange"},
    {SendType::TaskStateChange, "TaskStateChange"},
    {SendType::RewardAdLoad, "RewardAdLoad"},
    {SendType::NestStateChange, "NestStateChange"},
    {SendType::ChangeShowTask, "ChangeShowTask"},
    {SendType::ChickenCountChange, "ChickenCountChange"},
    {SendType::Coop, "Coop"},
}};
}  // namespace

// The parameter is unnamed because only its type matters: it lets overload resolution pick this
// function, and any SendType value gives the same answer. The view refers to a literal, so it
// stays valid for the whole run.
std::string_view EnumTypeName(SendType) {
    return "SendType";
}
std::string_view ToString(SendType value) {
    return NameOf(value, kSendTypeNames);
}
// Reads with the table ToString writes with, so changing a spelling there changes the written and
// the accepted name together.
bool TryParse(std::string_view text, SendType& out) {
    return TryParseEnumName(text, out, kSendTypeNames);
}

}  // namespace game
