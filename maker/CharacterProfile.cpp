/*
 * Fills one character's page from a five-row table and closes it again. awake() finds the child
 * widgets and wires the post button, so it has to run before setCharacter(), which reaches the
 * button label through shareButton. setCharacter() keeps the chosen name in characterName, and
 * twitterReply() later builds its text from that. setBackEvent() and goBack() are a pair: one
 * takes the tab bar's back action, the other releases it and hides the page.
 */
#include "maker/CharacterProfile.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "shell/EffectPlayer.h"
#include "shell/Flavour.h"
#include "shell/TabBar.h"
#include "social/ShareFlow.h"

namespace {

struct Profile {
    const char* picture;
    const char* name;
    float offsetY;
};

// Row order is id order, starting at id 1. The picture is a stem for sprite names: "pelka" gives
// "pelka0", "pelka11" and "pelka_title".
const Profile kProfiles[5] = {
    {"pelka", "ペルカ", -120}, {"milte", "ミルテ", 30}, {"suzune", "スズネ", -170},
    {"nekoko", "ネココ", 0},   {"rokuna", "ロコナ", 0},
};

// An id outside 1 to 5 falls back to the first row: 3 gives kProfiles[2], 0 or 9 gives
// kProfiles[0].
const Profile& profileOf(int type) {
    return kProfiles[(type >= 1 && type <= 5 ? type : 1) - 1];
}

} // namespace

void CharacterProfile::awake() {
    Character = require("Character").get<eng::Image>();
    faceImage = require("Face").get<eng::Image>();
    plateView = require("Plate").get<eng::Image>();
    detailText = require("Detail").get<eng::Text>();
    shareButton = &require("TweetButton");
    if (auto* b = shareButton->get<eng::Button>()) b->addListener([this] { twitterReply(); });
}

float CharacterProfile::portraitOffsetY(int type) {
    return profileOf(type).offsetY;
}

void CharacterProfile::setCharacter(int characterId) {
    defaultRect = {-330, -195};
    type = characterId;
    const Profile& p = profileOf(type);
    characterStr = p.picture;
    characterName = p.name;
    size_t index = static_cast<size_t>((type >= 1 && type <= 5 ? type : 1) - 1);
    profileDetail = index < flavour::characterDetail.size() ? flavour::characterDetail[index] : characterStr;

    if (AssetLoader::readAssetBundleAssetBundle(game(), "storyresourceassetbundle")) {
        if (Character) Character->setSprite("@storyresourceassetbundle/" + characterStr + "0");
        if (faceImage) faceImage->setSprite("@storyresourceassetbundle/" + characterStr + "11");
    }
    // Both layers get the same position so that the face stays on the body; for id 3, y is -195 -
    // 170 = -365.
    eng::Vec3 at{defaultRect.x, defaultRect.y + p.offsetY, 0};
    if (Character) Character->node().setLocalPosition(at);
    if (faceImage) faceImage->node().setLocalPosition(at);

    if (detailText) detailText->setText(profileDetail);
    if (plateView) plateView->setSprite(characterStr + "_title");
    if (eng::Node* label = shareButton->find("Text"))
        if (auto* t = label->get<eng::Text>()) t->setText(characterName + "に話しかける");
}

void CharacterProfile::twitterReply() {
    shell::playEffect(game(), "SE/s_3");
    ShareFlow::callbackMethod(game()) = nullptr;
    std::string text = "@" + game().settings().main_account_handle + " 【" + characterName + "へ】 ";
    ShareFlow::twitterShareAction(game(), text, "", false);
}

void CharacterProfile::setBackEvent() {
    if (!tabBar) tabBar = TabBar::of(node());
    if (!tabBar) return;
    tabBar->backEvent = [this] { goBack(); };
    tabBar->isBackButton(true);
}

void CharacterProfile::goBack() {
    if (tabBar) {
        tabBar->isBackButton(false);
        tabBar->backEvent = nullptr;
    }
    node().setActive(false);
}
