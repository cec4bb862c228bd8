/*
 * Carries calls out to the host and its callbacks back in. Calls go straight to the current back
 * end on the caller's thread, while callbacks wait in a mutex-guarded queue until a frame begins;
 * the hook then updates the back end and drains the queue to the receivers. The mutex covers the
 * queue alone, so receivers and the back end must be changed on the main thread.
 */
#include "platform/host/Host.hpp"

#include <deque>
#include <map>
#include <mutex>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/Trace.hpp"

namespace {
std::mutex& InboxMutex() {
    static std::mutex m;
    return m;
}
std::deque<HostMessage>& Queue() {
    static std::deque<HostMessage> q;
    return q;
}
std::map<std::string, HostInbox::Receiver, std::less<>>& Receivers() {
    static std::map<std::string, HostInbox::Receiver, std::less<>> r;
    return r;
}
std::unique_ptr<HostBackend>& Current() {
    static std::unique_ptr<HostBackend> b;
    return b;
}

// The static's initialiser runs once, even under concurrent first calls, so the frame hook is
// added a single time.
void EnsureHooked() {
    static const bool hooked = [] {
        Engine::Get().AddHook(EnginePhase::FrameBegin, [] {
            // Update comes first, so what the back end posts during it is delivered in the same
            // frame.
            Host::Backend().Update(Time::unscaledTimeExact());
            HostInbox::Drain();
        });
        return true;
    }();
    (void)hooked;
}

Host::Maker& DefaultMaker() {
    static Host::Maker m;
    return m;
}

std::unique_ptr<HostBackend> MakeDefault() {
    if (DefaultMaker()) return DefaultMaker()();
    return std::make_unique<NullHost>();
}
}  // namespace

void HostInbox::Post(HostMessage m) {
    EnsureHooked();
    std::lock_guard<std::mutex> lock(InboxMutex());
    Queue().push_back(std::move(m));
}

void HostInbox::Register(const std::string& object, Receiver receiver) {
    EnsureHooked();
    Receivers()[object] = std::move(receiver);
}

void HostInbox::Unregister(const std::string& object) { Receivers().erase(object); }

void HostInbox::Drain() {
    std::deque<HostMessage> batch;
    {
        std::lock_guard<std::mutex> lock(InboxMutex());
        // Swapping empties the queue and frees the lock before a receiver runs, so a receiver may
        // Post without deadlock; its message waits for the next Drain.
        batch.swap(Queue());
    }
    for (auto& m : batch) {
        Trace::Event("host_callback").Str("method", m.method).Str("text", m.text);
        auto it = Receivers().find(m.object);
        if (it == Receivers().end()) {
            Debug::LogWarning("host callback for unknown object '" + m.object + "' dropped: " + m.method);
            continue;
        }
        // A copy: the receiver may unregister itself while it runs.
        Receiver r = it->second;
        r(m.method, m.text);
    }
}

size_t HostInbox::Pending() {
    std::lock_guard<std::mutex> lock(InboxMutex());
    return Queue().size();
}

void HostInbox::Clear() {
    {
        std::lock_guard<std::mutex> lock(InboxMutex());
        Queue().clear();
    }
    Receivers().clear();
}

HostBackend& Host::Backend() {
    EnsureHooked();
    // Made on first use, so a default maker set before then still counts; after Reset the next
    // call makes a back end again.
    if (!Current()) Current() = MakeDefault();
    return *Current();
}

void Host::SetBackend(std::unique_ptr<HostBackend> backend) {
    EnsureHooked();
    Current() = std::move(backend);
}

void Host::SetDefaultBackend(Maker maker) { DefaultMaker() = std::move(maker); }

void Host::Reset() { Current().reset(); }

std::optional<std::string> Host::Call(std::string_view hostClass, std::string_view method) {
    std::optional<std::string> error = Backend().CallVoid(hostClass, method);
    auto e = Trace::Event("host_call");
    e.Str("class", hostClass).Str("method", method);
    if (error)
        e.Str("error", *error);
    else
        e.Null("error");
    return error;
}
