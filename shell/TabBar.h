// The bottom tab bar of every main screen: back button (item 0) and the tabs ホーム (1), デッキ
// (2), ショップ (3), コレクション (4), メーカー (5). It locks tabs during the early tutorial and
// deck and shop while an invasion runs, and routes through the scene's SceneRouter.
//
// A scene includes the shared tree under its "Canvas" (which carries SceneRouter):
//   {"prefab": "TabBar"}
// The bar starts with the tab of its scene (deck 2, shop 3, collection 4, maker 5, else 1). To
// start with another, replace the component list:
//   {"prefab": "TabBar", "components": [{"type": "MGTabBar", "params": {"tabId": 4}}]}
//
// A screen with a back action shows the back button and sets what it does:
//   auto* bar = TabBar::of(node());
//   bar->isBackButton(true);
//   bar->backEvent = [this] { closeList(); };
// The back button is hidden until a screen shows it. Screens that change SceneState call
// refreshTab() afterwards. The back key (Esc) presses the
// back button while it is shown and a backEvent is set.
#pragma once

#include "engine/Component.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace eng {
class Button;
}

class TabBar : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void awake() override;
    void start() override;
    void update(float dt) override;

    // Handler of every item; tab is the item's number (0 = back).
    void selectTab(int tab);
    // Redraws locks and the current-tab mark from User_Tutorial, SceneState and isRest.
    void refreshTab();
    // Shows or hides the back button.
    void isBackButton(bool _is);

    // Whether item `i` is locked (not usable) right now.
    bool isLocked(int i) const;

    int tabId = 1;
    std::vector<eng::Button*> tabItems;
    std::function<void()> backEvent;

    // The tab bar of the scene that holds `anyNode` ("Canvas/TabBar"); nothing if none.
    static TabBar* of(const eng::Node& anyNode);

  private:
    void lock(int i);
    bool configured_ = false;
};
