#pragma once
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "edition/SingletonComponent.hpp"

// The edition's test panel, kept across scene loads. While `Wudi` is on the player cannot be
// harmed and every run counts as a narrative run.
class GameCesData : public SingletonComponent<GameCesData> {
public:
    VOVIV_COMPONENT(GameCesData, SingletonComponent<GameCesData>)
public:

    bool Wudi = false;
    Ref<GameObject> HeiyeGa;                // the panel, hidden at first start
    std::function<void()> HeyyaAction;      // run once by the panel's button

    // The panel's button: hides the panel and runs the pending action once.
    void HeyBtn();

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<GameCesData>& m) { m("HeyBtn", &GameCesData::HeyBtn); }
};
