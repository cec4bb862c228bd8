#pragma once
#include "story/Cinematic.hpp"

class CinematicGUIMonologue;

// A storyboard whose captions stand as a stack of lines that fade in one by one and stay
// until the next picture.
class CinematicMonologue : public Cinematic {
    VOVIV_COMPONENT(CinematicMonologue, Cinematic)
public:
    Ref<CinematicGUIMonologue> cinematicGUIMonologue;

    Routine PlayCaptionCo(std::vector<CinematicSceneCaption> captions) override;
    void Awake() override;
    void Start() override;
    void Fields(Archive& a) override;
};
