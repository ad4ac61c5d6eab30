/*
 * Tests the preference file as a store that must survive reopening, damage and sudden death of the
 * process. Changes live in memory until save, which either appends to the file or replaces it
 * whole; opening reads it back and sets a damaged file aside as a copy. The tests therefore write
 * through one storage object and judge the result through a second one opened on the same folder.
 * The last two tests fork a real writer process and kill it, then let the parent open what is
 * left.
 */
#include "platform/desktop/FilePrefStorage.h"
#include "persistence/PersistenceTestKit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PrefFile : public ::testing::Test {
  protected:
    kit::TempFolder dir;
    kit::CapturingLog log;
    // Builds a new object on the same folder at each call, so its content comes from the disk and
    // not from an earlier object's memory.
    std::unique_ptr<FilePrefStorage> open(FilePrefStorage::Options o = {}) {
        return std::make_unique<FilePrefStorage>(dir.str(), &log, o);
    }
    std::string file() const { return dir.file(FilePrefStorage::kFileName); }
    // Finds the set-aside copies by the ".damaged-" in their names; the directory gives no fixed
    // order, so the tests rely only on the count or on a single entry.
    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path().string());
        return out;
    }
};

TEST_F(PrefFile, SavedChangesSurviveReopeningAndUnsavedOnesDoNot) {
    auto s = open();
    EXPECT_FALSE(s->has("User_Coin"));
    EXPECT_EQ(s->get("User_Coin"), "");
    s->set("User_Coin", "AAAA");
    s->set("User_HP", "BBBB");
    s->set("Empty", "");
    s->save();
    // This removal is not saved either, so User_HP is back with BBBB after reopening.
    s->remove("User_HP");
    s->set("Late", "x"); // never saved: a killed process loses it
    s.reset();
    auto again = open();
    EXPECT_EQ(again->get("User_Coin"), "AAAA");
    EXPECT_EQ(again->get("User_HP"), "BBBB");
    // An empty value still counts as present; get alone could not tell it from a missing key,
    // which also reads as "".
    EXPECT_TRUE(again->has("Empty"));
    EXPECT_FALSE(again->has("Late"));
    EXPECT_EQ(again->keys(), (std::vector<std::string>{"Empty", "User_Coin", "User_HP"}));
    again->remove("User_HP");
    again->save();
    EXPECT_FALSE(open()->has("User_HP"));
}

TEST_F(PrefFile, RemoveAllTakesEffectWithTheNextSave) {
    auto s = open();
    s->set("A", "1");
    s->set("B", "2");
    s->save();
    s->removeAll();
    s->set("C", "3");
    // The old keys vanish from view at once, before any save, and a value set after removeAll is
    // not swept away with them.
    EXPECT_EQ(s->keys(), std::vector<std::string>{"C"});
    s->save();
    EXPECT_EQ(open()->keys(), std::vector<std::string>{"C"});
}

TEST_F(PrefFile, ValuesMayHoldAnyBytes) {
    // The explicit length 7 is needed because the text holds a zero byte, at which a plain C
    // string would end after "a".
    std::string odd("a\0b\nc\r\xff", 7);
    auto s = open();
    s->set(odd, odd);
    s->set("日本語", "侵略");
    s->save();
    auto again = open();
    EXPECT_EQ(again->get(odd), odd);
    EXPECT_EQ(again->get("日本語"), "侵略");
}

TEST_F(PrefFile, CompactionKeepsTheFileSmallAndTheContentWhole) {
    FilePrefStorage::Options o;
    o.compactAbove = 4096;
    auto s = open(o);
    for (int i = 0; i < 2000; ++i) {
        s->set("User_Coin", std::to_string(i));
        s->set("Key" + std::to_string(i % 10), std::string(20, char('a' + i % 26)));
        s->save();
    }
    // The 200 bytes are room for the last save, which may carry the file a little past the limit.
    // Without compaction 2000 saves would grow it far beyond that.
    EXPECT_LT(fs::file_size(file()), 4096u + 200u);
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
    auto again = open();
    EXPECT_EQ(again->get("User_Coin"), "1999");
    // User_Coin plus Key0 to Key9.
    EXPECT_EQ(again->keys().size(), 11u);
    EXPECT_TRUE(damagedCopies().empty());
}

TEST_F(PrefFile, ADamagedTailIsKeptAsideAndEverythingBeforeItIsRead) {
    auto s = open();
    s->set("A", "first");
    s->save();
    s->set("B", "second");
    s->save();
    s.reset();
    std::string whole = kit::readFile(file());
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> keys;
    } cases[] = {
        {"record cut short", whole.substr(0, whole.size() - 3), {"A"}},
        {"flipped byte", whole.substr(0, whole.size() - 8) + "X" + whole.substr(whole.size() - 7), {"A"}},
        {"garbage appended", whole + "\x01\x02garbage", {"A", "B"}},
        {"foreign header", "not a preference file", {}},
    };
    for (auto& c : cases) {
        // Copies from the previous case are removed, so that the single copy expected below
        // belongs to this one.
        for (auto& d : damagedCopies())
            fs::remove(d);
        kit::writeFile(file(), c.content);
        log.lines.clear();
        auto damaged = open();
        EXPECT_EQ(damaged->keys(), c.keys) << c.what;
        ASSERT_EQ(damagedCopies().size(), 1u) << c.what;
        // The copy holds the complete damaged file, including the part that could still be read.
        EXPECT_EQ(kit::readFile(damagedCopies()[0]), c.content) << c.what;
        EXPECT_EQ(damaged->damagedCopy(), damagedCopies()[0]);
        EXPECT_TRUE(log.contains("warning: preference file")) << c.what;
        // The repaired file reads cleanly and takes new values.
        damaged->set("C", "third");
        damaged->save();
        damaged.reset();
        auto repaired = open();
        EXPECT_TRUE(repaired->damagedCopy().empty()) << c.what;
        EXPECT_EQ(repaired->get("C"), "third");
    }
}

TEST_F(PrefFile, ReadOnlyOpeningRepairsNothing) {
    kit::writeFile(file(), "junk");
    FilePrefStorage::Options o;
    o.readOnly = true;
    auto s = open(o);
    EXPECT_TRUE(s->keys().empty());
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_EQ(kit::readFile(file()), "junk");
    EXPECT_THROW(s->save(), std::runtime_error);
}

TEST_F(PrefFile, AFolderThatCannotBeWrittenIsAnErrorOnSave) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    // Without write permission on the folder no file can be created in it. Opening must still
    // work, and the error comes only with save.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    auto s = open();
    s->set("A", "1");
    EXPECT_THROW(s->save(), std::runtime_error);
    // Given back at the end, since files cannot be deleted from a folder without write permission.
    fs::permissions(dir.path(), fs::perms::owner_all);
}

// A kill can cut a write short only between two pages of the file, so a save either appends
// within one 4096-byte page or replaces the file whole.
TEST_F(PrefFile, NoAppendCrossesAPageOfTheFile) {
    auto s = open();
    int appends = 0, replaced = 0;
    std::uintmax_t size = 0;
    ino_t inode = 0;
    for (int i = 0; i < 400; ++i) {
        s->set("K" + std::to_string(i % 37), std::string(size_t(20 + i * 13 % 300), 'v'));
        s->save();
        struct stat st {};
        ASSERT_EQ(::stat(file().c_str(), &st), 0);
        // An append keeps the inode and grows the file, while a replacement brings in a new file
        // with another inode. The first save counts as a replacement, because inode starts at 0.
        if (st.st_ino == inode && std::uintmax_t(st.st_size) > size) {
            ++appends;
            // Compares the page of the first new byte with that of the last. Growing from 4000 to
            // 4096 bytes stays in page 0, as 4095 / 4096 is 0; growing to 4097 would reach page 1
            // and fail.
            EXPECT_EQ(size / 4096, (std::uintmax_t(st.st_size) - 1) / 4096)
                << "save " << i << " appended bytes " << size << " to " << st.st_size;
        } else {
            ++replaced;
        }
        size = std::uintmax_t(st.st_size);
        inode = st.st_ino;
    }
    EXPECT_GT(appends, 300); // appending stays the usual way to save
    EXPECT_GT(replaced, 1);
    s.reset();
    // K0 is written when i is a multiple of 37, last at 370. 370 * 13 % 300 is 10, so its final
    // value is 30 bytes long.
    EXPECT_EQ(open()->get("K0"), std::string(size_t(20 + 370 * 13 % 300), 'v'));
}

// A process killed around its very first save, when the file does not exist yet, leaves either
// no file or a whole one: never an empty file that the next start would take for damage.
TEST_F(PrefFile, KillingTheFirstSaveLeavesNoFileOrAWholeOne) {
    // A fixed seed repeats the same delays on each run, though where the kill lands still depends
    // on the scheduler.
    std::mt19937 rng(20261223);
    for (int round = 0; round < 40; ++round) {
        // A folder of its own for each round, so that the child's first save really meets no file.
        std::string folder = (dir.path() / ("round-" + std::to_string(round))).string();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FilePrefStorage s(folder, nullptr, {});
            // The loop has no exit, so the child never returns into the test framework and ends
            // only by the signal.
            for (int i = 0;; ++i) {
                s.set("Counter", std::to_string(i));
                s.save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        ::kill(child, SIGKILL);
        // Waiting makes sure the writer is gone before the parent opens the folder, and it also
        // reaps the child.
        int status = 0;
        ::waitpid(child, &status, 0);
        FilePrefStorage s(folder, &log, {});
        EXPECT_TRUE(s.damagedCopy().empty()) << "round " << round << ": " << log.all();
        // The file and the value must come together: a file without Counter would be an empty or
        // partial first save.
        EXPECT_EQ(fs::exists(fs::path(folder) / FilePrefStorage::kFileName), s.has("Counter"))
            << "round " << round;
    }
}

// A process killed at random moments while it writes leaves a file that reads cleanly, holding
// a value the writer had saved.
TEST_F(PrefFile, KillingTheWriterAtAnyMomentLeavesAReadableFile) {
    FilePrefStorage::Options o;
    o.compactAbove = 2048; // compactions happen all the time as well
    int roundsWithValues = 0;
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // All rounds share one folder, so later writers carry on with the file an earlier kill
            // left behind.
            FilePrefStorage s(dir.str(), nullptr, o);
            for (int i = 0;; ++i) {
                s.set("Counter", std::to_string(i));
                s.set("Blob", std::string(size_t(50 + i % 200), char('a' + i % 26)));
                s.save();
            }
        }
        // The delays spread from 5 to at most 27 ms; round 3 waits 5 + 21 = 26 and round 4 wraps
        // round to 5 + 5 = 10.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7 % 23));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        auto s = open(o);
        EXPECT_TRUE(s->damagedCopy().empty()) << log.all();
        if (!s->has("Counter")) continue; // killed before its first save
        ++roundsWithValues;
        EXPECT_GE(std::stoi(s->get("Counter")), 0);
        std::string blob = s->get("Blob");
        EXPECT_FALSE(blob.empty());
        // The writer fills a blob with one letter, so a second letter would mean that bytes of two
        // saves were mixed.
        EXPECT_EQ(blob.find_first_not_of(blob[0]), std::string::npos);
    }
    // Guards against a run in which the kills mostly came before any save and the checks above
    // were skipped.
    EXPECT_GT(roundsWithValues, 6);
}

} // namespace
