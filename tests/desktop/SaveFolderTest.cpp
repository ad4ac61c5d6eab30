#include "app/core/AppContext.h"
#include "app/core/CommandLine.h"
#include "platform/desktop/Folders.h"
#include "support/TempDir.h"
#include "tests/support/EnvScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using testsupport::EnvScope;

// Every mode of zarvok (the window, scripts, tools) finds the save folder by the same XDG rule.
TEST(SaveFolder, TheCommandLineAndTheWindowAgreeAndIgnoreARelativeXdgDataHome) {
    testsupport::TempDir dir;
    EnvScope home("HOME", (dir.str() + "/home").c_str());
    struct Case {
        const char* xdg;
        std::string expected;
    } cases[] = {
        {nullptr, dir.str() + "/home/.local/share/zarvok"},
        {"rel", dir.str() + "/home/.local/share/zarvok"}, // relative: invalid by the XDG rules
        {"", dir.str() + "/home/.local/share/zarvok"},
        {"/var/tmp/xdg", "/var/tmp/xdg/zarvok"},
    };
    for (const auto& c : cases) {
        EnvScope xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(zarvok::resolveSaveDir(zarvok::CommandLine{}), c.expected) << (c.xdg ? c.xdg : "unset");
        EXPECT_EQ(desktop::defaultSaveDirPath(), c.expected);
    }
    zarvok::CommandLine given;
    given.saveDir = "relative/saves"; // a folder the player names is taken as given
    EXPECT_EQ(zarvok::resolveSaveDir(given), "relative/saves");
}

} // namespace
