#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A standard MIDI file (format 0 or 1) read into one list of channel events in seconds.
// The score's length is where its last track ends, so a song's clip is exactly as long
// as its score says; its tempo map turns beats into seconds.
class MidiScore {
public:
    struct Event {
        double time = 0;  // seconds from the start
        uint8_t status = 0, data1 = 0, data2 = 0;
        uint8_t channel() const { return status & 0x0F; }
        uint8_t kind() const { return status & 0xF0; }  // 0x80 note off, 0x90 note on, ...
    };

    // Null with `error` when the bytes are not a MIDI file we can play.
    static std::shared_ptr<const MidiScore> Parse(std::string_view bytes, std::string* error = nullptr);

    double length() const { return length_; }
    // The first tempo (beats of a quarter note per minute); 120 when the score sets none.
    double bpm() const { return bpm_; }
    // Seconds at `beat` (quarter notes from the start), through every tempo change.
    double BeatTime(double beat) const;
    int ticksPerBeat() const { return ppq_; }
    // Sorted by time; at one time, note-offs before note-ons.
    const std::vector<Event>& events() const { return events_; }
    // Index of the first event at or after `seconds`.
    size_t FirstAt(double seconds) const;

private:
    struct Tempo {
        uint64_t tick = 0;
        double seconds = 0;  // at `tick`
        double secondsPerTick = 0;
    };
    double TickTime(uint64_t tick) const;
    int ppq_ = 480;
    double length_ = 0, bpm_ = 120;
    std::vector<Tempo> tempos_;
    std::vector<Event> events_;
};
