#pragma once
#include "screens/QAVGUI.hpp"

class TextMesh;

// A countdown from 5 to 1, a second a number, that ends on the main menu.
class ScreenIdle : public QAVGUI {
    VOVIV_COMPONENT(ScreenIdle, QAVGUI)
public:
    static constexpr int kCount = 5;
    Ref<TextMesh> textCounter;

    void Show() override;
    void Hide() override;
    void StartIdle();
    void StopIdle();

    void Start() override {}
    void Update() override {}
    void Fields(Archive& a) override;

private:
    Routine StartCo();
};
