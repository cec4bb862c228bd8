#include "platform/ui/Image.hpp"
#include "tests/support/UiFixture.hpp"

TEST_F(UiTest, CanvasScalesByReferenceResolution) {
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1280, 720, 0, 1}, {2560, 1440, 0, 2}, {640, 720, 0, 0.5f}, {640, 720, 1, 1},
        {1280, 1440, 0.5f, 1.41421356f},
    };
    for (auto& c : cases) {
        Camera::SetPixelSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        canvas->UpdateLayout();
        Rect r = canvas->rectTransform()->WorldRect();
        EXPECT_NEAR(r.x, 0, 1e-3f);
        EXPECT_NEAR(r.width, static_cast<float>(c.w), 1e-2f);
        EXPECT_NEAR(r.height, static_cast<float>(c.h), 1e-2f);
    }
    canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 3;
    EXPECT_EQ(canvas->ScaleFactor(), 3);
}

// Under a scaled and moved world object (a screen that carries its own touch buttons) a root
// canvas covers the screen as at the root, and its contents keep their size.
TEST_F(UiTest, ACanvasUnderAScaledWorldObjectStillCoversTheScreen) {
    Camera::SetPixelSize(2560, 1440);  // canvas scale 2
    GameObject* screen = GameObject::Create("Screen");
    screen->transform().localScale = {1.3f, 1.3f, 1};
    screen->transform().SetPosition({4, -2, 10});
    canvasGo->transform().SetParent(&screen->transform(), false);
    canvas->UpdateLayout();
    Rect r = canvas->rectTransform()->WorldRect();
    EXPECT_NEAR(r.x, 0, 1e-2f);
    EXPECT_NEAR(r.y, 0, 1e-2f);
    EXPECT_NEAR(r.width, 2560, 1e-2f);
    EXPECT_NEAR(r.height, 1440, 1e-2f);
    auto* corner = Ui("Corner", {}, {100, 50});
    corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
    corner->SetAnchoredPosition({10, 10});
    r = corner->WorldRect();
    EXPECT_NEAR(r.x, 20, 1e-2f);
    EXPECT_NEAR(r.width, 200, 1e-2f);
}

TEST_F(UiTest, AnchorsPivotAndSizePlaceTheRectangle) {
    Camera::SetPixelSize(2560, 1440);  // canvas scale 2
    // Bottom-left corner anchor, pivot at its own bottom left, 10 units in.
    auto* corner = Ui("Corner", {}, {100, 50});
    corner->anchorMin = corner->anchorMax = {0, 0};
    corner->pivot = {0, 0};
    corner->SetAnchoredPosition({10, 10});
    Rect r = corner->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 20);
    EXPECT_FLOAT_EQ(r.y, 20);
    EXPECT_FLOAT_EQ(r.width, 200);

    // Stretched over the top half, 20 units in on each side.
    auto* bar = Ui("Bar", {}, {-40, -40});
    bar->anchorMin = {0, 0.5f};
    bar->anchorMax = {1, 1};
    EXPECT_EQ(bar->rect().width, 1280 - 40);
    EXPECT_EQ(bar->rect().height, 360 - 40);
    r = bar->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 40);
    EXPECT_FLOAT_EQ(r.yMax(), 1440 - 40);

    // A child follows its parent; SetSizeWithCurrentAnchors ignores the stretch.
    auto* inner = Ui("Inner", {0, 0}, {0, 0}, bar->gameObject());
    inner->anchorMin = {0, 0};
    inner->anchorMax = {0.5f, 1};
    EXPECT_EQ(inner->rect().width, (1280 - 40) / 2);
    inner->SetSizeWithCurrentAnchors(0, 100);
    EXPECT_EQ(inner->rect().width, 100);
    EXPECT_EQ(inner->sizeDelta.x, 100 - (1280 - 40) / 2.f);
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto* rt = Ui("Knob", {30, 40}, {10, 10});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(30, 40));
    // A world position set: screen pixels under an overlay canvas (centre is 640, 360).
    rt->transform().SetPosition({700, 400, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(60, 40));
    rt->transform().localPosition += Vector3{5, 0, 0};  // a tween
    EXPECT_EQ(rt->anchoredPosition(), Vector2(65, 40));
    // A screen resize keeps the anchored position, not the pixel position.
    Camera::SetPixelSize(2560, 1440);
    Frames(1);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(65, 40));
    EXPECT_FLOAT_EQ(rt->WorldRect().x, 1280 + 130 - 10);

    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, {5, 6}, nullptr, world));
    EXPECT_EQ(world, Vector3(5, 6, 0));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {1280 + 130 + 4, 720 + 80}, nullptr, local));
    EXPECT_NEAR(local.x, 2, 1e-4f);
    EXPECT_NEAR(local.y, 0, 1e-4f);
}

TEST_F(UiTest, GraphicsGetTheirRectTransformAndCanvas) {
    GameObject* g = GameObject::Create("Icon");
    g->transform().SetParent(&canvasGo->transform(), false);
    auto* img = g->AddComponent<Image>();
    ASSERT_NE(g->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(img->canvas(), canvas);
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_EQ(Canvas::RootCanvases().size(), 1u);
    canvasGo->SetActive(false);
    EXPECT_TRUE(Canvas::RootCanvases().empty());
}
