#pragma once
#include "platform/core/Component.hpp"

class SongLyricText;

// Feeds a lyric view the song time each frame: the music service's playback position.
class SongLyricClock : public Component {
    VOVIV_COMPONENT(SongLyricClock, Component)
public:
    Ref<SongLyricText> lyrics;
    float timeOffset = 0;  // added to the position (a song started part-way)

    void Update() override;
    void Fields(Archive& a) override;
};
