#pragma once
#include "platform/core/Delegate.hpp"
#include "screens/QAVGUI.hpp"

class MenuSelector;

// The yes/no confirmation pop-up. Its confirm entry raises OnProceed (the subscriber decides
// whether to hide it); its cancel entry and the "Cancel" button hide it.
class Modal : public QAVGUI {
    VOVIV_COMPONENT(Modal, QAVGUI)
public:
    Event<> OnProceed;
    Ref<MenuSelector> menuSelector;  // optional

    // Opens with the second entry (the cancel entry) selected.
    void Show() override;
    void Hide() override;

    void MenuModalPositive();
    void MenuModalNegative();

    void Start() override {}
    void Update() override;
    void Fields(Archive& a) override;
    static void DeclareMessages(MessageBinder<Modal>& m);
};
