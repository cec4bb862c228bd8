/*
 * Runs component coroutines. Each gets a RoutineState in one shared list, and its co_await
 * expressions record there what it waits for. ResumeFrameWaits() and ResumePhysicsWaits() go
 * through the list and resume routines whose wait is over, while a routine waiting on another is
 * woken by Finish() or Stop() of that one. Compact() drops the finished entries afterwards.
 */
#include "platform/core/Routine.hpp"

#include <cmath>

#include "platform/core/Component.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Guard.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace {
// Slack for rounding in the clock values, so a wait that is due isn't put off by a frame.
constexpr double kTimeEpsilon = 1e-6;

std::vector<std::shared_ptr<RoutineState>>& All() {
    static std::vector<std::shared_ptr<RoutineState>> all;
    return all;
}

// Must not run while the coroutine is executing. Clearing awaited and until also lets go of what
// they hold.
void DestroyFrame(RoutineState& s) {
    if (s.handle) {
        s.handle.destroy();
        s.handle = nullptr;
    }
    s.done = true;
    s.awaited.reset();
    s.until = nullptr;
}

void Resume(const std::shared_ptr<RoutineState>& s);

void Finish(const std::shared_ptr<RoutineState>& s) {
    // The exception lives in the promise, inside the frame, so it has to be reported before
    // DestroyFrame().
    if (s->handle && s->handle.promise().error)
        GuardedCall(s->owner, ("routine " + s->name).c_str(),
                    [&] { std::rethrow_exception(s->handle.promise().error); });
    DestroyFrame(*s);
    // Moved out so that resumed code can't change the list during the loop. A waiter that has
    // since turned to another wait is passed over.
    auto waiters = std::move(s->waiters);
    for (auto& w : waiters)
        if (auto ws = w.lock())
            if (ws->wait == WaitKind::Routine && ws->awaited == s) Resume(ws);
}

void Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->stopped || s->running || !s->handle) return;
    s->wait = WaitKind::None;
    s->until = nullptr;
    s->awaited.reset();
    // While this is set, Stop() leaves the frame alone; the stopped branch below frees it once the
    // coroutine has suspended.
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done())
        Finish(s);
    else if (s->stopped)
        DestroyFrame(*s);
}

RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

void SetFrameWait(RoutineState& s, WaitKind kind) {
    s.wait = kind;
    // ResumeFrameWaits() asks for a later frame than this one, so even a wait of 0 seconds lasts
    // until the next frame.
    s.startFrame = Time::frameCount();
}
}  // namespace

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineState& ps = StateOf(parent);
    Coroutine c = ps.owner->StartCoroutine(std::move(child));
    auto cs = c.State();
    if (ps.stopped) return true;  // the child stopped us: the scheduler frees our frame
    // False lets the parent go on without suspending, as there is nothing left to wait for.
    if (!cs || cs->done || cs->stopped) return false;
    ps.wait = WaitKind::Routine;
    ps.awaited = cs;
    // The parent holds the child strongly and the child holds the parent weakly, so the two don't
    // keep each other alive.
    cs->waiters.push_back(ps.weak_from_this());
    return true;
}

void Coroutine::await_suspend(Routine::Handle h) {
    RoutineState& ps = StateOf(h);
    auto cs = state_.lock();
    ps.wait = WaitKind::Routine;
    ps.awaited = cs;
    if (cs) cs->waiters.push_back(ps.weak_from_this());
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = StateOf(h);
    SetFrameWait(s, WaitKind::Seconds);
    // Negative, NaN and infinite values count as 0. At frame time 2.0, 0.5 seconds gives a target
    // of 2.5.
    double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    s.target = Time::frameTimeExact() + t;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineState& s = StateOf(h);
    SetFrameWait(s, WaitKind::Realtime);
    double t = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    s.target = Time::unscaledTimeExact() + t;
}

void NextFrame::await_suspend(Routine::Handle h) const { SetFrameWait(StateOf(h), WaitKind::Frame); }

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    RoutineState& s = StateOf(h);
    SetFrameWait(s, WaitKind::PhysicsSteps);
    // At least one step: at step 100, steps = 0 gives 101 and steps = 3 gives 103.
    s.targetStep = Engine::Get().StepCount() + (steps > 0 ? steps : 1);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineState& s = StateOf(h);
    SetFrameWait(s, WaitKind::Until);
    s.until = condition;
}

void WaitWhile::await_suspend(Routine::Handle h) {
    RoutineState& s = StateOf(h);
    SetFrameWait(s, WaitKind::Until);
    // Copied so that the lambda doesn't refer to the awaiter, and negated so that WaitKind::Until
    // serves both.
    auto cond = condition;
    s.until = [cond] { return !cond(); };
}

namespace Routines {

// Runs the routine up to its first wait before returning, so the state may already be done. It is
// listed before that, so code the routine calls can find it. owner must not be null.
std::shared_ptr<RoutineState> Start(Component* owner, Routine routine, std::string name) {
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.Release();
    s->owner = owner;
    s->name = std::move(name);
    // Awaiters reach their state through this pointer, so it must be set before the first
    // Resume().
    s->handle.promise().state = s.get();
    All().push_back(s);
    owner->routines_.push_back(s);
    Resume(s);
    return s;
}

void Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done || s->stopped) return;
    s->stopped = true;
    if (!s->running) DestroyFrame(*s);
    // Whoever waited on it goes on at the next routine pass rather than inside this call.
    auto waiters = std::move(s->waiters);
    for (auto& w : waiters)
        if (auto ws = w.lock())
            if (ws->wait == WaitKind::Routine && ws->awaited == s) {
                ws->awaited.reset();
                ws->wait = WaitKind::Frame;
                // One frame back, so a pass still to come in this frame picks it up: in frame 10
                // this is 9.
                ws->startFrame = Time::frameCount() - 1;
            }
}

void ResumeFrameWaits() {
    const int64_t frame = Time::frameCount();
    auto& all = All();
    // Indexed because a resumed routine can start others and grow the vector, which would
    // invalidate iterators. The copied pointer keeps the state alive meanwhile.
    for (size_t i = 0; i < all.size(); ++i) {
        std::shared_ptr<RoutineState> s = all[i];
        if (s->done || s->stopped || s->running || frame <= s->startFrame) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::Frame: ready = true; break;
            case WaitKind::Seconds: ready = Time::frameTimeExact() + kTimeEpsilon >= s->target; break;
            case WaitKind::Realtime: ready = Time::unscaledTimeExact() + kTimeEpsilon >= s->target; break;
            case WaitKind::Until:
                ready = true;  // a failing condition ends the wait
                GuardedCall(s->owner, ("the wait condition of routine " + s->name).c_str(),
                            [&] { ready = !s->until || s->until(); });
                break;
            default: break;
        }
        if (ready) Resume(s);
    }
}

void ResumePhysicsWaits() {
    const int64_t steps = Engine::Get().StepCount();
    auto& all = All();
    for (size_t i = 0; i < all.size(); ++i) {
        std::shared_ptr<RoutineState> s = all[i];
        if (s->done || s->stopped || s->running || s->wait != WaitKind::PhysicsSteps) continue;
        if (steps >= s->targetStep) Resume(s);
    }
}

// Belongs between passes, since erasing shifts the entries that the resume loops index. A stopped
// routine that is still running stays until its frame is freed.
void Compact() {
    auto& all = All();
    std::erase_if(all, [](const std::shared_ptr<RoutineState>& s) { return s->done || (s->stopped && !s->running); });
}

size_t Count() {
    size_t n = 0;
    for (auto& s : All())
        if (!s->done && !s->stopped) ++n;
    return n;
}

// Wakes no waiters. A running routine keeps its frame, because destroying a coroutine that isn't
// suspended is undefined behavior.
void Clear() {
    auto& all = All();
    for (auto& s : all)
        if (!s->running) DestroyFrame(*s);
    all.clear();
}

}  // namespace Routines
