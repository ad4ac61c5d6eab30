/*
 * Shows one of five characters on the page and prepares a post addressed from that character.
 * SetCharacter() copies the table row into the members, then pushes them to the widgets that
 * awake() found, so awake() comes first. TwitterReply() reads the name stored by the last
 * SetCharacter(). SetBackEvent() routes the tab bar's back action to BackEvent(), which undoes
 * that and deactivates the node.
 */
#include "maker/MossgateCharacterManager.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "master/AssetLoader.h"
#include "shell/Flavour.h"
#include "shell/MGTabBar.h"
#include "shell/SEListener.h"
#include "social/TwitterPost.h"

namespace {

struct Profile {
    const char* picture;
    const char* name;
    float offsetY;
};

const Profile kProfiles[5] = {
    {"pelka", "ペルカ", -120}, {"milte", "ミルテ", 30}, {"suzune", "スズネ", -170},
    {"nekoko", "ネココ", 0},   {"rokuna", "ロコナ", 0},
};

// Keeps the index within the table: 5 gives kProfiles[4], while 6 or -1 gives the first row.
const Profile& profileOf(int type) {
    return kProfiles[(type >= 1 && type <= 5 ? type : 1) - 1];
}

} // namespace

void MossgateCharacterManager::awake() {
    Character = require("Character").get<eng::Image>();
    Face = require("Face").get<eng::Image>();
    Plate = require("Plate").get<eng::Image>();
    Detail = require("Detail").get<eng::Text>();
    TweetButton = &require("TweetButton");
    if (auto* b = TweetButton->get<eng::Button>()) b->addListener([this] { TwitterReply(); });
}

float MossgateCharacterManager::portraitOffsetY(int type) {
    return profileOf(type).offsetY;
}

void MossgateCharacterManager::SetCharacter(int characterId) {
    defaultRect = {-330, -195};
    type = characterId;
    const Profile& p = profileOf(type);
    character_str = p.picture;
    character_name = p.name;
    // Same fallback as profileOf(), so text and portrait belong to the same character. If the text
    // list is shorter than the table, the picture stem is shown instead.
    size_t index = static_cast<size_t>((type >= 1 && type <= 5 ? type : 1) - 1);
    character_detail =
        index < flavour::characterDetail.size() ? flavour::characterDetail[index] : character_str;

    // Only the two portrait sprites depend on the bundle; when the read returns false they keep
    // their earlier images while position, text and plate still change.
    if (AssetLoader::readAssetBundleAssetBundle("storyresourceassetbundle")) {
        if (Character) Character->setSprite("@storyresourceassetbundle/" + character_str + "0");
        if (Face) Face->setSprite("@storyresourceassetbundle/" + character_str + "11");
    }
    eng::Vec3 at{defaultRect.x, defaultRect.y + p.offsetY, 0};
    if (Character) Character->node().setLocalPosition(at);
    if (Face) Face->node().setLocalPosition(at);

    if (Detail) Detail->setText(character_detail);
    if (Plate) Plate->setSprite(character_str + "_title");
    if (eng::Node* label = TweetButton->find("Text"))
        if (auto* t = label->get<eng::Text>()) t->setText(character_name + "に話しかける");
}

void MossgateCharacterManager::TwitterReply() {
    shell::playEffect(game(), "SE/s_3");
    TwitterPost::callback_method() = nullptr;
    std::string text = "@" + game().settings().main_account_handle + " 【" + character_name + "へ】 ";
    TwitterPost::twitterShareAction(text, "", false);
}

void MossgateCharacterManager::SetBackEvent() {
    // The tab bar is looked up once and kept; if none is found, the back action is left alone.
    if (!tabBar) tabBar = MGTabBar::Of(node());
    if (!tabBar) return;
    tabBar->backEvent = [this] { BackEvent(); };
    tabBar->isBackButton(true);
}

void MossgateCharacterManager::BackEvent() {
    if (tabBar) {
        tabBar->isBackButton(false);
        tabBar->backEvent = nullptr;
    }
    node().setActive(false);
}
