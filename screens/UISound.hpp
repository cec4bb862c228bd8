#pragma once
#include <string_view>

#include "gameplay/SoundUI.hpp"

// An interface sound: the screen's own SoundUI plays it when the screen has one, otherwise the
// sound-effect manager plays `fallback` by name (once, no delay, no ducking).
void PlayUISound(SoundUI* soundUI, SoundUI::Audio audio, std::string_view fallback);
// A sound by name through the sound-effect manager.
void PlayUISound(std::string_view name);
