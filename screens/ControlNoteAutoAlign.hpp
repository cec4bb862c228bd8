#pragma once
#include <vector>

#include "hazards/AutoAlignObject.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

// Lays a row of note pieces (key icons and words) side by side, whatever their widths in the
// current language: again in any frame where a width, the row's place or a piece's place changed.
class ControlNoteAutoAlign : public Component {
    VOVIV_COMPONENT(ControlNoteAutoAlign, Component)
public:
    // Left: the row starts at the aligner and grows right; Right: it ends at the aligner.
    enum class Alignment { Left = 0, Right = 1 };

    Alignment alignment = Alignment::Left;
    std::vector<AutoAlignObject> objects;
    float gap = 0.1f;
    float gapLarger = 0.4f;
    Vector2 position;

    void Refresh();

    void Awake() override;
    void Update() override;
    void Fields(Archive& a) override;

private:
    // What the last layout saw: the row's x, then each piece's half width and place.
    void See(std::vector<float>& out) const;
    std::vector<float> seen_, now_;
};
