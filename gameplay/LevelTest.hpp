#pragma once
#include "platform/core/Component.hpp"
#include "platform/core/Routine.hpp"
#include "platform/kit/IRespawnListener.hpp"

// Developer test script: a respawn listener that does nothing.
class LevelTest : public Component, public IRespawnListener {
    VOVIV_COMPONENT(LevelTest, Component)
public:
    static void DeclareMessages(MessageBinder<LevelTest>& m) { m.Routine("TestCo", &LevelTest::TestCo); }

    void Start() override {}
    void Update() override {}
    void onPlayerRespawnInThisCheckpoint(CheckPointBase*, CharacterBehaviour*) override {}
    // Waits 2 s and ends; nothing starts it.
    Routine TestCo();
};
