/*
 * Runs the death screen from the certificate's entrance to the player's choice. Show starts
 * ShowRoutine, which fills the panel, animates it in and at its end sets isActionEnabled, the flag
 * Update checks before it takes keys. Space restarts the level. The revive pop-up leads either
 * through a video to GameVideoPlay, which restarts with lives and any aid, or to VideoNo, which
 * goes back to the first checkpoint and bounds. The exit pop-up abandons the level for the map.
 */
#include "screens/ScreenDead.hpp"

#include "edition/EventCenter.hpp"
#include "edition/GameTipsStop.hpp"
#include "edition/UtliData.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVPlayerBounds.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/i18n/Localization.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "screens/MenuInput.hpp"
#include "screens/MenuSelector.hpp"
#include "state/Globals.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Registry.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/tween/AlphaTargets.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/ScreenDeadPanel.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/DeathNoteData.hpp"
#include "state/LevelData.hpp"
#include "state/ObstacleData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/StringUtil.hpp"

REGISTER_COMPONENT(ScreenDead);

void ScreenDead::DeclareMessages(MessageBinder<ScreenDead>& m) {
    // Handlers are bound by string, so a name here must match the one the sender uses.
    // GameVideoPlay is absent because it is reached through a delegate instead.
    m("OnClickReplay", &ScreenDead::OnClickReplay)("VideoNoExit", &ScreenDead::VideoNoExit)(
        "VideoYes", &ScreenDead::VideoYes)("VideoNo", &ScreenDead::VideoNo)("ExitMain", &ScreenDead::ExitMain)(
        "ExitGameMain", &ScreenDead::ExitGameMain)("PopupConfirmExit_OnProceed",
                                                   &ScreenDead::PopupConfirmExit_OnProceed)(
        "raldenvoid", &ScreenDead::raldenvoid);
}

namespace {
// The death aid of the level played in `scene`, from its record.
std::string AidOf(const std::string& scene) {
    // Without a data manager or a record the aid is an empty string, which matches no aid, so the
    // callers just restart.
    QAVDataManager* data = QAVDataManager::Instance();
    auto record = data ? data->GetLevelOfScene(scene) : nullptr;
    return record ? record->deathAid : std::string();
}
std::string CurrentScene() {
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    return lm ? lm->scene : std::string();
}
}  // namespace

// Returns a localization term, not display text; Start translates it. A missing record and an
// empty prompt both fall back to the general term.
std::string ScreenDead::PromptFor(const std::string& scene) {
    QAVDataManager* data = QAVDataManager::Instance();
    auto record = data ? data->GetLevelOfScene(scene) : nullptr;
    return record && !record->deathAidPrompt.empty() ? record->deathAidPrompt : "ScreenDead/advert_prompt";
}

void ScreenDead::Start() {
    if (GameObject* cam = GameObject::Find("QAVMainCamera")) Qavcam = cam->GetComponent<QAVCameraController>();
    if (ResTx) ResTx->text = Localization::Translate(PromptFor(CurrentScene()));
    isActionEnabled = false;
    if (panel) panel->gameObject()->SetActive(false);
}

void ScreenDead::Show(std::shared_ptr<LevelData> level, std::shared_ptr<ObstacleData> obstacle) {
    QAVGUI::Show();
    if (modeExit) modeExit->SetActive(false);
    if (VideoUI) VideoUI->SetActive(false);
    // Shuts out the keys until ShowRoutine finishes. Clearing gameExit lets the exit be confirmed
    // again on this showing.
    isActionEnabled = false;
    gameExit = false;
    StartCoroutine("ShowRoutine", ShowRoutine(std::move(level), std::move(obstacle)));
    if (GameObject* pad = GameObject::Find("Canvas-Dpad")) {
        // The reference is kept so that OnDisable can switch the pad back on.
        CanvPlactk = pad;
        pad->SetActive(false);
    }
}

void ScreenDead::Hide() {
    QAVGUI::Hide();
    if (panel) panel->gameObject()->SetActive(false);
    if (ExitNote) ExitNote->SetActive(false);
    if (controlNote) controlNote->SetActive(false);
}

void ScreenDead::OnDisable() {
    // The pad comes back when the component is disabled, not in Hide.
    if (CanvPlactk) CanvPlactk->SetActive(true);
}

// The records are taken by value, so the coroutine holds its own share of them across its waits.
Routine ScreenDead::ShowRoutine(std::shared_ptr<LevelData> level, std::shared_ptr<ObstacleData> obstacle) {
    co_await NextFrame{};
    if (panel) {
        auto set = [](Ref<TextMesh>& t, std::string s) {
            if (t) t->SetText(std::move(s));
        };
        set(panel->textBornDate, DateTimeUtils::GetVovivBornDateString());
        set(panel->textDeadDate, DateTimeUtils::GetTodayDateString());
        set(panel->textDeathBy, obstacle ? obstacle->name() : std::string("N/A"));
        set(panel->textLocation, level ? level->location() : std::string("N/A"));
        // the note belongs to the level: none without one
        set(panel->textNote, level && level->deathNote ? StringUtil::WrapText(level->deathNote->note(), 40) : std::string());
    }
    // Without a snapshot the picture already on the sprite stays.
    if (level && !level->snapshot.empty() && snap) snap->SetSprite(level->snapshot);
    co_await NextFrame{};

    if (cap) {
        cap->SetActive(false);
        // The stamp starts half as large again and is shrunk to 1 below, which makes it seem to
        // come down on the paper.
        cap->transform().localScale = Vector3(1.5f, 1.5f, 0);
    }
    if (deadVignette) deadVignette->SetActive(true);
    GameObject* certificate = panel ? panel->gameObject() : nullptr;
    if (certificate) {
        // faded out while still off, so its entrance fades in from nothing
        for (Component* c : AlphaTargets::Collect(certificate, true))
            if (const AlphaTargets::Accessor* alpha = AlphaTargets::Find(c)) alpha->set(*c, 0);
        Transform& t = certificate->transform();
        // The certificate starts 0.8 to 1.2 below its resting height and tilted by up to 5 degrees
        // either way. It then slides to 0 and settles within 2 degrees, so no two showings look
        // quite alike.
        t.localPosition = Vector3(0, Random::Range(-1.2f, -0.8f), 0);
        t.localEulerAngles = Vector3(0, 0, Random::Range(-5.f, 5.f));
    }
    co_await WaitForSeconds{1};

    if (certificate) {
        certificate->SetActive(true);
        // The tweens ignore the time scale, so slowed or stopped game time does not hold them up.
        NamedTween::FadeTo(certificate, {{"alpha", 1.f}, {"time", 1.f}, {"ignoretimescale", true}});
        NamedTween::MoveTo(certificate, {{"y", 0.f}, {"time", 0.15f}, {"islocal", true}, {"ignoretimescale", true}});
        NamedTween::RotateTo(certificate, {{"z", Random::Range(-2.f, 2.f)},
                                           {"time", 0.15f},
                                           {"islocal", true},
                                           {"ignoretimescale", true}});
    }
    SoundManager::Instance()->Play("sfx_screen_dead");
    // The stamp starts 0.13 s after the slide begins and takes 0.03 s, so it lands at about 0.16
    // s, just after the 0.15 s slide ends. The fade is still running then.
    co_await WaitForSeconds{0.13f};

    if (cap) {
        cap->SetActive(true);
        NamedTween::ScaleTo(cap.get(), {{"x", 1.f},
                                        {"y", 1.f},
                                        {"time", 0.03f},
                                        {"easetype", std::string("easeInQuad")},
                                        {"ignoretimescale", true}});
    }
    if (controlNote) controlNote->SetActive(true);
    if (ExitNote) ExitNote->SetActive(true);
    // Comes last, so no key can act before the stamp is under way and the notes are visible.
    isActionEnabled = true;
}

void ScreenDead::Update() {
    if (!isShown()) return;
    // The keys go to the pop-up in front, else to the certificate's own two entries.
    GameObject* popup = VideoUI && VideoUI->activeSelf() ? VideoUI.get() : modeExit && modeExit->activeSelf() ? modeExit.get() : nullptr;
    // Runs before the isActionEnabled check below, so the menu is also switched off while the
    // entrance plays. An open pop-up switches it off too.
    if (ExitNote)
        if (auto* menu = ExitNote->GetComponent<MenuSelector>()) menu->isEnabled(isActionEnabled && !popup);
    if (!isActionEnabled) return;
    if (popup) {
        // Cancel closes only the pop-up in front. The return below keeps Space from restarting the
        // level behind it.
        if (MenuInput::ButtonDown("Cancel")) popup == VideoUI.get() ? VideoNoExit() : ExitGameMain();
        return;
    }
    // Taken, so the same press neither pauses the level it restarts nor reaches a menu.
    if (MenuInput::KeyDown(KeyCode::Space)) {
        Hide();
        if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV()) lm->Restart();
    }
}

// Only opens the pop-up; VideoYes or VideoNo carries out the choice.
void ScreenDead::OnClickReplay() {
    if (VideoUI) VideoUI->SetActive(true);
}

void ScreenDead::VideoNoExit() {
    if (VideoUI) VideoUI->SetActive(false);
}

void ScreenDead::VideoYes() {
    // Nothing is granted here: the lives and the restart come in GameVideoPlay, which is handed
    // over as the callback.
    UtliData::_instance().VideoPlay(Delegate<>(this, &ScreenDead::GameVideoPlay));
}

void ScreenDead::GameVideoPlay() {
    Hide();
    Globals::RestoreLives();
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    if (!lm) return;
    // The checkpoint index is left alone, unlike in VideoNo. The aid is applied after the restart.
    lm->Restart();
    // the one video pays for the lives and the level's aid
    const std::string aid = AidOf(lm->scene);
    // This aid sets its flag even without a tips object, while "stage4" works only through that
    // object. Any other value means a plain restart.
    if (aid == "invincibility") {
        Globals::leve2bVideo = true;
        if (lm->gametis) lm->gametis->leveVideo2();
    } else if (aid == "stage4") {
        if (lm->gametis) lm->gametis->VideoLeve4();
    }
}

void ScreenDead::VideoNo() {
    Hide();
    // The bounds and the checkpoint index are reset before Restart, so the level starts again from
    // its beginning and not from where the player died.
    ResGameMain();
    // Drops the flag that an earlier accepted video may have set.
    Globals::leve2bVideo = false;
    Globals::RestoreLives();
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    if (!lm) return;
    lm->currentCheckPointIndex(0);
    lm->Restart();
    if (AidOf(lm->scene) == "stage4" && lm->gametis) lm->gametis->Level4NoInfo();
}

void ScreenDead::ExitMain() {
    if (modeExit) modeExit->SetActive(true);
}

void ScreenDead::ExitGameMain() {
    if (modeExit) modeExit->SetActive(false);
}

void ScreenDead::PopupConfirmExit_OnProceed() {
    // A second confirmation is ignored, so the level is abandoned only once per showing.
    if (gameExit) return;
    gameExit = true;
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV()) {
        lm->AbandonLevel();
        lm->GotoMap();
    }
}

void ScreenDead::raldenvoid() {
    // Turns the player's clamp back on after ResGameMain has switched it off. It does nothing
    // until a first decline has found the clamp.
    if (ralab) ralab->SetEnabled(true);
}

void ScreenDead::ResGameMain() {
    // A failing event is logged and not passed on, so the bounds are still reset.
    try {
        EventCenter::send(EventTypes::LevelRes);
    } catch (const EventCenterError& e) {
        Debug::LogError(e.what());
    }
    LevelLimitsBox* first = Globals::levelBounds.get();
    if (first) {
        first->gameObject()->SetActive(true);
        Debug::Log(first->gameObject()->name);
    }
    // Covers the case where Start found no camera under its name.
    if (!Qavcam) Qavcam = FindObjectOfType<QAVCameraController>();
    QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
    // Camera and level manager change together, and only when the level has moved on from its
    // first bounds.
    if (lm && lm->levelBounds.get() != first) {
        if (Qavcam) Qavcam->ChangeLevelBounds(first);
        lm->levelBounds = first;
    }
    // From the second decline on the clamp is already known: it is switched off, and the search
    // below is skipped.
    if (ralab) {
        ralab->SetEnabled(false);
        return;
    }
    GameObject* boy = nullptr;
    // The player may exist under one of three names; the first one found wins. With none, ralab
    // stays empty and the next decline searches again.
    for (const char* name : {"Voviv(Clone)", "VovivFloating(Clone)", "VovivFly(Clone)"})
        if ((boy = GameObject::Find(name))) break;
    if (!boy) return;
    ralab = boy->GetComponent<QAVPlayerBounds>();
    // Uses the camera's bounds as they stand after the change above, so player and camera share
    // one area; without a camera the first bounds serve.
    if (ralab) ralab->ChangeLevelBounds(Qavcam ? Qavcam->Bounds.get() : first);
}

void ScreenDead::Fields(Archive& a) {
    QAVGUI::Fields(a);
    // ralab, Qavcam and CanvPlactk are left out because they are looked up at run time.
    a("ResTx", ResTx)("VideoUI", VideoUI)("modeExit", modeExit)("panel", panel)("deadVignette", deadVignette)(
        "controlNote", controlNote)("ExitNote", ExitNote)("cap", cap)("snap", snap);
}
