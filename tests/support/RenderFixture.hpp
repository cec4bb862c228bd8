/*
 * Lets tests place sprites in world space and check the colours that were drawn. SetUp opens the
 * drawing target and creates the camera; a test then adds sprites, runs frames and compares At()
 * with the colour constants. TearDown closes the device before the engine is reset.
 */
#pragma once
#include <string>

#include "platform/core/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/RenderDevice.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TestPaths.hpp"

// An engine with a 320x180 drawing target, the render fixture content and a main camera at
// the origin showing 10 units of height (18 pixels a unit).
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Content::SetRoot(std::string(VOVIV_TEST_FIXTURES) + "/render");
        // The base SetUp loaded the layers from the game's content, so they are read again from
        // the new root.
        LayerMask::Reload();
        ASSERT_TRUE(RenderDevice::Get().Open(320, 180));
        RenderDevice::Get().SetDrawing(true);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color::black();
    }
    void TearDown() override {
        RenderDevice::Get().Close();
        EngineTest::TearDown();
    }
    SpriteRenderer* Sprite(const std::string& sprite, Vector3 at, std::string name = "") {
        // An empty name falls back to the sprite's own, so the object can be told apart without
        // naming it.
        GameObject* g = GameObject::Create(name.empty() ? sprite : name);
        g->transform().SetPosition(at);
        auto* r = g->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        return r;
    }
    Color PixelAt(float x, float y) {
        Vector2 p = RenderDevice::Get().WorldToPixel({x, y, 0});
        // The casts drop the fraction, so a position of 12.7 reads pixel 12.
        return RenderDevice::Get().ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The drawn colour at a world point, as 0-255 channels "r,g,b".
    std::string At(float x, float y) {
        Color c = PixelAt(x, y);
        // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5, then 128.
        auto b = [](float v) { return std::to_string(static_cast<int>(v * 255.f + 0.5f)); };
        return b(c.r) + "," + b(c.g) + "," + b(c.b);
    }
    Camera* camera = nullptr;
    static constexpr const char* kBlack = "0,0,0";
    static constexpr const char* kRed = "255,0,0";
    static constexpr const char* kGreen = "0,255,0";
    static constexpr const char* kBlue = "0,0,255";
};
