// The phone host's readers: a scripted host's timeline and the desktop host's settings file.
// Oracle: any text reads or is refused with a message, and what reads plays without harm.
#include "platform/host/Host.hpp"
#include "platform/host/ScriptedHost.hpp"
#include "edition/DesktopHost.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::Quiet(VOVIV_SOURCE_CONTENT);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    HostInbox::Clear();
    std::string error;
    if (auto host = ScriptedHost::Parse(text, "fuzz.host", &error)) {
        if (!error.empty()) fuzz::Violated("a timeline that reads came with an error");
        for (const auto& e : host->events()) {
            host->Update(e.time);
            (void)host->CallVoid("HostClass", e.method);
        }
        HostInbox::Drain();
    } else if (error.empty()) {
        fuzz::Violated("a refused timeline has no message");
    }

    const fuzz::fs::path settings = fuzz::Scratch() / "desktop_host.json";
    fuzz::Write(settings, data, size);
    error.clear();
    if (auto s = DesktopHost::LoadSettings(settings.string(), &error)) {
        const std::string hostClass = s->hostClass, startup = s->startupMethod;
        DesktopHost host(std::move(*s));
        (void)host.CallVoid(hostClass, startup);
        (void)host.CallVoid("elsewhere", "nothing");
        HostInbox::Drain();
    } else if (error.empty()) {
        fuzz::Violated("a refused settings file has no message");
    }
    HostInbox::Clear();
    return 0;
}
