/*
 * Takes the time from the music itself rather than summing frame times, so the lyrics cannot
 * drift; while nothing plays they get no update and stay as they are.
 */
#include "story/SongLyricClock.hpp"

#include "gameplay/BGMusicManager.hpp"
#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "story/SongLyricText.hpp"

REGISTER_COMPONENT(SongLyricClock);

void SongLyricClock::Fields(Archive& a) { a("lyrics", lyrics)("timeOffset", timeOffset); }

void SongLyricClock::Update() {
    if (!lyrics) return;
    BGMusicManager* music = BGMusicManager::InstanceIfAny();
    if (!music || !music->music || !music->music->isPlaying()) return;
    lyrics->UpdateTime(music->music->time() + timeOffset);
}
