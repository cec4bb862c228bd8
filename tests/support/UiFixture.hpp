#pragma once
#include "platform/Wiring.hpp"
#include <string>

#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Terms.hpp"
#include "tests/support/EngineFixture.hpp"

// A 1280x720 screen with one overlay canvas at its reference resolution (1 unit = 1 pixel),
// pointers cleared, no collider picker and no term lookup.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Camera::SetPixelSize(1280, 720);
        Pointer::Reset();
        EventSystem::Reset();
        EventSystem::SetColliderPicker(nullptr);
        Terms::SetLookup(nullptr);
        canvasGo = GameObject::Create("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
    }
    void TearDown() override {
        Pointer::Reset();
        EventSystem::Reset();
        WirePlatformModules();  // the real picker and term lookup again
        EngineTest::TearDown();
    }
    // A UI object under `parent` (the canvas by default) of `size` with its centre at `pos`
    // from the parent's centre.
    RectTransform* Ui(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetParent(&(parent ? parent : canvasGo)->transform(), false);
        auto* rt = g->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // One frame with the pointers as set.
    void Step() { Frames(1); }
    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};
