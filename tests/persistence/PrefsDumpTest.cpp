/*
 * Runs the dump on a throwaway save filled through StoredValues or straight through the preference
 * store, and compares the text in a string stream and the return code. The bool argument chooses
 * between decoded values and the text as stored.
 */
#include "persistence/PrefsDump.h"
#include "persistence/Keys.h"
#include "persistence/PersistenceTestKit.h"
#include "persistence/StoredValues.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(PrefsDump, PrintsPresentCatalogueKeysInOrderDecryptedOrRaw) {
    kit::TempFolder dir;
    kit::TestGame g(dir.str());
    StoredValues::of(*g.game).writeEnc(prefkey::User_HP, 40);
    StoredValues::of(*g.game).writeEnc(prefkey::Status_isFirstLogin, false);
    StoredValues::of(*g.game).writeEnc(prefkey::Battle_Power, 87.5f);
    // Not in the catalogue: the exact comparison below passes only if the dump leaves it out.
    StoredValues::of(*g.game).writeEnc("NotAGameKey", 1);

    std::ostringstream out;
    EXPECT_EQ(runPrefsDump(*g.game, false, out), 0);
    EXPECT_EQ(out.str(), "Status_isFirstLogin false\nUser_HP 40\nBattle_Power 87.5\n");

    std::ostringstream raw;
    EXPECT_EQ(runPrefsDump(*g.game, true, raw), 0);
    EXPECT_EQ(raw.str(), "Status_isFirstLogin " + g.prefs->get("Status_isFirstLogin") + "\nUser_HP " +
                             g.prefs->get("User_HP") + "\nBattle_Power " + g.prefs->get("Battle_Power") +
                             "\n");
}

TEST(PrefsDump, AnUndecodableValueIsNamedAndFailsTheDump) {
    kit::TempFolder dir;
    kit::TestGame g(dir.str());
    StoredValues::of(*g.game).writeEnc(prefkey::User_Coin, 5);
    // Goes round the cipher; '!' is no Base64 character, so decoding has to fail.
    g.prefs->set("User_HP", "garbage!");
    std::ostringstream out;
    EXPECT_EQ(runPrefsDump(*g.game, false, out), 1);
    EXPECT_NE(out.str().find("User_Coin 5\n"), std::string::npos);
    EXPECT_NE(out.str().find("User_HP (cannot be decoded"), std::string::npos);
    // The failing line gives the key, never the stored text.
    EXPECT_EQ(out.str().find("garbage!"), std::string::npos);
}

} // namespace
