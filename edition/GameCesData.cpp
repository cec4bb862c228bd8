#include "edition/GameCesData.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"

REGISTER_COMPONENT(GameCesData);

void GameCesData::Awake() { DontDestroyOnLoad(gameObject()); }

void GameCesData::Start() {
    if (HeiyeGa) HeiyeGa->SetActive(false);
}

void GameCesData::HeyBtn() {
    if (HeiyeGa) HeiyeGa->SetActive(false);
    // cleared before the call, so an action that sets a new one keeps it
    auto action = std::move(HeyyaAction);
    HeyyaAction = nullptr;
    if (action) action();
}

void GameCesData::Fields(Archive& a) { a("HeiyeGa", HeiyeGa); }
