#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The phone host seam. The game calls argument-less methods of a host class by name; the host
// calls back named methods of a game object with one text. A real phone build plugs its own
// back end in here.
class HostBackend {
public:
    virtual ~HostBackend() = default;
    // Makes a fresh instance of `hostClass` and calls `method` on it with no arguments.
    // The error text on failure, nothing on success.
    virtual std::optional<std::string> CallVoid(std::string_view hostClass, std::string_view method) = 0;
    // Once a frame, on the main thread, before the inbox is drained (real seconds since start).
    virtual void Update(double now) { (void)now; }
};

// Every call fails: there is no host.
class NullHost : public HostBackend {
public:
    std::optional<std::string> CallVoid(std::string_view, std::string_view) override { return "no host"; }
};

struct HostMessage {
    std::string object, method, text;
};

// Callbacks from the host. Any thread may post; the engine drains the inbox on the main thread
// at the start of each frame and hands each message to the receiver registered under its
// object name. A message for a name nobody registered is logged and dropped.
class HostInbox {
public:
    using Receiver = std::function<void(const std::string& method, const std::string& text)>;
    static void Post(HostMessage m);
    static void Register(const std::string& object, Receiver receiver);
    static void Unregister(const std::string& object);
    static void Drain();
    static size_t Pending();
    static void Clear();  // tests: drops the messages and the receivers
};

// The back end of this run. Without one set, the one the default maker gives (no host when
// nobody set a maker).
class Host {
public:
    using Maker = std::function<std::unique_ptr<HostBackend>()>;
    static HostBackend& Backend();
    static void SetBackend(std::unique_ptr<HostBackend> backend);
    static void SetDefaultBackend(Maker maker);
    static void Reset();  // tests: back to the default
    // A call through the back end, traced as "host_call".
    static std::optional<std::string> Call(std::string_view hostClass, std::string_view method);
};
