#pragma once
// An engine test of the game played in process on a scripted host: its saves and preferences in
// a fresh folder, the game's state cleared, and the start-up scene's bridge to the host, kept
// across loads.
#include <memory>
#include <string>

#include "edition/EventCenter.hpp"
#include "edition/HostCallAndroid.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/host/Host.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "state/Globals.hpp"
#include "state/RecordLibrary.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/GameData.hpp"
#include "tests/support/TempDir.hpp"

class GameHostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FreshGameData(data.path());
        EventCenter::ResetForTests();
        HostInbox::Clear();
        auto h = std::make_unique<ScriptedHost>();
        host = h.get();
        Host::SetBackend(std::move(h));
        GameObject* root = GameObject::Create("HostCallAndroid");
        root->SetActive(false);
        root->AddComponent<HostCallAndroid>()->AndroidPaht = "test.Bridge";
        root->SetActive(true);
    }
    void TearDown() override {
        Globals::ResetForTests();
        RecordLibrary::Clear();
        EventCenter::ResetForTests();
        EngineTest::TearDown();
        HostInbox::Clear();
        Host::Reset();
    }

    TempDir data;
    ScriptedHost* host = nullptr;
};
