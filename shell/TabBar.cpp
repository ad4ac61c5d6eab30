/*
 * Collects the item buttons when the scene wakes, sends taps and the back key through one handler,
 * and redraws the bar from stored progress. Each button's place in tabItems is also its tab
 * number, which the handler, the locks and the routing all rely on. Tabs 1 to 5 go to the scene's
 * router, while 0 runs the screen's backEvent.
 */
#include "shell/TabBar.h"

#include "engine/Game.h"
#include "engine/Widgets.h"
#include "persistence/StoredValues.h"
#include "shell/EffectPlayer.h"
#include "shell/SceneRouter.h"

#include <nlohmann/json.hpp>

namespace {

const eng::Color kIconWhite{1, 1, 1, 1};
const eng::Color kIconGrey{0.45f, 0.45f, 0.45f, 1};

// The tab a scene's bar starts with when its layout does not say.
int defaultTabOf(const eng::Scene* scene) {
    // Scenes without a tab of their own, and a missing scene, count as home.
    if (!scene) return 1;
    const std::string& n = scene->name();
    if (n == SceneRouter::BuildDeckScene) return 2;
    if (n == SceneRouter::ShopScene) return 3;
    if (n == SceneRouter::CollectionScene) return 4;
    if (n == SceneRouter::MossGateScene) return 5;
    return 1;
}

// Reads the number after "Item": "Item3" gives 3, while "Item" alone or another prefix gives -1,
// which matches no tab.
int itemNumber(const eng::Button* b) {
    const std::string& name = b->node().name();
    if (name.rfind("Item", 0) != 0) return -1;
    try {
        return std::stoi(name.substr(4));
    } catch (...) {
        return -1;
    }
}

void setIconTint(eng::Node& item, eng::Color c) {
    if (eng::Node* img = item.find("Image")) img->setColor(c);
}

void showChild(eng::Node& item, const char* name, bool on) {
    if (eng::Node* n = item.find(name)) n->setActive(on);
}

} // namespace

void TabBar::configure(const nlohmann::json& params) {
    if (params.contains("tabId")) {
        tabId = params["tabId"].get<int>();
        // Remembers that the layout chose the tab, since an explicit 1 looks the same as the
        // default and awake would otherwise replace it.
        configured_ = true;
    }
}

void TabBar::awake() {
    if (!configured_) tabId = defaultTabOf(node().scene());
    tabItems.clear();
    // Items must be numbered without gaps from Item0; the search stops at the first one missing,
    // and fewer than six is an error.
    for (int i = 0;; ++i) {
        eng::Node* item = find("Item" + std::to_string(i));
        if (!item) break;
        auto* b = item->get<eng::Button>();
        if (!b) throw std::runtime_error("MGTabBar: " + item->path() + " has no button");
        tabItems.push_back(b);
        b->addListener([this, i] { selectTab(i); });
    }
    if (tabItems.size() < 6) require("Item" + std::to_string(tabItems.size())); // names the missing item
    // Drawn once here too, so the first frame of a scene never shows an unlocked bar.
    refreshTab();
}

void TabBar::start() {
    refreshTab();
}

void TabBar::update(float) {
    // The back key presses the back button while the current screen offers one.
    eng::Input& in = game().input();
    // Without a backEvent the key press is left unconsumed for other code.
    if (!in.backPressed() || tabItems.empty() || !backEvent) return;
    eng::Button* back = tabItems[0];
    if (!back->node().activeInHierarchy() || !back->interactable || !back->enabled()) return;
    // Consumed before the handler runs, so the same press is not taken again by code that the
    // event triggers.
    in.consumeBack();
    selectTab(0);
}

void TabBar::selectTab(int tab) {
    // Tapping the current tab does nothing, but back can be pressed repeatedly because 0 is
    // exempt.
    if (tabId != 0 && tab == tabId) return;
    tabId = tab;
    if (tab == 0) {
        if (backEvent) {
            shell::playEffect(game(), "s_2");
            auto fn = backEvent; // the event may replace itself
            fn();
        }
        refreshTab();
        return;
    }
    if (tab >= 1 && tab <= 5) {
        shell::playEffect(game(), "s_3");
        eng::Scene* scene = node().scene();
        eng::Node* canvas = scene ? scene->find("Canvas") : nullptr;
        SceneRouter* sm = canvas ? canvas->get<SceneRouter>() : nullptr;
        if (!sm) throw std::runtime_error("MGTabBar: no MGSceneManager on Canvas of this scene");
        // The scene is replaced only at the end of the frame, so the bar can still be redrawn
        // below.
        sm->selectScene(tab);
    }
    refreshTab();
}

void TabBar::refreshTab() {
    int tutorial = StoredValues::of(game()).readEnc(prefkey::User_Tutorial);
    int sceneState = StoredValues::of(game()).readEnc(prefkey::SceneState_Run);
    int isRest = StoredValues::of(game()).readEnc(prefkey::isRest);
    // After a back press no tab is current, and the bar keeps its last drawn look.
    if (tabId == 0) return;
    for (size_t i = 0; i < tabItems.size(); ++i) {
        eng::Button* b = tabItems[i];
        eng::Node& item = b->node();
        // Every item is first reset to usable, then restricted, so locks from an earlier redraw do
        // not linger.
        b->interactable = true;
        b->setEnabled(true);
        showChild(item, "Stop", false);
        showChild(item, "HighLight", false);
        setIconTint(item, kIconWhite);
        if (itemNumber(b) == tabId) {
            // The current tab cannot be tapped but stays enabled, so isLocked does not report it
            // as locked.
            b->interactable = false;
            showChild(item, "HighLight", true);
        }
        if (isRest != 1 && sceneState == 4 && (i == 2 || i == 3)) lock(static_cast<int>(i));
        // Steps below 4 lock tabs 2 to 5, step 4 locks only the shop, and from 5 on the tutorial
        // locks nothing. Reading story 104 writes 5, which opens the shop.
        if (tutorial < 4 && i >= 2)
            lock(static_cast<int>(i));
        else if (tutorial == 4 && i == 3)
            lock(static_cast<int>(i));
    }
}

// Runs after the highlight step, so a locked current tab shows both marks and a grey icon.
void TabBar::lock(int i) {
    eng::Button* b = tabItems[static_cast<size_t>(i)];
    b->setEnabled(false);
    b->interactable = false;
    showChild(b->node(), "Stop", true);
    setIconTint(b->node(), kIconGrey);
}

bool TabBar::isLocked(int i) const {
    // A number with no item counts as locked, so callers need no range check.
    if (i < 0 || static_cast<size_t>(i) >= tabItems.size()) return true;
    const eng::Button* b = tabItems[static_cast<size_t>(i)];
    eng::Node* stop = b->node().find("Stop");
    return !b->enabled() || (stop && stop->activeSelf());
}

void TabBar::isBackButton(bool _is) {
    if (tabItems.empty()) return;
    // Hiding the button also disables the back key here, because update requires it to be active.
    tabItems[0]->node().setActive(_is);
}

TabBar* TabBar::of(const eng::Node& anyNode) {
    eng::Scene* s = anyNode.scene();
    if (!s) return nullptr;
    eng::Node* bar = s->find("Canvas/TabBar");
    return bar ? bar->get<TabBar>() : nullptr;
}
