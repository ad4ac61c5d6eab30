// What the five catalogue pages of the collection have in common: the grid's content, the status
// line, the way back to the hub through the tab bar's back button, and the share post of the
// selected entry (a collection post grants nothing).
//
// A page node carries its component and the children "Scroll" (scroll view whose content is
// "Scroll/Contents") and, on counted pages, "Status" ("Text", "Crown"). The hub is the sibling
// "Root". The grid is built the first time the page is shown during a visit of the screen.
#pragma once

#include "engine/Component.h"

#include <string>
#include <vector>

class TabBar;
namespace eng {
class ScrollView;
}

class CollectionBook : public eng::Component {
  public:
    void awake() override;
    void onEnable() override;

    // Shows the back button and makes goBack its action (the hub calls this on opening).
    void setBackEvent();
    // Back to the hub: hides the back button and this page, shows the hub page.
    virtual void goBack();
    // Share: "s_3", no reward, a fresh screenshot, then post() after 0.2 s.
    void share();
    void post();

    eng::Node* scrollViewContents = nullptr;
    eng::Node* statusObject = nullptr;
    eng::Node* rootObject = nullptr;
    eng::ScrollView* scrollRect = nullptr;
    TabBar* tabbar = nullptr;
    std::string tweetString;
    bool isFirst = true;
    bool built = false;

  protected:
    // Builds the grid and the status line (once per visit).
    virtual void build() = 0;
    // A tile made from the scene's template `name` under the grid, anchored at the grid's
    // top-left corner and placed at (x, y) from there.
    eng::Node* addTile(const std::string& name, float x, float y);
    // Status line: prefix + met + "/" + total with the crown of met/total.
    void setStatus(const std::string& prefix, int met, int total);
    void setContentHeight(float h);
    void scrollToTop();
    std::vector<eng::Node*> tiles;
};
