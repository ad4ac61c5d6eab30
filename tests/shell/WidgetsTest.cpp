// The header, the dialog and the character tables.
#include "ShellFixture.h"

#include "engine/Widgets.h"
#include "shell/CharacterInfo.h"
#include "shell/CharacterPalette.h"
#include "shell/DialogView.h"
#include "shell/HeaderBar.h"

using namespace shelltest;

namespace {

class Widgets : public ShellGameTest {
  protected:
    // Launches, stores both values and then loads the map, so the header draws itself from them.
    // The header helpers below use WorldScene paths and work only after this.
    void showWorld(int hp, int maxHp) {
        launch();
        setPref("User_HP", hp);
        setPref("User_MaxHP", maxHp);
        game().scenes().load("WorldScene");
        frames(2);
    }
    HeaderBar& header() { return *node("WorldScene:Canvas/Headder")->get<HeaderBar>(); }
    std::string text(const std::string& path) {
        return node("WorldScene:Canvas/Headder/" + path)->get<eng::Text>()->text();
    }
    std::string volumeSprite() {
        return node("WorldScene:Canvas/Headder/HP/Gauge/Volume")->get<eng::Image>()->sprite();
    }
};

} // namespace

TEST_F(Widgets, TheGaugeTurnsYellowAtHalfAndRedAtOneFifth) {
    struct Case {
        int hp;
        const char* sprite;
        const char* text;
    };
    // With a ceiling of 100, each limit belongs to the lower colour: 51 is green but 50 already
    // yellow, 21 is yellow but 20 already red. The number in the text changes colour with the bar,
    // while the "/100" part stays outside the colour tag.
    const Case cases[] = {{51, "gauge_green", "<color=#65C987>51</color>/100"},
                          {50, "gauge_yellow", "<color=#FFE650>50</color>/100"},
                          {21, "gauge_yellow", "<color=#FFE650>21</color>/100"},
                          {20, "gauge_red", "<color=#FF3636>20</color>/100"},
                          {0, "gauge_red", "<color=#FF3636>0</color>/100"}};
    for (const Case& c : cases) {
        showWorld(c.hp, 100);
        EXPECT_EQ(volumeSprite(), c.sprite) << c.hp;
        EXPECT_EQ(text("HP/Gauge/HPText"), c.text);
        kill();
    }
}

TEST_F(Widgets, TheGaugeIsScaledToTwoHundredAndTheTextFollowsTheFrame) {
    showWorld(60, 100);
    eng::Node* gauge = node("WorldScene:Canvas/Headder/HP/Gauge");
    float width = gauge->size().x;
    // The full gauge width stands for 200 points. Frame shows the ceiling and Volume the current
    // value, so 60 of 100 gives a frame of half the width and a volume of 60/200, or three tenths.
    EXPECT_FLOAT_EQ(gauge->find("Frame")->size().x, width / 2) << "100 of 200 fills half";
    EXPECT_FLOAT_EQ(gauge->find("Volume")->size().x, width * 60 / 200);
    // The text sits 85 to the right of the frame's end, so it moves along when the ceiling grows.
    EXPECT_FLOAT_EQ(gauge->find("HPText")->localPosition().x,
                    gauge->find("Frame")->localPosition().x + width / 2 + 85);

    // Raises the ceiling from 100 to 110 and motivation from 60 to 110. The text is redrawn
    // without a call to showValues().
    header().addMaxHP(10);
    EXPECT_EQ(pref("User_MaxHP"), 110);
    EXPECT_EQ(pref("User_HP"), 110) << "motivation is filled to the new ceiling";
    EXPECT_EQ(text("HP/Gauge/HPText"), "<color=#65C987>110</color>/110");
    setPref("User_MaxHP", 200);
    setPref("User_HP", 200);
    // Values written straight to the prefs don't reach the header by themselves; showValues()
    // redraws it. At a ceiling of 200 the frame takes the full width.
    header().showValues();
    EXPECT_FLOAT_EQ(gauge->find("Frame")->size().x, width);
}

TEST_F(Widgets, CoinsStarsAndPopulation) {
    showWorld(100, 100);
    EXPECT_EQ(text("Coin/CoinText"), "×0");
    EXPECT_EQ(text("RedCoin/RedCoinText"), "クズの人口: 0万人") << "nothing conquered at 10101";
    header().addCoin(120);
    // A negative amount takes coins away: 0 + 120 - 20 leaves 100.
    header().addCoin(-20);
    header().addStar(3);
    EXPECT_EQ(pref("User_Coin"), 100);
    EXPECT_EQ(text("Coin/CoinText"), "×100");
    EXPECT_EQ(pref("User_Star"), 3);
    EXPECT_EQ(text("Star/StarText"), "×3");

    // Areas count once the frontier has moved past them.
    int first = HeaderBar::peopleOf(game(), 10201);
    int both = HeaderBar::peopleOf(game(), 10301);
    // 10105 still lies in the first area, so nothing counts yet. 10201 counts the first area, and
    // 10301 adds the second on top of it.
    EXPECT_EQ(HeaderBar::peopleOf(game(), 10105), 0);
    EXPECT_GT(first, 0);
    EXPECT_GT(both, first);
}

TEST_F(Widgets, TheDialogReportsWhichButtonAndLeavesHidingToTheCaller) {
    launch();
    game().scenes().load("ShopScene");
    frames(2);
    auto* dlg = node("ShopScene:Canvas/Dialog")->get<DialogView>();
    std::vector<int> pressed;
    // The action is given once and stays in place when the dialog later changes from two buttons
    // to one.
    dlg->initDialog([&](int b) { pressed.push_back(b); });
    dlg->setDoubleDialog("かいますか？", "やめる", "かう");
    dlg->show();
    EXPECT_EQ(node("ShopScene:Canvas/Dialog/Window/DoubleUI/LeftButton")->get<eng::Button>()->label(),
              "やめる");
    EXPECT_EQ(node("ShopScene:Canvas/Dialog/Window/DoubleUI/RightButton")->get<eng::Button>()->label(),
              "かう");
    EXPECT_FALSE(node("ShopScene:Canvas/Dialog/Window/SingleUI")->activeSelf());
    tap("ShopScene:Canvas/Dialog/Window/DoubleUI/RightButton");
    tap("ShopScene:Canvas/Dialog/Window/DoubleUI/LeftButton");
    EXPECT_TRUE(dlg->shown()) << "the dialog never hides itself";
    // Turns the same open dialog into the one-button form: the two-button group is switched off
    // and the single button becomes tappable.
    dlg->setSingleDialog("ありがとう！", "OK");
    EXPECT_FALSE(node("ShopScene:Canvas/Dialog/Window/DoubleUI")->activeSelf());
    tap("ShopScene:Canvas/Dialog/Window/SingleUI/SingleButton");
    // The order follows the taps: right, left, single. The names are compared first, then the
    // plain numbers below, so renumbering the enum fails too.
    EXPECT_EQ(pressed, (std::vector<int>{DialogView::DialogButtons::Right, DialogView::DialogButtons::Left,
                                         DialogView::DialogButtons::Single}));
    EXPECT_EQ(pressed, (std::vector<int>{1, 2, 0}));
}

// Uses no fixture, because the tables are static and need no running game.
TEST(CharacterTables, NamesPicturesAndColours) {
    EXPECT_EQ(CharacterInfo::characterName[CharacterInfo::Nekoko], "ネココ");
    EXPECT_EQ(CharacterInfo::characterImage[CharacterInfo::Rokona], "rokona");
    EXPECT_EQ(CharacterInfo::characterImage[CharacterInfo::TV], "");
    // Max is one past the last character, so it must equal the table's size. nameOf accepts it and
    // returns an empty name.
    EXPECT_EQ(CharacterInfo::characterName.size(), static_cast<size_t>(CharacterInfo::Max));
    EXPECT_EQ(CharacterInfo::nameOf(CharacterInfo::Max), "");

    using Cc = CharacterPalette::CharacterColor;
    EXPECT_EQ(Cc::getCharacterColorPlate(2), (eng::Color{0.271f, 0.576f, 1, 1}));
    EXPECT_EQ(Cc::getCharacterColorText(4), (eng::Color{0.255f, 0.157f, 0.012f, 1}));
    // Indexes 9 and 0 fall back to black for the plate and the text.
    EXPECT_EQ(Cc::getCharacterColorPlate(9), eng::Color::black());
    EXPECT_EQ(Cc::getCharacterColorText(0), eng::Color::black());
    EXPECT_EQ(Cc::Suzune::getPlate(), Cc::getCharacterColorPlate(3));
    using Ec = CharacterPalette::CharacterEffectColor;
    EXPECT_EQ(Ec::getCharacterEffectColor(2), (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Ec::getCharacterEffectColor(3), eng::Color::black());
    EXPECT_EQ(Ec::getCharacterEffectColor(5), eng::Color::white());
}
