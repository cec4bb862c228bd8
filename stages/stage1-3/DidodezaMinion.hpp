#pragma once
#include "platform/core/Archive.hpp"
#include "platform/core/Component.hpp"

class GameObject;

// A small jite in the audience: it idles (kind 0) or cheers (any other kind).
class DidodezaMinion : public Component {
    VOVIV_COMPONENT(DidodezaMinion, Component)
public:
    Ref<GameObject> idle;
    Ref<GameObject> cheerleading;

    void Fields(Archive& a) override { a("idle", idle)("cheerleading", cheerleading); }
    void SetKind(int kind);
};
