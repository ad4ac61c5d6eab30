// The desktop platform services: what leaves the game (addresses, shares, notifications,
// statistics) and the adverts drawn as engine nodes.
#include "engine/Game.h"
#include "engine/LayoutMarks.h"
#include "engine/Widgets.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/Folders.h"
#include "platform/desktop/ShareView.h"
#include "platform/desktop/VideoOverlay.h"
#include "tests/support/MemoryLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace desktop;
namespace fs = std::filesystem;

namespace {

using testsupport::MemoryLog;

// Records what would have been started instead of starting it.
class RecordingLauncher : public ProcessLauncher {
  public:
    // Reports success without starting anything, so the caller carries on as if the program ran.
    bool launch(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return true;
    }
    // One entry per launch, in call order, each holding the full argument list so tests can check
    // how the arguments were split.
    std::vector<std::vector<std::string>> started;
};

// Returns a fresh copy on each call, so a test can clear or change a field without affecting the
// others. The addresses are distinct, which lets a test tell which setting permitted an address.
eng::Settings settings() {
    eng::Settings s;
    s.web_url = "https://zarvok.example/";
    s.store_url = "https://store.zarvok.example/app?id=zarvok";
    s.main_account_url = "https://social.zarvok.example/@zarvok";
    s.info_account_url = "http://social.zarvok.example/@zarvok_info"; // not https: never opened
    s.share_url_template = "https://social.zarvok.example/share?text={text}&url={url}";
    return s;
}

// A file that cannot be opened gives an empty string, not an error. Tests that parse the result as
// JSON still fail then, because empty text is not valid JSON.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(UrlGuard, OpensOnlyHttpsAddressesFromTheSettings) {
    UrlGuard guard(settings());
    // Text and link are percent-encoded before they replace the placeholders: a space becomes %20,
    // "&" becomes %26 and "#" becomes %23. Left raw, the "&" in the text would begin a new query
    // parameter and the "#" would cut the address short.
    std::string shared = guard.shareAddress("侵略なう！ & #Zarvok", "https://zarvok.example/");
    EXPECT_EQ(shared,
              "https://social.zarvok.example/share?text=%E4%BE%B5%E7%95%A5%E3%81%AA%E3%81%86%EF%BC%81%20%26"
              "%20%23Zarvok&url=https%3A%2F%2Fzarvok.example%2F");
    struct Case {
        std::string url;
        bool allowed;
    };
    // Plain settings addresses must match exactly, so another path, a trailing newline or an added
    // option is refused. Share addresses are matched by the shape of the template: empty values
    // are fine, but a raw space or an extra "next" parameter is not.
    const Case cases[] = {
        {"https://zarvok.example/", true},
        {"https://store.zarvok.example/app?id=zarvok", true},
        {"https://social.zarvok.example/@zarvok", true},
        {shared, true},
        {"https://social.zarvok.example/share?text=&url=", true},
        {"http://social.zarvok.example/@zarvok_info", false}, // the setting itself is not https
        {"https://social.zarvok.example/@zarvok_info", false},
        {"http://zarvok.example/", false},
        {"https://zarvok.example/other", false},
        {"https://zarvok.example/ --new-window", false},
        {"https://zarvok.example/\n", false},
        {"https://social.zarvok.example/share?text=a&url=b&next=https://evil.example/", false},
        {"https://social.zarvok.example/share?text=a b&url=b", false},
        {"https://evil.example/share?text=a&url=b", false},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(guard.allows(c.url), c.allowed) << c.url;
}

TEST(UrlGuard, NoTemplateMeansNoShareAddress) {
    eng::Settings s = settings();
    // With an empty template there is no pattern to match, so an address that the usual settings
    // would accept is refused as well.
    s.share_url_template = "";
    UrlGuard guard(s);
    EXPECT_EQ(guard.shareAddress("a", "b"), "");
    EXPECT_FALSE(guard.allows("https://social.zarvok.example/share?text=a&url=b"));
}

TEST(DesktopApp, StartsXdgOpenWithTheAddressAsOneArgumentAndLogsRefusals) {
    auto log = std::make_shared<MemoryLog>();
    auto launcher = std::make_shared<RecordingLauncher>();
    testsupport::TempDir dir;
    DesktopApp app(dir.str() + "/save", settings(), log, launcher);
    app.openUrl("https://store.zarvok.example/app?id=zarvok");
    // Begins with an allowed address but is not equal to it, so it must leave no entry in the
    // launcher. That is why exactly one start is expected below.
    app.openUrl("https://zarvok.example/;rm -rf ~");
    ASSERT_EQ(launcher->started.size(), 1u);
    EXPECT_EQ(launcher->started[0],
              (std::vector<std::string>{"xdg-open", "https://store.zarvok.example/app?id=zarvok"}));
    EXPECT_TRUE(log->has("refused")) << "the refused address is logged";
    // This app was given no window, so the capture must report failure through its return value.
    EXPECT_FALSE(app.captureScreen(dir.str() + "/x.png")) << "no window, no capture";
    EXPECT_EQ(app.persistentDataPath(), dir.str() + "/save");
    EXPECT_TRUE(fs::is_directory(dir.str() + "/save")) << "created on first use";
}

TEST(ProcessLauncher, StartsARealProgramWithoutAShell) {
    testsupport::TempDir dir;
    // The name holds a semicolon and spaces. A shell would split it into two commands and create a
    // file called "touched"; passed as one argument, it creates a file with exactly this name.
    fs::path marker = dir.path() / "touched; echo injected";
    ProcessLauncher launcher;
    ASSERT_TRUE(launcher.launch({"touch", marker.string()}));
    // The program runs as a separate process and may not have finished when launch returns, so the
    // test looks again every 10 ms, for at most 200 × 10 ms = 2 seconds.
    for (int i = 0; i < 200 && !fs::exists(marker); ++i)
        usleep(10000);
    EXPECT_TRUE(fs::exists(marker)) << "the whole argument is one file name";
    // A program that cannot be found must show in the return value, not merely as a child process
    // that fails later.
    EXPECT_FALSE(launcher.launch({"zarvok-no-such-program"}));
    EXPECT_TRUE(ProcessLauncher::findProgram("sh").has_value());
    EXPECT_FALSE(ProcessLauncher::findProgram("zarvok-no-such-program").has_value());
}

TEST(DesktopShare, KeepsEachPostWithItsPictureAndCallsBackRightAfter) {
    testsupport::TempDir dir;
    auto log = std::make_shared<MemoryLog>();
    // The clock moves only when a test advances it, so both posts below carry the same time and
    // their record names have to differ by something else.
    auto clock = std::make_shared<eng::FakeClock>();
    DesktopShare share(dir.str(), settings(), log, clock);
    std::vector<std::string> opened;
    share.openAddress = [&](const std::string& u) { opened.push_back(u); };
    // The temporary stream is closed at the end of this statement, so the picture is complete on
    // disk before the share copies it.
    std::ofstream(dir.path() / "image.png") << "not really a png";

    int calls = 0;
    share.share(
        {"ミルテたちが侵略中！ #Zarvok", "https://zarvok.example/", (dir.path() / "image.png").string()},
        [&] { ++calls; });
    // Checked straight after the call with no frame or wait between, so the callback has to run
    // before share returns.
    EXPECT_EQ(calls, 1);
    std::string first = share.lastRecord();
    share.share({"やるき回復！", "", ""}, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_NE(share.lastRecord(), first) << "two posts in one second get two records";

    auto record = nlohmann::json::parse(readFile(first));
    EXPECT_EQ(record["text"], "ミルテたちが侵略中！ #Zarvok");
    EXPECT_EQ(record["url"], "https://zarvok.example/");
    ASSERT_TRUE(record["image"].is_string());
    // The record stores the picture's name relative to its own folder, so the path is built from
    // the record's parent. Comparing the contents proves it is a real copy of the picture.
    EXPECT_EQ(readFile(fs::path(first).parent_path() / record["image"].get<std::string>()),
              "not really a png");
    EXPECT_TRUE(nlohmann::json::parse(readFile(share.lastRecord()))["image"].is_null());
    // The second post has no link, yet an address is still opened for it, because the template can
    // be filled with an empty url.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].rfind("https://social.zarvok.example/share?text=", 0), 0u);
    EXPECT_TRUE(log->has("share: "));
}

TEST(DesktopShare, AMissingPictureStillSharesTheTextAndCallsBack) {
    testsupport::TempDir dir;
    auto log = std::make_shared<MemoryLog>();
    DesktopShare share(dir.str(), settings(), log, std::make_shared<eng::FakeClock>());
    bool done = false;
    // The picture's path points to a file that was not created. The copy fails, but the record is
    // still written with a null image and the caller is still told that the share is over, so a
    // game waiting for the callback does not hang.
    share.share({"text", "https://zarvok.example/", (dir.path() / "gone.png").string()},
                [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(nlohmann::json::parse(readFile(share.lastRecord()))["image"].is_null());
    EXPECT_TRUE(log->has("cannot copy the picture"));
}

TEST(DesktopShare, AShownPostIsOpenedOnlyFromItsCardWithTheKeptPicture) {
    testsupport::TempDir dir;
    auto log = std::make_shared<MemoryLog>();
    std::vector<std::string> opened;
    struct Shown {
        eng::SharePost post;
        std::string address;
    };
    std::vector<Shown> shown;
    // Builds a new share over the same folder for each call, with both hooks set. The hooks
    // capture the local vectors by reference, so what they collect outlives the temporary share
    // objects.
    auto withShow = [&](const eng::Settings& s) {
        auto share = std::make_unique<DesktopShare>(dir.str(), s, log, std::make_shared<eng::FakeClock>());
        share->openAddress = [&](const std::string& u) { opened.push_back(u); };
        share->show = [&](const eng::SharePost& p, const std::string& a) { shown.push_back({p, a}); };
        return share;
    };
    std::ofstream(dir.path() / "image.png") << "picture";
    int calls = 0;
    withShow(settings())
        ->share({"侵略中！ #Zarvok", "https://zarvok.example/", (dir.path() / "image.png").string()},
                [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(opened.empty()) << "the card opens the address, not the share itself";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].post.text, "侵略中！ #Zarvok");
    // The card gets the copy in the "shares" folder, not the path the game passed in, so it does
    // not depend on the game's own picture file staying as it is.
    EXPECT_EQ(fs::path(shown[0].post.imagePath).parent_path(), dir.path() / "shares") << "the kept copy";
    EXPECT_EQ(readFile(shown[0].post.imagePath), "picture");
    EXPECT_EQ(shown[0].address.rfind("https://social.zarvok.example/share?text=", 0), 0u);

    // Without a share template the card opens the post's link, if the settings allow it.
    eng::Settings noTemplate = settings();
    noTemplate.share_url_template.clear();
    // A null callback is accepted; the share is still kept and shown.
    withShow(noTemplate)->share({"a", "https://zarvok.example/", ""}, nullptr);
    withShow(noTemplate)->share({"b", "https://elsewhere.example/", ""}, nullptr);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].address, "https://zarvok.example/");
    EXPECT_EQ(shown[1].post.imagePath, "");
    // The card is still shown for this post, but with an empty address, since the link is none of
    // those in the settings.
    EXPECT_EQ(shown[2].address, "") << "an address the settings do not name is never offered";
}

TEST(ShareView, ShowsThePostAndCopiesOpensAndCloses) {
    testsupport::TempDir dir;
    eng::Game game(eng::Platform{});
    // Runs n frames of 1/60 second each; queued taps and removed nodes take effect only as frames
    // run.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            game.frame(1.0f / 60);
    };
    // Looked up anew on each use, because a new post or the close button replaces or removes the
    // node and a stored pointer would go stale.
    auto card = [&] { return game.persistentRoot().find(ShareView::kNodeName); };
    auto tap = [&](const std::string& path) {
        // The rectangle is given by a corner and a size, so half the width and height are added to
        // reach the middle: x = 100 and w = 40 give 120. The frame afterwards delivers the queued
        // tap.
        eng::Rect r = card()->find(path)->worldRect();
        game.input().queueTap({r.x + r.w / 2, r.y + r.h / 2});
        frames(1);
    };
    std::vector<std::string> copied, opened;
    ShareView::Actions actions{[&](const std::string& t) { copied.push_back(t); },
                               [&](const std::string& u) { opened.push_back(u); }};
    {
        eng::Game::Activation a(game);
        // The first card is opened only to be replaced by the second within the same Activation,
        // before a frame has run.
        ShareView::open(game, {"古い投稿", "", ""}, "", actions);
        ShareView::open(game, {"『木の棒』で侵略を開始！ #Zarvok", "https://zarvok.example/", ""},
                        "https://social.zarvok.example/share?text=x", actions);
    }
    frames(1);
    int cards = 0;
    // Nodes already marked destroyed may still be in the list of children, so they are left out of
    // the count.
    for (auto& c : game.persistentRoot().children())
        cards += c->name() == ShareView::kNodeName && !c->destroyed();
    EXPECT_EQ(cards, 1) << "a new post replaces the card of the last one";
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->find("Card/Text")->get<eng::Text>()->text(), "『木の棒』で侵略を開始！ #Zarvok");
    // The card shows the post's own link, while the open button uses the longer share address
    // passed separately.
    EXPECT_EQ(card()->find("Card/Address")->get<eng::Text>()->text(), "https://zarvok.example/");
    EXPECT_NE(card()->find("Card/NoPicture"), nullptr);
    EXPECT_TRUE(card()->find("Card/OpenButton")->activeSelf());

    tap("Card/CopyButton");
    // The copied string is the text, one space and the link, ready to paste as a whole.
    EXPECT_EQ(copied, std::vector<std::string>{"『木の棒』で侵略を開始！ #Zarvok https://zarvok.example/"});
    EXPECT_EQ(card()->find("Card/Note")->get<eng::Text>()->text(), ShareView::kCopiedNote);
    tap("Card/OpenButton");
    EXPECT_EQ(opened, std::vector<std::string>{"https://social.zarvok.example/share?text=x"});
    tap("Card/CloseButton");
    // One more frame after the tap, so the closed card is gone from the tree before it is looked
    // up.
    frames(1);
    EXPECT_EQ(card(), nullptr);

    // A post with a picture shows it; one with no address to open has no open button.
    // A 1x1 PNG.
    const unsigned char pixel[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xb5, 0x1c, 0x0c, 0x02, 0x00,
        0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0x00, 0x00, 0x00, 0x06, 0x00,
        0x02, 0x30, 0x81, 0xd0, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    fs::path png = dir.path() / "image.png";
    // Binary mode keeps the bytes unchanged, and the temporary stream closes here, so the file is
    // complete before the card loads it.
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(pixel), sizeof pixel);
    {
        eng::Game::Activation a(game);
        ShareView::open(game, {"やるき回復！", "", png.string()}, "", actions);
    }
    frames(1);
    auto* picture = card()->find("Card/PictureFrame/Picture")->get<eng::Image>();
    // The picture is shown through a fixed sprite key, so the image node must name that key and
    // the game's resources must hold a sprite under it.
    EXPECT_EQ(picture->sprite(), ShareView::kPictureKey);
    EXPECT_TRUE(game.resources().hasSprite(ShareView::kPictureKey));
    EXPECT_FALSE(card()->find("Card/OpenButton")->activeSelf());
}

TEST(ShareView, TheWindowsShareShowsEachPostAndOpensItsShareAddress) {
    testsupport::TempDir dir;
    eng::Game game(eng::Platform{});
    DesktopShare share(dir.str(), settings(), std::make_shared<MemoryLog>(),
                       std::make_shared<eng::FakeClock>());
    std::vector<std::string> opened, copied;
    share.openAddress = [&](const std::string& u) { opened.push_back(u); };
    // Sets up the share so that each post opens a card. From here on the open button, not the
    // share itself, calls openAddress.
    ShareView::showPostsOf(share, [&](const std::string& t) { copied.push_back(t); });
    bool done = false;
    {
        eng::Game::Activation a(game);
        share.share({"侵略中！ #Zarvok", "https://zarvok.example/", ""}, [&] { done = true; });
    }
    EXPECT_TRUE(done);
    // The callback has already run although nothing was opened: finishing a share does not wait
    // for the player to use the card.
    EXPECT_TRUE(opened.empty());
    game.frame(1.0f / 60);
    eng::Node* card = game.persistentRoot().find(ShareView::kNodeName);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->find("Card/OpenButton")->activeSelf());
    card->find("Card/OpenButton")->get<eng::Button>()->click();
    card->find("Card/CopyButton")->get<eng::Button>()->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://social.zarvok.example/share?text=", 0), 0u);
    EXPECT_EQ(copied, std::vector<std::string>{"侵略中！ #Zarvok https://zarvok.example/"});

    // Without a way to open addresses the card offers none.
    share.openAddress = nullptr;
    {
        eng::Game::Activation a(game);
        share.share({"やるき回復！", "https://zarvok.example/", ""}, nullptr);
    }
    game.frame(1.0f / 60);
    // openAddress was cleared after showPostsOf, and the new card already hides its button, so the
    // hook is consulted when a post is shown and not only when the share was set up.
    EXPECT_FALSE(game.persistentRoot().find(ShareView::kNodeName)->find("Card/OpenButton")->activeSelf());
}

TEST(DesktopNotifications, ANewOneWithTheSameIdReplacesTheOldAndShowsWhenDue) {
    auto log = std::make_shared<MemoryLog>();
    auto clock = std::make_shared<eng::FakeClock>(1'798'761'600'000);
    auto launcher = std::make_shared<RecordingLauncher>();
    DesktopNotifications notes(log, clock, launcher);
    // The clock counts milliseconds but schedule takes unix seconds, hence the division:
    // 1798761600000 becomes 1798761600.
    std::int64_t now = clock->unixMillis() / 1000;
    notes.schedule(100, now + 180, "", "ミルテたちが北海道の侵略から帰ってきたよ！");
    // Same id as the line before, so it takes that entry's place, text and time included: id 100
    // is now due at now + 300, not now + 180.
    notes.schedule(100, now + 300, "", "スズネのやる気が回復したよ！");
    notes.schedule(7, now + 60, "Zarvok", "-n7");
    ASSERT_EQ(notes.pending().size(), 2u) << "the replaced one is gone";
    for (auto& n : notes.pending())
        EXPECT_EQ(n.text, n.id == 100 ? "スズネのやる気が回復したよ！" : "-n7");
    EXPECT_TRUE(log->has("notification 100 (replaces the earlier one) at "));
    EXPECT_TRUE(log->has("(unix " + std::to_string(now + 300) + "): スズネのやる気が回復したよ！"));

    // Nothing is due yet, so this poll must start nothing; the single launch expected after the
    // next poll would otherwise become more.
    notes.poll();
    clock->advanceSeconds(60);
    notes.poll();
    EXPECT_EQ(notes.pending().size(), 1u);
    // Showing a notification needs notify-send, which may not be installed, so the launch is
    // checked only where it is found. The pending list and the log are checked either way.
    if (ProcessLauncher::findProgram("notify-send")) {
        ASSERT_EQ(launcher->started.size(), 1u);
        auto& argv = launcher->started[0];
        ASSERT_GE(argv.size(), 3u);
        // The last three arguments are "--", the title and the text. The text "-n7" starts with a
        // dash, so without "--" it could be taken for an option.
        EXPECT_EQ(argv[argv.size() - 3], "--") << "the text can never be read as an option";
        EXPECT_EQ(argv.back(), "-n7");
    }
    // 60 + 240 = 300 seconds after the start, exactly when the replacement is due. The replaced
    // entry's time, 180, has passed by then, and the last check proves it did not fire.
    clock->advanceSeconds(240);
    notes.poll();
    EXPECT_TRUE(notes.pending().empty());
    EXPECT_TRUE(log->has("notification 100 is due: スズネのやる気が回復したよ！"));
    EXPECT_FALSE(log->has("is due: ミルテたち"));
}

TEST(SaveFolderLinks, AnalyticsAndSharesNeverWriteThroughALinkPlantedInTheFolder) {
    testsupport::TempDir dir;
    fs::path save = dir.path() / "save", outside = dir.path() / "outside.txt";
    fs::create_directories(save / "shares");
    std::ofstream(outside) << "not the game's";
    // The link has the very name the analytics writes to and points outside the save folder, so a
    // plain append would change the outside file.
    fs::create_symlink(outside, save / "analytics.jsonl");
    auto log = std::make_shared<MemoryLog>();
    JsonLinesAnalytics analytics(save.string(), std::make_shared<eng::FakeClock>(1000), log);
    analytics.event("Challenge_Stage", {{"StageId", "10101"}});
    EXPECT_TRUE(log->has("analytics.jsonl is a link")) << "the refusal is logged";

    // A share's temporary record and its picture copy, planted as links ahead of time.
    auto clock = std::make_shared<eng::FakeClock>();
    DesktopShare share(save.string(), settings(), log, clock);
    std::ofstream(save / "image.png") << "picture";
    // A first share made only to learn the name the share picks. The clock does not move, so the
    // same name comes up again once its files are gone.
    share.share({"text", "", (save / "image.png").string()}, [] {});
    fs::path first = share.lastRecord();
    std::string stem = first.stem().string();
    // Both files must go, or the next share would see the name as taken and choose another,
    // missing the planted links.
    fs::remove(first);
    fs::remove(first.parent_path() / (stem + ".png"));
    // One link sits where the record is written before it gets its final name, the other where the
    // picture copy goes. Both lead to the outside file, whose contents are compared after the
    // second share.
    fs::create_symlink(outside, save / "shares" / (stem + ".json.tmp"));
    fs::create_symlink(outside, save / "shares" / (stem + ".png"));
    share.share({"text", "", (save / "image.png").string()}, [] {});
    EXPECT_EQ(readFile(outside), "not the game's");
    // The same name proves the planted links really lay in the way. The record itself is still
    // written; only the picture is given up.
    EXPECT_EQ(share.lastRecord(), first.string());
    EXPECT_TRUE(nlohmann::json::parse(readFile(first))["image"].is_null()) << "the picture's link is refused";
}

TEST(JsonLinesAnalytics, AppendsOneJsonLinePerEvent) {
    testsupport::TempDir dir;
    JsonLinesAnalytics analytics(dir.str(), std::make_shared<eng::FakeClock>(1000),
                                 std::make_shared<MemoryLog>());
    analytics.event("Challenge_Stage", {{"stage_id", "10101"}, {"result", "win"}});
    analytics.event("PlayAdMovie", {});
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::string a, b, c;
    ASSERT_TRUE(std::getline(in, a) && std::getline(in, b));
    // A third read must fail, which proves two events gave exactly two lines with no blank one
    // after them.
    EXPECT_FALSE(std::getline(in, c));
    auto first = nlohmann::json::parse(a), second = nlohmann::json::parse(b);
    EXPECT_EQ(first["event"], "Challenge_Stage");
    EXPECT_EQ(first["values"]["stage_id"], "10101");
    EXPECT_EQ(first["unixMillis"], 1000);
    EXPECT_EQ(second["event"], "PlayAdMovie");
    // An event without values still has an empty "values" entry, so a reader of the file finds the
    // same keys on each line.
    EXPECT_TRUE(second["values"].empty());
}

TEST(Folders, SaveFolderFollowsXdgDataHomeAndIsCreated) {
    testsupport::TempDir dir;
    // The environment belongs to the whole process, so the old values are saved and put back at
    // the end. The checks between are EXPECT, not ASSERT, so that a failed one still reaches the
    // lines that restore them.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("XDG_DATA_HOME", (dir.str() + "/data").c_str(), 1);
    setenv("HOME", (dir.str() + "/home").c_str(), 1);
    EXPECT_EQ(defaultSaveDir(), dir.str() + "/data/zarvok");
    EXPECT_TRUE(fs::is_directory(dir.str() + "/data/zarvok"));
    setenv("XDG_DATA_HOME", "relative/data", 1); // invalid by the XDG rules: ignored
    EXPECT_EQ(defaultSaveDir(), dir.str() + "/home/.local/share/zarvok");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultSaveDir(), dir.str() + "/home/.local/share/zarvok");
    oldXdg.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

// ---- adverts drawn as nodes ----

class AdvertTest : public ::testing::Test {
  protected:
    // Members are built in declaration order and destroyed in reverse, so the log outlives the
    // game and whatever nodes the game still holds.
    AdvertTest() : game(eng::Platform{}) {}
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            game.frame(1.0f / 60);
    }
    // Null when no video is on screen. Ask again after running frames, since the overlay removes
    // itself.
    eng::Node* overlay() { return game.persistentRoot().find(VideoOverlay::kNodeName); }
    std::shared_ptr<MemoryLog> log = std::make_shared<MemoryLog>();
    eng::Game game;
};

TEST_F(AdvertTest, AVideoPlaysItsCountdownAndFinishesOnce) {
    SimulatedVideo video(true, log, 2.0f);
    std::vector<eng::VideoResult> results;
    {
        eng::Game::Activation a(game);
        ASSERT_TRUE(video.isReady("rewardedVideo"));
        video.show("rewardedVideo", [&](eng::VideoResult r) { results.push_back(r); });
        // Asked for while the first video is still playing. It fails at once, so its result
        // arrives first and the running video's result comes second.
        video.show("rewardedVideo", [&](eng::VideoResult r) { results.push_back(r); });
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], eng::VideoResult::Failed) << "a second video while one plays";
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->find("Skip")->getInChildren<eng::Text>()->text(), "スキップ");
    EXPECT_EQ(overlay()->find("Countdown")->get<eng::Text>()->text(), "あと 2 秒でごほうび！");
    auto sprite = [&] { return overlay()->find("Screen")->get<eng::Image>()->sprite(); };
    EXPECT_EQ(sprite(), "Video/ad_1");
    // 70 frames are about 1.17 s, leaving 0.83 s of the 2 s. The countdown rounds up, so it reads
    // 1.
    frames(70);
    EXPECT_EQ(overlay()->find("Countdown")->get<eng::Text>()->text(), "あと 1 秒でごほうび！");
    // 100 frames in all are about 1.67 s: past the 1.5 s change of picture but short of the 2 s
    // end, so no new result has come.
    frames(30);
    EXPECT_EQ(sprite(), "Video/ad_2") << "the cartoon moves on every 1.5 s";
    EXPECT_EQ(results.size(), 1u);
    // 130 frames are about 2.17 s, past the end of the video.
    frames(30);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], eng::VideoResult::Finished);
    EXPECT_EQ(overlay(), nullptr) << "the overlay removes itself";
    // Two more seconds, to show that the result is not reported again.
    frames(120);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_FALSE(video.playing());
}

TEST_F(AdvertTest, TappingSkipReportsSkippedAndNotReadyFails) {
    SimulatedVideo video(true, log, 5.0f);
    std::vector<eng::VideoResult> results;
    {
        eng::Game::Activation a(game);
        video.show("rewardedVideo", [&](eng::VideoResult r) { results.push_back(r); });
    }
    // About 0.17 s into a 5 s video, so the result can only come from the tap and not from the
    // video ending.
    frames(10);
    eng::Rect skip = overlay()->find("Skip")->worldRect();
    game.input().queueTap({skip.x + skip.w / 2, skip.y + skip.h / 2});
    frames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], eng::VideoResult::Skipped);
    frames(1);
    EXPECT_EQ(overlay(), nullptr);

    SimulatedVideo off(false, log);
    EXPECT_FALSE(off.isReady("rewardedVideo"));
    eng::Game::Activation a(game);
    // A video that is not ready answers Failed within the call and creates no overlay, so a caller
    // needs no frame to learn of it.
    off.show("rewardedVideo", [&](eng::VideoResult r) { results.push_back(r); });
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], eng::VideoResult::Failed);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(AdvertTest, BannerHasItsOwnStripBelowTheCanvasOnlyAfterItsRequest) {
    PlaceholderBanner banner(log);
    eng::Game::Activation a(game);
    banner.show();
    EXPECT_FALSE(banner.visible()) << "show before the request does nothing";
    EXPECT_FLOAT_EQ(eng::surfaceHeight(game), eng::kCanvasHeight);
    banner.request("unit-1");
    // Asking again must reuse the strip; a second one would show up in the count below.
    banner.request("unit-1");
    ASSERT_TRUE(banner.visible());
    int strips = 0;
    for (auto& c : game.persistentRoot().children())
        strips += c->name() == PlaceholderBanner::kNodeName;
    EXPECT_EQ(strips, 1);
    // Its top edge is the canvas's bottom edge: it covers nothing of the game, and the surface
    // (window, screenshots) grows by its height.
    eng::Rect r = game.persistentRoot().find(PlaceholderBanner::kNodeName)->worldRect();
    // World y grows upwards from the middle of the canvas, so the canvas ends at minus half its
    // height and y + h is the strip's top edge.
    EXPECT_FLOAT_EQ(r.y + r.h, -eng::kCanvasHeight / 2);
    EXPECT_FLOAT_EQ(r.w, eng::kCanvasWidth);
    EXPECT_FLOAT_EQ(eng::surfaceHeight(game), eng::kCanvasHeight + PlaceholderBanner::kHeight);
    banner.hide();
    EXPECT_FALSE(banner.visible());
    EXPECT_FLOAT_EQ(eng::surfaceHeight(game), eng::kCanvasHeight);
    // After hide, show alone brings the strip back; the earlier request still counts.
    banner.show();
    EXPECT_TRUE(banner.visible());
}

TEST_F(AdvertTest, TheStripSwallowsTapsMeantForTheGameBelowIt) {
    PlaceholderBanner banner(log);
    eng::Game::Activation a(game);
    banner.request("unit-1");
    // A button of the game that runs under the strip never hears a tap on the strip.
    eng::Node* screen = game.persistentRoot().createChild("Screen");
    // Put before the strip among its siblings, so the strip lies on top as it does over the real
    // game.
    screen->setAsFirstSibling();
    eng::Node* under = screen->createChild("Under");
    under->setSize(600, 600);
    // Placed on the canvas's bottom edge, so the button reaches past the canvas into the strip's
    // area.
    under->setLocalPosition(0, -eng::kCanvasHeight / 2);
    int clicks = 0;
    under->add<eng::Button>()->addListener([&] { ++clicks; });
    game.input().queueTap({0, -eng::kCanvasHeight / 2 - PlaceholderBanner::kHeight / 2});
    frames(1);
    EXPECT_EQ(clicks, 0);
    // A point 20 units below the canvas, inside the strip and over the button, finds no node at
    // all: the strip blocks what lies under it without being a target itself.
    EXPECT_EQ(game.hitTest({0, -eng::kCanvasHeight / 2 - 20}), nullptr);
}

TEST_F(AdvertTest, AVideoDarkensTheBannersStripAsItDarkensTheGame) {
    PlaceholderBanner banner(log);
    SimulatedVideo video(true, log, 2.0f);
    eng::Game::Activation a(game);
    banner.request("unit-1");
    video.show("rewardedVideo", [](eng::VideoResult) {});
    ASSERT_NE(overlay(), nullptr);
    eng::Node* strip = overlay()->find("Strip");
    ASSERT_NE(strip, nullptr);
    eng::Rect r = strip->worldRect();
    // The overlay adds a piece of its own that fills exactly the banner's area, from the canvas's
    // bottom edge down by the strip's height. Equal alpha keeps a visible seam from appearing
    // between the game and the strip.
    EXPECT_FLOAT_EQ(r.y, -eng::kCanvasHeight / 2 - PlaceholderBanner::kHeight);
    EXPECT_FLOAT_EQ(r.y + r.h, -eng::kCanvasHeight / 2);
    EXPECT_FLOAT_EQ(r.w, eng::kCanvasWidth);
    EXPECT_FLOAT_EQ(strip->color().a, overlay()->color().a);
}

TEST(BannerShade, ADialogsShadeDimsTheStripAsMuchAsTheGame) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Scenes");
    // The scene holds two nodes with the same dim sprite, but only one covers the whole 1080 ×
    // 1920 canvas. The small one shows that size decides, not the sprite.
    std::ofstream(dir.path() / "Scenes" / "Dimmed.json")
        << R"({"nodes": [{"name": "Canvas", "size": [1080, 1920], "children": [
               {"name": "Shade", "size": [1080, 1920], "alpha": 0.7, "image": {"sprite": "UI/dim"}},
               {"name": "Small", "size": [300, 300], "image": {"sprite": "UI/dim"}}]}]})";
    eng::Platform p;
    // The scene is loaded by name from the Scenes folder below a data folder, so this must be set
    // before the platform is moved into the game.
    p.dataDirs = {dir.path().string()};
    eng::Game game(std::move(p));
    eng::Game::Activation a(game);
    PlaceholderBanner banner(std::make_shared<MemoryLog>());
    banner.request("unit-1");
    // Found once and kept for the whole test, so this node has to stay in place while shades come
    // and go beneath it.
    eng::Node* layers = game.persistentRoot().find(std::string(PlaceholderBanner::kNodeName) + "/Shade");
    // Collects the alpha of the active children only, so a layer that is kept but switched off
    // does not count as a shade.
    auto shown = [&] {
        std::vector<float> alphas;
        for (auto& c : layers->children())
            if (c->activeSelf()) alphas.push_back(c->alpha());
        return alphas;
    };
    game.frame(1.0f / 60);
    EXPECT_TRUE(shown().empty()) << "no dialog, no shade";
    game.scenes().load("Dimmed", eng::SceneManager::Mode::Additive);
    // Two frames are run after loading, and again after unloading, so that the scene change and
    // the strip's response to it are both done before the check.
    game.frame(1.0f / 60);
    game.frame(1.0f / 60);
    // The floats are compared exactly, so the strip must take over the shade's alpha unchanged.
    EXPECT_EQ(shown(), std::vector<float>{0.7f}) << "the full-screen shade only, as dark as it is";
    game.scenes().unload("Dimmed");
    game.frame(1.0f / 60);
    game.frame(1.0f / 60);
    EXPECT_TRUE(shown().empty());
}

} // namespace
