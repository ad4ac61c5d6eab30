/*
 * Holds the behaviour the catalogue pages share. awake finds the page's nodes, and the first
 * onEnable lets the subclass build its grid through addTile, setContentHeight and setStatus.
 * setBackEvent and goBack switch between this page and the hub, while share takes a screenshot and
 * posts tweetString, which the subclass is expected to fill.
 */
#include "collection/CollectionBook.h"

#include "collection/CollectionCommon.h"
#include "engine/Lookup.h"
#include "engine/Scene.h"
#include "engine/Widgets.h"
#include "shell/EffectPlayer.h"
#include "shell/TabBar.h"
#include "social/ShareFlow.h"

#include <stdexcept>

// The scroll view and its contents are taken by reference and must exist; the status line and the
// hub are optional and tested before use.
void CollectionBook::awake() {
    eng::Node& scroll = require("Scroll");
    scrollRect = scroll.get<eng::ScrollView>();
    scrollViewContents = &require("Scroll/Contents");
    statusObject = find("Status");
    if (eng::Node* parent = node().parent()) rootObject = parent->find("Root");
}

void CollectionBook::onEnable() {
    if (built) return;
    if (!tabbar) tabbar = TabBar::of(node());
    // Marked before build runs, so showing the page again keeps the existing tiles instead of
    // adding a second set.
    built = true;
    build();
    scrollToTop();
}

void CollectionBook::setBackEvent() {
    // The hub may call this before onEnable has looked up the tab bar, so it is looked up here as
    // well.
    if (!tabbar) tabbar = TabBar::of(node());
    if (!tabbar) return;
    tabbar->isBackButton(true);
    tabbar->backEvent = [this] { goBack(); };
}

void CollectionBook::goBack() {
    if (tabbar) {
        tabbar->isBackButton(false);
        tabbar->backEvent = nullptr;
    }
    node().setActive(false);
    if (rootObject) rootObject->setActive(true);
}

void CollectionBook::share() {
    shell::playEffect(game(), "s_3");
    ::ShareFlow::callbackMethod(game()) = nullptr;
    ::ShareFlow::captureScreen(game());
    // The post waits 0.2 s after the capture request, because it sends the image found at the
    // capture's path.
    after(0.2f, [this] { post(); });
}

void CollectionBook::post() {
    ::ShareFlow::twitterShareAction(game(), tweetString + " #Zarvok", ::ShareFlow::imagePath(game()), true);
}

eng::Node* CollectionBook::addTile(const std::string& name, float x, float y) {
    eng::Scene* scene = node().scene();
    if (!scene) throw std::runtime_error("collection page " + node().path() + " is not in a scene");
    eng::Node* tile = scene->instantiate(name, *scrollViewContents);
    // Anchored at the top-left corner, so tiles further down have a more negative y.
    tile->setAnchor({0, 1});
    tile->setLocalPosition(x, y);
    tiles.push_back(tile);
    return tile;
}

void CollectionBook::setStatus(const std::string& prefix, int met, int total) {
    if (!statusObject) return;
    eng::setText(statusObject->find("Text"), prefix + std::to_string(met) + "/" + std::to_string(total));
    collection::showCrown(statusObject->find("Crown"), met, total);
}

void CollectionBook::setContentHeight(float h) {
    // Changes the height alone; the width stays as laid out.
    scrollViewContents->setSize(scrollViewContents->size().x, h);
}

void CollectionBook::scrollToTop() {
    // For the vertical position 1 is the top and 0 the bottom.
    if (scrollRect) scrollRect->setVerticalNormalized(1.0f);
}
