#pragma once
// A stage-2 level scene loaded for real in a run kind, with the trace to read what happened.
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameModeStart.hpp"
#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCheckPoint.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVGameManager.hpp"
#include "gameplay/QAVLevelManager.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/store/Files.hpp"
#include "state/Globals.hpp"
#include "state/ItemData.hpp"
#include "state/QAVDataManager.hpp"
#include "state/RecordLibrary.hpp"
#include "story/CutScene.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/LevelSceneFixture.hpp"
#include "tests/support/TempDir.hpp"

// The camera's shake as last asked for.
struct ShakeProbe : QAVCameraController {
    static Vector3 Of(const QAVCameraController* c) {
        return {c->*(&ShakeProbe::_shakeIntensity), c->*(&ShakeProbe::_shakeDuration), c->*(&ShakeProbe::_shakeDecay)};
    }
};

template <class LevelT>
class Stage2LevelTest : public LevelSceneTest<LevelT> {
protected:
    using Base = LevelSceneTest<LevelT>;
    using Base::kDt;
    using Base::Frames;
    using Base::traces;
    using Base::manager;
    using Base::boy;
    using Base::level;
    void Play(const std::string& scene, const std::string& mode) { Base::LoadLevel(mode, scene, 2); }
    void Seconds(double s) { Frames(int(s / kDt + 0.5), kDt); }
    // Runs `seconds`, tapping B every half second to go through dialogue.
    void SecondsWithB(double seconds) {
        for (int i = 0; i < int(seconds / kDt); ++i) {
            if (i % 30 == 0) Input::TapKey(KeyCode::B);
            Frames(1, kDt);
        }
    }
    // Frames until the cut-scene `id` reaches `state`, at most `seconds`, tapping B every
    // half second on the way when asked.
    bool Until(const std::string& id, const std::string& state, double seconds, bool tapB) {
        for (int i = 0; i < int(seconds / kDt); ++i) {
            for (auto& t : traces)
                if (t.find("\"id\":\"" + id + "\"") != std::string::npos &&
                    t.find("\"state\":\"" + state + "\"") != std::string::npos)
                    return true;
            if (tapB && i % 30 == 29) Input::TapKey(KeyCode::B);
            Frames(1, kDt);
        }
        return false;
    }
    // Dies and waits for the respawn at the current checkpoint.
    void DieAndRespawn() {
        manager->KillPlayer(nullptr);
        Seconds(2.5);
    }
    // Moves the boy onto checkpoint `index` and lets it take him.
    void ReachCheckpoint(int index) {
        QAVCheckPoint* cp = manager->QAVCheckpoints[index].get();
        boy->transform().SetPosition(cp->transform().position() + Vector3{0, 0.1f, 0});
        Seconds(0.2);
        ASSERT_EQ(manager->currentCheckPointIndex(), index);
    }
    static bool MemoUnlocked(const std::string& id) {
        auto memo = QAVDataManager::Instance()->GetMemo(id);
        return memo && memo->isUnlocked;
    }
    static std::string Music() {
        BGMusicManager* m = BGMusicManager::Instance();
        return m && m->latestAudioClip ? m->latestAudioClip.name() : std::string();
    }
    static bool CanMove() {
        QAVGameManager* gm = QAVGameManager::InstanceQAV();
        return gm && gm->CanMove;
    }
    int Count(const std::string& event, const std::string& field = "", const std::string& value = "") const {
        int n = 0;
        for (auto& line : traces) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == event && (field.empty() || j.value(field, "") == value)) ++n;
        }
        return n;
    }
};
