#include "platform/render/Material.hpp"
#include "tests/support/RenderFixture.hpp"

// Blood splats: a masked sprite shows only over sprites that marked its reference.
TEST_F(RenderTest, AMaskedSpriteShowsOnlyOverSpritesWithItsReference) {
    auto* a = Sprite("white", {-1, 0, 0});  // [-2, 0]
    auto* b = Sprite("white", {1, 0, 0});   // [0, 2]
    auto* plain = Sprite("white", {0, 3, 0});
    for (auto [r, ref] : {std::pair{a, 5}, std::pair{b, 6}}) {
        r->material().shader = Material::kStencilWrite;
        r->material().SetInt("_StencilMask", ref);
    }
    auto* splat = Sprite("red", {0, 1, 0});
    splat->transform().localScale = {3, 3, 1};  // [-3, 3] x [-2, 4]
    splat->sortingOrder = 1;
    splat->material().shader = Material::kStencilMasked;
    splat->material().SetInt("_StencilMask", 5);
    EXPECT_TRUE(splat->material().HasProperty("_StencilMask"));
    EXPECT_FALSE(plain->material().HasProperty("_StencilMask"));
    Frames(1);
    EXPECT_EQ(At(-0.5f, 0), kRed);
    EXPECT_EQ(At(-1.9f, -0.9f), kRed);
    EXPECT_EQ(At(0.5f, 0), "255,255,255");
    EXPECT_EQ(At(0, 3), "255,255,255");  // a sprite that marks nothing
    EXPECT_EQ(At(-2.5f, 0), kBlack);

    splat->material().SetInt("_StencilMask", 6);
    Frames(1);  // the marks are the frame's own
    EXPECT_EQ(At(-0.5f, 0), "255,255,255");
    EXPECT_EQ(At(0.5f, 0), kRed);

    // The splat moves with its surface.
    splat->transform().SetParent(&b->transform());
    b->transform().SetPosition({4, 0, 0});
    Frames(1);
    EXPECT_EQ(At(3.5f, 0), kRed);
    EXPECT_EQ(At(0.5f, 0), kBlack);
}
