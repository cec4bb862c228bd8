/*
 * Holds the certificate's text references; ScreenDead's ShowRoutine writes them and skips those
 * that are not set.
 */
#pragma once
#include "platform/core/Component.hpp"

class TextMesh;

// The death certificate's texts.
class ScreenDeadPanel : public Component {
    VOVIV_COMPONENT(ScreenDeadPanel, Component)
public:
    Ref<TextMesh> textBornDate;
    Ref<TextMesh> textDeadDate;
    Ref<TextMesh> textDeathBy;
    Ref<TextMesh> textLocation;
    Ref<TextMesh> textNote;

    void Fields(Archive& a) override;
};
