#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Component;
struct RoutineState;

// A step routine: a coroutine owned by a component, started with Component::StartCoroutine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // `co_await SomeCo();` starts SomeCo on the same owner and waits until it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle h_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

enum class WaitKind { None, Frame, Seconds, Realtime, PhysicsSteps, Until, Routine };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;
    bool running = false;  // its frame is executing right now
    bool done = false;
    bool stopped = false;

    WaitKind wait = WaitKind::None;
    int64_t startFrame = 0;
    int64_t targetStep = 0;
    double target = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;
};

// What StartCoroutine returns: stop it with StopCoroutine, or co_await it from another routine.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    explicit operator bool() const { return !state_.expired(); }
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> State() const { return state_.lock(); }
    bool operator==(const Coroutine& o) const { return state_.lock() == o.state_.lock(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> state_;
};

// Waits. A wait always yields at least one frame (or physics step), even for 0 s.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    int steps = 1;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// The engine's routine scheduler.
namespace Routines {
std::shared_ptr<RoutineState> Start(Component* owner, Routine routine, std::string name);
void Stop(const std::shared_ptr<RoutineState>& s);
void ResumeFrameWaits();     // once a frame, after the frame step
void ResumePhysicsWaits();   // after each physics step
void Compact();              // end of frame: drops ended routines
size_t Count();              // live routines, for tests and benchmarks
void Clear();                // drops every routine (engine reset)
}  // namespace Routines
