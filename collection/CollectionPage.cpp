/*
 * Gives the catalogue pages their common behaviour: building on first display, the way back to the
 * hub, sharing and tile placement. awake must have found the scroll contents before onEnable
 * builds, because addTile and setContentHeight use them unchecked. Later activations keep the
 * tiles already made.
 */
#include "collection/CollectionPage.h"

#include "collection/CollectionCommon.h"
#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "shell/MGTabBar.h"
#include "shell/SEListener.h"
#include "social/TwitterPost.h"

#include <stdexcept>

void CollectionPage::awake() {
    eng::Node& scroll = require("Scroll");
    scrollRect = scroll.get<eng::ScrollView>();
    scrollViewContents = &require("Scroll/Contents");
    statusObject = find("Status");
    if (eng::Node* parent = node().parent()) rootObject = parent->find("Root");
}

void CollectionPage::onEnable() {
    if (built) return;
    if (!tabbar) tabbar = MGTabBar::Of(node());
    built = true;
    build();
    // Comes after build, since the content height is set while building.
    scrollToTop();
}

// Looks up the tab bar itself because the hub calls this before it activates the page.
void CollectionPage::SetBackEvent() {
    if (!tabbar) tabbar = MGTabBar::Of(node());
    if (!tabbar) return;
    tabbar->isBackButton(true);
    tabbar->backEvent = [this] { BackEvent(); };
}

void CollectionPage::BackEvent() {
    if (tabbar) {
        tabbar->isBackButton(false);
        tabbar->backEvent = nullptr;
    }
    node().setActive(false);
    if (rootObject) rootObject->setActive(true);
}

void CollectionPage::Share() {
    shell::playEffect(game(), "s_3");
    ::TwitterPost::callback_method() = nullptr;
    ::TwitterPost::CaptureScreen();
    // The post waits 0.2 s after the capture is requested, as it passes on the image path.
    after(0.2f, [this] { Post(); });
}

void CollectionPage::Post() {
    ::TwitterPost::twitterShareAction(tweetString + " #Zarvok", ::TwitterPost::ImagePath(), true);
}

// Positions count from the top left of the contents, so lower rows have a more negative y. Throws
// when the page is outside a scene.
eng::Node* CollectionPage::addTile(const std::string& name, float x, float y) {
    eng::Scene* scene = node().scene();
    if (!scene) throw std::runtime_error("collection page " + node().path() + " is not in a scene");
    eng::Node* tile = scene->instantiate(name, *scrollViewContents);
    tile->setAnchor({0, 1});
    tile->setLocalPosition(x, y);
    tiles.push_back(tile);
    return tile;
}

void CollectionPage::setStatus(const std::string& prefix, int met, int total) {
    if (!statusObject) return;
    eng::setText(statusObject->find("Text"), prefix + std::to_string(met) + "/" + std::to_string(total));
    collection::showCrown(statusObject->find("Crown"), met, total);
}

void CollectionPage::setContentHeight(float h) {
    scrollViewContents->setSize(scrollViewContents->size().x, h);
}

void CollectionPage::scrollToTop() {
    if (scrollRect) scrollRect->setVerticalNormalized(1.0f);
}
