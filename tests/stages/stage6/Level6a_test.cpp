// The final song walk on its own scene: the sky's clock table, the walk that needs no hand, the
// song's delay and offset, the title, the city and the slow zoom-out, and the early-end window.
#include <string>
#include <vector>

#include "gameplay/QAVFinishLevel.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/TextMesh.hpp"
#include "stages/stage6/BackgroundSkyLevel6a.hpp"
#include "stages/stage6/Level6a.hpp"
#include "tests/stages/stage1-3/Stage2LevelTest.hpp"

namespace {

// The base fixture is the one the stage 2 level tests use, here with Level6a. Tests call Load
// before anything else, because the helpers dereference level and reach the sky through it.
class Level6aTest : public Stage2LevelTest<Level6a> {
protected:
    void Load(const std::string& mode = "normal") { Play("SceneLevel6a", mode); }
    BackgroundSkyLevel6a& Sky() { return *level->backgroundSky; }
    // The sky with one constellation on the given timing.
    GameObject* OneConstellation(Vector2 timing, float offset) {
        // Cuts the sky's three parallel lists down to one entry each, so that they stay equal in
        // length, and puts that entry back to hidden and Waiting. A second call in the same test
        // therefore arms the constellation again after it was Done. The sky keeps ownership of the
        // object returned.
        BackgroundSkyLevel6a& sky = Sky();
        sky.constellations.resize(1);
        sky.constellationsTiming = {timing};
        sky.offsetTiming = offset;
        sky.constellationsState = {BackgroundSkyLevel6a::Waiting};
        sky.constellations[0]->SetActive(false);
        return sky.constellations[0].get();
    }
    float SongTime() const {
        // Gives -1 when there is no manager or no music source, so a missing song differs from one
        // standing at 0.
        BGMusicManager* m = BGMusicManager::Instance();
        return m && m->music ? m->music->time() : -1.f;
    }
};

TEST_F(Level6aTest, AConstellationShowsAndHidesOnTheSongClockOneStepACall) {
    Load();
    GameObject* c = OneConstellation({10, 12}, 2);
    // The rows run in order on one constellation and carry its state along. The offset of 2 moves
    // the window 10 to 12 to 12 to 14, and both ends belong to the change: at 12 it shows, at 14
    // it hides. The last row goes back to 12 and stays hidden, because Done is final.
    struct Row {
        float time;
        bool active;
        int state;
    } rows[] = {{11.9f, false, 0}, {12, true, 1}, {13.9f, true, 1}, {14, false, 2}, {100, false, 2}, {12, false, 2}};
    for (const Row& r : rows) {
        Sky().UpdateTime(r.time);
        EXPECT_EQ(c->activeSelf(), r.active) << r.time;
        EXPECT_EQ(Sky().constellationsState[0], r.state) << r.time;
    }
    // first reached after its hide time: shown on this call, hidden on the next
    c = OneConstellation({10, 12}, 2);
    // 20 lies past both 12 and 14, but a call moves the state by one step, so hiding takes a
    // second call at the same time.
    Sky().UpdateTime(20);
    EXPECT_TRUE(c->activeSelf());
    Sky().UpdateTime(20);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(Sky().constellationsState[0], BackgroundSkyLevel6a::Done);
}

TEST_F(Level6aTest, TheBoyWalksByHimselfUnderACinematicCameraThatStopsTheClock) {
    Load();
    for (auto& c : Sky().constellations) EXPECT_FALSE(c->activeSelf()) << "dark until the song says";
    EXPECT_FALSE(Sky().citySky->activeSelf());
    EXPECT_FALSE(level->backgroundParallax->activeSelf());
    EXPECT_TRUE(level->camera->isCinematicMode);
    EXPECT_FLOAT_EQ(level->camera->cameraZoom(), 8.1f);
    EXPECT_EQ(level->camera->fixedLookAhead, (Vector3{9, 4.5f, 0}));
    // Taken before the walk: two seconds must bring more than 8 units, so an average speed above 4
    // a second.
    const float x = boy->transform().position().x;
    Seconds(2);
    EXPECT_GT(boy->transform().position().x, x + 8) << "no key held";
    EXPECT_FLOAT_EQ(Globals::levelTimer, 0.f);
    // the sky keeps the camera's x and its own height
    EXPECT_FLOAT_EQ(Sky().transform().position().x, level->camera->transform().position().x);
    EXPECT_FLOAT_EQ(Sky().transform().position().y, level->backgroundPosition.y);
    // no pause while the camera is cinematic
    Input::TapKey(KeyCode::Space);
    Seconds(0.2);
    EXPECT_FALSE(QAVGameManager::InstanceQAV()->Paused);
    // a respawn puts the camera back into cinematic mode; the sky keeps what it showed
    Sky().UpdateTime(5);
    // Read instead of assumed, so the check holds whatever timing the scene gives its first
    // constellation.
    const bool first = Sky().constellations[0]->activeSelf();
    DieAndRespawn();
    EXPECT_TRUE(level->camera->isCinematicMode);
    EXPECT_EQ(Sky().constellations[0]->activeSelf(), first);
}

TEST_F(Level6aTest, TheSongStartsAfterItsDelayAtItsOffsetAndDrivesTheSky) {
    Load();
    Seconds(0.8);
    EXPECT_EQ(Music(), "") << "inside the one-second delay";
    // Brings the total to 1.1 seconds, just past the delay.
    Seconds(0.3);
    EXPECT_EQ(Music(), "song_s6a_night");
    // Counts the trace entries too, since the song's name alone would not show that it was started
    // twice.
    EXPECT_EQ(Count("music", "clip", "song_s6a_night"), 1);
    EXPECT_LT(SongTime(), 0.2f) << "no offset: from the start";
    // the sky's clock is the song's time less the offset
    level->songOffset = 3;
    // The sky's own offset is zero here, so only the level's songOffset of 3 counts. Song time 3.9
    // gives 0.9, before the show time of 1, and 4.1 gives 1.1, after it.
    GameObject* c = OneConstellation({1, 50}, 0);
    BGMusicManager::Instance()->music->SetTime(3.9f);
    Frames(1, kDt);
    EXPECT_FALSE(c->activeSelf());
    BGMusicManager::Instance()->music->SetTime(4.1f);
    Frames(1, kDt);
    EXPECT_TRUE(c->activeSelf());
}

TEST_F(Level6aTest, ASongWithoutDelayStartsAtOnceAndAnOffsetMovesItsStart) {
    Load();
    // Silences the scene's own song first, so that what Music() reports next can only come from
    // the coroutine below.
    BGMusicManager::Instance()->StopMusic(0);
    level->song = AudioClip::Find("song_s3h_clouds");
    level->songOffset = 0;
    // No frame is run before the checks: with a delay of 0 the coroutine must reach the song's
    // start inside this call.
    level->StartCoroutine(level->PlayMusicCo(0));
    EXPECT_EQ(Music(), "song_s3h_clouds") << "in the same frame";
    EXPECT_FLOAT_EQ(SongTime(), 0.f);
    BGMusicManager::Instance()->StopMusic(0);
    level->song = AudioClip::Find("song_s6a_night");
    level->songOffset = 7.5f;
    level->StartCoroutine(level->PlayMusicCo(0));
    EXPECT_FLOAT_EQ(SongTime(), 7.5f);
}

TEST_F(Level6aTest, TheTitleWaitsOutOfSightThenShowsForItsDuration) {
    Load();
    Transform& t = level->songTitle->transform();
    TextMesh* text = level->songTitle->GetComponent<TextMesh>();
    ASSERT_TRUE(text);
    // Read from the level, so the waits below follow the scene when its timing is changed.
    const double delay = level->songTitleDelay, duration = level->songTitleDuration;
    Seconds(delay - 0.1);
    EXPECT_EQ(t.localPosition.value(), (Vector3{-100, -100, 0})) << "until its delay";
    EXPECT_LT(text->color.a, 0.05f);
    // Ends 0.7 seconds after the title's delay, which leaves time for the fade-in.
    Seconds(0.8);
    EXPECT_EQ(t.localPosition.value(), level->songTitlePosition);
    EXPECT_GT(text->color.a, 0.95f);
    Seconds(duration + 0.4);
    EXPECT_LT(text->color.a, 0.05f) << "faded out after its duration";
}

TEST_F(Level6aTest, TheCityComesUpAndTheCameraPullsBackOverTwelveSeconds) {
    Load();
    // The sensor handlers are called directly, so the boy does not have to walk as far as the
    // sensors.
    level->SensorTurnOnCitySkyTouched();
    EXPECT_TRUE(Sky().citySky->activeSelf());
    EXPECT_TRUE(level->backgroundParallax->activeSelf());
    level->SensorChangeLevelBoundCityTouched();
    // An even change from 8.1 to 13.5 over twelve seconds adds 5.4 / 3 = 1.8 in four, so the zoom
    // should be near 9.9.
    Seconds(4);
    const float zoom = level->camera->CurrentZoom();
    EXPECT_GT(zoom, 9.5f);
    EXPECT_LT(zoom, 10.5f);
    // 6 / 5.4 is also the ratio of the starting values, 9 to 8.1. At a zoom of 9.9 the look-ahead
    // is about 11.
    EXPECT_NEAR(level->camera->fixedLookAhead.x, zoom * 6 / 5.4f, 0.1f) << "the look-ahead follows the zoom";
    // Now at 8.2 seconds, just after the look-ahead has stopped following. The zoom was about 11.7
    // at eight seconds, which gives roughly 13.
    Seconds(4.2);
    const Vector3 kept = level->camera->fixedLookAhead;
    EXPECT_GT(kept.x, 12.5f);
    // Reaches 12.5 seconds, past the end of the zoom, so the final value can be compared exactly.
    Seconds(4.3);
    EXPECT_FLOAT_EQ(level->camera->CurrentZoom(), 13.5f);
    EXPECT_EQ(level->camera->fixedLookAhead, kept) << "after 8 s it keeps its last value";
    EXPECT_TRUE(level->camera->isCinematicMode);
}

TEST_F(Level6aTest, StartEndsTheLevelOnlyWhileTheWindowIsOpenAndOnlyOnce) {
    Load();
    // closed, as the scene leaves it
    VirtualInput::TapButton("Start");
    Seconds(0.5);
    EXPECT_FALSE(level->isEnded);
    EXPECT_EQ(Count("level_finished"), 0);
    // open for a second: the first press ends the level, a second one does nothing more
    level->isReady = true;
    level->readyTimer = 1;
    VirtualInput::TapButton("Start");
    // Lets the level handle the first press before the second one comes; otherwise both could
    // count as a single press.
    Frames(2, kDt);
    VirtualInput::TapButton("Start");
    Seconds(0.5);
    EXPECT_TRUE(level->isEnded);
    EXPECT_FALSE(level->isReady);
    // isEnded would be true after one press or two, so only the trace count shows that the second
    // did nothing.
    EXPECT_EQ(Count("level_finished"), 1);
}

TEST_F(Level6aTest, TheEarlyEndWindowClosesWhenItsTimeRunsOut) {
    Load();
    level->isReady = true;
    level->readyTimer = 0.5f;
    // Runs 0.2 seconds past the window, so the press below comes when it has already closed.
    Seconds(0.7);
    EXPECT_FALSE(level->isReady);
    VirtualInput::TapButton("Start");
    Seconds(0.3);
    EXPECT_FALSE(level->isEnded);
}

}  // namespace
