/*
 * Checks which log levels reach stderr and which reach zarvok.log under the three echo settings:
 * the default, Problems and Nothing. The tests capture stderr around a logger's lifetime and read
 * the file once the logger is destroyed, so nothing can still be held back in an open stream. The
 * file must receive each message whatever the echo setting.
 */
#include "platform/desktop/DesktopLog.h"
#include "persistence/PersistenceTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopLog, WritesEveryLevelToTheSaveFolderAndToStderr) {
    kit::TempFolder dir;
    testing::internal::CaptureStderr();
    {
        // The save folder does not exist yet in the fresh temporary folder, so the logger has to
        // create it.
        DesktopLog log(dir.str() + "/save");
        log.info("DBError: Start");
        log.warning("can't load: 1,2");
        log.error("boom");
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "info: DBError: Start\nwarning: can't load: 1,2\nerror: boom\n");
    std::string file = kit::readFile(dir.file("save/zarvok.log"));
    EXPECT_NE(file.find("[info] DBError: Start\n"), std::string::npos);
    EXPECT_NE(file.find("[warning] can't load: 1,2\n"), std::string::npos);
    EXPECT_NE(file.find("[error] boom\n"), std::string::npos);
}

TEST(DesktopLog, WithoutVerboseOnlyWarningsAndErrorsReachStderrButTheFileKeepsEverything) {
    kit::TempFolder dir;
    testing::internal::CaptureStderr();
    {
        DesktopLog log(dir.str(), DesktopLog::Echo::Problems);
        log.info("DBError: Start");
        log.warning("can't load: 1,2");
        log.error("boom");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning: can't load: 1,2\nerror: boom\n");
    EXPECT_NE(kit::readFile(dir.file("zarvok.log")).find("[info] DBError: Start\n"), std::string::npos);
}

TEST(DesktopLog, QuietWritesOnlyTheFileAndAppends) {
    kit::TempFolder dir;
    testing::internal::CaptureStderr();
    {
        DesktopLog first(dir.str(), DesktopLog::Echo::Nothing);
        first.info("one");
    }
    {
        DesktopLog second(dir.str(), DesktopLog::Echo::Nothing);
        second.info("two");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::string file = kit::readFile(dir.file("zarvok.log"));
    // Had the second logger truncated the file, "one" would be missing, find would return npos,
    // the largest value, and the comparison would fail.
    EXPECT_LT(file.find("one"), file.find("two"));
}

} // namespace
