#!/usr/bin/env python3
"""How much slack each jump of a level's replay has.

For every jump press of a replay (a `down J` with its `up J`, or a `tap J`), shift that one
press frame by frame, earlier and later, replay the level headless each time, and count the
frames at which the level still finishes with no more deaths than the unshifted replay. The
search goes outwards from the replay's own frame and stops on each side at the first frame
that fails (or at --reach frames), so a window is the run of good frames around the press.

    scripts/jump-windows.py build/voviv tests/replays/SceneLevel1a.input [more.input ...]
        [--mode normal] [--reach 15] [--jobs 4] [--only N] [--content DIR]

Prints one line per press (its line in the file, its time, the frames that still finish
before and after it, the window) and each replay's tightest window. A window of 2 x reach + 1
means at least that much.
"""
import argparse
import concurrent.futures as futures
import json
import os
import re
import subprocess
import sys
import tempfile

FRAME = 1.0 / 60.0


def parse(path):
    """The replay's lines, and its jump presses as (index of the down line, index of its up line or None)."""
    lines = open(path, encoding="utf-8").read().splitlines()
    events = []  # (line index, time, verb, key)
    for i, line in enumerate(lines):
        body = line.split("#", 1)[0].split()
        if len(body) >= 3 and re.fullmatch(r"-?[0-9.]+", body[0]):
            events.append((i, float(body[0]), body[1], body[2]))
    presses = []
    for n, (i, t, verb, key) in enumerate(events):
        if key != "J":
            continue
        if verb == "tap":
            presses.append((i, None))
        elif verb == "down":
            up = next((j for j, tt, v, k in events[n + 1:] if k == "J" and v == "up"), None)
            presses.append((i, up))
    return lines, presses


def shifted(lines, press, frames):
    out = list(lines)
    for i in press:
        if i is None:
            continue
        body = out[i].split("#", 1)[0].split()
        t = max(0.0, float(body[0]) + frames * FRAME)
        out[i] = f"{t:.4f} " + " ".join(body[1:])
    return "\n".join(out) + "\n"


def scene_of(path):
    name = os.path.basename(path)
    return re.sub(r"(-[a-z]+)?\.input$", "", name)


EXTRA = []  # arguments for every run (--content)


def play(binary, scene, mode, text, frames):
    """(finished, deaths) of one headless run of `scene` on the input `text`."""
    with tempfile.TemporaryDirectory(prefix="jump-window-") as d:
        script = os.path.join(d, "in.input")
        trace = os.path.join(d, "trace.jsonl")
        with open(script, "w", encoding="utf-8") as f:
            f.write(text)
        cmd = [binary, "--headless", "--scene", scene, "--mode", mode, "--input", script, "--trace", trace,
               "--seed", "1", "--data-dir", os.path.join(d, "data"), "--app-dir", os.path.join(d, "app"),
               "--frames", str(frames), "--until-scene", "SceneLoadingLevel"] + EXTRA
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        finished = deaths = 0
        last = 0
        if os.path.exists(trace):
            for line in open(trace, encoding="utf-8"):
                try:
                    e = json.loads(line)
                except ValueError:
                    continue
                last = e.get("frame", last)
                if e.get("event") == "level_finished":
                    finished += 1
                elif e.get("event") == "death":
                    deaths += 1
        return finished > 0, deaths, last


def measure(binary, path, mode, reach, jobs, only):
    lines, presses = parse(path)
    scene = scene_of(path)
    ok, base_deaths, base_frames = play(binary, scene, mode, "\n".join(lines) + "\n", 20000)
    if not ok:
        print(f"{path}: the replay itself does not finish", file=sys.stderr)
        return None
    limit = base_frames + 600

    def good(press, k):
        fin, deaths, _ = play(binary, scene, mode, shifted(lines, press, k), limit)
        return fin and deaths <= base_deaths

    results = []
    chosen = [p for n, p in enumerate(presses) if only is None or n in only]
    with futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        def side(press, sign):
            # probe a few frames at once, then keep the run of good ones from the press outwards
            count = 0
            k = 1
            while k <= reach:
                batch = list(range(k, min(reach, k + jobs - 1) + 1))
                oks = list(pool.map(lambda kk: good(press, sign * kk), batch))
                for passed in oks:
                    if not passed:
                        return count
                    count += 1
                k = batch[-1] + 1
            return count

        for press in chosen:
            before = side(press, -1)
            after = side(press, +1)
            t = float(lines[press[0]].split()[0])
            results.append((press[0] + 1, t, before, after, before + after + 1))
            print(f"{os.path.basename(path)}:{press[0] + 1} J at {t:.3f} s: {before} earlier, {after} later, "
                  f"window {before + after + 1}", flush=True)
    if results:
        tight = min(results, key=lambda r: r[4])
        print(f"{os.path.basename(path)}: tightest window {tight[4]} frames (line {tight[0]}, {tight[1]:.3f} s)", flush=True)
    return results


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binary")
    ap.add_argument("replays", nargs="+")
    ap.add_argument("--mode", default="normal")
    ap.add_argument("--reach", type=int, default=15, help="frames to try on each side (default 15)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", type=lambda s: {int(x) for x in s.split(",")}, default=None,
                    help="comma-separated indexes (from 0) of the presses to measure")
    ap.add_argument("--content", help="the content folder the game reads (default: its own)")
    args = ap.parse_args()
    if args.content:
        EXTRA.extend(["--content", args.content])
    failed = False
    for path in args.replays:
        if measure(args.binary, path, args.mode, args.reach, args.jobs, args.only) is None:
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
