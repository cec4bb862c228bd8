#!/usr/bin/env python3
"""Writes the game's songs as standard MIDI files from their readable scores.

    make-scores.py [--check] [FILE.song ...]    (default: content/audio/scores/*.song)

Each NAME.song beside its NAME.mid holds one song. --check writes nothing and fails when
a .mid differs from what its .song makes.

A .song file, line by line ('# ' starts a comment):

    tempo 120                 beats (quarter notes) per minute
    meter 4                   beats per bar
    lead 73 96                a part: GM program, velocity (lead, counter, harmony, bass)
    harmony 48 70 pad         ... the harmony's style: pad, arp, stab, strum, pulse
    bass 33 90 walk           ... the bass's style: root, pulse, walk, octave
    pattern A kick x...x...x...x... snare ....x.......x... hat x.x.x.x.x.x.x.x.
                              a drum bar: 4 steps a beat; x hit, X accent, o ghost, . rest
                              (kick snare hat open crash ride tom htom clap rim shaker tamb)
    section A                 a section: its chords, tunes and drums, bar by bar
      chords Am | F | C G     one or more chords a bar, sharing it evenly
      lead e5:1 g5:.5 a5:.5 b5:2 | ...   pitch:beats, r a rest; a pitch alone keeps the last length
      counter ...             a second tune, on its own channel
      drums A A A B           a pattern a bar ('-' a silent bar)
    form A A B A              the order of the sections: the song's length
    end 2                     beats of silence after the form (a one-shot's ring-out)
"""
import pathlib
import re
import struct
import sys

PPQ = 480
CHANNELS = {"lead": 0, "counter": 1, "harmony": 2, "bass": 3}
DRUMS = {"kick": 36, "snare": 38, "hat": 42, "open": 46, "crash": 49, "ride": 51, "tom": 45, "htom": 50,
         "clap": 39, "rim": 37, "shaker": 70, "tamb": 54}
STEP_VELOCITY = {"x": 96, "X": 120, "o": 56}
NOTE_BASE = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
             "sus4": (0, 5, 7), "sus2": (0, 2, 7), "dim": (0, 3, 6), "5": (0, 7), "add9": (0, 4, 7, 14),
             "m9": (0, 3, 7, 10, 14), "aug": (0, 4, 8)}


class SongError(Exception):
    pass


def pitch(tok):
    m = re.fullmatch(r"([a-g])([#b]?)(-?\d)", tok)
    if not m:
        raise SongError(f"bad pitch '{tok}' (like c4, f#5, bb3)")
    n = NOTE_BASE[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + n


def chord(sym):
    m = re.fullmatch(r"([A-G])([#b]?)(maj7|m7|m9|sus4|sus2|dim|aug|add9|m|7|5|)(?:/([A-G][#b]?))?", sym)
    if not m:
        raise SongError(f"bad chord '{sym}'")
    root = NOTE_BASE[m.group(1).lower()] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    bass = root
    if m.group(4):
        b = m.group(4)
        bass = NOTE_BASE[b[0].lower()] + {"#": 1, "b": -1}.get(b[1:], 0)
    return root % 12, QUALITIES[m.group(3)], bass % 12


def bars_of(text):
    return [b.strip() for b in text.split("|")]


class Song:
    def __init__(self):
        self.tempo = 120.0
        self.meter = 4
        self.parts = {}       # name -> (program, velocity, style)
        self.patterns = {}    # name -> {drum: steps}
        self.sections = {}    # name -> {key: text}
        self.form = []
        self.end = 0.0


def parse(text, where):
    song = Song()
    current = None
    for no, raw in enumerate(text.splitlines(), 1):
        line = re.split(r"(?:^|\s)#(?:\s|$)", raw, maxsplit=1)[0].strip()
        if not line:
            continue
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        try:
            if word == "tempo":
                song.tempo = float(rest)
            elif word == "meter":
                song.meter = int(rest)
            elif word in CHANNELS and current is None:
                f = rest.split()
                song.parts[word] = (int(f[0]), int(f[1]), f[2] if len(f) > 2 else "")
            elif word == "pattern":
                f = rest.split()
                if len(f) < 3 or len(f) % 2 == 0:
                    raise SongError("a pattern is a name, then drum and steps pairs")
                steps = {}
                for d, s in zip(f[1::2], f[2::2]):
                    if d not in DRUMS:
                        raise SongError(f"unknown drum '{d}'")
                    if len(s) != 4 * song.meter or set(s) - set(".xXo"):
                        raise SongError(f"drum '{d}' needs {4 * song.meter} steps of . x X o")
                    steps[d] = s
                song.patterns[f[0]] = steps
            elif word == "section":
                current = rest
                song.sections[current] = {}
            elif word in ("chords", "lead", "counter", "drums") and current is not None:
                song.sections[current][word] = rest
            elif word == "form":
                song.form = rest.split()
                current = None
            elif word == "end":
                song.end = float(rest)
            else:
                raise SongError(f"unknown line '{word}'")
        except (SongError, ValueError, IndexError) as e:
            raise SongError(f"{where}:{no}: {e}")
    for s in song.form:
        if s not in song.sections:
            raise SongError(f"{where}: the form names no section '{s}'")
    if not song.form:
        raise SongError(f"{where}: no form")
    return song


def section_bars(song, name, where):
    sec = song.sections[name]
    counts = set()
    for key in ("chords", "lead", "counter", "drums"):
        if key in sec:
            counts.add(len(bars_of(sec[key])) if key != "drums" else len(sec[key].split()))
    if len(counts) != 1:
        raise SongError(f"{where}: section {name}: its lines differ in bars ({sorted(counts)})")
    return counts.pop()


def tune(text, meter, where):
    """A tune's notes as (start beat, length, pitch) from the section's start."""
    notes, at, last = [], 0.0, 1.0
    for i, bar in enumerate(bars_of(text)):
        start = at
        for tok in bar.split():
            p, _, d = tok.partition(":")
            if d:
                last = eval_beats(d)
            if p != "r":
                notes.append((at, last, pitch(p)))
            at += last
        if abs(at - start - meter) > 1e-6:
            raise SongError(f"{where}: bar {i + 1} holds {at - start:g} beats, not {meter}")
    return notes


def eval_beats(d):
    if "/" in d:
        a, b = d.split("/")
        return float(a) / float(b)
    return float(d)


def voice(root, quality, octave):
    base = 12 * (octave + 1) + root
    return [base + q for q in quality]


def harmony_notes(style, chords_text, meter, where):
    out = []
    for i, bar in enumerate(bars_of(chords_text)):
        syms = bar.split()
        if not syms:
            raise SongError(f"{where}: bar {i + 1} has no chord")
        share = meter / len(syms)
        for k, s in enumerate(syms):
            root, q, _ = chord(s)
            t0 = i * meter + k * share
            tones = voice(root, q, 4 if root < 7 else 3)
            if style in ("pad", ""):
                out += [(t0, share, p, 0) for p in tones]
            elif style == "arp":
                seq = tones + [tones[0] + 12]
                steps = int(share * 2)
                out += [(t0 + j * 0.5, 0.5, seq[j % len(seq)], 0) for j in range(steps)]
            elif style == "stab":
                beats = [b for b in range(int(share)) if (k * share + b) % 2 == 1] or [0]
                out += [(t0 + b, 0.5, p, 0) for b in beats for p in tones]
            elif style == "strum":
                out += [(t0 + b, 0.9, p, -10 if b else 0) for b in range(int(share)) for p in tones]
            elif style == "pulse":
                out += [(t0 + j * 0.5, 0.4, p, -12 if j % 2 else 0) for j in range(int(share * 2)) for p in tones]
            else:
                raise SongError(f"{where}: unknown harmony style '{style}'")
    return out


def bass_notes(style, chords_text, meter, where):
    out = []
    for i, bar in enumerate(bars_of(chords_text)):
        syms = bar.split()
        share = meter / len(syms)
        for k, s in enumerate(syms):
            root, q, b = chord(s)
            t0 = i * meter + k * share
            r = 12 * 3 + b  # octave 2
            if r > 45:
                r -= 12
            if style in ("root", ""):
                out.append((t0, share, r, 0))
            elif style == "pulse":
                out += [(t0 + j * 0.5, 0.45, r, -15 if j % 2 else 0) for j in range(int(share * 2))]
            elif style == "octave":
                out += [(t0 + j * 0.5, 0.45, r + (12 if j % 2 else 0), -10 if j % 2 else 0)
                        for j in range(int(share * 2))]
            elif style == "walk":
                seq = [r, r + q[1 if len(q) > 2 else 0] if len(q) > 1 else r, r + 7, r + 12]
                out += [(t0 + j, 0.9, seq[j % 4], 0) for j in range(int(share))]
            else:
                raise SongError(f"{where}: unknown bass style '{style}'")
    return out


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(events, end_tick):
    """events: (tick, order, bytes); returns an MTrk chunk ending at end_tick."""
    events.sort(key=lambda e: (e[0], e[1]))
    data, last = bytearray(), 0
    for tick, _, msg in events:
        data += vlq(tick - last) + msg
        last = tick
    data += vlq(max(0, end_tick - last)) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def build(song, where):
    tick = lambda beats: round(beats * PPQ)
    lanes = {name: [] for name in CHANNELS}
    drums = []
    at = 0.0
    for name in song.form:
        sec = song.sections[name]
        bars = section_bars(song, name, f"{where}: section {name}")
        here = f"{where}: section {name}"
        for key in ("lead", "counter"):
            if key in sec:
                if key not in song.parts:
                    raise SongError(f"{here}: no '{key}' part declared")
                lanes[key] += [(at + s, d, p, 0) for s, d, p in tune(sec[key], song.meter, f"{here}: {key}")]
        if "chords" in sec:
            if "harmony" in song.parts:
                lanes["harmony"] += [(at + s, d, p, v) for s, d, p, v in
                                     harmony_notes(song.parts["harmony"][2], sec["chords"], song.meter, here)]
            if "bass" in song.parts:
                lanes["bass"] += [(at + s, d, p, v) for s, d, p, v in
                                  bass_notes(song.parts["bass"][2], sec["chords"], song.meter, here)]
        if "drums" in sec:
            for b, pat in enumerate(sec["drums"].split()):
                if pat == "-":
                    continue
                if pat not in song.patterns:
                    raise SongError(f"{here}: no drum pattern '{pat}'")
                for d, steps in song.patterns[pat].items():
                    for j, c in enumerate(steps):
                        if c != ".":
                            drums.append((at + b * song.meter + j * 0.25, DRUMS[d], STEP_VELOCITY[c]))
        at += bars * song.meter
    end_tick = tick(at + song.end)
    us = round(60_000_000 / song.tempo)
    chunks = [track([(0, 0, b"\xff\x51\x03" + us.to_bytes(3, "big")),
                     (0, 1, b"\xff\x58\x04" + bytes([song.meter, 2, 24, 8]))], end_tick)]
    for name, ch in CHANNELS.items():
        if name not in song.parts:
            continue
        program, velocity, _ = song.parts[name]
        ev = [(0, 0, bytes([0xC0 | ch, program])), (0, 1, bytes([0xB0 | ch, 7, 100])),
              (0, 2, bytes([0xB0 | ch, 10, [64, 84, 44, 64][ch]])), (0, 3, bytes([0xB0 | ch, 91, 40]))]
        for s, d, p, dv in lanes[name]:
            if not 0 <= p <= 127:
                raise SongError(f"{where}: a {name} note out of range")
            v = max(1, min(127, velocity + dv + (6 if abs(s % song.meter) < 1e-6 else 0)))
            on, off = tick(s), max(tick(s) + 1, tick(s + d) - 8)
            ev.append((on, 20, bytes([0x90 | ch, p, v])))
            ev.append((off, 10, bytes([0x80 | ch, p, 0])))
        chunks.append(track(ev, end_tick))
    if drums:
        ev = [(0, 0, bytes([0xB9, 7, 110])), (0, 1, bytes([0xB9, 91, 30]))]
        for s, n, v in drums:
            ev.append((tick(s), 20, bytes([0x99, n, v])))
            ev.append((tick(s) + PPQ // 8, 10, bytes([0x89, n, 0])))
        chunks.append(track(ev, end_tick))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ)
    return header + b"".join(chunks), (at + song.end) * 60 / song.tempo


def main(argv):
    check = "--check" in argv
    files = [pathlib.Path(a) for a in argv if a != "--check"]
    if not files:
        files = sorted((pathlib.Path(__file__).resolve().parent.parent / "content/audio/scores").glob("*.song"))
    bad = 0
    for f in files:
        try:
            data, seconds = build(parse(f.read_text(), str(f)), str(f))
        except SongError as e:
            print(f"make-scores: {e}", file=sys.stderr)
            bad += 1
            continue
        out = f.with_suffix(".mid")
        if check:
            if not out.exists() or out.read_bytes() != data:
                print(f"make-scores: {out} is not what {f.name} makes", file=sys.stderr)
                bad += 1
            continue
        out.write_bytes(data)
        print(f"{out.name}\t{seconds:.4f} s")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
