#!/usr/bin/env python3
"""Writes the replays of the tears and wires levels (tests/replays/SceneLevel4c*.input and
SceneLevel4d*.input) with scripts/float-bot.py: the offer declined, the token touched, the boy
kept between the tear columns, carried along inside the death circle's ring, and taken from lane
to lane for the wires. The times of the phases are those the game's trace shows for these scenes.

    scripts/replays/stage4cd.py
"""
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
BOT = ROOT / "scripts" / "float-bot.py"
PATH_4C = [[2, 4], [1, 4], [0, 4], [7, 4], [6, 4], [6, 4], [5, 4], [4, 4], [3, 4], [2, 4]]
# the wires' box from the boy where the wires begin: 21 ahead of him, 46 wide
WIRES_LEFT, WIRES_RIGHT = 21 - 23, 21 + 23
PATH_4D = [[2, 5], [1, 4], [3, 4], [2, 4], [1, 4], [3, 4], [2, 4]]


def bot(plan):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(plan, f)
    out = subprocess.run([sys.executable, str(BOT), f.name], capture_output=True, text=True, check=True)
    return out.stdout.strip().splitlines()


def follow(start, t0, t1, box, steps, bpm, speed, origin=(0, 0)):
    return bot({"start": start, "from": t0, "to": t1, "box": box,
                "targets": [{"at": t0, "path": {"steps": steps, "bpm": bpm, "speed": speed, "origin": list(origin),
                                                "wait": 2 * 60 / bpm, "offset": [0, -0.7]}}]})


def hold(start, t0, t1, box, at):
    return bot({"start": start, "from": t0, "to": t1, "box": box, "targets": [{"at": t0, "point": list(at)}]})


def wire_arrivals(first=0):
    """Song times at which each spawned row reaches the boy, with its free lanes."""
    sys.path.insert(0, str(ROOT / "scripts" / "replays"))
    import re
    src = (ROOT / "stages" / "stage4" / "Level4d.cpp").read_text()
    body = src[src.index("const Run runs[]"):src.index("std::vector<VectorFloatString> rows;")]
    rows = []
    pat = r'One\(([\d.]+)f?, "([ x]{5})"\)|\{([\d.]+)f?, ([\d.]+)f?, ([\d.]+)f?, "([ x]{5})"\}'
    for m in re.finditer(pat, body):
        if m.group(1):
            rows.append((float(m.group(1)), m.group(2)))
        else:
            a, b, st = float(m.group(3)), float(m.group(4)), float(m.group(5))
            for k in range(round((b - a) / st) + 1):
                rows.append((a + k * st, m.group(6)))
    spawned = list(range(0, 91, 2)) + list(range(92, 293, 3))
    out = []
    for i in spawned:
        if i < first:
            continue
        s = rows[i][0] * 0.6 + 19.2 + 1
        if s < 146:
            out.append([s, [j for j, c in enumerate(rows[i][1]) if c == " "]])
    return out


def write(name, header, lines):
    path = ROOT / "tests" / "replays" / name
    path.write_text("".join("# " + h + "\n" for h in header) + "\n".join(lines) + "\n")
    print(path.relative_to(ROOT))


def level_4c():
    lock = [-12.5, -6, 12.5, 6]
    circle_box = [-42, -13.7, 42, 52.3]
    lines = ["0.3 tap Space"]
    lines += hold([3, -6], 0.5, 6, lock, (3, -2.6))
    lines += follow([3, -2.6], 81.0167, 115.5, circle_box, PATH_4C, 75, 5)
    lines.append("120 down Right")
    write("SceneLevel4c.input",
          ["SceneLevel4c in normal mode: Space declines the offer, the boy floats up into the token and",
           "waits between two tear columns while the song's tears fall, then rides inside the death",
           "circle's ring round its loop; after the finish he floats right into the dropped pin."], lines)


def level_4c_death():
    lock = [-12.5, -6, 12.5, 6]
    circle_box = [-42, -13.7, 42, 52.3]
    lines = ["0.3 tap Space"]
    lines += hold([3, -6], 0.5, 6, lock, (3, -2.6))
    # after the 22.4 s checkpoint, into the next column's tears
    lines += hold([3, -2.6], 24.0, 27, lock, (6, -2.6))
    # back at the spawn, between the columns, the song from 22.4 s
    lines += follow([3, -6], 84.9667, 119.5, circle_box, PATH_4C, 75, 5)
    lines.append("124 down Right")
    write("SceneLevel4c-death.input",
          ["SceneLevel4c in normal mode with a death: after the 22.4 s checkpoint the boy floats into the",
           "next column and a tear takes him; he comes back at the spawn with the song at 22.4 s, waits",
           "out the tears there, rides the circle's loop and floats into the pin."], lines)


def level_4d():
    start_box = [-12, -7, 12, 7]
    circle_box = [-15, -15, 102.6, 25]
    lines = ["0.3 tap Space"]
    lines += hold([0, -1], 0.5, 3, start_box, (0, 3.3))
    lines += follow([0, 3.3], 1.1667, 19.8, circle_box, PATH_4D, 100, 6)
    lines += bot({"start": [87.81, -0.705], "heading": [0.3794, 0.0006], "from": 19.7833, "to": 150, "bpm": 100,
                  "box": [WIRES_LEFT + 87.81, -14.205, WIRES_RIGHT + 87.81, 12.795], "song0": 1.1667, "y0": -0.705,
                  "arrivals": wire_arrivals()})
    lines.append("172 down Right")
    write("SceneLevel4d.input",
          ["SceneLevel4d in normal mode: Space declines the offer, the token starts the song and the",
           "boy rides inside the death circle's ring along its zigzag; then he dashes from lane to lane",
           "for the wires until 145 s, and after the finish floats right into the dropped pin."], lines)


def level_4d_death():
    start_box = [-12, -7, 12, 7]
    circle_box = [-15, -15, 102.6, 25]
    lines = ["0.3 tap Space"]
    lines += hold([0, -1], 0.5, 3, start_box, (0, 3.3))
    lines += follow([0, 3.3], 1.1667, 19.8, circle_box, PATH_4D, 100, 6)
    dodge = bot({"start": [87.81, -0.705], "heading": [0.3794, 0.0006], "from": 19.7833, "to": 150, "bpm": 100,
                 "box": [WIRES_LEFT + 87.81, -14.205, WIRES_RIGHT + 87.81, 12.795], "song0": 1.1667, "y0": -0.705,
                 "arrivals": wire_arrivals()})
    # past the 40.8 s checkpoint the boy stops dodging, and a wire takes him
    lines += [l for l in dodge if float(l.split()[0]) < 43.0]
    lines += ["43.0000 axis Horizontal 0", "43.0000 axis Vertical 0"]
    # back on the path's last node with the song at 40.8 s: the rows from row 36 on, every other
    # one to row 90 as the thinning left them
    lines += bot({"start": [87.6, 0], "from": 47.0833, "to": 178, "bpm": 100,
                  "box": [WIRES_LEFT + 87.6, -13.5, WIRES_RIGHT + 87.6, 13.5], "song0": 47.0667 - 40.8, "y0": 0,
                  "arrivals": [a for a in wire_arrivals(36) if a[0] > 42.4]})
    lines.append("200 down Right")
    write("SceneLevel4d-death.input",
          ["SceneLevel4d in normal mode with a death: past the 40.8 s wires checkpoint the boy stops",
           "dodging and a wire takes him; he comes back on the path's last node with the song at 40.8 s",
           "and dodges the rest of the wires, then floats into the pin."], lines)


if __name__ == "__main__":
    level_4c()
    level_4c_death()
    level_4d()
    level_4d_death()
