#pragma once
#include <memory>
#include <string>
#include <vector>

// The Steam client's user statistics, as far as the game uses them.
class ISteamUserStats {
public:
    virtual ~ISteamUserStats() = default;
    virtual bool IsInitialised() const = 0;
    virtual bool SetAchievement(const std::string& id) = 0;
    virtual bool StoreStats() = 0;
};

// The client in use: a stand-in that is never initialised, unless one is injected.
class SteamUserStats {
public:
    static ISteamUserStats& Get();
    static void Inject(std::shared_ptr<ISteamUserStats> client);  // nullptr: back to the stand-in
};

// No Steam client: nothing is initialised, every call fails.
class SteamStandIn : public ISteamUserStats {
public:
    bool IsInitialised() const override { return false; }
    bool SetAchievement(const std::string&) override { return false; }
    bool StoreStats() override { return false; }
};

// An initialised client that records what it is asked; StoreStats fails `failStores` times.
class RecordingSteamUserStats : public ISteamUserStats {
public:
    bool initialised = true;
    int failStores = 0;
    std::vector<std::string> calls;  // "SetAchievement ID", "StoreStats ok", "StoreStats failed"

    bool IsInitialised() const override { return initialised; }
    bool SetAchievement(const std::string& id) override {
        calls.push_back("SetAchievement " + id);
        return initialised;
    }
    bool StoreStats() override {
        bool ok = initialised && failStores <= 0;
        if (failStores > 0) --failStores;
        calls.push_back(ok ? "StoreStats ok" : "StoreStats failed");
        return ok;
    }
};
