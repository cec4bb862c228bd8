#pragma once
#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "edition/SingletonComponent.hpp"

class Button;
class Text;

// The edition's developer test panel, kept across scene loads: an invincibility toggle, a
// ten-times speed toggle and the one-shot prompt the narrative level end shows. While `Wudi`
// is on the player cannot be harmed and every run counts as a narrative run.
class GameCesData : public SingletonComponent<GameCesData> {
public:
    VOVIV_COMPONENT(GameCesData, SingletonComponent<GameCesData>)
public:
    // The panel a bare component builds for itself.
    static constexpr const char* kPanelTemplate = "templates/GameCesPanel.json";

    bool Wudi = false;
    Ref<Button> BtnWudi;
    Ref<Text> tx;
    Ref<Button> beishu;
    bool beishuISon = false;
    Ref<Text> txbeishu;
    Ref<GameObject> wudi;     // the visible test toggles
    Ref<GameObject> HeiyeGa;  // the prompt, hidden at first start
    Ref<Button> HeyBtn;
    std::function<void()> HeyyaAction;  // run once by the prompt's button

    // Arms the prompt: `action` waits for the button while `owner` lives; once `owner` is
    // gone the action is dropped and the prompt hidden.
    void ArmPrompt(Object* owner, std::function<void()> action);
    // The prompt's button (its button menu answers Space and Return too): hides the prompt
    // and runs the pending action once.
    void HeyBtnInfo();
    bool IsPromptShown() const;
    // Whether the panel's prompt is up: the level's input waits while it is.
    static bool PromptUp();
    void ToggleWudi();
    void ToggleBeishu();
    // Shows the toggles as the host's switch says (at creation and whenever it arrives).
    void ApplyHostSwitch();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<GameCesData>& m) {
        m("HeyBtnInfo", &GameCesData::HeyBtnInfo)("ToggleWudi", &GameCesData::ToggleWudi)(
            "ToggleBeishu", &GameCesData::ToggleBeishu);
    }

private:
    Routine isonTime();
    void BuildPanel();
    void ShowPrompt(bool show);  // traced as a screen
    static inline Ref<GameCesData> shownPrompt_;
    Ref<Object> heyyaOwner_;
    bool ownedPrompt_ = false;
};
