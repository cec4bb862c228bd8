#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"

class Animator;
class AchievementData;
class LevelData;
class ObstacleData;
class ScreenFader;
class SpriteRenderer;
class StageData;
class TextMesh;

// The stamp's press: the animator's "stamp" flag for a tenth of a second.
class SceneEndingStamp : public Component {
    VOVIV_COMPONENT(SceneEndingStamp, Component)
public:
    Ref<Animator> animator;
    void Stamp();
    void Fields(Archive& a) override;

private:
    Routine StampCo();
};

// One achievement badge of a results sheet.
class SceneEndingBadge : public Component {
    VOVIV_COMPONENT(SceneEndingBadge, Component)
public:
    Ref<GameObject> icon;
    std::shared_ptr<AchievementData> achievement;
    void Fields(Archive& a) override;
};

// Confetti: a rain and two bursts.
class SceneEndingConfetti : public Component {
    VOVIV_COMPONENT(SceneEndingConfetti, Component)
public:
    Ref<GameObject> particleRain, particleBurstLeft, particleBurstRight;
    void Show();
    void Hide();
    void Burst();
    void Start() override;
    void Fields(Archive& a) override;

private:
    Routine BurstCo();
};

// The results sheet every results scene shares: the stage reported, its snapshots, the stamp
// the player moves and stamps, and the approval that unlocks the next stage and leads on.
class SceneEnding : public Component {
    VOVIV_COMPONENT(SceneEnding, Component)
public:
    static constexpr float kStampSpeedX = 15, kStampSpeedY = 8;

    std::string nextSceneName = "SceneMap";
    Color nextSceneFaderColor = Color::white();
    Ref<ScreenFader> screenFader;
    Ref<Animator> animation;
    Ref<GameObject> resultTitle;
    std::vector<Ref<SpriteRenderer>> snapshots;
    Ref<SceneEndingBadge> badge;
    Ref<SceneEndingStamp> stamp;
    Ref<GameObject> stampAnchor;
    Ref<GameObject> stampApprove;
    Ref<GameObject> stampReject;
    Vector2 stampAreaTopLeft{-5, 2};
    Vector2 stampAreaBottomRight{5, -2};
    Ref<TextMesh> textTitle, textLocation;
    AudioClip bgmAudio, sfxFanfare, sfxConfetti1, sfxConfetti2, sfxStamp;
    int debugStageIndex = -1;
    int stageIndex = 0;
    bool isReady = false;
    std::shared_ptr<StageData> stage;
    std::vector<std::shared_ptr<StageData>> stages;
    float axisX = 0, axisY = 0;
    Vector3 position;

    void SetAxis(float x, float y);
    void OnClickOK();
    void BtnYes();
    virtual void CheckAchievements();
    virtual void UpdateDataBase();
    virtual Routine StartCo();
    virtual void Stamp(bool isApproved);

    static void DeclareMessages(MessageBinder<SceneEnding>& m) {
        m("OnClickOK", &SceneEnding::OnClickOK)("BtnYes", &SceneEnding::BtnYes);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;

protected:
    int StageCount() const { return static_cast<int>(stages.size()); }
    // The shared steps of the subclasses' sequences.
    void HeadingPop(GameObject* heading);
    Routine StampIn();
    Routine Ready();
    Routine BadgePop(SceneEndingBadge& b, AudioClip sound);
    Routine Counting(int n, double deaths, float time, const Ref<TextMesh>& textDeath, const Ref<TextMesh>& textTimer);
    void ShowAnimation();
    void PlaySfx(const AudioClip& clip);
    void SetTitleAndPlace();
    // Lays out one badge per stage achievement of `type`; every second one `drop` lower.
    void LayOutBadges(int type, float drop, std::vector<Ref<SceneEndingBadge>>& out);
    void TraceResults(const std::string& kind, const std::string& deaths, const std::string& time);

private:
    Routine StampCo(bool isApproved);
};

// "SceneEnding": the story results after a stage; in a reality run a pass-through.
class SceneEndingStoryMode : public SceneEnding {
    VOVIV_COMPONENT(SceneEndingStoryMode, SceneEnding)
public:
    Ref<TextMesh> textDeath, textTimer;
    std::vector<AudioClip> sfxAchievements;
    std::vector<Ref<SceneEndingBadge>> badges;
    bool forwarded = false;  // a reality run passed the results by at creation

    void CheckAchievements() override;
    void UpdateDataBase() override;
    Routine StartCo() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
};

// "SceneEndingSpeedRun": a speed run's results, with the previous best and a new record.
class SceneEndingSpeedRunMode : public SceneEnding {
    VOVIV_COMPONENT(SceneEndingSpeedRunMode, SceneEnding)
public:
    Ref<SceneEndingConfetti> confetti;
    Ref<TextMesh> textDeath, textTimer, textPrevTimer;
    Ref<GameObject> stampNewRecord;
    std::vector<AudioClip> sfxAchievements;
    AudioClip sfxNewRecord;
    float prevBestTimer = 0;
    std::vector<Ref<SceneEndingBadge>> badges;

    bool IsNewRecord() const;
    void CheckAchievements() override;
    void UpdateDataBase() override;
    Routine StartCo() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
};

// What both certificates show.
struct Certificate {
    Ref<TextMesh> textBornDate, textDeadDate, textDeathBy, textDeathLocation, textNote;
    Ref<SpriteRenderer> snap;
    void Fill(const ObstacleData* obstacle, const LevelData* level) const;
    void Fields(Archive& a);
};

// "SceneEndingRealityRun": the certificate of a reality run, lost or won.
class SceneEndingRealityRunMode : public SceneEnding {
    VOVIV_COMPONENT(SceneEndingRealityRunMode, SceneEnding)
public:
    Ref<SceneEndingConfetti> confetti;
    AudioClip sfxFanfareSuccess;
    Ref<GameObject> stampNewRecord;
    Ref<GameObject> resultTitleSuccess;
    Certificate certificate;
    float prevBestTimer = 0;
    bool isSuccessful = false;

    void CheckAchievements() override;
    void UpdateDataBase() override;
    Routine StartCo() override;  // its own sequence, not the base's
    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
};

// "SceneEndingEnding": the final stage's certificate; a reality run forwards to its own.
class SceneEndingEnding : public SceneEnding {
    VOVIV_COMPONENT(SceneEndingEnding, SceneEnding)
public:
    Ref<SceneEndingConfetti> confetti;
    Certificate certificate;
    float prevBestTimer = 0;
    bool isSuccessful = false;
    bool forwarded = false;

    void CheckAchievements() override;
    void UpdateDataBase() override;
    Routine StartCo() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;
};
