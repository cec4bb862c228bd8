/*
 * Runs a walk in which the player is pushed right every frame while a song plays and the sky
 * follows the camera. Start hides the city and starts separate coroutines for the music and the
 * title, and Update passes the music's clock to the sky. Two sensor messages bring up the city and
 * widen the camera's view.
 */
#include "stages/stage6/Level6a.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/QAVCameraController.hpp"
#include "gameplay/QAVFinishLevel.hpp"
#include "gameplay/VovivCharacter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/tween/NamedTween.hpp"
#include "stages/stage6/BackgroundSkyLevel6a.hpp"

REGISTER_COMPONENT(Level6a);

void Level6a::Fields(Archive& a) {
    Level::Fields(a);
    a("backgroundSky", backgroundSky)("backgroundParallax", backgroundParallax)("song", song)("songDelay", songDelay)(
        "songOffset", songOffset)("songTitle", songTitle)("songTitleDuration", songTitleDuration)(
        "songTitleDelay", songTitleDelay)("isReady", isReady)("readyTimer", readyTimer);
}

void Level6a::Awake() {
    Level::Awake();
    if (backgroundSky) {
        const Vector3 p = backgroundSky->transform().position();
        // Only y lasts: Update replaces x with the camera's, so the sky moves sideways with the
        // view and keeps its starting height.
        backgroundPosition = Vector2{p.x, p.y};
    }
}

void Level6a::Start() {
    Level::Start();
    if (camera) {
        camera->SetCameraZoom(kZoom);
        camera->fixedLookAhead = LookAheadFor(kZoom);
    }
    if (backgroundSky && backgroundSky->citySky) backgroundSky->citySky->SetActive(false);
    if (backgroundParallax) backgroundParallax->SetActive(false);
    StartCoroutine(PlayMusicCo(songDelay));
    if (songTitle) {
        // kept in the title's own parent space, so a title carried by the camera stays in view
        songTitlePosition = songTitle->transform().localPosition;
        // Parked far away and faded out until ShowSongTitleCo brings it back; the real position
        // has to be saved before this overwrites it.
        songTitle->transform().localPosition = Vector3{-100, -100, 0};
        NamedTween::FadeTo(songTitle.get(), {{"alpha", 0.f}, {"time", 0.2f}});
        StartCoroutine(ShowSongTitleCo());
    }
}

void Level6a::Reset() {
    Level::Reset();
    if (camera) camera->StartCinematicMode(1);
}

void Level6a::Update() {
    Level::Update();
    if (camera && backgroundSky) {
        backgroundPosition.x = camera->transform().position().x;
        backgroundSky->transform().SetPosition(Vector3{backgroundPosition.x, backgroundPosition.y, 0});
    }
    if (player) player->SetHorizontalMove(1);
    // PlayMusicCo starts the song songOffset seconds in, so the subtraction makes the sky's clock
    // start near zero: a music time of 12 with an offset of 10 gives 2.
    if (bgMusicManager && bgMusicManager->music && backgroundSky)
        backgroundSky->UpdateTime(bgMusicManager->music->time() - songOffset);
    if (isReady) {
        if (VirtualInput::GetButtonDown("Start")) {
            StartCoroutine(EndAnimationCo());
            isReady = false;
        }
        // The timer is tested before it is reduced, so the window closes the frame after the count
        // runs out, and a press on that frame still counts.
        if (readyTimer <= 0)
            isReady = false;
        else
            readyTimer -= Time::deltaTime();
    }
}

Routine Level6a::EndAnimationCo() {
    // However often this coroutine is started, the level change is asked for once.
    if (isEnded) co_return;
    isEnded = true;
    if (levelEnd) levelEnd->GoToNextLevel();
}

Routine Level6a::PlayMusicCo(float delay) {
    if (delay > Mathf::Epsilon) co_await WaitForSeconds{delay};
    if (!bgMusicManager) co_return;
    bgMusicManager->PlayMusic(song, AudioClip{}, kSongVolume, 2, 2);
    if (songOffset > Mathf::Epsilon && bgMusicManager->music) bgMusicManager->music->SetTime(songOffset);
}

Routine Level6a::ShowSongTitleCo() {
    co_await WaitForSeconds{songTitleDelay};
    // The title may have been destroyed during the wait, so it is tested again after each one.
    if (!songTitle) co_return;
    songTitle->transform().localPosition = songTitlePosition;
    NamedTween::FadeTo(songTitle.get(), {{"alpha", 1.f}, {"time", 0.5f}});
    co_await WaitForSeconds{songTitleDuration};
    if (!songTitle) co_return;
    NamedTween::FadeTo(songTitle.get(), {{"alpha", 0.f}, {"time", 1.f}});
}

void Level6a::SensorTurnOnCitySkyTouched() {
    if (backgroundSky && backgroundSky->citySky) backgroundSky->citySky->SetActive(true);
    if (backgroundParallax) backgroundParallax->SetActive(true);
}

void Level6a::SensorChangeLevelBoundCityTouched() { StartCoroutine(ZoomCo()); }

Routine Level6a::ZoomCo() {
    if (!camera) co_return;
    camera->ZoomTo(kZoomCity, kZoomCityTime, true);
    // The look-ahead is worked out from the zoom reached so far, so the framing widens with the
    // view: at a zoom of 10.8 it is (12, 6). When the loop ends, the last value set stays in
    // place.
    for (float t = 0; t < kLookAheadTime; t += Time::deltaTime()) {
        if (!camera) co_return;
        camera->fixedLookAhead = LookAheadFor(camera->CurrentZoom());
        co_await NextFrame{};
    }
}
