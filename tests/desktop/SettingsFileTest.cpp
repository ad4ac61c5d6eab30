/*
 * Checks how settings text becomes a GameSettings and which files may supply that text. The parser
 * tests hand strings straight to parseSettingsText, while the file tests go through a helper that
 * reads a path and passes the same path on as the source name for error messages. One complete
 * valid text is the shared starting point: a test wraps it, stores it or lays another text over
 * it, then looks at the resulting fields. Refusals are expected as std::runtime_error, with
 * messages compared from their first character.
 */
#include "platform/desktop/SettingsFile.h"
#include "app/core/Integrations.h"
#include "persistence/PersistenceTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using zarvok::integrations::applySettingsText;
using zarvok::integrations::parseSettingsText;

// A settings file read and parsed as the app reads --settings.
GameSettings loadSettingsFile(const std::string& path) {
    return parseSettingsText(readSettingsFile(path), path);
}

// The password and salt come from the test kit, so the same values can be compared after parsing.
// The text mixes "=" with and without spaces, a blank line and an indented comment, so a test that
// parses it also proves those forms are accepted.
std::string validText() {
    return "# build settings for tests\n"
           "pref_password = " +
           kit::testPassword() +
           "\n"
           "pref_salt = " +
           kit::base64(kit::testSaltBytes()) +
           "\n"
           "\n"
           "   # indented comment\n"
           "web_url = https://zarvok.test/\n"
           "store_url=https://zarvok.test/store\n"
           "main_account_url = https://zarvok.test/@main\n"
           "info_account_url = https://zarvok.test/@info\n"
           "main_account_handle = zarvok_test\n"
           "share_url_template = https://zarvok.test/share?text={text}&url={url}#top\n"
           "video_ready = false\n"
           "advert_game_id = 1234567\n"
           "advert_banner_id = banner-unit/1\n"
           "notification_class = net.zarvok.notify.Bridge\n";
}

TEST(SettingsFile, ReadsEveryKey) {
    GameSettings s = parseSettingsText(validText(), "test.settings");
    EXPECT_EQ(s.pref_password, kit::testPassword());
    EXPECT_EQ(s.pref_salt, kit::base64(kit::testSaltBytes()));
    EXPECT_EQ(s.web_url, "https://zarvok.test/");
    EXPECT_EQ(s.store_url, "https://zarvok.test/store");
    EXPECT_EQ(s.main_account_handle, "zarvok_test");
    EXPECT_EQ(s.share_url_template,
              "https://zarvok.test/share?text={text}&url={url}#top"); // "#" inside a value
    EXPECT_FALSE(s.video_ready);
    EXPECT_EQ(s.advert_game_id, "1234567");
    EXPECT_EQ(s.advert_banner_id, "banner-unit/1");
    EXPECT_EQ(s.notification_class, "net.zarvok.notify.Bridge");
}

TEST(SettingsFile, AcceptsCrLfAndAByteOrderMark) {
    std::string text = validText();
    std::string crlf;
    // Each "\n" becomes "\r\n", which leaves a carriage return at the end of every value. If the
    // parser kept it, the 100-character password would count 101, and the class name on the last
    // line would not compare equal.
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    GameSettings s = parseSettingsText("\xEF\xBB\xBF" + crlf, "crlf.settings");
    EXPECT_EQ(s.pref_password, kit::testPassword());
    EXPECT_EQ(s.notification_class, "net.zarvok.notify.Bridge");
}

TEST(SettingsFile, BadLinesNameTheSourceAndLineAndNeverEchoASecret) {
    // One character short of the required 100, and also the secret searched for in the messages
    // below.
    std::string pw99 = kit::testPassword().substr(0, 99);
    struct Case {
        std::string line, message;
    } cases[] = {
        {"colour = blue", "x.settings:2: unknown key \"colour\""},
        {"just words", "x.settings:2: expected \"key = value\""},
        {"= value", "x.settings:2: missing key"},
        {"pref_password = " + pw99, "x.settings:2: pref_password must be 100"},
        {"pref_password = " + pw99 + " ", "x.settings:2: pref_password must be 100"},
        {"pref_salt = " + kit::base64(std::vector<std::uint8_t>(1023, 1)),
         "x.settings:2: pref_salt must hold 1024 bytes"},
        {"pref_salt = abc!", "x.settings:2: pref_salt is not standard Base64"},
        {"video_ready = yes", "x.settings:2: video_ready must be true or false"},
        {"web_url = http://zarvok.test/", "x.settings:2: web_url must be an https:// address"},
        {"store_url = https://zarvok.test/a b", "x.settings:2: store_url must be an https:// address"},
        {"web_url = https://a.test/\nweb_url = https://b.test/", "x.settings:3: \"web_url\" is set twice"},
    };
    for (auto& c : cases) {
        try {
            parseSettingsText("# header\n" + c.line + "\n", "x.settings");
            // Reached only when nothing was thrown; without it an accepted bad line would pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            // A search backwards from position 0 can match only at the start, so this is a prefix
            // test and the message may go on after the expected text.
            EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
            EXPECT_EQ(what.find(pw99), std::string::npos);
        }
    }
}

TEST(SettingsFile, OverridesApplyOnlyTheKeysTheyName) {
    kit::TempFolder dir;
    kit::writeFile(dir.file("base.settings"), validText());
    kit::writeFile(dir.file("over.settings"), "web_url = https://other.test/\nvideo_ready = true\n");
    GameSettings s = loadSettingsFile(dir.file("base.settings"));
    // The second text is laid over the settings already filled from the first, so a key it leaves
    // out keeps its earlier value.
    applySettingsText(s, readSettingsFile(dir.file("over.settings")), dir.file("over.settings"));
    EXPECT_EQ(s.web_url, "https://other.test/");
    EXPECT_TRUE(s.video_ready);
    EXPECT_EQ(s.pref_password, kit::testPassword());
    EXPECT_EQ(s.store_url, "https://zarvok.test/store");
    // A missing file is an error and does not count as empty settings.
    EXPECT_THROW(loadSettingsFile(dir.file("missing.settings")), std::runtime_error);
}

TEST(SettingsFile, OnlyARegularFileOfBoundedSizeIsRead) {
    // A FIFO would hang the reader and /dev/zero never ends; a folder is no empty settings file.
    kit::TempFolder dir;
    std::filesystem::create_directories(dir.file("a-folder"));
    ASSERT_EQ(::mkfifo(dir.file("a-fifo").c_str(), 0600), 0);
    // Two characters before the filler and a newline after it give 1048576 + 3 = 1048579 bytes,
    // the size the message must report.
    kit::writeFile(dir.file("huge.settings"), "# " + std::string(kMaxSettingsBytes, 'x') + "\n");
    // A link may be made before its target exists; the target is written next, before anything
    // reads through the link.
    std::filesystem::create_symlink(dir.file("base.settings"), dir.file("link.settings"));
    kit::writeFile(dir.file("base.settings"), validText());
    struct Case {
        std::string path, message;
    } cases[] = {
        {dir.file("a-folder"), "it is a folder"},
        {dir.file("a-fifo"), "it is a FIFO"},
        {"/dev/zero", "it is a device"},
        {dir.file("huge.settings"), "it holds 1048579 bytes, more than the 1048576 bytes it may hold"},
    };
    for (auto& c : cases) {
        try {
            loadSettingsFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(
                std::string(e.what()).rfind("cannot read settings file " + c.path + ": " + c.message, 0), 0u)
                << e.what();
        }
    }
    // A settings file the user keeps elsewhere and links to is still read.
    EXPECT_EQ(loadSettingsFile(dir.file("link.settings")).web_url, "https://zarvok.test/");
}

} // namespace
