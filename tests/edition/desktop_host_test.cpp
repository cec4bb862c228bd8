/*
 * Calls DesktopHost directly, with no game bridge in between, and records what it posts back
 * through HostInbox. Settings come from the content file, a handler is registered under the bridge
 * object's name, and the posts are checked after a frame has run. The order of the calls fixes the
 * order of the expected callbacks.
 */
#include <gtest/gtest.h>

#include "edition/DesktopHost.hpp"
#include "platform/host/Host.hpp"
#include "tests/support/HostFixture.hpp"

namespace {

using DesktopHostTest = HostTest;

TEST_F(DesktopHostTest, AnswersFromItsContentFile) {
    std::string error;
    auto settings = DesktopHost::LoadSettings(Content::PathOf(DesktopHost::kSettingsFile), &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_FALSE(settings->advisory.empty());
    EXPECT_EQ(settings->testPanel, "false");
    DesktopHost desk(*settings);
    const std::string cls = settings->hostClass;
    std::vector<std::string> lines;
    HostInbox::Register(settings->bridgeObject,
                        [&](const std::string& m, const std::string& t) { lines.push_back(m + "(" + t + ")"); });

    // No value means that the call was accepted; a value is the error.
    EXPECT_EQ(desk.CallVoid(cls, settings->startupMethod), std::nullopt);
    EXPECT_EQ(desk.CallVoid(cls, "InitQZSDK"), std::nullopt);
    EXPECT_EQ(desk.CallVoid(cls, "ShowRewardVideoAd"), std::nullopt);
    EXPECT_EQ(desk.CallVoid(cls, "showInterstitialAd"), std::nullopt);
    EXPECT_EQ(desk.CallVoid(cls, "exitGame"), std::nullopt);
    EXPECT_FALSE(Engine::Get().QuitRequested()) << "the exit asks first";
    // The class and the method must both match: an unknown method fails, and so does a known one
    // under another class.
    EXPECT_TRUE(desk.CallVoid(cls, "formatDisk"));
    EXPECT_TRUE(desk.CallVoid("some.Other", "InitQZSDK"));
    Frames(1);
    std::vector<std::string> methods;
    // The text is cut off at the bracket, so wording from the content file can change without
    // breaking this list.
    for (auto& l : lines) methods.push_back(l.substr(0, l.find('(')));
    EXPECT_EQ(methods, (std::vector<std::string>{"GameCesbool", "ReceivePrivacyTitle", "ReceivePrivacyContent",
                                                 "ReceiveUseClauses", "ReceivePrivacyPolicy", "age", "SetAd",
                                                 "QZADCallBack", "QZADCallBack", "exitGameMode"}));
    EXPECT_EQ(lines[7], "QZADCallBack(Reward)");
    EXPECT_EQ(lines[8], "QZADCallBack(Close)");
    EXPECT_EQ(lines[9], "exitGameMode()") << "the game's exit panel asks";
}

// Without a back end set, a run talks to the desktop host.
TEST_F(DesktopHostTest, IsTheDefaultBackEnd) {
    // Dropping the current back end makes the next Backend() call choose the default.
    Host::Reset();
    EXPECT_NE(dynamic_cast<DesktopHost*>(&Host::Backend()), nullptr);
}

}  // namespace
