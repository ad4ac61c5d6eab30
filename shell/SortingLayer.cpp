/*
 * Turns a layer name and an order into one number per node and rearranges the parent's children by
 * it. Setting either value through its setter, or starting the component, sorts all the marked
 * siblings again, not just this node.
 */
#include "shell/SortingLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace {
// The position in this list is the rank, so inserting or reordering names changes the draw order.
const std::vector<std::string> kLayers = {"Default", "Back", "Middle", "Front", "UI", "Top"};
}

int SortingLayer::layerRank(const std::string& name) {
    auto it = std::find(kLayers.begin(), kLayers.end(), name);
    return it == kLayers.end() ? 0 : static_cast<int>(it - kLayers.begin());
}

void SortingLayer::configure(const nlohmann::json& params) {
    layerName = params.value("layerName", layerName);
    orderInLayer = params.value("orderInLayer", orderInLayer);
}

void SortingLayer::start() {
    apply();
}

// Assigning layerName directly would not move the node; this setter also re-sorts.
void SortingLayer::layer(const std::string& value) {
    layerName = value;
    apply();
}

void SortingLayer::order(int value) {
    orderInLayer = value;
    apply();
}

void SortingLayer::apply() {
    // Draw order is child order: move this node among its sorted siblings so that every sibling
    // with a SortingLayer stays in ascending key order; the others keep their places.
    eng::Node* parent = node().parent();
    if (!parent) return;
    // The positions held by marked siblings are collected in ascending order alongside the nodes,
    // then handed out again by key.
    std::vector<eng::Node*> sorted;
    std::vector<int> slots;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        eng::Node* c = parent->child(i);
        if (c->get<SortingLayer>()) {
            sorted.push_back(c);
            slots.push_back(static_cast<int>(i));
        }
    }
    // "Back" at order 2 has key 100002 and "Middle" at order 0 has 200000, so "Middle" draws
    // later. Equal keys keep their current order.
    std::stable_sort(sorted.begin(), sorted.end(), [](eng::Node* a, eng::Node* b) {
        return a->get<SortingLayer>()->sortKey() < b->get<SortingLayer>()->sortKey();
    });
    for (size_t k = 0; k < sorted.size(); ++k)
        sorted[k]->setSiblingIndex(slots[k]);
}
