// The screen inspector on a deliberately broken screen: each fault is reported with its node
// path and measured figure, and the well-made node beside it is not.
#include "app/core/ScreenCheck.h"
#include "platform/desktop/VideoOverlay.h"
#include "platform/render/OffscreenCanvas.h"
#include "support/GameFixture.h"

#include <algorithm>

namespace {

class ScreenCheck : public testsupport::GameTest {
  protected:
    std::vector<zarvok::ScreenFinding> inspectFixture(bool video = false) {
        reopen([](driver::Options& o) {
            o.dataDirs.insert(o.dataDirs.begin(), std::string(ZK_TEST_DIR) + "/fixtures/screens");
        });
        launch();
        EXPECT_TRUE(waitForScene("Opening", 10));
        game().scenes().load("BrokenScreen", eng::SceneManager::Mode::Additive);
        session().frames(3);
        if (video) {
            desktop::VideoOverlay::open(game(), 5, [](eng::VideoResult) {});
            session().frames(2);
        }
        render::OffscreenCanvas canvas;
        return zarvok::inspectScreen(game(), "fixture", canvas);
    }
    static std::string about(const std::vector<zarvok::ScreenFinding>& found, const std::string& node) {
        std::string path = "BrokenScreen:Canvas/Sheet" + (node.empty() ? "" : "/" + node), all;
        for (auto& f : found)
            if (f.path == path) all += f.what + "\n";
        return all;
    }
};

TEST_F(ScreenCheck, EveryKindOfFaultIsReportedWithItsNodePathAndFigure) {
    auto found = inspectFixture();
    struct Case {
        const char* node;
        const char* fault; // "" = must not be reported
    } cases[] = {
        {"Panel/Overflow", "text clipped by its box: needs"},
        {"Panel/Overflow", "text runs outside its panel Canvas/Sheet/Panel"},
        {"Panel/Fits", ""},
        {"Tiny", "px on the screen, under the 12.0 px minimum (body)"},
        {"TinyBadge", ""}, // 23 canvas px is above the badge minimum at the default window
        {"Faint", "text contrast 1."},
        {"Covered", "button covered by BrokenScreen:Canvas/Sheet/Lid"},
        {"Free", ""},
        {"Sticking", "partly off the canvas (110.0 px past the left edge), not marked to bleed"},
        {"Bleeding", ""},
        {"", "full-screen panel shows what lies below it through"},
    };
    for (auto& c : cases) {
        std::string got = about(found, c.node);
        if (*c.fault == 0)
            EXPECT_EQ(got, "") << c.node;
        else
            EXPECT_NE(got.find(c.fault), std::string::npos) << c.node << " reported: " << got;
    }
    EXPECT_TRUE(std::all_of(found.begin(), found.end(), [](auto& f) { return f.screen == "fixture"; }));
}

// The simulated video lies over every scene from the persistent root: what it shades is not on
// show, so none of the broken screen's faults are reported, nor the video's own parts.
TEST_F(ScreenCheck, TheVideoOverlayHidesTheScreenBelowIt) {
    auto found = inspectFixture(true);
    std::string all;
    for (auto& f : found)
        all += f.path + ": " + f.what + "\n";
    EXPECT_EQ(all.find("BrokenScreen:"), std::string::npos) << all;
    EXPECT_EQ(all.find("RewardedVideo"), std::string::npos) << all;
}

} // namespace
