/*
 * Places sprites in world units, runs a frame and reads pixels back at world positions to pin down
 * placement, tint, visibility, mirroring and draw order. A change to a sprite, a group or the
 * camera is looked for in the frame run after it, so `Frames(1)` stands between each round of
 * changes and its probes. The sorting tests lay sprites of different colours over shared ground,
 * where the colour that shows tells which was drawn last. Many probes sit just inside or just
 * outside an edge; the plain squares reach 1 unit from their centre.
 */
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SortingLayer.hpp"
#include "tests/support/RenderFixture.hpp"

TEST_F(RenderTest, SpritesStandWhereTheirTransformsPutThem) {
    Sprite("red", {-4, 0, 0});
    Sprite("blue", {4, 2, 0});
    auto* rotated = Sprite("green", {0, -3, 0});
    rotated->transform().localEulerAngles = {0, 0, 45};
    auto* scaled = Sprite("corner", {-8, 3, 0});  // pivot at its bottom-left corner
    // The 2 by 2 square becomes 1 wide and 3 high. Scaling is about the pivot, so it covers x from
    // -8 to -7 and y from 3 to 6.
    scaled->transform().localScale = {0.5f, 1.5f, 1};
    Frames(1);

    EXPECT_EQ(At(-4, 0), kRed);
    EXPECT_EQ(At(-4.9f, 0.9f), kRed);
    EXPECT_EQ(At(-5.1f, 0), kBlack);
    EXPECT_EQ(At(4, 2), kBlue);
    EXPECT_EQ(At(4, 0.5f), kBlack);
    // A square turned 45 degrees: its old corners are empty, its points reach 1.41 out.
    EXPECT_EQ(At(0.85f, -2.15f), kBlack);
    EXPECT_EQ(At(1.3f, -3), kGreen);
    EXPECT_EQ(At(-7.9f, 3.1f), "0,255,255");
    EXPECT_EQ(At(-7.1f, 4.9f), "0,255,255");
    EXPECT_EQ(At(-6.9f, 4), kBlack);  // 2 * 0.5 wide only

    // The camera moves the view; the background takes the camera's colour.
    camera->transform().SetPosition({-4, 0, -10});
    camera->backgroundColor = {0, 0, 1, 1};
    Frames(1);
    // Probes are world positions, so the red sprite is found where it was before, though it now
    // stands in the middle of the view, at pixel column 160.
    EXPECT_EQ(At(-4, 0), kRed);
    EXPECT_EQ(At(0, 4), kBlue);
    EXPECT_EQ(RenderDevice::Get().WorldToPixel({-4, 0, 0}).x, 160.f);
}

TEST_F(RenderTest, ColourAlphaEnabledAndActiveDecideWhatShows) {
    auto* under = Sprite("white", {-6, 0, 0});
    auto* over = Sprite("red", {-6, 0, 0});
    over->sortingOrder = 1;
    over->color = {1, 1, 1, 0.5f};  // half red over white
    auto* off = Sprite("green", {0, 0, 0});
    off->SetEnabled(false);
    auto* hidden = Sprite("blue", {5, 0, 0});
    hidden->gameObject()->SetActive(false);
    // The colour multiplies the picture's own: white times green is green.
    auto* tinted = Sprite("white", {0, 3, 0});
    tinted->color = {0, 1, 0, 1};
    Frames(1);
    // Half of red over white keeps red at 1 and leaves half of the white's green and blue.
    Color mixed = PixelAt(-6, 0);
    EXPECT_NEAR(mixed.r, 1.f, 0.01f);
    EXPECT_NEAR(mixed.g, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.b, 0.5f, 0.01f);
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(At(5, 0), kBlack);
    EXPECT_EQ(At(0, 3), kGreen);

    off->SetEnabled(true);
    hidden->gameObject()->SetActive(true);
    // Fully transparent now, so the sprite below decides the pixel and its swap can be seen.
    over->color.a = 0;
    under->SetSprite("blue");  // a sprite swap by name
    Frames(1);
    EXPECT_EQ(At(0, 0), kGreen);
    EXPECT_EQ(At(5, 0), kBlue);
    EXPECT_EQ(At(-6, 0), kBlue);
}

TEST_F(RenderTest, FlipMirrorsAroundThePivot) {
    auto* up = Sprite("spike", {-4, 0, 0});
    auto* down = Sprite("spike", {4, 0, 0});
    down->flipY = true;
    auto* corner = Sprite("corner", {0, -4, 0});
    corner->flipX = true;  // now reaches to the left of its pivot
    Frames(1);
    EXPECT_EQ(At(-4, 0.8f), kRed);  // the tip is at the top
    // The spike is narrow near its tip and wide near its base, so 0.8 off centre is empty at one
    // height and filled at the other.
    EXPECT_EQ(At(-4.8f, 0.8f), kBlack);
    EXPECT_EQ(At(-4.8f, -0.8f), kRed);
    EXPECT_EQ(At(4, -0.8f), kRed);  // flipped: the tip at the bottom
    EXPECT_EQ(At(4.8f, -0.8f), kBlack);
    EXPECT_EQ(At(4.8f, 0.8f), kRed);
    EXPECT_EQ(At(-1, -3), "0,255,255");
    EXPECT_EQ(At(1, -3), kBlack);
    // The bounds follow the flip: they run from -2 to 0 instead of 0 to 2, and the width stays
    // positive.
    EXPECT_FLOAT_EQ(corner->bounds().min().x, -2);
    EXPECT_FLOAT_EQ(corner->bounds().size().x, 2);
    EXPECT_FALSE(up->flipY);
}

// Three sprites on one spot; the one drawn last shows.
TEST_F(RenderTest, SortingLayerThenOrderThenDepthThenCreation) {
    // A is red and made first, B is blue and made second; `shown` is the colour expected where
    // they overlap.
    struct Case {
        const char* what;
        const char* layerA; int orderA; float zA;
        const char* layerB; int orderB; float zB;
        const char* shown;
    } cases[] = {
        {"later wins a tie", "Default", 0, 0, "Default", 0, 0, kBlue},
        {"order", "Default", 5, 0, "Default", 4, 0, kRed},
        {"negative order", "Default", -1, 0, "Default", -2, 0, kRed},
        {"layer over order", "Foreground", -100, 0, "Default", 100, 0, kRed},
        {"back layer", "Background", 100, 0, "Default", -100, 0, kBlue},
        {"nearer z", "Default", 0, -1, "Default", 0, 0, kRed},
        {"unknown layer is Default", "NoSuchLayer", 1, 0, "Default", 0, 0, kRed},
    };
    for (auto& c : cases) {
        // Sprites left from the previous case would join the sort, so each case starts from a
        // reset engine and makes its own camera.
        Engine::Get().ResetForTests();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->backgroundColor = Color::black();
        auto* a = Sprite("red", {0, 0, c.zA});
        a->sortingLayerName = c.layerA, a->sortingOrder = c.orderA;
        auto* b = Sprite("blue", {0, 0, c.zB});
        b->sortingLayerName = c.layerB, b->sortingOrder = c.orderB;
        Frames(1);
        EXPECT_EQ(At(0, 0), c.shown) << c.what;
    }
    // The lower value is drawn earlier, which is why Background at order 100 still lies behind
    // Default at -100.
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Background"), 0);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Foreground"), 2);
}

TEST_F(RenderTest, ASortingGroupSortsItsRenderersAsOne) {
    GameObject* group = GameObject::Create("Card");
    auto* g = group->AddComponent<SortingGroup>();
    g->sortingOrder = 5;
    // Red and green share x from -1 to 0, green and blue share 0 to 1, and blue is alone from 1 to
    // 2. Each of the first three probes falls in one of these strips.
    auto* top = Sprite("green", {0, 0, 0});  // [-1, 1]
    top->transform().SetParent(&group->transform());
    top->sortingOrder = 100;
    auto* low = Sprite("blue", {1, 0, 0});  // [0, 2]
    low->transform().SetParent(&group->transform());
    low->sortingOrder = -100;
    auto* outside = Sprite("red", {-1, 0, 0});  // [-2, 0]
    outside->sortingOrder = 6;
    Frames(1);
    EXPECT_EQ(At(-0.5f, 0), kRed);    // 6 is over the group at 5, whatever the members say
    EXPECT_EQ(At(0.5f, 0), kGreen);   // inside the group, by the members' orders
    EXPECT_EQ(At(1.5f, 0), kBlue);

    g->sortingOrder = 7;
    Frames(1);
    EXPECT_EQ(At(-0.5f, 0), kGreen);

    g->sortingOrder = 5;
    // 50 lies between the group's 5 and the green member's 100, so red is hidden while the group
    // is off and shows once it counts again.
    outside->sortingOrder = 50;
    g->SetEnabled(false);  // the members sort on their own again
    Frames(1);
    EXPECT_EQ(At(-0.5f, 0), kGreen);
    g->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(At(-0.5f, 0), kRed);
}
