/*
 * Runs a lane-choosing game of three memories with three gates each. FixedUpdate reads the input,
 * eases the player to a lane and scrolls the background, while coroutines slide the gate and move
 * the state from Idle through ChoiceStart, Choice, ChoiceEnd and Memorize back to Idle.
 * memoryIndex and gateIndex name the current gate, and Slot turns them into one index for answers,
 * keys and memories. Answers are judged together after the third gate: a pass opens the next
 * memory or ends the level, a failure replays the same memory.
 */
#include "stages/stage5/Level5g.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/QAVMiniGameCameraController.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/SoundManager.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"
#include "platform/render/Animator.hpp"
#include "platform/tween/NamedTween.hpp"
#include "platform/ui/TextMesh.hpp"
#include "screens/GUIControl.hpp"
#include "screens/QAVGUIGame.hpp"
#include "screens/QAVGUIManager.hpp"
#include "stages/stage5/PurgatoryMemory.hpp"
#include "stages/stage5/SeaGate.hpp"
#include "state/Globals.hpp"

REGISTER_COMPONENT(Level5g);

void Level5g::Fields(Archive& a) {
    Level::Fields(a);
    a("keys", keys)("block", block)("background", background)("gate", gate)("textDebug", textDebug)(
        "memories", memories)("musicOnces", musicOnces)("musics", musics)("sfxHold", sfxHold)(
        "sfxEnterCave", sfxEnterCave)("idleDuration", idleDuration)("gateSpeed", gateSpeed);
}

const char* Level5g::GameStateName(GameState s) {
    switch (s) {
        case GameState::Idle: return "Idle";
        case GameState::ChoiceStart: return "ChoiceStart";
        case GameState::Choice: return "Choice";
        case GameState::ChoiceEnd: return "ChoiceEnd";
        case GameState::Memorize: return "Memorize";
        case GameState::Ending: return "Ending";
    }
    return "";
}

void Level5g::Awake() {
    Level::Awake();
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) gameCamera = cam->GetComponent<QAVMiniGameCameraController>();
    // Done after Level::Awake so that the mini-game controller is the camera this level ends up
    // with; gameCamera keeps the specific type for the Shake calls.
    camera = gameCamera.get();
}

void Level5g::Start() {
    Level::Start();
    if (block) block->SetActive(true);
    isStopMusicOnDestroy = false;
    if (player) playerAnimator = player->animator();
    StartCoroutine(LoadScene());
}

Routine Level5g::LoadScene() {
    if (block) NamedTween::FadeTo(block.get(), {{"alpha", 0.f}, {"time", 0.8f}});
    // Waits out the 0.8-second fade before the block is switched off, since disabling it earlier
    // would cut the fade short.
    co_await WaitForSeconds{0.8f};
    if (block) block->SetActive(false);
}

void Level5g::Init() {
    StopAllCoroutines();
    // With -1 as the current memory, the next ChangeState sees a change even for memory 0 and
    // starts its music again. It also makes Slot report no slot until then.
    memoryIndex = -1;
    gateIndex = -1;
    for (const Ref<PurgatoryMemory>& m : memories) {
        if (!m) continue;
        m->gameObject()->SetActive(false);
        m->ResetAnimation();
    }
    // Three gates for each of three memories. Zero means no lane stored yet, as a choice is
    // recorded as 1 or -1.
    answers.assign(9, 0);
}

void Level5g::Reset() {
    Level::Reset();
    Init();
    StopCoroutine("StartAnimationCo");
    if (background) background->transform().SetPosition(Vector3(0, 0, 0));
    backgroundPosition = Vector2(0, 0);
    isPlayerKilled = false;
    // Must precede StartAnimationCo, which starts from this index. Goldfish mode keeps it, so a
    // run that had reached memory 1 resumes at the first gate of memory 1 instead of memory 0.
    if (!Globals::isGoldfishModeRun()) bossCheckPointIndex = 0;
    StartCoroutine("StartAnimationCo", StartAnimationCo());
}

Routine Level5g::StartAnimationCo() {
    DoStateIdle(bossCheckPointIndex, 0);
    // FixedUpdate changes only the y of this position, so the player stays at x -9 while gate and
    // background move past.
    if (player) player->transform().localPosition = Vector3(-9, 0, 0);
    GUIControl* hint = QAVGUIManager::Instance() ? QAVGUIManager::Instance()->GUIControl.get() : nullptr;
    if (hint) hint->Show(GUIControl::Kind::ChooseLane);
    co_await WaitForSeconds{3.5f};
    // Fetched again because the manager or its control may have gone during the wait.
    hint = QAVGUIManager::Instance() ? QAVGUIManager::Instance()->GUIControl.get() : nullptr;
    if (hint) hint->Hide();
}

// Flat index of the current gate: memory 1, gate 2 gives 2 + 1 * 3 = 5. Returns -1 while either
// index is unset or the result lies beyond answers, and callers test for that before indexing.
int Level5g::Slot() const {
    const int i = gateIndex + memoryIndex * 3;
    return gateIndex >= 0 && memoryIndex >= 0 && i < static_cast<int>(answers.size()) ? i : -1;
}

float Level5g::GateX() const { return gate ? gate->transform().position().x : gateInitialPosition; }

void Level5g::PlaceGate(float x) {
    if (!gate) return;
    const Vector3 p = gate->transform().position();
    gate->transform().SetPosition(Vector3(x, p.y, p.z));
}

void Level5g::FixedUpdate() {
    if (player && player->isKilled()) {
        // Init runs once per death, stopping the gate coroutines; the early return then holds
        // lane, background and timer still until Reset clears the flag.
        if (!isPlayerKilled) {
            Init();
            isPlayerKilled = true;
        }
        return;
    }
    const float dt = Time::fixedDeltaTime();
    const float v = player ? player->VerticalMove() : 0;
    switch (gameState) {
        case GameState::Idle:
        case GameState::ChoiceStart: lanePosition = v > 0 ? 1 : v < 0 ? -1 : 0; break;
        case GameState::Choice:
            // The first clear input commits the lane and closes the choice. A direction still held
            // from ChoiceStart counts too, on the first step in this state.
            if (std::fabs(v) > 0.1f) {
                lanePosition = v > 0 ? 1 : -1;
                memorizeLanePosition = lanePosition;
                if (const int i = Slot(); i >= 0) answers[i] = lanePosition;
                DoStateChoiceEnd();
            }
            break;
        case GameState::ChoiceEnd: break;
        // Holds the chosen lane during the memory; DoStateMemorizeCo zeroes the stored lane near
        // the end of a correct one, which brings the player back to the middle.
        case GameState::Memorize: lanePosition = memorizeLanePosition; break;
        default: lanePosition = 0; break;
    }
    if (textDebug) {
        std::ostringstream t;
        t << memoryIndex << ' ' << gateIndex << ' ' << GameStateName(gameState) << ' ' << Time::timeScale();
        textDebug->SetText(t.str());
    }
    if (player) {
        Vector3 p = player->transform().localPosition;
        const float target = static_cast<float>(lanePosition) * laneHeight;
        const float step = 12 * dt;
        // Moves at 12 units per second and snaps once the rest is within one step, so the player
        // doesn't jitter around the lane. A step of 0.02 seconds covers 0.24 units.
        p.y = std::fabs(target - p.y) <= step ? target : p.y + (target > p.y ? step : -step);
        player->transform().localPosition = p;
    }
    if (gameState == GameState::Idle) {
        if (idleTimer > 0) idleTimer -= dt;
        else DoStateChoiceStart();
    }
    backgroundPosition.x -= gateSpeed * dt;
    // Adding the width instead of setting zero keeps the overshoot: -38.5 becomes -0.1, so the
    // scroll doesn't hitch at the wrap.
    if (backgroundPosition.x < -38.4f) backgroundPosition.x += 38.4f;
    if (background) background->transform().SetPosition(Vector3(backgroundPosition.x, backgroundPosition.y, 0));
    // Gives the animator the height in lanes: 1 in the upper lane, 0 in the middle, -1 in the
    // lower, with fractions in between.
    if (playerAnimator && player)
        playerAnimator->SetFloat("positionY", player->transform().localPosition.value().y / laneHeight);
}

void Level5g::DoStateIdle(int memory, int gateNumber) {
    // Gates can leave the game in slow motion, so each new idle phase begins at normal speed.
    SetTimeScale(1);
    // The checkpoint only moves forward, so replaying a memory doesn't report it again.
    if (Globals::isGoldfishModeRun() && bossCheckPointIndex < memory) {
        bossCheckPointIndex = memory;
        if (levelManager) levelManager->CheckPointGodlfishBossHit(false);
    }
    PlaceGate(gateInitialPosition);
    gameState = GameState::Idle;
    idleTimer = idleDuration;
    ChangeState(memory, gateNumber);
}

void Level5g::ChangeState(int memory, int gateNumber) {
    gateIndex = gateNumber;
    // Music changes only with the memory, so going to the next gate or replaying a failed memory
    // lets the current track run on.
    if (memory != memoryIndex) {
        memoryIndex = memory;
        BGMusicManager* music = BGMusicManager::Instance();
        const size_t m = static_cast<size_t>(std::max(0, memory));
        if (music && m < musics.size()) {
            if (memory == 0) music->PlayMusic(musics[0], 1, 2, 2);
            else music->PlayMusic(m < musicOnces.size() ? musicOnces[m] : AudioClip{}, musics[m], 1, 0, 2);
        }
    }
    if (gate) gate->SetType(std::max(0, gateIndex));
}

void Level5g::DoStateChoiceStart() {
    gameState = GameState::ChoiceStart;
    // The type now runs from 0 to 8 over all gates, for example 7 for memory 2, gate 1, whereas
    // ChangeState set just the gate number within the memory.
    if (gate) gate->SetType(gateIndex + memoryIndex * 3);
    StartCoroutine("DoStateChoiceStartCo", DoStateChoiceStartCo());
}

Routine Level5g::DoStateChoiceStartCo() {
    PlayLevelSFX(sfxHold, 0);
    if (gate) gate->transform().SetPosition(Vector3(gateInitialPosition, 0, 0));
    // The position is counted in a local, so the states still advance when there is no gate object
    // to move.
    float x = gateInitialPosition;
    while (x > 25) {
        x -= gateSpeed * Time::fixedDeltaTime();
        PlaceGate(x);
        co_await WaitForFixedUpdate{};
    }
    DoStateChoice();
}

void Level5g::DoStateChoice() {
    gameState = GameState::Choice;
    Trace::Event("memory_gate").Str("state", "choice").Int("memory", memoryIndex).Int("gate", gateIndex);
    StartCoroutine("DoStateChoiceCo", DoStateChoiceCo());
}

Routine Level5g::DoStateChoiceCo() {
    const float limit = Globals::isNarrativeModeRun() ? 4.5f : 1.f;
    float x = GateX();
    // Each step takes 7% off the time scale until it is no longer above 0.1. From 1 that takes 32
    // steps and settles near 0.098, unless the gate arrives or a lane is chosen first.
    while (x > limit) {
        x -= gateSpeed * Time::fixedDeltaTime();
        PlaceGate(x);
        // the last approach runs in deepening slow motion
        if (Time::timeScale() > 0.1f) SetTimeScale(Time::timeScale() * 0.93f);
        co_await WaitForFixedUpdate{};
    }
    // Narrative mode ends the approach earlier, at 4.5 instead of 1, and picks the keyed lane for
    // a player who chose none. Lane 1 stands in when there is no key for the slot.
    if (Globals::isNarrativeModeRun() && lanePosition == 0) {
        const int i = Slot();
        const int key = i >= 0 && i < static_cast<int>(keys.size()) ? keys[i] : 1;
        lanePosition = key;
        memorizeLanePosition = key;
        if (i >= 0) answers[i] = key;
    }
    DoStateChoiceEnd();
}

void Level5g::DoStateChoiceEnd() {
    // Reached from FixedUpdate on a choice and from DoStateChoiceCo when the approach runs out.
    // Without the stop, a choice would leave the approach running, still moving the gate and later
    // closing the choice again.
    StopCoroutine("DoStateChoiceCo");
    Trace::Event("memory_gate").Str("state", "passing").Int("memory", memoryIndex).Int("gate", gateIndex).Int(
        "lane", lanePosition);
    gameState = GameState::ChoiceEnd;
    StartCoroutine("DoStateChoiceEndCo", DoStateChoiceEndCo());
}

Routine Level5g::DoStateChoiceEndCo() {
    if (sfxEnterCave) SoundManager::Instance()->Play(sfxEnterCave);
    SetTimeScale(1);
    float x = GateX();
    bool memorized = false;
    while (x > -61) {
        x -= gateSpeed * Time::fixedDeltaTime();
        // The memory starts once the gate is well past the player and plays alongside the rest of
        // the slide; the flag keeps it from starting again on every later step.
        if (!memorized && x <= -30) {
            memorized = true;
            DoStateMemorize();
        }
        PlaceGate(x);
        co_await WaitForFixedUpdate{};
    }
    PlaceGate(gateInitialPosition);
}

void Level5g::DoStateMemorize() {
    gameState = GameState::Memorize;
    StartCoroutine("DoStateMemorizeCo", DoStateMemorizeCo());
}

Routine Level5g::DoStateMemorizeCo() {
    const int i = Slot();
    PurgatoryMemory* m = i >= 0 && i < static_cast<int>(memories.size()) ? memories[i].get() : nullptr;
    const bool narrative = Globals::isNarrativeModeRun();
    // Narrative mode counts any answer as correct. Otherwise a slot without a key is wrong.
    const bool correct = narrative || (i >= 0 && i < static_cast<int>(keys.size()) && answers[i] == keys[i]);
    SetTimeScale(1);
    Trace::Event("memory_gate").Str("state", "memory").Int("memory", memoryIndex).Int("gate", gateIndex).Bool(
        "correct", correct);
    QAVGUIManager* gui = QAVGUIManager::Instance();
    if (gui && gui->GUI) gui->GUI->StartCinematicMode(false);
    if (m) {
        m->gameObject()->SetActive(true);
        if (m->animator) m->animator->SetBool("isCorrect", correct);
    }
    const float flash = m ? m->durationFlash : 1;
    if (gameCamera) gameCamera->Shake(Vector3(0.01f, flash, 1));
    co_await WaitForSeconds{flash};
    if (correct) {
        // The last half second is split off so the player can drift back to the middle before the
        // memory closes. A duration of 2 gives 1.5 seconds of shaking and then 0.5.
        const float d = (m ? m->durationFlashCorrect : 1) - 0.5f;
        if (gameCamera) gameCamera->Shake(Vector3(0.005f, d, 1));
        co_await WaitForSeconds{d};
        memorizeLanePosition = 0;
        co_await WaitForSeconds{0.5f};
    } else {
        const float d = m ? m->durationFlashIncorrect : 1;
        if (gameCamera) gameCamera->Shake(Vector3(0.04f, d, 1));
        co_await WaitForSeconds{d};
        if (gameCamera) gameCamera->Shake(Vector3(0.06f, 0.3f, 1));
    }
    if (m) m->gameObject()->SetActive(false);
    gui = QAVGUIManager::Instance();
    if (gui && gui->GUI) gui->GUI->StopCinematicMode(false);
    // The first two gates lead on to the next whether right or wrong; the verdict waits for the
    // third.
    if (gateIndex == 0 || gateIndex == 1) {
        DoStateIdle(memoryIndex, gateIndex + 1);
        co_return;
    }
    bool passed = narrative;
    if (!passed) {
        passed = true;
        // All three slots of the memory must match, for example 3, 4 and 5 for memory 1. A missing
        // key fails the memory.
        for (int g = 0; g < 3; ++g) {
            const size_t k = static_cast<size_t>(g + memoryIndex * 3);
            if (k >= keys.size() || answers[k] != keys[k]) passed = false;
        }
    }
    if (passed && memoryIndex == 2) StartCoroutine(SceneEndingCo());
    else if (passed) DoStateIdle(memoryIndex + 1, 0);
    else DoStateIdle(memoryIndex, 0);
}

Routine Level5g::SceneEndingCo() {
    if (levelEnd) levelEnd->GoToNextLevel();
    co_return;
}
