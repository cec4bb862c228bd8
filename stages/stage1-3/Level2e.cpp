/*
 * Drives a block of ground through a one-way cycle of states and swaps the camera's bounds as
 * sensors are touched. Awake records where the block rests, the two moving-ground sensors start
 * coroutines that move it frame by frame, and movingGround_state decides which sensor is heard. A
 * finished cycle ends in DownAgain, which neither sensor accepts, so it takes Reset to arm the
 * block again. Separately, the camel's Triggered event hides a platform that Reset shows once
 * more.
 */
#include "stages/stage1-3/Level2e.hpp"

#include <algorithm>

#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "hazards/MovingObstacle.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/kit/LevelLimitsBox.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "stages/stage1-3/RythmicPlatform.hpp"
#include "state/Globals.hpp"
#include "story/CharacterDialogue.hpp"

REGISTER_COMPONENT(Level2e);

void Level2e::Fields(Archive& a) {
    Level::Fields(a);
    a("levelBound1", levelBound1)("levelBound2", levelBound2)("checkPoint2", checkPoint2)(
        "movingGround", movingGround)("movingGround_state", movingGround_state)(
        "movingGround_initialPosition", movingGround_initialPosition)("obstacleCamel", obstacleCamel)(
        "platformCamel", platformCamel)("sfxMovingGroundUp", sfxMovingGroundUp)(
        "sfxMovingGroundDown", sfxMovingGroundDown);
}

void Level2e::Awake() {
    Level::Awake();
    // Must be read before the block first moves: Reset puts it back here and the descent stops at
    // this height. Only x and y are kept, because PlaceGround writes z as 0.
    if (movingGround) {
        const Vector3 p = movingGround->transform().position();
        movingGround_initialPosition = Vector2{p.x, p.y};
    }
}

void Level2e::OnEnable() {
    Level::OnEnable();
    if (obstacleCamel) obstacleCamel->Triggered.Add(ObstacleTriggered(this, &Level2e::ObstacleCamel_Triggered));
}

void Level2e::OnDisable() {
    // Remove gets the same object and method pair that OnEnable added, so the subscription does
    // not outlive the enabled state or pile up on re-enabling.
    if (obstacleCamel) obstacleCamel->Triggered.Remove(ObstacleTriggered(this, &Level2e::ObstacleCamel_Triggered));
    Level::OnDisable();
}

void Level2e::Reset() {
    Level::Reset();
    // no monologue at the first checkpoint: only a return to the second one speaks
    if (levelManager && checkPoint2 && levelManager->currentCheckPoint() == checkPoint2.get()) {
        Monologue("level2e", 2);
    }
    // Coroutines stop before the block is restored; one still running would move it off its rest
    // position and overwrite the state set below.
    StopAllCoroutines();
    movingGround_state = Down;
    PlaceGround(movingGround_initialPosition.x, movingGround_initialPosition.y);
    SetGroundSolid(true);
    if (platformCamel) platformCamel->Show();
}

void Level2e::SensorChangeLevelBound1Touched() {
    // Touching the sensor again while its bounds are active does nothing, so the 0.3 change is not
    // restarted. Passing the current zoom changes the bounds alone.
    if (!levelManager || !camera || levelManager->levelBounds.get() == levelBound1.get()) return;
    levelManager->ChangeLevelBounds(levelBound1.get(), camera->cameraZoom(), 0.3f);
}

void Level2e::SensorChangeLevelBound2Touched() {
    if (!levelManager || !camera || levelManager->levelBounds.get() == levelBound2.get()) return;
    levelManager->ChangeLevelBounds(levelBound2.get(), camera->cameraZoom(), 0.3f);
}

void Level2e::SensorMovingGroundUpTouched() {
    if (Globals::isNarrativeModeRun() || movingGround_state != Down) return;
    StartCoroutine(MovingGroundUpCo());
}

void Level2e::SensorMovingGroundDownTouched() {
    // A touch while the block is still Rising is dropped, not queued; the sensor has to be touched
    // again once the state is Up.
    if (Globals::isNarrativeModeRun() || movingGround_state != Up) return;
    StartCoroutine(MovingGroundDownCo());
}

void Level2e::ObstacleCamel_Triggered(Obstacle*) {
    if (platformCamel) platformCamel->Hide();
}

void Level2e::SetGroundSolid(bool solid) {
    if (!movingGround) return;
    if (BoxCollider2D* box = movingGround->GetComponent<BoxCollider2D>()) box->SetEnabled(solid);
    // the drawing says what the collider does: a block that no longer holds the boy fades
    for (SpriteRenderer* sprite : movingGround->GetComponentsInChildren<SpriteRenderer>(true)) {
        // Only alpha is replaced, so the tint of each sprite survives any number of fades.
        Color c = sprite->color;
        c.a = solid ? 1.f : kGhostAlpha;
        sprite->color = c;
    }
}

void Level2e::PlaceGround(float x, float y) {
    if (movingGround) movingGround->transform().SetPosition(Vector3{x, y, 0});
}

Routine Level2e::MovingGroundUpCo() {
    movingGround_state = Rising;
    PlayLevelSFX(sfxMovingGroundUp, 0);
    if (camera) camera->Shake(Vector3{0.03f, 0.789f, 1});
    const float speed = kRiseSpeed;
    if (!movingGround) co_return;
    const Vector3 start = movingGround->transform().position();
    float y = start.y;
    while (y < kTopY) {
        // The last step may pass kTopY by less than one frame's travel. From y = 0 at 60 frames a
        // second each step is 7.5 / 60 = 0.125, so 25 steps give 3.125 and the 26th ends the loop
        // at 3.25.
        y += speed * Time::deltaTime();
        PlaceGround(start.x, y);
        co_await NextFrame{};
    }
    // at the top it cannot be stood on until it sinks again
    SetGroundSolid(false);
    movingGround_state = Up;
}

Routine Level2e::MovingGroundDownCo() {
    movingGround_state = Sinking;
    // Made solid before the first downward step, so the block can be stood on for the whole
    // descent.
    SetGroundSolid(true);
    PlayLevelSFX(sfxMovingGroundDown, 0);
    if (camera) camera->Shake(Vector3{0.03f, 0.55f, 1});
    const float speed = kSinkSpeed;
    if (!movingGround) co_return;
    const Vector3 start = movingGround->transform().position();
    float y = start.y;
    while (y > movingGround_initialPosition.y) {
        // The clamp lands the block exactly on its rest height. From 3.25 to 0 at 60 frames a
        // second, 17 steps of about 0.183 leave 0.133, and the 18th is cut to that.
        y = std::max(y - speed * Time::deltaTime(), movingGround_initialPosition.y);
        PlaceGround(start.x, y);
        co_await NextFrame{};
    }
    movingGround_state = DownAgain;
}
