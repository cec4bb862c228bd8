/*
 * Runs engine tests against a scripted host whose calls can be read back, with preferences kept in
 * a temporary folder. SetUp remembers the previous data folder, and TearDown puts it back and
 * reloads the preferences, so values from the temporary folder do not carry over.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/host/Host.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "platform/store/Files.hpp"
#include "platform/store/PlayerPrefs.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/TempDir.hpp"

// An engine test with a scripted host and preferences in a fresh folder.
class HostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        oldData_ = Folders::persistentDataPath();
        Folders::SetPersistentData(data_.path());
        PlayerPrefs::Reload();
        HostInbox::Clear();
        auto h = std::make_unique<ScriptedHost>();
        // The raw pointer is taken before the move, because Host owns the object afterwards; don't
        // use it after Host::Reset().
        host = h.get();
        Host::SetBackend(std::move(h));
    }
    void TearDown() override {
        EngineTest::TearDown();
        HostInbox::Clear();
        Host::Reset();
        Folders::SetPersistentData(oldData_);
        PlayerPrefs::Reload();
    }
    // Host methods called so far, in order.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (auto& c : host->calls()) out.push_back(c.second);
        return out;
    }
    int LogCount(const std::string& line) const {
        int n = 0;
        // Adds one for each line equal to the whole text, whatever its level.
        for (auto& l : logs) n += l.line == line;
        return n;
    }
    ScriptedHost* host = nullptr;

private:
    TempDir data_;
    std::string oldData_;
};
