/*
 * Checks that the enumerations of the refdata headers turn into text and back without loss. A
 * table of value and name pairs goes through one template, which calls ToString once per pair and
 * TryParse on four spellings of the same value. The second test goes the other way: it feeds text
 * that must be refused and then looks at the output argument, which has to keep what it held
 * before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/refdata/EnumResearchItem.h"
#include "game/refdata/RewardType.h"
#include "game/refdata/TaskEnums.h"

namespace game {
namespace {

// Every value's name reads back to the value, in any letter case and by its number.
template <class E>
void ExpectRoundTrip(const std::vector<std::pair<E, std::string>>& names) {
    // For RewardType::Coin the inner loop reads "Coin", "coin", "COIN" and the decimal number of
    // the value.
    for (const auto& [value, name] : names) {
        EXPECT_EQ(ToString(value), name);
        std::string lower;
        std::string upper;
        for (char c : name) {
            // The cast to unsigned char is needed because std::tolower and std::toupper are
            // undefined for negative char values.
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        for (const std::string& text :
             {name, lower, upper, std::to_string(static_cast<int>(value))}) {
            // A parsed value starts at zero, so for a value whose number is 0 the comparison alone
            // would prove nothing. The check of the returned bool covers that case.
            E parsed{};
            EXPECT_TRUE(TryParse(text, parsed)) << text;
            EXPECT_EQ(parsed, value) << text;
        }
    }
}

TEST(EnumNames, EveryTableEnumerationReadsItsOwnNames) {
    ExpectRoundTrip<RewardType>({{RewardType::Diamond, "Diamond"},
                                 {RewardType::AutoCollect, "AutoCollect"},
                                 {RewardType::DoubleExp, "DoubleExp"},
                                 {RewardType::Coin, "Coin"},
                                 {RewardType::None, "None"},
                                 {RewardType::Item, "Item"}});
    ExpectRoundTrip<RewardCategory>(
        {{RewardCategory::Once, "Once"}, {RewardCategory::Time, "Time"}});
    ExpectRoundTrip<EnumResearchItem>({{EnumResearchItem::EggValue, "EggValue"},
                                       {EnumResearchItem::LayingRate, "LayingRate"},
                                       {EnumResearchItem::CollectRange, "CollectRange"},
                                       {EnumResearchItem::Truck, "Truck"}});
    ExpectRoundTrip<TaskTarget>({{TaskTarget::Null, "Null"},
                                 {TaskTarget::HatchChicken, "HatchChicken"},
                                 {TaskTarget::CollectEgg, "CollectEgg"},
                                 {TaskTarget::PlayTime, "PlayTime"},
                                 {TaskTarget::Merge, "Merge"},
                                 {TaskTarget::Worker, "Worker"}});
    ExpectRoundTrip<TaskAddWay>(
        {{TaskAddWay::AnyTime, "AnyTime"}, {TaskAddWay::OnlyTaskStart, "OnlyTaskStart"}});
    ExpectRoundTrip<TaskState>({{TaskState::NotStart, "NotStart"},
                                {TaskState::Start, "Start"},
                                {TaskState::Complete, "Complete"},
                                {TaskState::GetReward, "GetReward"}});
}

TEST(EnumNames, TextThatNamesNoValueIsRefusedAndLeavesTheTargetAlone) {
    // These cover empty text, a longer word, a leading and an inner space, an unused number, a
    // negative one, a fraction and hexadecimal.
    const char* refused[] = {"", "Coins", " Coin", "Co in", "6", "-1", "1.0", "0x3"};
    for (const char* text : refused) {
        RewardType value = RewardType::DoubleExp;
        EXPECT_FALSE(TryParse(text, value)) << '"' << text << '"';
        EXPECT_EQ(value, RewardType::DoubleExp) << '"' << text << '"';
    }
    // TaskAddWay has no value 0, so its number is refused too.
    TaskAddWay way = TaskAddWay::OnlyTaskStart;
    EXPECT_FALSE(TryParse("0", way));
    // A number without a name gives empty text, not its digits.
    EXPECT_EQ(ToString(static_cast<TaskAddWay>(0)), "");
}

}  // namespace
}  // namespace game
