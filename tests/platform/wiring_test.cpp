#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/Wiring.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Camera.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/input/Pointer.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/Text.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {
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
    Pointer::SetMouse({640 + 144, 360}, true);  // two units right of the centre
    Frames(1);
    EXPECT_EQ(rec->taps, 1);
    Pointer::SetMouse({640 - 144, 360}, false);
    Frames(1);
    Pointer::SetMouse({640 - 144, 360}, true);  // empty world
    Frames(1);
    EXPECT_EQ(rec->taps, 1);
}
