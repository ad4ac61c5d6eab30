// Puts every drawing of its node into a named drawing layer at an order within it. The engine
// draws in tree order, so the layer and order become the draw position among the node's siblings
// and those of the other SortingLayer nodes of the same parent: higher layers and orders draw
// later. Layers, bottom to top: "Default", "Back", "Middle", "Front", "UI", "Top".
//   {"name": "Shadow", "components": [{"type": "SortingLayer",
//                                      "params": {"layerName": "Back", "orderInLayer": 2}}]}
#pragma once

#include "engine/Component.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

class SortingLayer : public eng::Component {
  public:
    void configure(const nlohmann::json& params) override;
    void start() override;

    const std::string& layer() const { return layerName; }
    void layer(const std::string& value);
    int order() const { return orderInLayer; }
    void order(int value);

    // Rank of a layer name (unknown names rank as "Default").
    static int layerRank(const std::string& name);
    // Sort key used among siblings.
    long sortKey() const { return static_cast<long>(layerRank(layerName)) * 100000L + orderInLayer; }

    std::string layerName = "Default";
    int orderInLayer = 0;

  private:
    void apply();
};

// Marks a field as a drawing-layer name (kept for the layouts' documentation).
struct SortingLayerAttribute {};
