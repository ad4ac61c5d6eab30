/*
 * Checks how StoredValues turns typed values into text in the preference storage and back. The
 * writeEnc calls encrypt the text and the plain write calls do not; a read that finds nothing
 * usable falls back on the catalogue key's default, the caller's, or an empty value. Tests look at
 * the raw text through prefs(), and restart on the same folder to tell what reached the disk from
 * what was only in memory.
 */
#include "persistence/StoredValues.h"
#include "persistence/Keys.h"
#include "persistence/PersistenceTestKit.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class StoredValuesTest : public ::testing::Test {
  protected:
    // Stays the same while restart() replaces g, which is how a later game finds the earlier one's
    // save.
    kit::TempFolder dir;
    std::unique_ptr<kit::TestGame> g = std::make_unique<kit::TestGame>(dir.str());
    eng::IPrefStorage& prefs() { return *g->prefs; }
    eng::Game& game() { return *g->game; }
    // A new game on the same save folder, as after a restart.
    void restart() {
        // The old game must be gone first: assigning alone would build the second one while the
        // first still holds the folder. Nothing is saved here, so unsaved changes are lost.
        g.reset();
        g = std::make_unique<kit::TestGame>(dir.str());
    }
};

TEST_F(StoredValuesTest, AFreshInstallReadsEveryDefault) {
    // Called by plain name, the read takes its default from the caller; a catalogue key brings its
    // own.
    EXPECT_EQ(StoredValues::of(game()).readEncInt("User_Coin", 0), 0);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::User_HP), 100);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::User_CurrentStage), 10101);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::User_CurrentStage_WorldShift), 101);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::Battle_Power), 100.0f);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::Battle_FinishTime), 0);
    EXPECT_TRUE(StoredValues::of(game()).readEnc(prefkey::Status_isFirstLogin));
    EXPECT_EQ(StoredValues::of(game()).readEncString("User_Coin"), "");
    EXPECT_TRUE(StoredValues::of(game()).readEncBytes("User_Coin").empty());
    EXPECT_EQ(StoredValues::of(game()).readEncVector3("Pos"), (eng::Vec3{0, 0, 0}));
}

TEST_F(StoredValuesTest, ValuesSurviveARestart) {
    StoredValues::of(game()).writeEnc(prefkey::User_Coin, 1234);
    // Far beyond 32 bits, so any narrowing on the way to text or back would show.
    StoredValues::of(game()).writeEnc(prefkey::Battle_FinishTime, std::int64_t{638725824000000000});
    StoredValues::of(game()).writeEnc(prefkey::Battle_Power, 87.5f);
    StoredValues::of(game()).writeEnc(prefkey::Status_isOpening, false);
    StoredValues::of(game()).writeEnc("Nickname", std::string("ペルカ様"));
    restart();
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::User_Coin), 1234);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::Battle_FinishTime), 638725824000000000);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::Battle_Power), 87.5f);
    EXPECT_FALSE(StoredValues::of(game()).readEnc(prefkey::Status_isOpening));
    EXPECT_EQ(StoredValues::of(game()).readEncString("Nickname"), "ペルカ様");
}

TEST_F(StoredValuesTest, StoredTextIsBase64OfTheCipherAndRepeatable) {
    StoredValues::of(game()).writeEnc("Status_isFirstLogin", "false");
    std::string first = prefs().get("Status_isFirstLogin");
    // 3 mark bytes and 5 letters pad to one 16-byte block, which is 24 Base64 characters.
    EXPECT_EQ(first.size(), 24u);
    StoredValues::of(game()).writeEnc("Status_isFirstLogin", "false");
    EXPECT_EQ(prefs().get("Status_isFirstLogin"), first);
    StoredValues::of(game()).writeEnc("Other", "false");
    EXPECT_EQ(prefs().get("Other"), first); // same key and IV for every entry
    StoredValues::of(game()).writeEnc("Thirteen", "thirteen_char");
    EXPECT_EQ(prefs().get("Thirteen").size(), 44u);
}

TEST_F(StoredValuesTest, WritingTheEmptyStringRemovesTheKey) {
    StoredValues::of(game()).writeEnc(prefkey::User_HP, 40);
    StoredValues::of(game()).writeEnc("User_HP", std::string());
    EXPECT_FALSE(prefs().has("User_HP"));
    // With the key gone the read gives the default 100, not a failed parse of empty text.
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::User_HP), 100);
    StoredValues::of(game()).write("Plain", "x");
    StoredValues::of(game()).write("Plain", "");
    EXPECT_FALSE(prefs().has("Plain"));
}

TEST_F(StoredValuesTest, TypedReadsParseTheTextOrGiveTheDefault) {
    StoredValues::of(game()).writeEnc("A", 100);
    EXPECT_EQ(StoredValues::of(game()).readEncFloat("A", -1), 100.0f);
    StoredValues::of(game()).writeEnc("B", 87.5f);
    // The stored text is "87.5", which is no whole number: the integer read gives the caller's -1
    // and does not cut it to 87.
    EXPECT_EQ(StoredValues::of(game()).readEncInt("B", -1), -1);
    EXPECT_EQ(StoredValues::of(game()).readEncString("B"), "87.5");
    // A whole float is stored without a decimal point, which is why the integer read below can
    // take it.
    StoredValues::of(game()).writeEnc("C", 100.0f);
    EXPECT_EQ(StoredValues::of(game()).readEncString("C"), "100");
    EXPECT_EQ(StoredValues::of(game()).readEncInt("C", -1), 100);
    // Case and surrounding spaces do not matter. The text is a const char*, which C++ converts to
    // bool sooner than to std::string, so these checks also show that the letters are stored and
    // not "true".
    for (const char* text : {"false", "False", "FALSE", " false "}) {
        StoredValues::of(game()).writeEnc("Flag", text);
        EXPECT_FALSE(StoredValues::of(game()).readEncBool("Flag", true)) << text;
    }
    // Neither text counts as false. As the default is true as well, this does not tell a parsed
    // true from a fallback.
    for (const char* text : {"0", "no"}) {
        StoredValues::of(game()).writeEnc("Flag", text);
        EXPECT_TRUE(StoredValues::of(game()).readEncBool("Flag", true)) << text;
    }
}

TEST_F(StoredValuesTest, AnEncryptedValueReadPlainIsItsBase64TextOrTheDefault) {
    StoredValues::of(game()).writeEnc("User_Coin", 500);
    std::string stored = prefs().get("User_Coin");
    EXPECT_EQ(StoredValues::of(game()).readString("User_Coin"), stored);
    EXPECT_NE(stored, "500");
    // Base64 text does not parse as a number, so mixing the encrypted and plain calls on one key
    // ends in the default, not in an error.
    EXPECT_EQ(StoredValues::of(game()).readInt("User_Coin", -1), -1);
    StoredValues::of(game()).write("Plain", 7);
    EXPECT_EQ(prefs().get("Plain"), "7");
    EXPECT_EQ(StoredValues::of(game()).readInt("Plain", 0), 7);
    StoredValues::of(game()).write("PlainF", 0.5f);
    EXPECT_EQ(StoredValues::of(game()).readFloat("PlainF", 0), 0.5f);
}

TEST_F(StoredValuesTest, VectorsUseThreeCombinedKeys) {
    StoredValues::of(game()).writeEnc("Pos", eng::Vec3{1.5f, -2, 0.25f});
    EXPECT_TRUE(prefs().has("V1_Pos") && prefs().has("V2_Pos") && prefs().has("V3_Pos"));
    EXPECT_EQ(StoredValues::of(game()).readEncVector3("Pos"), (eng::Vec3{1.5f, -2, 0.25f}));
    // One lost component spoils the whole vector: the result is zero throughout, not (1.5, 0,
    // 0.25).
    prefs().remove("V2_Pos");
    EXPECT_EQ(StoredValues::of(game()).readEncVector3("Pos"), (eng::Vec3{0, 0, 0}));
    StoredValues::of(game()).write("Plain", eng::Vec3{3, 4, 5});
    EXPECT_EQ(prefs().get("V3_Plain"), "5");
    EXPECT_EQ(StoredValues::of(game()).readVector3("Plain"), (eng::Vec3{3, 4, 5}));
}

TEST_F(StoredValuesTest, RemoveFieldTakesTheNameItselfOrElseItsCombinedKeys) {
    // The six derived names one field can be spread over; a single call has to clear them all and
    // leave "Other" alone.
    for (const char* k : {"V1_Pic", "V2_Pic", "V3_Pic", "V4_Pic", "T2DW_Pic", "T2DH_Pic", "Other"})
        prefs().set(k, "1");
    StoredValues::of(game()).removeField("Pic");
    EXPECT_EQ(prefs().keys(), std::vector<std::string>{"Other"});

    prefs().set("Both", "1");
    prefs().set("V1_Both", "1");
    StoredValues::of(game()).removeField("Both");
    // When the plain name exists, only that entry goes and the derived ones stay. A second call
    // would be needed to reach V1_Both.
    EXPECT_FALSE(prefs().has("Both"));
    EXPECT_TRUE(prefs().has("V1_Both"));
}

TEST_F(StoredValuesTest, RemovalsReachTheDiskOnlyWithTheNextSave) {
    StoredValues::of(game()).writeEnc(prefkey::User_Coin, 10);
    // Written before the removal, so no later save carries the removal to disk before the restart.
    StoredValues::of(game()).writeEnc(prefkey::User_Star, 3);
    StoredValues::of(game()).removeField("User_Coin");
    restart();
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::User_Coin), 10); // not saved
    StoredValues::of(game()).removeField("User_Coin");
    StoredValues::of(game()).writeEnc(prefkey::User_Star, 4); // saves
    restart();
    EXPECT_FALSE(prefs().has("User_Coin"));
    StoredValues::of(game()).removeAllFields();
    // Clearing everything is also a change in memory only; without this call the restart would
    // bring the values back.
    prefs().save();
    restart();
    EXPECT_TRUE(prefs().keys().empty());
}

TEST_F(StoredValuesTest, MapWritesSaveOnceAndFailOnAnEmptyByteValue) {
    // An empty string in a map is not an error: "B" ends up absent and the entries after it are
    // still written.
    StoredValues::of(game()).writeEnc(std::map<std::string, std::string>{{"A", "1"}, {"B", ""}, {"C", "3"}});
    EXPECT_EQ(StoredValues::of(game()).readEncInt("A", 0), 1);
    EXPECT_FALSE(prefs().has("B"));
    EXPECT_EQ(StoredValues::of(game()).readEncInt("C", 0), 3);

    // A map is walked in key order, so K1 is set before K2 raises. The exception comes before the
    // save, which is why K1 is visible now and gone after the restart, while "C" from the finished
    // call is still there.
    std::map<std::string, Bytes> bytes{{"K1", Utf8Text::toBytes("1")}, {"K2", {}}};
    EXPECT_THROW(StoredValues::of(game()).writeEnc(bytes), std::invalid_argument);
    EXPECT_TRUE(prefs().has("K1")); // set before the failing entry, but not saved
    EXPECT_THROW(StoredValues::of(game()).writeEnc("K3", Bytes{}), std::invalid_argument);
    restart();
    EXPECT_FALSE(prefs().has("K1"));
    EXPECT_EQ(StoredValues::of(game()).readEncInt("C", 0), 3);
}

TEST_F(StoredValuesTest, ADamagedStoredValueReadsAsMissingAndIsReportedOnceWithoutTheValue) {
    StoredValues::of(game()).writeEnc(prefkey::User_Coin, 900);
    std::string good = prefs().get("User_Coin");
    struct Case {
        const char* key;
        std::string stored;
    } cases[] = {
        {"User_Coin", "%%%not-base64%%%"},           // bad Base64
        {"User_HP", good.substr(0, 20) + "=="},      // length not a whole block
        {"User_Star", kit::base64(Bytes(16, 0x41))}, // a block that does not unpad
    };
    // Set behind the back of StoredValues, in the running game, so the reads below meet the damage
    // without a restart.
    for (auto& c : cases)
        prefs().set(c.key, c.stored);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::User_Coin), 0);
    EXPECT_EQ(StoredValues::of(game()).readEnc(prefkey::User_HP), 100);
    // A damaged value gives the caller's default here, just as an absent one would.
    EXPECT_EQ(StoredValues::of(game()).readEncInt("User_Star", 7), 7);
    EXPECT_EQ(StoredValues::of(game()).readEncString("User_Coin"), "");
    EXPECT_TRUE(StoredValues::of(game()).readEncBytes("User_HP").empty());
    EXPECT_EQ(StoredValues::of(game()).readEncInt("User_Coin", 5), 5); // a second read: no second warning
    for (auto& c : cases) {
        // User_Coin was read three times and User_HP twice, in different types, yet each key may
        // appear in the log once. The quotes keep the search to the exact key name.
        EXPECT_EQ(g->log->count(std::string("\"") + c.key + "\""), 1) << g->log->all();
        EXPECT_FALSE(g->log->contains(c.stored));
    }
    EXPECT_FALSE(g->log->contains(kit::testPassword()));
    // The low-level decode still raises.
    EXPECT_THROW(Base64::decode(cases[0].stored), CipherError);
}

TEST_F(StoredValuesTest, CatalogueNamesAreDistinctAndFollowTheGameSpelling) {
    std::set<std::string_view> names;
    // insert reports false for a repeated name. The pairs compared below share one name, so the
    // catalogue list can hold only one of each pair.
    for (auto& k : prefkey::kAll)
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
    // Readers with their own default share the key name.
    EXPECT_EQ(prefkey::User_Rank.name, prefkey::User_Rank_Battle.name);
    EXPECT_EQ(prefkey::BossHP_Resume.name, prefkey::BossHP_Result.name);
    EXPECT_TRUE(names.count(prefkey::SceneState_Run.name));
    EXPECT_TRUE(names.count(prefkey::Strategy_Cost_Rest.name));
}

} // namespace
