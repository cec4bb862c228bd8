#include "edition/GameTipsStop.hpp"

#include "edition/GameCesData.hpp"
#include "edition/SingletonComponent.hpp"
#include "edition/UtliData.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/physics/Physics2D.hpp"
#include "stages/stage4/DeathCircle.hpp"
#include "state/DeathReport.hpp"
#include "state/Globals.hpp"
#include "state/LevelData.hpp"
#include "state/QAVDataManager.hpp"
#include "story/CharacterBubbleNarrative.hpp"

REGISTER_COMPONENT(GameTipsStop);

namespace {
// The edition's share of a death: in a level whose aid is invincibility, every restart starts
// a spell of it on the scene's offer panel (when the video earned it).
const bool kTakesDeaths = [] {
    DeathReport::Receive(DeathReport::Owner::Edition, [](DeathReport& death) {
        if (death.step != DeathReport::Step::Restarting) return;
        QAVLevelManager* lm = QAVLevelManager::InstanceQAV();
        if (!lm || !lm->gametis) return;
        QAVDataManager* data = QAVDataManager::Instance();
        auto record = data ? data->GetLevelOfScene(death.scene) : nullptr;
        if (record && record->deathAid == "invincibility") lm->gametis->StartWudi();
    });
    return true;
}();
}  // namespace

namespace {
void RefreshBubble() {
    if (QAVLevelManager* lm = QAVLevelManager::InstanceQAV())
        if (lm->bubbleNarrative) lm->bubbleNarrative->setGameSet(Globals::isNarrativeModeRun());
}
void SetWudi(bool on) {
    // The panel is made by the start-up scene; a level started on its own has none yet.
    if (GameCesData* panel = FindObjectOfType<GameCesData>(true))
        panel->Wudi = on;
    else if (on)
        SingletonComponent<GameCesData>::Instance()->Wudi = true;
}
}  // namespace

void GameTipsStop::DeclareMessages(MessageBinder<GameTipsStop>& m) {
    m("GameStop", &GameTipsStop::GameStop)("StartGame", &GameTipsStop::StartGame)(
        "Level2bYesInfo", &GameTipsStop::Level2bYesInfo)("Level2bNoInfo", &GameTipsStop::Level2bNoInfo)(
        "Level4YesInfo", &GameTipsStop::Level4YesInfo)("Level4NoInfo", &GameTipsStop::Level4NoInfo);
}

void GameTipsStop::FaceCamera() {
    // The panel is drawn in the world: it stands where the level camera looks.
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    if (!cam || !gabegin) return;
    const Vector3 at = cam->transform().position();
    const Vector3 p = gabegin->transform().position();
    if (p.x == at.x && p.y == at.y) return;
    gabegin->transform().SetPosition(Vector3(at.x, at.y, p.z));
    // The buttons are tapped on their colliders, which must stand where they are drawn even
    // while the stopped level takes no physics step.
    Physics2D::SyncTransforms();
}

void GameTipsStop::Start() {
    FaceCamera();
    Invoke("GameStop", kStopDelay);
    // Saved whenever there is something to restore: with the listed objects missing, a
    // decline would shrink the circle to nothing.
    if (DeathCriceScript) {
        minf2 = DeathCriceScript->minScale;
        maxf2 = DeathCriceScript->maxScale;
    }
    if (!DeathCriceGa.empty() && DeathCriceGa[0]) veaMax = DeathCriceGa[0]->transform().localScale;
}

void GameTipsStop::HoldPause() {
    // Pausing and resuming would run the level behind the still open panel.
    QAVGameManager* gm = QAVGameManager::InstanceQAV();
    if (!gm || pauseHeld_) return;
    couldPause_ = gm->canBePaused;
    couldViewData_ = gm->canViewData;
    gm->canBePaused = gm->canViewData = false;
    pauseHeld_ = true;
}

void GameTipsStop::Update() {
    if (!gabegin || !gabegin->activeInHierarchy()) return;
    // The camera settles on the boy in the first frames: the open panel stays in front of it.
    FaceCamera();
    if (!pauseHeld_) HoldPause();
}

void GameTipsStop::GameStop() {
    // answered before the level stopped: nothing to hold
    if (!gabegin || !gabegin->activeInHierarchy()) return;
    Time::SetTimeScale(0);
    FaceCamera();
    HoldPause();
    Trace::Event("screen").Str("name", gameObject()->name).Str("state", "shown");
}

void GameTipsStop::ClosePanel() {
    const bool wasOpen = gabegin && gabegin->activeSelf();
    if (gabegin) gabegin->SetActive(false);
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV(); gm && pauseHeld_) {
        gm->canBePaused = couldPause_;
        gm->canViewData = couldViewData_;
    }
    pauseHeld_ = false;
    if (wasOpen) Trace::Event("screen").Str("name", gameObject()->name).Str("state", "hidden");
}

void GameTipsStop::StartGame() {
    if (QAVGameManager* gm = QAVGameManager::InstanceQAV())
        gm->UnPause();
    else
        Time::SetTimeScale(1);
}

void GameTipsStop::Level2bYesInfo() { UtliData::_instance().VideoPlay(Delegate<>(this, &GameTipsStop::leveVideo2)); }

void GameTipsStop::Level2bNoInfo() {
    Globals::leve2bVideo = false;
    ClosePanel();
    StartGame();
}

void GameTipsStop::Level4YesInfo() { UtliData::_instance().VideoPlay(Delegate<>(this, &GameTipsStop::VideoLeve4)); }

void GameTipsStop::Level4NoInfo() {
    ClosePanel();
    StartGame();
    for (auto& go : DeathCriceGa)
        if (go) go->transform().localScale = veaMax;
    if (DeathCriceScript) {
        DeathCriceScript->minScale = minf2;
        DeathCriceScript->maxScale = maxf2;
    }
    Globals::Level4Speen = 1;
    Trace::Event("aid").Str("name", "stage4").Bool("on", false);
}

void GameTipsStop::leveVideo2() {
    ClosePanel();
    StartGame();
    Globals::leve2bVideo = true;
    StartWudi();
}

void GameTipsStop::VideoLeve4() {
    ClosePanel();
    StartGame();
    for (auto& go : DeathCriceGa)
        if (go) go->transform().localScale = Vector3(1, 1, 1);
    Globals::Level4Speen = 0.5f;
    if (DeathCriceScript) {
        DeathCriceScript->minScale = minfl;
        DeathCriceScript->maxScale = maxfl;
    }
    Trace::Event("aid").Str("name", "stage4").Bool("on", true);
}

void GameTipsStop::StartWudi() {
    if (!Globals::leve2bVideo) return;
    // A new life gets its whole window: the one still running would end it early.
    StopCoroutine("gameWudi");
    isonIe = true;
    StartCoroutine("gameWudi", gameWudi());
}

Routine GameTipsStop::gameWudi() {
    SetWudi(true);
    RefreshBubble();
    co_await WaitForSeconds{kWudiSeconds};
    SetWudi(false);
    RefreshBubble();
    isonIe = false;
}

void GameTipsStop::OnDestroy() {
    SetWudi(false);
    Globals::leve2bVideo = false;
    if (isonIe) StopCoroutine("gameWudi");
}

void GameTipsStop::Fields(Archive& a) {
    a("gabegin", gabegin)("isonIe", isonIe)("DeathCriceGa", DeathCriceGa)("DeathCriceScript", DeathCriceScript)("minfl", minfl)("maxfl", maxfl);
}
