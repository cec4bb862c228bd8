#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMesh.hpp"
#include "platform/ui/TextTexture.hpp"
#include "tests/support/RenderFixture.hpp"

// Canvas and world texts drawn into the 320x180 target: one canvas unit is one pixel.
class UiRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameObject* g = GameObject::Create("Canvas");
        canvas = g->AddComponent<Canvas>();
        canvas->referenceResolution = {320, 180};
    }
    template <class T>
    T* Ui(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetParent(&(parent ? parent : canvas->gameObject())->transform(), false);
        auto* rt = g->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return g->AddComponent<T>();
    }
    // Target pixel (x right, y down from the top left) as "r,g,b".
    std::string Px(int x, int y) {
        Color c = RenderDevice::Get().ReadPixel(x, y);
        auto b = [](float v) { return std::to_string(static_cast<int>(v * 255.f + 0.5f)); };
        return b(c.r) + "," + b(c.g) + "," + b(c.b);
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, CanvasImagesAndTextsStandWhereTheirRectsAre) {
    // A red panel at the top-left corner, 40x20 pixels.
    auto* panel = Ui<Image>("Panel", {}, {40, 20});
    auto* prt = panel->rectTransform();
    prt->anchorMin = prt->anchorMax = prt->pivot = {0, 1};
    prt->SetAnchoredPosition({0, 0});
    panel->color = Color::red();
    // Full-block glyphs: solid where the text stands, in the colour of their tag.
    auto* text = Ui<Text>("Text", {0, 0}, {100, 40});
    text->fontSize = 30;
    text->alignment = TextAnchor::MiddleCenter;
    text->text = "\u2588<color=#00FF00>\u2588</color>";
    text->raycastTarget = false;
    Frames(1);

    EXPECT_EQ(Px(5, 5), kRed);
    EXPECT_EQ(Px(39, 19), kRed);
    EXPECT_EQ(Px(41, 21), kBlack);
    // The two blocks sit around the centre (160, 90): white on the left, green on the right.
    EXPECT_EQ(Px(160 - 8, 90), "255,255,255");
    EXPECT_EQ(Px(160 + 8, 90), kGreen);
    EXPECT_EQ(Px(160 - 40, 90), kBlack);
    EXPECT_EQ(Px(160, 90 - 25), kBlack);

    // A steady text is not drawn again from its glyphs; a fade only tints it.
    int64_t rebuilds = TextTexture::Rebuilds();
    text->color.a = 0.5f;
    Frames(2);
    EXPECT_EQ(TextTexture::Rebuilds(), rebuilds);
    Color half = RenderDevice::Get().ReadPixel(160 - 8, 90);
    EXPECT_NEAR(half.r, 0.5f, 0.02f);
    text->text = "\u2588";
    Frames(1);
    EXPECT_EQ(TextTexture::Rebuilds(), rebuilds + 1);

    // Hidden canvases draw nothing; a mask clips its children.
    canvas->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(Px(5, 5), kBlack);
    canvas->gameObject()->SetActive(true);
    panel->gameObject()->AddComponent<RectMask>();
    auto* spill = Ui<Image>("Spill", {30, 0}, {40, 10}, panel->gameObject());
    spill->color = Color{0, 0, 1, 1};
    Frames(1);
    EXPECT_EQ(Px(35, 10), kBlue);   // inside the panel
    EXPECT_EQ(Px(45, 10), kBlack);  // outside: clipped
}

TEST_F(UiRenderTest, WorldTextDrawsThroughTheCameraInSortingOrder) {
    GameObject* g = GameObject::Create("Sign");
    g->transform().SetPosition({-4, 0, 0});
    auto* m = g->AddComponent<TextMesh>();
    m->text = "<color=red>\u2588</color>";
    m->fontSize = 8;  // about 0.5 x 0.9 units: the 2-unit sprite shows around it
    m->anchor = TextAnchor::MiddleCenter;
    auto* behind = Sprite("blue", {-4, 0, 0});
    behind->sortingOrder = -1;
    Frames(1);
    EXPECT_EQ(At(-4, 0), kRed);
    EXPECT_EQ(At(-4, 0.8f), kBlue);
    behind->sortingOrder = 1;
    Frames(1);
    EXPECT_EQ(At(-4, 0), kBlue);
    // Its bounds cover what it draws.
    Bounds b = m->bounds();
    EXPECT_TRUE(b.Contains({-4, 0, 0}));
    EXPECT_LT(b.size().x, 1.f);
    EXPECT_GT(b.size().y, 0.5f);
}

// A text riding on a moving camera measures its scale a few parts in 100000 off from frame to
// frame: a window keeps its texture through that; headless it is drawn at its exact scale.
TEST_F(UiRenderTest, AWindowKeepsATextsTextureThroughATinyChangeOfScale) {
    auto* text = Ui<Text>("Text", {0, 0}, {100, 40});
    text->fontSize = 20;
    text->text = "Old Town";
    Frames(1);
    auto scaled = [&](float s) {
        const int64_t before = TextTexture::Rebuilds();
        text->transform().localScale = Vector3{s, s, 1};
        Frames(1);
        return TextTexture::Rebuilds() - before;
    };
    EXPECT_EQ(scaled(1.00004f), 1) << "headless: drawn again";
    RenderDevice::Get().SetDeferArt(true);
    EXPECT_EQ(scaled(1.f), 0) << "a window keeps it";
    EXPECT_EQ(scaled(1.00004f), 0);
    EXPECT_EQ(scaled(1.1f), 1) << "a real change of scale draws it again";
}
