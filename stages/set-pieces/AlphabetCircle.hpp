#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Template.hpp"

class Alphabet;

// A ring of letter slots spelling a text and turning slowly. Its letters can fly out of the
// centre to their places, or two of them to each other's places. The ring stands at the world
// origin, unrotated and unscaled, so that the flights' world targets are its rest places.
class AlphabetCircle : public Component {
    VOVIV_COMPONENT(AlphabetCircle, Component)
public:
    Template alphabetPrefab;  // a letter slot, taken from the pool
    float radius = 10;
    float rotationDegree = 0;
    float angularSpeed = 0;  // degrees a second
    int numAlphabet = 8;     // 0 to 99
    bool isAnimating = false;
    std::vector<Ref<Alphabet>> alphabets;  // in ring order

    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<AlphabetCircle>& m) {
        m("Init", &AlphabetCircle::Init)("StartAnimation", &AlphabetCircle::StartAnimation);
    }

    // Slot j's angle in degrees: slot 0 at the top, the others clockwise.
    float AngleOf(int j) const;

    void Init(std::string text);
    void UpdateItems();
    void UpdateView();
    void StartAnimation();
    void Switch(int index0, int index1);
    void Update() override;

    Routine StartAnimationCo();

private:
    void FlyTo(Alphabet& a, Vector3 to);
};
