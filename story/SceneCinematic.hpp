#pragma once
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class BGMusicManager;
class ScreenFader;

// The script of a full-screen cinematic's scene: fades in, may show a song title, skips on a
// double press, unlocks the cinematic's memo and hands over to the next scene.
class SceneCinematic : public Component {
    VOVIV_COMPONENT(SceneCinematic, Component)
public:
    static constexpr float kSkipWindow = 3;

    std::string memoId;
    float readyTimer = 0;
    bool isReady = false;
    Ref<GameObject> controlNote;
    Ref<GameObject> songTitle;
    float songTitleDuration = 0;
    float songTitleDelay = 0;
    Vector3 songTitlePosition;
    bool isEnded = false;
    Ref<ScreenFader> screenFader;
    float startFaderDuration = 2;
    Color startFaderColor = Color::black();
    float endFaderDuration = 2;
    Color endFaderColor = Color::black();
    std::string nextSceneName;
    bool withLoading = false;
    bool withBlankLoading = false;
    bool isStopMusicOnDestroy = true;
    Ref<BGMusicManager> bgMusic;

    void CinematicOnComplete();
    void OnClickSkip();
    void End();
    void EndEnd(bool withForce);

    static void DeclareMessages(MessageBinder<SceneCinematic>& m) {
        m("CinematicOnComplete", &SceneCinematic::CinematicOnComplete);
        m("OnClickSkip", &SceneCinematic::OnClickSkip);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    Routine TitleCo();
    Routine ReadyCo();
    Routine EndCo();
    void TraceSkipped();
};
