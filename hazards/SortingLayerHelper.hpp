#pragma once
#include <string>

#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

// Gives the trail, particle and text-mesh renderers of its object a sorting layer and order.
class SortingLayerHelper : public Component {
    VOVIV_COMPONENT(SortingLayerHelper, Component)
public:
    std::string sortingLayer;
    int orderInLayer = 0;

    void Fields(Archive& a) override { a("sortingLayer", sortingLayer)("orderInLayer", orderInLayer); }
    void Awake() override;
};
