/*
 * Opens, replaces and closes the headless session a test drives, building each one from
 * sessionOptions on the current save folder. A change given to reopen is kept, so sessions opened
 * later by freshSave get it too.
 */
#include "support/GameFixture.h"

#include "app/core/AppContext.h"
#include "support/TestCipherPair.h"

namespace testsupport {

const GameSettings& testSettings() {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const GameSettings s = [] {
        GameSettings t;
        t.pref_password = testCipherPassword();
        t.pref_salt = testCipherSalt();
        t.web_url = "https://zarvok.test/";
        t.store_url = "https://zarvok.test/store";
        t.main_account_url = "https://zarvok.test/@main";
        t.info_account_url = "https://zarvok.test/@info";
        t.main_account_handle = "zarvok_test";
        t.share_url_template = "https://zarvok.test/share?text={text}&url={url}";
        t.video_ready = true;
        return t;
    }();
    return s;
}

std::vector<std::string> dataDirs() {
    return {ZK_TEST_SRC_DATA, ZK_TEST_GEN_DATA};
}

driver::Options gameOptions(const std::string& saveDir) {
    return zarvok::headlessOptions(saveDir, dataDirs(), testSettings());
}

void GameTest::SetUp() {
    session_ = std::make_unique<driver::Session>(sessionOptions(saveDir()));
}

void GameTest::TearDown() {
    session_.reset();
}

void GameTest::reopen(const std::function<void(driver::Options&)>& change) {
    change_ = change;
    // Destroys the old session before building the new one; assignment alone would keep both alive
    // on the same save folder for a moment.
    session_.reset();
    auto o = sessionOptions(saveDir());
    if (change_) change_(o);
    session_ = std::make_unique<driver::Session>(o);
}

void GameTest::prepareSave(const std::map<std::string, std::string>& prefs) {
    // A first launch writes the initial values; do that once, then overwrite what the test needs.
    if (!session_->readPref("Status_isFirstLogin") || *session_->readPref("Status_isFirstLogin") != "false") {
        // Reached when the pref is absent or holds anything but "false", so a save that has
        // already been launched is not launched again.
        session_->launch();
        session_->kill();
    }
    session_->writePref("Status_isOpening", "false");
    for (auto& [k, v] : prefs)
        session_->writePref(k, v);
}

void GameTest::freshSave() {
    session_.reset();
    // Moves saveDir() on, for example from save0 to save1; the earlier folder stays until dir_ is
    // destroyed.
    ++saveIndex_;
    auto o = sessionOptions(saveDir());
    if (change_) change_(o);
    session_ = std::make_unique<driver::Session>(o);
}

bool GameTest::advanceUntil(const std::function<bool()>& cond, double maxSeconds, const std::string& what) {
    bool ok = session_->advanceUntil(cond, maxSeconds);
    // Records a failure without ending the test, so a caller whose next steps depend on the
    // condition must look at the result.
    if (!ok) ADD_FAILURE() << "timed out after " << maxSeconds << " s of frame time waiting for " << what;
    return ok;
}

bool GameTest::waitForScene(const std::string& name, double maxSeconds) {
    return advanceUntil([&] { return session_->sceneLoaded(name); }, maxSeconds, "scene " + name);
}

} // namespace testsupport
