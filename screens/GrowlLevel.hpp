#pragma once
#include "screens/Growl.hpp"

class LevelData;
class TextMesh;

// The level title card: the level's place and a clock at the level's time of day.
class GrowlLevel : public Growl {
    VOVIV_COMPONENT(GrowlLevel, Growl)
public:
    Ref<TextMesh> textLocation;
    Ref<TextMesh> textHour;
    Ref<TextMesh> textTick;
    Ref<TextMesh> textMinute;
    TransformRef background;
    bool isShown = false;
    bool isRandom = false;

    using Growl::Show;  // the bare slide-in stays callable beside this one
    void Show(const LevelData& level);
    void Hide() override;

    void Fields(Archive& a) override;

private:
    void SetClock(int hour, int minute);
    Routine ShowCo();
    Routine RandomCo();
};
