/*
 * Checks the switch from English to Simplified Chinese: how single texts are translated, whether
 * the choice survives a restart, and whether any label still shows English. Translation happens
 * when a text is shown, so a label keeps its English text and the tests compare the shown form.
 * Each test starts a whole game on a preference store held in memory.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextTranslator.h"
#include "game/core/Send.h"
#include "game/refdata/LanguageTable.h"
#include "game/refdata/RefLanguage.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/UiGame.h"

namespace game {
namespace {

class LanguageTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(game.Start()); }
    // The table belongs to the world of this game, so the result follows the language that is
    // currently set there.
    std::string Shown(const std::string& text) {
        return game.world().Service<LanguageTable>().Translate(text);
    }
    // The game uses this store, so the store is declared first and destroyed last.
    platform::MemoryPreferenceStore store;
    testing::UiGame game{store};
};

struct ShownCase {
    const char* text;
    const char* chinese;
};

class LanguageCaseTest : public LanguageTest, public ::testing::WithParamInterface<ShownCase> {};

// The English check must come before the switch, as the language stays changed for the rest of the
// test.
TEST_P(LanguageCaseTest, ALabelShowsTheChineseFormOfWhatItHolds) {
    EXPECT_EQ(Shown(GetParam().text), GetParam().text);  // English shows as written
    RefLanguage::SetCurLang(Language::ChineseSimplified);
    EXPECT_EQ(Shown(GetParam().text), GetParam().chinese);
}

// The order of matching matters for "Level 5 Unlock": if the shorter format took it, "5 Unlock"
// would count as the argument and the last word would stay English.
INSTANTIATE_TEST_SUITE_P(
    Texts, LanguageCaseTest,
    ::testing::Values(ShownCase{"LEVEL UP", "升级"}, ShownCase{"LV 12", "等级 12"},
                      // the longer format wins over its prefix
                      ShownCase{"Level 5 Unlock", "等级 5 解锁"}, ShownCase{"Level 5", "等级 5"},
                      // names inside a format are translated too
                      ShownCase{"Hire Molly first", "请先雇佣莫莉"},
                      ShownCase{"1.2x speed +4 capacity", "1.2倍速度 +4 容量"},
                      ShownCase{"2 min", "2分钟"},
                      // notices of several table lines
                      ShownCase{"Chicken is full!\nPlease upgrade the coop.",
                                "鸡舍已满!\n请升级鸡舍。"},
                      // plain words are no format argument; amounts and unknowns stay
                      ShownCase{"coins", "coins"}, ShownCase{"1.2K", "1.2K"}, ShownCase{"", ""}));

// The store outlives both games and is the only thing they share, so the second game can know the
// language only from there.
TEST(LanguageChoice, IsAnnouncedOnceStoredAndKeptAcrossARestart) {
    platform::MemoryPreferenceStore store;
    {
        testing::UiGame first(store);
        ASSERT_TRUE(first.Start());
        int changes = 0;
        Send::RegisterMsg(SendType::LangChange, {engine::CallbackId::Token(&changes),
                                                 [&](const MsgPayload&) { ++changes; }});
        RefLanguage::SetCurLang(Language::ChineseSimplified);
        // Setting the language that is already active must not be announced again, which is why
        // the count stays at 1.
        RefLanguage::SetCurLang(Language::ChineseSimplified);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(RefLanguage::curLang(), Language::ChineseSimplified);
        // The first game is told to quit and is destroyed at the end of this block, before the
        // second one reads the store.
        first.world().SendQuit();
    }
    testing::UiGame again(store);
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(RefLanguage::curLang(), Language::ChineseSimplified);
}

// After a switch no label of the started game still shows an English word: every fixed text
// and every format the windows fill is in the table.
TEST_F(LanguageTest, EveryLabelOnScreenTurnsChinese) {
    RefLanguage::SetCurLang(Language::ChineseSimplified);
    std::vector<engine::Text*> labels;
    UIRootTwoD::Instance()->gameObject()->GetComponentsInChildren(labels, true);
    // Without a minimum count, a lookup that found hardly any labels would let the loop pass.
    ASSERT_GT(labels.size(), 50u);
    for (engine::Text* label : labels) {
        std::string shown = engine::ShownText(game.world(), *label);
        // Counts letters in a row. Runs of one or two, as in "1.2K", are allowed, while three in a
        // row count as an English word, so even "Max" would fail.
        int letters = 0;
        for (char c : shown) {
            letters = std::isalpha(static_cast<unsigned char>(c)) ? letters + 1 : 0;
            // Stopping here keeps the count at 3. Otherwise the next character that is no letter
            // would reset it and hide the word.
            if (letters >= 3) break;
        }
        EXPECT_LT(letters, 3) << label->gameObject()->Path() << ": " << shown;
    }
}

}  // namespace
}  // namespace game
