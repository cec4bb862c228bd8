/*
 * Scrolls the credits over a song and leaves when the time is up or the player skips, and also
 * records the completion of the game. Start measures the box and derives the speed; Update moves
 * the content, counts the time and handles the double press. Each way out goes through StartEnding
 * to EndAnimationCo, where isEnded lets one ending run. SceneAllGameEnding is separate: it updates
 * the player data, saves it and then requests the map.
 */
#include "story/SceneCredits.hpp"

#include <algorithm>

#include "gameplay/BGMusicManager.hpp"
#include "gameplay/SceneRequest.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "screens/ScreenFader.hpp"
#include "state/DateTimeUtils.hpp"
#include "state/Globals.hpp"
#include "state/PlayerData.hpp"
#include "state/QAVDataManager.hpp"

REGISTER_COMPONENT(SceneCredits);
REGISTER_COMPONENT(SceneAllGameEnding);

void SceneCredits::Fields(Archive& a) {
    a("song", song)("songTimeOffset", songTimeOffset)("screenFader", screenFader)("controlNote", controlNote)(
        "nextSceneName", nextSceneName)("credits", credits)("box", box)("duration", duration);
}

void SceneCredits::ShowNote(bool on) {
    if (controlNote) controlNote->SetActive(on);
}

void SceneCredits::Awake() {
    if (credits) creditsPosition = {credits->transform().position().x, -7};
    ShowNote(false);
    // Found by its name, so the string has to match the one bound in DeclareMessages.
    Invoke("ShowSkip", 5);
}

void SceneCredits::Start() {
    if (BGMusicManager* music = BGMusicManager::Instance()) {
        if (song) music->PlayMusic(song, AudioClip(), 1, 2, 2);
        if (music->music) music->music->SetTime(songTimeOffset);
    }
    if (screenFader) screenFader->FadeOut(4, Globals::lastFaderColor);
    if (box) {
        Bounds b = box->bounds();
        boxHeight = 2 * b.extents.y;
        if (credits) boxPosition = credits->transform().position();
        boxPosition.y = b.center.y + b.extents.y;
        // The offset is taken while boxPosition still holds the box's real top edge. Taken after
        // the move to kBottom below, it would cancel that move and leave the content where it was.
        if (credits) boxContentOffset = credits->transform().position() - boxPosition;
    }
    boxPosition.y = kBottom;
    if (credits) credits->transform().SetPosition(boxPosition + boxContentOffset);
    if (duration <= 0) {
        // nothing to scroll through: end now rather than wait for a skip
        Debug::LogWarning("SceneCredits: duration " + std::to_string(duration) + " is not positive; the credits end at once");
        scrollSpeed = 0;
        StartEnding();
        return;
    }
    // The top edge travels exactly one box height: a height of 30 over 60 s gives 0.5 per second,
    // from -5.5 up to 24.5, where the bottom edge has reached -5.5.
    scrollSpeed = boxHeight / duration;
}

void SceneCredits::Update() {
    if (timer < duration) {
        timer += Time::deltaTime();
        // The test around this lets the timer cross duration only once. After an earlier skip this
        // call still comes, and isEnded makes it harmless.
        if (timer >= duration) StartEnding();
    }
    boxPosition.y = std::clamp(boxPosition.y + scrollSpeed * Time::deltaTime(), kBottom, boxHeight + kBottom);
    creditsPosition.y = boxPosition.y;
    if (credits) credits->transform().SetPosition(boxPosition + boxContentOffset);
    // Placed after the scrolling, so the content keeps moving under the closing fade while further
    // input is ignored.
    if (isEnded) return;
    const bool space = Input::GetKeyDown(KeyCode::Space);
    if (isReady) {
        if (space) {
            StartEnding();
            isReady = false;
            ShowNote(false);
        }
        if (readyTimer > 0) {
            readyTimer -= Time::deltaTime();
        } else {
            isReady = false;
            ShowNote(false);
        }
    } else if (space) {
        // The first press shows the note and opens a window of about 3 s; a second press within it
        // ends the credits, otherwise the note is hidden again.
        isReady = true;
        ShowNote(true);
        readyTimer = 3;
    }
}

void SceneCredits::ShowSkip() { ShowNote(true); }

void SceneCredits::OnClickSkip() {
    StartEnding();
    isReady = false;
    ShowNote(false);
}

void SceneCredits::StartEnding() { StartCoroutine("EndAnimation", EndAnimationCo()); }

Routine SceneCredits::EndAnimationCo() {
    if (isEnded) co_return;
    isEnded = true;
    Globals::lastFaderColor = Color::black();
    if (screenFader) screenFader->FadeIn(2, Color::black());
    if (BGMusicManager* music = BGMusicManager::Instance()) music->StopMusic(2);
    // As long as the screen fade and the music stop started above, so both get their 2 s before
    // the scene changes.
    co_await WaitForSeconds{2};
    SceneRequest{nextSceneName, "SceneLoadingBlank", Globals::lastFaderColor}.Send();
}

void SceneAllGameEnding::Start() {
    QAVDataManager* data = QAVDataManager::Instance();
    PlayerData* player = data ? data->playerData.get() : nullptr;
    if (player) {
        // The run's time stamp, time and success are written only in a reality run that has a
        // record; hasCompletedGame is set in any mode. Saving comes last so that it includes these
        // changes.
        if (Globals::isRealityRunMode() && player->realityRun) {
            player->realityRun->timeStamp = DateTimeUtils::GetUnixTime();
            player->CompareAndSetRealityRunTime(Globals::gameTimer);
            player->realityRun->isSuccessful = true;
        }
        player->hasCompletedGame = true;
    }
    if (data) data->SaveData();
    StartCoroutine("Leave", LeaveCo());
}

Routine SceneAllGameEnding::LeaveCo() {
    co_await WaitForSeconds{0.5f};
    Globals::currentStageIndex = 0;
    Globals::lastFaderColor = Color::black();
    SceneRequest{"SceneMap", "SceneLoadingBlank", Globals::lastFaderColor}.Send();
}
