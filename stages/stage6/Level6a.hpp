#pragma once
#include "gameplay/Level.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"

class BackgroundSkyLevel6a;

// The single level of the last stage: the boy walks right by himself under a night sky while
// the song plays; its title shows once, constellations light up on the song's clock, the city
// comes up at a sensor and the camera slowly pulls back. The camera stays cinematic throughout.
class Level6a : public Level {
    VOVIV_COMPONENT(Level6a, Level)
public:
    static constexpr float kZoom = 8.1f;
    static constexpr float kZoomCity = 13.5f;
    static constexpr float kZoomCityTime = 12;
    static constexpr float kLookAheadTime = 8;  // the look-ahead follows the zoom this long
    static constexpr float kSongVolume = 5;

    Ref<BackgroundSkyLevel6a> backgroundSky;
    Ref<GameObject> backgroundParallax;
    AudioClip song;
    float songDelay = 0;
    float songOffset = 0;
    Ref<GameObject> songTitle;
    float songTitleDuration = 0;
    float songTitleDelay = 0;
    Vector3 songTitlePosition;
    Vector2 backgroundPosition;
    bool isEnded = false;
    bool isReady = false;  // the early-end window; nothing in the script opens it
    float readyTimer = 0;

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Level6a>& m) {
        m("SensorTurnOnCitySkyTouched", &Level6a::SensorTurnOnCitySkyTouched)(
            "SensorChangeLevelBoundCityTouched", &Level6a::SensorChangeLevelBoundCityTouched);
    }

    void Awake() override;
    void Start() override;
    void Reset() override;
    void Update() override;

    void SensorTurnOnCitySkyTouched();
    void SensorChangeLevelBoundCityTouched();

    // The look-ahead that frames the walk at a zoom: (9, 4.5) at 8.1, (15, 7.5) at 13.5.
    static Vector3 LookAheadFor(float zoom) { return Vector3{zoom * 6 / 5.4f, zoom * 3 / 5.4f, 0}; }

    Routine EndAnimationCo();
    Routine PlayMusicCo(float delay);
    Routine ShowSongTitleCo();
    Routine ZoomCo();
};
