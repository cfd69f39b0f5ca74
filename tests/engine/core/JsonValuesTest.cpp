/*
 * Checks how JsonValues turns template values into typed fields, and that a value which doesn't
 * fit leaves the field as it was. Most tests are tables of cases fed to Check, which wraps each
 * value in an object under "k", reads it over a known start value and compares the return value,
 * the field and the number of log lines. The later tests cover the plain JsonFloats helper and the
 * wording of the log lines. The World supplies the log and the layer names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Layers.h"
#include "engine/World.h"

using namespace engine;

namespace {

// One template value under the key "k" ("" for none), and what reading it should give.
template <class T>
struct Case {
    // JSON source text, so a string value needs its own escaped quotes inside the literal.
    const char* value;
    T expected;  // the start value when nothing is stored
    bool stored;
};

class JsonValuesTest : public ::testing::Test {
  protected:
    // Capturing has to be on before any read, because Check counts the lines.
    JsonValuesTest() { world.log().StartCapture(); }

    static nlohmann::json Values(const char* value) {
        // An empty text gives an object without "k", which is not the same case as "k" holding
        // null.
        if (!*value) return nlohmann::json::object();
        return nlohmann::json::parse(std::string("{\"k\": ") + value + "}");
    }

    // Runs every case from `start`; a value that is there but not stored must log one line
    // naming the key, anything else logs nothing.
    template <class T, class Read>
    void Check(const std::vector<Case<T>>& cases, T start, Read read) {
        for (const Case<T>& c : cases) {
            // Lines from the case before would spoil the count.
            world.log().ClearCaptured();
            nlohmann::json values = Values(c.value);
            // A fresh copy for each case, so a stored value can't pass as a kept one in the next.
            T out = start;
            bool stored = read(JsonValues(values, "test"), out);
            EXPECT_EQ(stored, c.stored) << c.value;
            EXPECT_EQ(out, c.expected) << c.value;
            // A missing key and a null both count as "not given": nothing is stored and nothing is
            // logged.
            bool quiet = !*c.value || std::string(c.value) == "null";
            size_t lines = c.stored || quiet ? 0 : 1;
            // A failed ASSERT leaves only Check, so the remaining cases of this table are skipped
            // but the calling test carries on.
            ASSERT_EQ(world.log().Captured().size(), lines) << c.value;
            if (lines) {
                EXPECT_TRUE(world.log().CapturedContains("test: \"k\" should be ")) << c.value;
            }
        }
    }

    World world{WorldOptions::Quiet()};
};

TEST_F(JsonValuesTest, Numbers) {
    // The start value 7 occurs in none of the inputs, so a result of 7 can only mean the field was
    // kept. The largest float is about 3.4e38, which is why 1e39 is refused although a double
    // holds it.
    Check<float>({{"", 7, false},
                  {"null", 7, false},
                  {"2.5", 2.5f, true},
                  {"-3", -3, true},
                  {"\"3\"", 7, false},
                  {"true", 7, false},
                  {"[1]", 7, false},
                  {"1e39", 7, false},  // finite, but no float holds it
                  {"-1e39", 7, false}},
                 7.f, [](const JsonValues& v, float& out) { return v.Float("k", out); });
    // Both ends of the int range are stored and one step past either end is refused.
    // 18446744073709551615 is the top of the unsigned 64-bit range and would turn into -1 if it
    // were simply cast. 28.0 is refused because it is written as a fraction, whatever its value.
    // The lowest int is spelled -2147483647 - 1 because 2147483648 alone does not fit an int.
    Check<int>({{"", 7, false},
                {"5", 5, true},
                {"-2147483648", -2147483647 - 1, true},
                {"2147483647", 2147483647, true},
                {"2147483648", 7, false},
                {"-2147483649", 7, false},
                {"18446744073709551615", 7, false},
                {"2.5", 7, false},
                {"28.0", 7, false},
                {"\"5\"", 7, false}},
               7, [](const JsonValues& v, int& out) { return v.Int("k", out); });
}

TEST_F(JsonValuesTest, FlagsAndTexts) {
    // Starting from true makes the stored false visible, and shows that 0 is not taken as false.
    Check<bool>(
        {{"", true, false}, {"false", false, true}, {"0", true, false}, {"\"no\"", true, false}},
        true, [](const JsonValues& v, bool& out) { return v.Bool("k", out); });
    // An empty string is a real value and replaces the old one, unlike a missing key.
    Check<std::string>({{"", "old", false},
                        {"\"new\"", "new", true},
                        {"\"\"", "", true},
                        {"3", "old", false},
                        {"[\"a\"]", "old", false}},
                       "old",
                       [](const JsonValues& v, std::string& out) { return v.String("k", out); });
}

// A list is taken whole or not at all: one bad part keeps every part as it was.
TEST_F(JsonValuesTest, Vectors) {
    // In [1, "x"] and [1, 1e39] the first number is good, so a reader that stored parts as it went
    // would leave (1, 9) instead of (9, 9).
    Check<Vec2>({{"[1, 2]", Vec2(1, 2), true},
                 {"[1, 2, 3]", Vec2(9), false},
                 {"[1, \"x\"]", Vec2(9), false},
                 {"[[1, 2], [3, 4]]", Vec2(9), false},
                 {"[1, 1e39]", Vec2(9), false},
                 {"{\"x\": 1, \"y\": 2}", Vec2(9), false}},
                Vec2(9), [](const JsonValues& v, Vec2& out) { return v.Vector2("k", out); });
    Check<Vec3>({{"[1, 2, 3]", Vec3(1, 2, 3), true},
                 {"[1, 2]", Vec3(9), false},
                 {"[1, [2], 3]", Vec3(9), false},
                 {"3", Vec3(9), false}},
                Vec3(9), [](const JsonValues& v, Vec3& out) { return v.Vector3("k", out); });
}

TEST_F(JsonValuesTest, Colours) {
    const Color start{0.1f, 0.2f, 0.3f, 0.4f};
    // Three numbers set alpha to 1 instead of keeping the start value's 0.4. Hex text may have six
    // or eight digits, with or without the #, and alpha comes last: 00FF0000 is red 0, green 1,
    // blue 0, alpha 0.
    Check<Color>({{"[0.5, 0.5, 0.5]", {0.5f, 0.5f, 0.5f, 1}, true},
                  {"[0, 0, 0, 0.5]", {0, 0, 0, 0.5f}, true},
                  {"\"#FF0000\"", {1, 0, 0, 1}, true},
                  {"\"00FF0000\"", {0, 1, 0, 0}, true},
                  {"\"#GG0000\"", start, false},
                  {"[1, 2]", start, false},
                  {"[1, 2, 3, 4, 5]", start, false},
                  {"[[1], [2], [3]]", start, false},
                  {"[1, null, 1]", start, false}},
                 start, [](const JsonValues& v, Color& out) { return v.Colour("k", out); });
}

TEST_F(JsonValuesTest, EnumsByNameOrIndex) {
    // Names match in any letter case, and an index has to be a whole number from 0 to 2 for these
    // three names. 1.0 is refused like 28.0 for Int.
    Check<int>({{"\"Sliced\"", 1, true},
                {"\"sLICED\"", 1, true},
                {"2", 2, true},
                {"3", 0, false},
                {"-1", 0, false},
                {"1.0", 0, false},
                {"\"Tiled\"", 0, false}},
               0, [](const JsonValues& v, int& out) {
                   return v.Enum("k", out, {"Simple", "Sliced", "Filled"});
               });
    // The last case above logged a line listing all three names, which could also match the
    // shorter text looked for below.
    world.log().ClearCaptured();
    int out = 0;
    nlohmann::json values = Values("\"Tiled\"");
    JsonValues(values, "test").Enum("k", out, {"Simple", "Sliced"});
    EXPECT_TRUE(world.log().CapturedContains("one of Simple, Sliced"));
}

// A mask has one bit per layer: bit n stands for the layer with index n, and a list of names sets
// the bit of each.
TEST_F(JsonValuesTest, LayerMasksByNumberOrNames) {
    int egg = world.layers().Define("Egg");
    int chicken = world.layers().Define("Chicken");
    Layers& layers = world.layers();
    // 4294967295 is 2^32 - 1, all 32 bits set, which as an int is -1. One more needs a 33rd bit
    // and is refused. An empty list is a valid mask of no layers, while a bare name outside a list
    // is refused.
    Check<int>({{"5", 5, true},
                {"-1", -1, true},
                {"4294967295", -1, true},  // the same 32 bits written unsigned
                {"4294967296", 3, false},
                {"[\"Egg\", \"Chicken\"]", (1 << egg) | (1 << chicken), true},
                {"[]", 0, true},
                {"\"Egg\"", 3, false}},
               3, [&](const JsonValues& v, int& out) { return v.LayerMask("k", out, layers); });
    // A list with a bad entry defines none of its names.
    int out = 3;
    // The good name comes first, so defining names while still reading the list would already have
    // added it.
    nlohmann::json values = Values("[\"Brand new\", 4]");
    JsonValues(values, "test").LayerMask("k", out, layers);
    EXPECT_EQ(out, 3);
    EXPECT_EQ(layers.NameToLayer("Brand new"), -1);
}

TEST_F(JsonValuesTest, ListEntriesConvertWholeOrNotAtAll) {
    float five[5] = {9, 9, 9, 9, 9};
    EXPECT_TRUE(JsonFloats(nlohmann::json::parse("[1, 2, 3, 4, 5]"), five, 5));
    EXPECT_EQ(five[4], 5);
    float two[2] = {9, 9};
    // The 1 would convert, yet two[0] stays 9: nothing is written until every entry has passed.
    EXPECT_FALSE(JsonFloats(nlohmann::json::parse("[1, 1e39]"), two, 2));
    EXPECT_EQ(two[0], 9);
    EXPECT_FALSE(JsonFloats(nlohmann::json::parse("[1, 2, 3]"), two, 2));
    // JsonFloats reports failure only through its result; the caller does any logging.
    EXPECT_TRUE(world.log().Captured().empty());
}

TEST_F(JsonValuesTest, ValuesThatAreNotAnObjectHoldNoKeys) {
    nlohmann::json list = nlohmann::json::parse("[1, 2]");
    float f = 7;
    // A list has no keys, so this reads like a missing key, not like a wrong value, and stays
    // quiet.
    EXPECT_FALSE(JsonValues(list, "test").Float("k", f));
    EXPECT_EQ(f, 7);
    EXPECT_TRUE(world.log().Captured().empty());
}

struct Probe : Component {};

TEST_F(JsonValuesTest, LinesNameTheComponentAndItsObject) {
    Probe* probe = world.CreateObject("hen")->AddComponent<Probe>();
    nlohmann::json values = nlohmann::json::parse(R"({"speed": "fast"})");
    float speed = 1;
    // Built from a component instead of a text, the reader makes its own prefix: the type name,
    // then the object's name.
    JsonValues(values, *probe).Float("speed", speed);
    EXPECT_TRUE(world.log().CapturedContains(
        "Probe on hen: \"speed\" should be a finite number; value kept"))
        << (world.log().Captured().empty() ? "" : world.log().Captured().back().text);
}

}  // namespace
