#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

class CinematicGUI;
class CinematicTextCaptionBase;
class RectTransform;

// Plays a storyboard: pictures shown one after another with black fades between them and
// captions under them, timed on a song or on plain waits. It starts by itself and, once the
// last picture is done, sends "CinematicOnComplete" to the scene script.
class Cinematic : public Component {
    VOVIV_COMPONENT(Cinematic, Component)
public:
    enum class CharType { Default = 0, Vuravi = 1, GrimReaper = 2, VovivAndGrimReaper = 3 };

    struct CinematicSceneCaption {
        enum class State { Waiting = 0, Shown = 1, Finished = 2 };  // kept for the authored data
        std::string text;
        CharType charType = CharType::Default;
        float duration = -1;
        float delay = 0;
        bool onlyOnNonEnglish = false;
        void Fields(Archive& a);
    };

    struct CinematicScene {
        enum class State { Waiting = 0, Shown = 1, PreFinished = 2, Finished = 3 };
        Ref<GameObject> scene;
        float duration = 5;
        bool isCrossFadeToNext = true;
        std::vector<CinematicSceneCaption> captions;
        State state = State::Waiting;
        float startTime = 0, endTime = 0;  // song seconds
        void Fields(Archive& a);
    };

    Ref<CinematicGUI> cinematicGUI;
    Ref<RectTransform> rectTransform;
    std::string cinematicId;
    bool isLocalizationReady = false;
    AudioClip song;
    float songTimeOffset = 0;
    bool isSyncWithSong = true;
    std::vector<CinematicScene> scenes;
    int sceneStartIndex = 0;
    int currentSceneIndex = -1;
    float blockerInTime = 0.5f;
    float blockerTime = 0.1f;
    float blockerOutTime = 0.5f;
    Ref<GameObject> blocker;
    Ref<CinematicTextCaptionBase> textCaption;
    bool isEnglish = true;

    bool isPlaying() const { return isPlaying_; }
    void SetIsPlaying(bool v) { isPlaying_ = v; }

    void FadeBlocker(float) {}
    Routine FadeBlockerCo(float delay);
    virtual Routine PlayCaptionCo(std::vector<CinematicSceneCaption> captions);

    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;

protected:
    Routine PlayCo();
    Routine PlaySyncCo();
    void SendComplete();
    void FadeBlockerTo(float alpha, float duration);
    // The caption's text: its term translated, or the raw text.
    std::string CaptionText(const CinematicSceneCaption& caption) const;
    void StartCaptions(CinematicScene& scene);
    void StopCaptions();
    void TraceScene(int index) const;
    bool isPlaying_ = false;
    Coroutine captionRoutine_;
};
