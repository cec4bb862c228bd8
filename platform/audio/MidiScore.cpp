/*
 * Turns the bytes of a MIDI file into a time-sorted event list, a tempo map and a length. Parse
 * checks the header, then ReadTrack gathers the events and tempo changes of all tracks in ticks,
 * into shared lists. Only when every track is read can ticks become seconds, because a tempo
 * change in one track applies to them all. TickTime and BeatTime then look times up in the
 * finished map.
 */
#include "platform/audio/MidiScore.hpp"

#include <algorithm>

namespace {
constexpr size_t kMaxEvents = 1u << 21;
constexpr uint64_t kMaxTicks = 1ull << 40;

// A big-endian cursor with a sticky failure flag: a read past the end clears ok and yields 0, so
// callers may read several values and test ok afterwards.
struct Reader {
    std::string_view b;
    size_t at = 0;
    bool ok = true;
    size_t left() const { return b.size() - at; }
    uint8_t U8() {
        if (at >= b.size()) return ok = false, 0;
        return static_cast<uint8_t>(b[at++]);
    }
    uint32_t Big(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | U8();
        return v;
    }
    // Seven bits per byte, high bit set while more follow, at most four bytes: 0x81 0x48 gives 1 *
    // 128 + 72 = 200.
    uint32_t Vlq() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t c = U8();
            v = v << 7 | (c & 0x7F);
            if (!(c & 0x80)) return v;
        }
        return ok = false, 0;
    }
    void Skip(size_t n) {
        if (n > left()) ok = false, at = b.size();
        else at += n;
    }
};

struct RawEvent {
    uint64_t tick;
    uint32_t order;  // file order, for a stable sort
    uint8_t status, d1, d2;
};

bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// Appends one track's events with absolute ticks, summed from the deltas. endTick only grows, so
// over all calls it ends as the latest track end.
bool ReadTrack(Reader& r, size_t end, std::vector<RawEvent>& out, std::vector<std::pair<uint64_t, uint32_t>>& tempos,
               uint64_t& endTick, std::string* error) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (r.ok && r.at < end) {
        tick += r.Vlq();
        if (tick > kMaxTicks) return Fail(error, "a track runs too long");
        uint8_t s = r.U8();
        if (s == 0xFF) {
            uint8_t type = r.U8();
            uint32_t len = r.Vlq();
            // The min keeps the unsigned subtraction from wrapping when the cursor already stands
            // past end.
            if (len > end - std::min(end, r.at)) return Fail(error, "a meta event runs past its track");
            if (type == 0x51 && len == 3) {
                uint32_t us = r.Big(3);
                if (us == 0) return Fail(error, "a tempo of 0");
                tempos.emplace_back(tick, us);
            } else if (type == 0x2F) {
                r.Skip(len);
                endTick = std::max(endTick, tick);
                // An end-of-track event finishes the track even if bytes follow it in the chunk.
                r.at = end;
                return r.ok;
            } else {
                r.Skip(len);
            }
            continue;
        }
        if (s == 0xF0 || s == 0xF7) {
            r.Skip(r.Vlq());
            continue;
        }
        uint8_t d1;
        if (s & 0x80) {
            if (s >= 0xF0) return Fail(error, "a system event inside a track");
            running = s;
            d1 = r.U8();
        } else {
            // A byte below 0x80 here is already the first data byte, and the last channel status
            // applies again.
            if (!running) return Fail(error, "running status with no status before it");
            d1 = s;
            s = running;
        }
        uint8_t kind = s & 0xF0;
        // Program change (0xC0) and channel pressure (0xD0) carry a single data byte; reading a
        // second would swallow the start of the next event.
        uint8_t d2 = (kind == 0xC0 || kind == 0xD0) ? 0 : r.U8();
        if ((d1 | d2) & 0x80) return Fail(error, "a data byte above 127");
        // A note-on with velocity 0 means note-off, so 0x93 is stored as 0x83 and sorts as one.
        // running keeps 0x93 for the events that follow.
        if (kind == 0x90 && d2 == 0) s = static_cast<uint8_t>(0x80 | (s & 0x0F));
        if (out.size() >= kMaxEvents) return Fail(error, "too many events");
        out.push_back({tick, static_cast<uint32_t>(out.size()), s, d1, d2});
    }
    endTick = std::max(endTick, tick);
    return r.ok || Fail(error, "a track is cut short");
}
}  // namespace

std::shared_ptr<const MidiScore> MidiScore::Parse(std::string_view bytes, std::string* error) {
    Reader r{bytes};
    if (bytes.substr(0, 4) != "MThd") return Fail(error, "not a MIDI file (no MThd)"), nullptr;
    r.at = 4;
    uint32_t hlen = r.Big(4);
    if (hlen < 6 || hlen > r.left()) return Fail(error, "a short MIDI header"), nullptr;
    size_t afterHeader = r.at + hlen;
    uint16_t format = static_cast<uint16_t>(r.Big(2));
    uint16_t tracks = static_cast<uint16_t>(r.Big(2));
    uint16_t division = static_cast<uint16_t>(r.Big(2));
    if (format > 1) return Fail(error, "MIDI format " + std::to_string(format) + " (0 or 1 only)"), nullptr;
    if (division == 0 || (division & 0x8000)) return Fail(error, "time code division is not supported"), nullptr;
    // Jumps by the stated header length, so a header longer than the six bytes read is accepted.
    r.at = afterHeader;

    auto score = std::make_shared<MidiScore>();
    score->ppq_ = division;
    std::vector<RawEvent> raw;
    std::vector<std::pair<uint64_t, uint32_t>> tempos;
    uint64_t endTick = 0;
    int found = 0;
    // Chunks other than MTrk are skipped and not counted. Fewer tracks than the header promises
    // are accepted, as long as there is one.
    while (found < tracks && r.left() >= 8) {
        std::string_view id = bytes.substr(r.at, 4);
        r.at += 4;
        uint32_t len = r.Big(4);
        if (len > r.left()) return Fail(error, "a track runs past the end of the file"), nullptr;
        size_t end = r.at + len;
        if (id == "MTrk") {
            ++found;
            if (!ReadTrack(r, end, raw, tempos, endTick, error)) return nullptr;
        }
        r.at = end;
    }
    if (found == 0) return Fail(error, "no track"), nullptr;

    // The tempo map: the last change at a tick wins.
    std::stable_sort(tempos.begin(), tempos.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The entry at tick 0, half a second per beat, is there before any change, so each lookup
    // finds a tempo at or before its tick.
    score->tempos_.push_back({0, 0, 500000e-6 / division});
    for (auto& [tick, us] : tempos) {
        Tempo& last = score->tempos_.back();
        // Each entry stores the seconds at which it begins. With 480 ticks per beat, a change to
        // 250000 at tick 960 starts at 1.0 s, and tick 1440 then falls at 1.0 + 480 * 0.25 / 480 =
        // 1.25 s.
        double at = last.seconds + static_cast<double>(tick - last.tick) * last.secondsPerTick;
        if (tick == last.tick) last.secondsPerTick = us * 1e-6 / division;
        else score->tempos_.push_back({tick, at, us * 1e-6 / division});
    }
    // A change at tick 0 has overwritten the default by now; if the first change comes later, this
    // stays 120.
    score->bpm_ = 60.0 / (score->tempos_.front().secondsPerTick * division);

    // Note-offs go first at a tick so that the end of one note cannot cut off the same note struck
    // again at that moment. File order settles the rest.
    std::stable_sort(raw.begin(), raw.end(), [](const RawEvent& a, const RawEvent& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        bool aOff = (a.status & 0xF0) == 0x80, bOff = (b.status & 0xF0) == 0x80;
        if (aOff != bOff) return aOff;
        return a.order < b.order;
    });
    score->events_.reserve(raw.size());
    for (const RawEvent& e : raw) score->events_.push_back({score->TickTime(e.tick), e.status, e.d1, e.d2});
    score->length_ = score->TickTime(endTick);
    if (!(score->length_ > 0)) return Fail(error, "the score has no length"), nullptr;
    return score;
}

double MidiScore::TickTime(uint64_t tick) const {
    auto it = std::upper_bound(tempos_.begin(), tempos_.end(), tick, [](uint64_t t, const Tempo& m) { return t < m.tick; });
    const Tempo& m = *(it - 1);
    return m.seconds + static_cast<double>(tick - m.tick) * m.secondsPerTick;
}

// Takes fractional beats, and returns 0 for NaN as well as for zero and negative beats. Beyond the
// last change its tempo simply goes on.
double MidiScore::BeatTime(double beat) const {
    if (!(beat > 0)) return 0;
    double tick = beat * ppq_;
    auto it = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                               [](double t, const Tempo& m) { return t < static_cast<double>(m.tick); });
    const Tempo& m = *(it - 1);
    return m.seconds + (tick - static_cast<double>(m.tick)) * m.secondsPerTick;
}

// With events at 0, 0.5, 0.5 and 1, a time of 0.5 gives index 1; a time after the last event gives
// the size of the list.
size_t MidiScore::FirstAt(double seconds) const {
    auto it = std::lower_bound(events_.begin(), events_.end(), seconds,
                               [](const Event& e, double t) { return e.time < t; });
    return static_cast<size_t>(it - events_.begin());
}
