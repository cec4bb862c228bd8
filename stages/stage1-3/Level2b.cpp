/*
 * Runs a level whose action comes from two worm obstacles, a bounds sensor and a rideable glider.
 * The worms report through event subscriptions that are made on enable and undone on disable,
 * while the sensor and the glider arrive as plain handler calls. Slower reactions are coroutines,
 * and Reset cancels them before it puts the glider back.
 */
#include "stages/stage1-3/Level2b.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Trace.hpp"
#include "platform/kit/RaycastController.hpp"
#include "story/CharacterDialogue.hpp"

REGISTER_COMPONENT(Level2b);

void Level2b::Fields(Archive& a) {
    Level::Fields(a);
    a("wormUp", wormUp)("wormDown", wormDown)("levelBound1", levelBound1)("glider", glider)(
        "ambiencePyramid", ambiencePyramid)("ambiencePyramidWider", ambiencePyramidWider)("sfxGlider", sfxGlider);
}

void Level2b::Start() {
    Level::Start();
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ambiencePyramid, 1, 2, 2);
    if (camera) camera->SetCameraZoom(5.4f);
}

void Level2b::OnEnable() {
    Level::OnEnable();
    if (wormUp) wormUp->Triggered.Add(ObstacleTriggered(this, &Level2b::WormUp_Triggered));
    if (wormDown) wormDown->Triggered.Add(ObstacleTriggered(this, &Level2b::WormDown_Triggered));
    // Remembers the objects actually subscribed to, since wormUp and wormDown could be reassigned
    // before the level is disabled.
    subscribedUp_ = wormUp;
    subscribedDown_ = wormDown;
}

void Level2b::OnDisable() {
    // Removal builds a fresh delegate from the same object and method, so it relies on delegates
    // being matched by those two and not by identity.
    if (subscribedUp_) subscribedUp_->Triggered.Remove(ObstacleTriggered(this, &Level2b::WormUp_Triggered));
    if (subscribedDown_) subscribedDown_->Triggered.Remove(ObstacleTriggered(this, &Level2b::WormDown_Triggered));
    subscribedUp_ = nullptr;
    subscribedDown_ = nullptr;
    Level::OnDisable();
}

void Level2b::Reset() {
    Level::Reset();
    // the worm's mark and the ride end with the life
    StopAllCoroutines();
    // Index 0 and below means the start of the level; a respawn at a later checkpoint stays
    // silent.
    if (levelManager && levelManager->currentCheckPointIndex() <= 0)
        Monologue("level2b", 2);
    if (glider) {
        glider->Reset();
        const Vector3 p = glider->transform().position();
        Trace::Event("glider").Str("state", "reset").Num("x", p.x).Num("y", p.y);
    }
}

void Level2b::WormUp_Triggered(Obstacle*) { StartCoroutine(WormUp_TriggeredCo()); }

void Level2b::WormDown_Triggered(Obstacle*) {}

void Level2b::SensorBoundTriggered() {
    // Passes the camera's current zoom back in, so the bounds change while the zoom stays.
    if (levelManager && camera) levelManager->ChangeLevelBounds(levelBound1.get(), camera->cameraZoom(), 0.3f);
    if (BGMusicManager* music = BGMusicManager::Instance()) music->PlayMusic(ambiencePyramidWider, 1, 2, 2);
}

void Level2b::GliderTriggered() {
    Trace::Event("level_message").Str("name", "GliderTriggered");
    StartCoroutine(GliderCo());
}

void Level2b::QAVPathFollowFinished() {
    Trace::Event("level_message").Str("name", "QAVPathFollowFinished");
    // the arrival's bump replaces the ride's rumble
    if (camera) camera->Shake(Vector3{0.05f, 0.4f, 1});
}

Routine Level2b::WormUp_TriggeredCo() {
    co_await WaitForSeconds{1};
    Monologue(CharacterDialogue::MARK_SPEECHLESS, 3);
}

Routine Level2b::GliderCo() {
    while (player && player->controller() && !player->controller()->IsGrounded()) co_await NextFrame{};
    PlayLevelSFX(sfxGlider, 0);
    if (glider) {
        glider->isEnabled = true;
        Trace::Event("glider").Str("state", "started");
    }
    // The y component is the duration: 100 seconds stands for a rumble of open length, which the
    // 0.4-second bump in QAVPathFollowFinished takes over from.
    if (camera) camera->Shake(Vector3{0.01f, 100, 1});
}
