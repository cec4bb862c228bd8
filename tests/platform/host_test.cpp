/*
 * Exercises the traffic between the program and its host in both directions. Inbound, HostInbox
 * queues posts addressed by object name and hands them to the registered listener when a frame
 * starts. Outbound, Host::Call goes to the installed backend and yields nullopt on success or an
 * error text. ScriptedHost plays both roles from a timed text, while NullHost refuses the call.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/host/Host.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "tests/support/HostFixture.hpp"

namespace {

using HostSeamTest = HostTest;

struct Received {
    std::vector<std::string> lines;
    void Listen(const std::string& object) {
        // The callback holds this, so a Received must stay where it is while its object can still
        // get posts.
        HostInbox::Register(object, [this](const std::string& m, const std::string& t) { lines.push_back(m + "(" + t + ")"); });
    }
};

TEST_F(HostSeamTest, InboxTakesPostsFromAnyThreadAndDeliversAtFrameStart) {
    Received r;
    r.Listen("Bridge");
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([i] {
            for (int k = 0; k < 50; ++k) HostInbox::Post({"Bridge", "m" + std::to_string(i), std::to_string(k)});
        });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(r.lines.empty());  // nothing before the frame
    Frames(1);
    ASSERT_EQ(r.lines.size(), 200u);
    EXPECT_EQ(HostInbox::Pending(), 0u);
    // Each thread's posts keep their order.
    int next[4] = {};
    for (auto& l : r.lines) {
        // The digit after the m is the thread number: "m2(17)" gives 2, which works only for
        // single digits.
        int i = l[1] - '0';
        EXPECT_EQ(l, "m" + std::to_string(i) + "(" + std::to_string(next[i]++) + ")");
    }
}

TEST_F(HostSeamTest, ScriptedTimelinePostsFailsAndRecords) {
    std::string error;
    auto parsed = ScriptedHost::Parse(
        "# a timeline\n"
        "0.5 post Bridge QZADCallBack Reward\n"
        "0   post Bridge ReceivePrivacyContent two words  \n"
        "0.5 post Bridge QZADCallBack Reward\n"
        "1   fail ShowRewardVideoAd no fill\n"
        "2   pass ShowRewardVideoAd\n"
        "3   post Bridge Mystery\n",
        "t.host", &error);
    ASSERT_TRUE(parsed) << error;
    auto h = std::make_unique<ScriptedHost>(std::move(*parsed));
    // The owner is moved into Host below, so this raw pointer is kept to read the recorded calls
    // while that backend is installed.
    ScriptedHost* s = h.get();
    Host::SetBackend(std::move(h));
    Received r;
    r.Listen("Bridge");

    Frames(1);
    EXPECT_EQ(r.lines, std::vector<std::string>{"ReceivePrivacyContent(two words  )"});
    Frames(30);  // to 0.5 s: both (repeated) results
    EXPECT_EQ(r.lines.size(), 3u);
    // 62 frames are about 1.03 s, past the fail line at 1 s; 60 more pass the 2 s line that lifts
    // it.
    Frames(31);
    EXPECT_EQ(Host::Call("c", "ShowRewardVideoAd"), std::optional<std::string>("no fill"));
    EXPECT_EQ(Host::Call("c", "exitGame"), std::nullopt);
    Frames(60);
    EXPECT_EQ(Host::Call("c", "ShowRewardVideoAd"), std::nullopt);
    Frames(60);
    EXPECT_EQ(r.lines.back(), "Mystery()");
    ASSERT_EQ(s->calls().size(), 3u);
    EXPECT_EQ(s->calls()[1], (std::pair<std::string, std::string>{"c", "exitGame"}));

    int traced = 0;
    for (auto& t : traces) traced += t.find("\"event\":\"host_call\",\"class\":\"c\",\"method\":\"ShowRewardVideoAd\"") != std::string::npos;
    // Three calls were made but one was exitGame, so two traces match; the failed call is traced
    // too.
    EXPECT_EQ(traced, 2);
    bool withError = false;
    for (auto& t : traces) withError = withError || t.find("\"error\":\"no fill\"") != std::string::npos;
    EXPECT_TRUE(withError);
}

TEST(ScriptedHostParse, MalformedLinesNameTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x post B m\n", "t:1: expected a time in seconds, got 'x'"},
        {"\n-1 post B m\n", "t:2: expected a time in seconds, got '-1'"},
        {"1 post B\n", "t:1: post needs an object and a method"},
        {"1 shout B m\n", "t:1: expected post, fail or pass, got 'shout'"},
        {"1 fail\n", "t:1: fail needs a method"},
        {"1 pass m extra\n", "t:1: pass takes only a method"},
    };
    // A blank line still counts, so the bad time after one is reported as t:2.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedHost::Parse(c.text, "t", &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(NullHostTest, EveryCallFails) {
    NullHost h;
    EXPECT_EQ(h.CallVoid("any", "InitQZSDK"), std::optional<std::string>("no host"));
}

}  // namespace
