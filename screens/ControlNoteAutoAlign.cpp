/*
 * Places pieces edge to edge with gaps, starting from this object's x, and repeats that when a
 * snapshot of the inputs differs from the last one. Update fills now_ through See and compares it
 * with seen_, which Refresh records at its end.
 */
#include "screens/ControlNoteAutoAlign.hpp"

#include "platform/core/Archive.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/Transform.hpp"

REGISTER_COMPONENT(ControlNoteAutoAlign);

void ControlNoteAutoAlign::Awake() {
    for (auto& o : objects) o.Init();
    Refresh();
}

// One value for the row, then three per piece, so adding or removing a piece changes the length
// and also counts as a change.
void ControlNoteAutoAlign::See(std::vector<float>& k) const {
    k.clear();
    k.push_back(transform().position().x);
    for (const auto& o : objects) {
        k.push_back(o.renderer ? o.renderer->bounds().extents.x : 0.f);
        Vector3 p = o.renderer && o.transform ? o.transform->position() : Vector3{};
        k.push_back(p.x);
        k.push_back(p.y);
    }
}

void ControlNoteAutoAlign::Update() {
    See(now_);
    if (now_ == seen_) return;
    Refresh();
}

void ControlNoteAutoAlign::Refresh() {
    for (auto& o : objects) o.Refresh();
    const int n = int(objects.size());
    const float d = alignment == Alignment::Left ? 1.f : -1.f;
    const float x0 = transform().position().x;
    float s = 0;
    for (int k = 0; k < n; ++k) {
        AutoAlignObject& o = objects[alignment == Alignment::Left ? k : n - 1 - k];
        // `s` is the signed distance to the piece's near edge. Left with x0 = 0, gap 0.1 and half
        // widths 0.5 and 1 puts the centres at 0.5 and 1.1 + 1 = 2.1.
        const float e = o.bounds.extents.x;
        if (o.transform) {
            position = Vector2(s + e * d + x0, o.transform->position().y);
            o.transform->SetPosition(Vector3(position.x, position.y, 0));
        }
        s += (2 * e + (o.addGapToNext ? gapLarger : gap)) * d;
    }
    // Taken after the pieces have moved, or the layout's own moves would set off another one.
    See(seen_);
}

void ControlNoteAutoAlign::Fields(Archive& a) {
    a("alignment", alignment)("objects", objects)("gap", gap)("gapLarger", gapLarger);
}
