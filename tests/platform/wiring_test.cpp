/*
 * Runs the platform modules joined by WirePlatformModules instead of fakes. A language change goes
 * through Localization to a bound text; a pointer state is set between frames, and the next frame
 * turns it into a tap on a collider's receiver or passes it to an interface button. Tests
 * therefore run a frame after each change before they check its result. The fixture uses a data
 * folder of its own and resets the pointer, event and language state, which is static and outlives
 * a scene.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/Wiring.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Camera.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/Text.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
// Having a handler for OnMouseDown is what makes a collider clickable in these tests; boxes
// without this component are the deaf ones. The message is tied to Tapped by the binding in
// DeclareMessages, not by the method's name.
class WiringTapReceiver : public Component {
    VOVIV_COMPONENT(WiringTapReceiver, Component)
public:
    static void DeclareMessages(MessageBinder<WiringTapReceiver>& m) { m("OnMouseDown", &WiringTapReceiver::Tapped); }
    int taps = 0;
    void Tapped() { ++taps; }
};
}  // namespace

// The modules written apart meet: real terms reach bound texts, taps reach real colliders.
class WiringTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WirePlatformModules();
        dir = std::filesystem::temp_directory_path() / ("voviv-wiring-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Folders::SetPersistentData(dir.string());
        // Preferences and language are loaded again only after the folder is set, so that they
        // start from this test's folder.
        PlayerPrefs::Reload();
        Application::SetLanguageOverride("");
        Localization::Reload();
        Pointer::Reset();
        EventSystem::Reset();
        Camera::SetPixelSize(1280, 720);
    }
    void TearDown() override {
        Pointer::Reset();
        EventSystem::Reset();
        EngineTest::TearDown();
        // The folder goes after the base has torn down, and the language is loaded again last, so
        // that a switch made by a test is not carried into the next one.
        std::filesystem::remove_all(dir);
        Localization::Reload();
    }
    std::filesystem::path dir;
};

TEST_F(WiringTest, BoundTextFollowsTheLanguageSwitch) {
    ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
    GameObject* go = GameObject::Create("Label");
    auto* text = go->AddComponent<Text>();
    go->AddComponent<LocalizedText>()->SetTerm("General/january");
    Frames(1);
    EXPECT_EQ(text->text, "January");
    ASSERT_TRUE(Localization::SetCurrentLanguage("chinese"));
    Frames(1);
    EXPECT_EQ(text->text, "一月");
}

TEST_F(WiringTest, TapReachesTheColliderUnderThePointer) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();  // 10 units over 720 pixels: 72 pixels a unit
    GameObject* target = GameObject::Create("Target");
    target->transform().SetPosition({2, 0, 0});
    target->AddComponent<BoxCollider2D>()->size = {1, 1};
    auto* rec = target->AddComponent<WiringTapReceiver>();
    Frames(1);
    // 144 / 72 = 2, the x of the target, whose box spans 1.5 to 2.5.
    Pointer::SetMouse({640 + 144, 360}, true);  // two units right of the centre
    Frames(1);
    EXPECT_EQ(rec->taps, 1);
    // The release gets a frame of its own, so the press that follows is a new one; a button merely
    // held would leave the count at 1 and prove nothing.
    Pointer::SetMouse({640 - 144, 360}, false);
    Frames(1);
    Pointer::SetMouse({640 - 144, 360}, true);  // empty world
    Frames(1);
    EXPECT_EQ(rec->taps, 1);
}

// The pick takes what answers a press and is drawn in front: a level's bounds trigger, a
// deaf collider, one on "Ignore Raycast" or a button drawn behind never take the tap.
TEST_F(WiringTest, TapTakesTheFrontmostClickableColliderAndNeverADeafOne) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    auto box = [](const char* name, Vector2 size, bool trigger) {
        GameObject* go = GameObject::Create(name);
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return go;
    };
    auto drawn = [](GameObject* go, const char* layer, int order) {
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sortingLayerName = layer;
        r->sortingOrder = order;
    };
    // Made before the buttons, so a first-found pick would take them.
    box("LevelBounds", {40, 20}, true);
    GameObject* solid = box("Ground", {40, 20}, false);
    drawn(solid, "UI", 90);  // drawn over everything, but deaf
    GameObject* ignored = box("Ignored", {2, 2}, true);
    // It has a receiver and the highest order, 99 on "UI", so its layer alone must keep it from
    // taking the tap.
    ignored->layer = LayerMask::NameToLayer("Ignore Raycast");
    auto* ignoredRec = ignored->AddComponent<WiringTapReceiver>();
    drawn(ignored, "UI", 99);
    GameObject* behind = box("Behind", {2, 2}, true);
    auto* behindRec = behind->AddComponent<WiringTapReceiver>();
    drawn(behind, "Default", 50);
    GameObject* front = box("Front", {2, 2}, true);
    auto* frontRec = front->AddComponent<WiringTapReceiver>();
    // Front has no renderer of its own, so its place must come from this child. The sorting layer
    // counts before the order: 21 on "UI" beats the 50 of Behind on "Default".
    GameObject* face = GameObject::Create("Face");  // drawn by a child, as a menu entry is
    face->transform().SetParent(&front->transform(), false);
    drawn(face, "UI", 21);
    Frames(1);
    Pointer::SetMouse({640, 360}, true);
    Frames(1);
    Pointer::SetMouse({640, 360}, false);
    Frames(1);
    EXPECT_EQ(frontRec->taps, 1);
    EXPECT_EQ(behindRec->taps, 0);
    EXPECT_EQ(ignoredRec->taps, 0);
    // The 2x2 boxes end at x = 1 and miss this point. The two 40x20 boxes reach x = 20 and cover
    // it, but neither has a receiver, so nothing is picked.
    EXPECT_EQ(PickClickable({5, 0}), nullptr);  // the bounds alone there
}

// An interface button in front of a world button takes the press alone.
TEST_F(WiringTest, InterfaceButtonInFrontTakesThePressFromTheWorld) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    GameObject* world = GameObject::Create("WorldButton");
    // At 72 pixels a unit the box spans 288 pixels around the screen centre, so the press at (640,
    // 360) lies over it as well as over the button. Without the button it would count as a tap.
    world->AddComponent<BoxCollider2D>()->size = {4, 4};
    auto* rec = world->AddComponent<WiringTapReceiver>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* ui = GameObject::Create("Button");
    ui->transform().SetParent(&canvas->transform(), false);
    auto* rt = ui->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 200};
    ui->AddComponent<Image>();
    int clicks = 0;
    ui->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frames(1);
    Pointer::SetMouse({640, 360}, true);
    Frames(1);
    Pointer::SetMouse({640, 360}, false);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec->taps, 0);
}
