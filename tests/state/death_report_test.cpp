#include <gtest/gtest.h>

#include <string>

#include "state/DeathReport.hpp"

namespace {

using Owner = DeathReport::Owner;
using Step = DeathReport::Step;

// Spies in place of the real owners for one test; the real ones come back after it.
class DeathReportOrder : public ::testing::Test {
protected:
    void TearDown() override {
        for (int i = 0; i < int(Owner::Count); ++i) DeathReport::Receive(Owner(i), std::move(saved_[i]));
    }
    // A spy logs its name, starred once the run has decided on the death screen; the run decides.
    void Spy(Owner owner, std::string name) {
        saved_[int(owner)] = DeathReport::Receive(owner, [this, owner, name](DeathReport& death) {
            log_ += name + (death.outcome == DeathReport::Outcome::DeathScreen ? "*" : "") + " ";
            if (owner == Owner::Run) death.outcome = DeathReport::Outcome::DeathScreen;
        });
    }

    DeathReport::Receiver saved_[int(Owner::Count)];
    std::string log_;
};

TEST_F(DeathReportOrder, OwnersTakeEveryStepInTheFixedOrderAndSeeWhatTheRunDecided) {
    // Registered backwards: the order is the owners', not the registrations'.
    Spy(Owner::Edition, "edition");
    Spy(Owner::Screens, "screens");
    Spy(Owner::Run, "run");
    DeathReport death;
    death.Send(Step::Died);
    EXPECT_EQ(log_, "run screens* edition* ");
    EXPECT_EQ(death.step, Step::Died);
    log_.clear();
    death.Send(Step::Respawned);
    EXPECT_EQ(death.step, Step::Respawned);
    EXPECT_EQ(log_, "run* screens* edition* ");
}

TEST_F(DeathReportOrder, AnOwnerNobodyRegisteredIsSkipped) {
    Spy(Owner::Run, "run");
    saved_[int(Owner::Screens)] = DeathReport::Receive(Owner::Screens, nullptr);
    Spy(Owner::Edition, "edition");
    DeathReport death;
    death.Send(Step::NoLivesLeft);
    EXPECT_EQ(log_, "run edition* ");
}

}  // namespace
