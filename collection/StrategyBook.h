// The strategy page of the collection: the sixty attribute strategies and the ten specials under
// their two section headers (each with its owned count and crown), owned ones with their picture
// and level badge, the others behind a question cover. The selected strategy shows large with its
// name and description.
//
// Children: "Status", "Scroll/Contents", "Strategy" (large picture with "Level"),
// "StrategyInfo" ("Title", "Description"), "ShareButton".
#pragma once

#include "collection/CollectionBook.h"

#include <string>
#include <vector>

class StrategyBookTile;

class StrategyBook : public CollectionBook {
  public:
    static const std::vector<std::string> effectStrList;
    static const std::vector<int> effectIntList;

    void awake() override;
    void setStrategyList();
    void countStrategy();
    void pickStrategy(int id);
    void twitterPostStrategy() { share(); }

    eng::Node* strategy = nullptr;
    eng::Node* strategyInfo = nullptr;
    std::vector<StrategyBookTile*> strategyTips;

  protected:
    void build() override {
        setStrategyList();
        countStrategy();
    }
};
