// Behaviour every preference store shares, run over the in-memory, the SQLite and the file store.
// For the stores on disk a reopen flushes, closes and reads the file again; the memory store stays
// as is.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "StorageTestSupport.h"
#include "platform/FilePreferenceStore.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

namespace platform {
namespace {

using testing::CapturedLog;
using testing::TempFolder;

// The holders give the typed tests one shape: Get returns the store and Reopen makes it show what
// it has saved. This one has no file, so Reopen only flushes.
struct MemoryStoreHolder {
    MemoryPreferenceStore store;
    PreferenceStore& Get() { return store; }
    void Reopen() { store.Flush(); }
};

// The folder is declared before the store and so outlives it; the store's destructor can still
// flush into the folder.
struct SqliteStoreHolder {
    TempFolder folder;
    std::unique_ptr<SqlitePreferenceStore> store;
    SqliteStoreHolder() { Reopen(); }
    PreferenceStore& Get() { return *store; }
    void Reopen() {
        // The old store must go first, since its destructor writes the pending changes. Assigning
        // the new one directly would open the file before that flush and miss them.
        store.reset();
        store = std::make_unique<SqlitePreferenceStore>(folder.File("prefs.db"));
    }
};

struct FileStoreHolder {
    TempFolder folder;
    std::unique_ptr<FilePreferenceStore> store;
    FileStoreHolder() { Reopen(); }
    // The reference is good only until the next Reopen, which destroys the store behind it. Tests
    // fetch it again afterwards.
    PreferenceStore& Get() { return *store; }
    void Reopen() {
        store.reset();
        store = std::make_unique<FilePreferenceStore>(folder.File(FilePreferenceStore::kFileName));
    }
};

// The base class depends on the template argument, so test bodies must reach its members through
// this->.
template <class Holder>
class PreferenceStoreTest : public ::testing::Test {
  protected:
    PreferenceStore& store() { return holder_.Get(); }
    void Reopen() { holder_.Reopen(); }

    // Built before the holder, so lines logged while the holder first opens its store are captured
    // too.
    CapturedLog log_;
    Holder holder_;
};

using Stores = ::testing::Types<MemoryStoreHolder, SqliteStoreHolder, FileStoreHolder>;
// Runs every test below once per holder, so an expectation added here has to hold for all three
// stores.
TYPED_TEST_SUITE(PreferenceStoreTest, Stores);

TYPED_TEST(PreferenceStoreTest, MissingKeysGiveTheDefaultAndLeaveNoTrace) {
    PreferenceStore& store = this->store();
    EXPECT_FALSE(store.HasKey("GameLevel"));
    EXPECT_EQ(store.GetInt("GameLevel", 7), 7);
    EXPECT_EQ(store.GetFloat("GameLevel", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("GameLevel", "none"), "none");
    // Saving now would expose a getter that had stored the caller's default.
    this->Reopen();
    EXPECT_FALSE(this->store().HasKey("GameLevel"));
}

TYPED_TEST(PreferenceStoreTest, EachKindReadsBackBeforeAndAfterAReopen) {
    PreferenceStore& store = this->store();
    store.SetInt("GameLevel", 12);
    store.SetFloat("BoostLeft", 17.25f);
    store.SetString("OpenGameTimeKey", "2024-03-01 10:20:30");
    // The first pass reads values still waiting to be saved, the second reads them after the
    // reopen at the end of the first.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopen" : "after reopen");
        PreferenceStore& s = this->store();
        EXPECT_TRUE(s.HasKey("GameLevel"));
        EXPECT_EQ(s.GetInt("GameLevel", 0), 12);
        EXPECT_EQ(s.GetFloat("BoostLeft", 0), 17.25f);
        EXPECT_EQ(s.GetString("OpenGameTimeKey", ""), "2024-03-01 10:20:30");
        this->Reopen();
    }
}

// A key holds one entry: reading it as another kind gives the caller's default (the key still
// counts as present), and a set of another kind replaces the entry.
TYPED_TEST(PreferenceStoreTest, AnotherKindReadsAsTheDefault) {
    PreferenceStore& store = this->store();
    store.SetInt("i", 5);
    store.SetFloat("f", 1.5f);
    store.SetString("s", "12");
    this->Reopen();
    PreferenceStore& s = this->store();
    EXPECT_TRUE(s.HasKey("i"));
    // The stored 5 must not be converted to 5.0; a wrong kind gives the caller's value even where
    // a conversion would be exact.
    EXPECT_EQ(s.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(s.GetString("i", "def"), "def");
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetString("f", "def"), "def");
    EXPECT_EQ(s.GetInt("s", -1), -1);  // text that looks like a number is still text
    EXPECT_EQ(s.GetFloat("s", -1.f), -1.f);

    s.SetString("i", "now text");
    this->Reopen();
    // The old int must be gone from the saved form as well, not just hidden by the newer text.
    EXPECT_EQ(this->store().GetInt("i", -1), -1);
    EXPECT_EQ(this->store().GetString("i", ""), "now text");
}

TYPED_TEST(PreferenceStoreTest, IntsKeepTheirFullRange) {
    const int values[] = {0, -1, 1, INT_MAX, INT_MIN, 123456789};
    for (int v : values) this->store().SetInt("int " + std::to_string(v), v);
    this->Reopen();
    // The default 42 is not among the values, so a lost key cannot pass as a stored one.
    for (int v : values) EXPECT_EQ(this->store().GetInt("int " + std::to_string(v), 42), v);
}

TYPED_TEST(PreferenceStoreTest, FloatsRoundTripBitForBit) {
    // Picked to break a conversion through text or a wider type: a fraction with no exact binary
    // form, negative zero, 2^24, the smallest subnormal, both ends of the range and the
    // infinities, for which JSON has no number.
    const float values[] = {0.1f,
                            -0.0f,
                            1.2f,
                            16777216.f,
                            123456.789f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    int n = 0;
    for (float v : values) this->store().SetFloat("float" + std::to_string(n++), v);
    // Kept out of the list because only being a NaN is required, not its exact bits.
    this->store().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    this->Reopen();
    // Counting starts again so that the same keys are built in the same order.
    n = 0;
    for (float v : values) {
        float back = this->store().GetFloat("float" + std::to_string(n++), 42.f);
        // Compares bits because -0.0 and 0.0 are equal as floats, and a lost sign would pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << v;
    }
    EXPECT_TRUE(std::isnan(this->store().GetFloat("nan", 0.f)));
}

TYPED_TEST(PreferenceStoreTest, StringsAndKeysKeepEveryByte) {
    std::string everyByte;
    // Starts at 1, giving 255 bytes; a zero byte is tested with the documents instead.
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    const std::string values[] = {
        "",
        "it's \"quoted\"",
        "'); DROP TABLE preferences; --",
        "ünïcødé \xF0\x9F\x90\x94 chicken",
        "line\nbreak\ttab\r",
        everyByte,  // not valid UTF-8 either
        std::string(100000, 'x'),
    };
    int n = 0;
    for (const auto& v : values) this->store().SetString("chicken _type" + std::to_string(n++), v);
    this->store().SetString("key with 'quotes' and ünïcødé", "found");
    this->Reopen();
    n = 0;
    // None of the values is a lone question mark, so a missing key shows even where the stored
    // text is empty.
    for (const auto& v : values)
        EXPECT_EQ(this->store().GetString("chicken _type" + std::to_string(n++), "?"), v);
    EXPECT_EQ(this->store().GetString("key with 'quotes' and ünïcødé", "?"), "found");
}

TYPED_TEST(PreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    this->store().SetInt("a", 1);
    this->store().SetInt("b", 2);
    // Puts both keys into the saved form first, so the delete has to remove a stored entry and not
    // merely cancel a pending one.
    this->Reopen();
    this->store().DeleteKey("a");
    this->store().DeleteKey("never there");
    EXPECT_FALSE(this->store().HasKey("a"));
    this->Reopen();
    EXPECT_FALSE(this->store().HasKey("a"));
    EXPECT_EQ(this->store().GetInt("a", -1), -1);
    EXPECT_EQ(this->store().GetInt("b", -1), 2);
}

TYPED_TEST(PreferenceStoreTest, DeleteAllLeavesOnlyWhatIsSetAfterIt) {
    for (int i = 0; i < 50; ++i) this->store().SetInt("k" + std::to_string(i), i);
    // From here the numbered keys are saved while the next one is only pending; DeleteAll has to
    // clear both sorts.
    this->Reopen();
    this->store().SetString("pending", "set before the delete");
    this->store().DeleteAll();
    // Set after the delete, so it must survive; a flush that applied the delete last would lose
    // it.
    this->store().SetFloat("after", 3.f);
    EXPECT_FALSE(this->store().HasKey("k0"));
    EXPECT_FALSE(this->store().HasKey("pending"));
    this->Reopen();
    PreferenceStore& s = this->store();
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(s.HasKey("k" + std::to_string(i)));
    EXPECT_FALSE(s.HasKey("pending"));
    EXPECT_EQ(s.GetFloat("after", 0), 3.f);
}

// Documents sit beside the entries: the latest text per name, any bytes, gone with DeleteAll.
TYPED_TEST(PreferenceStoreTest, DocumentsKeepTheirLatestTextUntilDeleteAll) {
    PreferenceStore& store = this->store();
    EXPECT_FALSE(store.GetDocument("farm").has_value());
    store.SetDocument("farm", "first");
    // Sixteen bytes: 13 of JSON text, a zero, 0xFF and the literal's own closing zero. The
    // explicit length keeps the text from ending at the first zero.
    store.SetDocument("farm", std::string("{\"target\":[]}\0\xff", 16));
    store.SetDocument("empty", "");
    store.SetInt("GameLevel", 2);
    this->Reopen();
    EXPECT_EQ(this->store().GetDocument("farm"), std::string("{\"target\":[]}\0\xff", 16));
    // An empty document is still a document and must not read back as a missing one.
    EXPECT_EQ(this->store().GetDocument("empty"), "");
    this->store().DeleteAll();
    this->store().SetDocument("later", "x");
    this->Reopen();
    EXPECT_FALSE(this->store().GetDocument("farm").has_value());
    EXPECT_FALSE(this->store().HasKey("GameLevel"));
    EXPECT_EQ(this->store().GetDocument("later"), "x");
}

TYPED_TEST(PreferenceStoreTest, FlushWithNothingPendingSucceedsQuietly) {
    EXPECT_TRUE(this->store().Flush());
    this->store().SetInt("a", 1);
    EXPECT_TRUE(this->store().Flush());
    EXPECT_TRUE(this->store().Flush());
    // The log has been captured since before the store was opened, so opening must be quiet too.
    EXPECT_TRUE(this->log_.Empty()) << this->log_.All();
}

}  // namespace
}  // namespace platform
