// The strategy page of the collection: the sixty attribute strategies and the ten specials under
// their two section headers (each with its owned count and crown), owned ones with their picture
// and level badge, the others behind a question cover. The selected strategy shows large with its
// name and description.
//
// Children: "Status", "Scroll/Contents", "Strategy" (large picture with "Level"),
// "StrategyInfo" ("Title", "Description"), "ShareButton".
#pragma once

#include "collection/CollectionPage.h"

#include <string>
#include <vector>

class CollectionTip;

class CollectionStrategy : public CollectionPage {
  public:
    static const std::vector<std::string> effectStrList;
    static const std::vector<int> effectIntList;

    void awake() override;
    void SetStrategyList();
    void CountStrategy();
    void SelectStrategy(int id);
    void TwitterPostStrategy() { Share(); }

    eng::Node* strategy = nullptr;
    eng::Node* StrategyInfo = nullptr;
    std::vector<CollectionTip*> strategyTips;

  protected:
    void build() override {
        SetStrategyList();
        CountStrategy();
    }
};
