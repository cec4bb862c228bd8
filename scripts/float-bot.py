#!/usr/bin/env python3
"""Steers the floating boy of stage 4 through a list of targets and writes the stick moves as
replay lines: a model of the floating movement (a frame adds the stick times 3 to the heading,
a physics step of 0.02 s moves the boy by heading x 12 and lets the heading fade), with the boy
pulled toward where each target wants him.

    float-bot.py PLAN.json > part.input

PLAN: {"start": [x, y], "from": seconds, "to": seconds, "box": [minx, miny, maxx, maxy],
       "targets": [{"at": seconds, "path": {...}} or {"at": seconds, "point": [x, y]}, ...]}
A "path" target follows the death circle: {"steps": [[code, beats], ...], "bpm": N, "speed": u,
"origin": [x, y], "wait": seconds before it moves, "offset": [dx, dy] from its centre}. A "lanes"
target dodges rows: {"lanes": [[seconds, [free lanes]], ...], "y0": lane 2's y, "x": x}.
"""
import json
import math
import sys

DT = 1 / 60
STEP = 0.02


class Boy:
    def __init__(self, x, y, box):
        self.p = [x, y]
        self.h = [0.0, 0.0]  # the heading, at most 1 long
        self.acc = 0.0
        self.box = box

    def frame(self, ax, ay):
        self.acc += DT
        while self.acc + 1e-7 >= STEP:
            self.acc -= STEP
            vx, vy = self.h[0] * 12, self.h[1] * 12
            k = STEP * 0.983
            self.h = [self.h[0] - self.h[0] * k, self.h[1] - self.h[1] * k]
            self.p[0] = min(max(self.p[0] + vx * STEP, self.box[0]), self.box[2])
            self.p[1] = min(max(self.p[1] + vy * STEP, self.box[1]), self.box[3])
        if math.hypot(ax, ay) > 0.01:
            self.h = [self.h[0] + ax * 3 * DT, self.h[1] + ay * 3 * DT]
            n = math.hypot(*self.h)
            if n > 1:
                self.h = [self.h[0] / n, self.h[1] / n]


def path_point(target, t):
    """The circle's centre and velocity `t` seconds after its run started."""
    nodes = [tuple(target["origin"])]
    for code, beats in target["steps"]:
        a = math.radians(90 - 45 * int(code))
        length = target["speed"] * int(beats) * 60 / target["bpm"]
        x, y = nodes[-1]
        nodes.append((x + length * math.cos(a), y + length * math.sin(a)))
    s = max(0.0, t - target["wait"]) * target["speed"]
    for (x0, y0), (x1, y1) in zip(nodes, nodes[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        if s <= seg:
            f = s / seg if seg else 0
            v = (0.0, 0.0) if t < target["wait"] else ((x1 - x0) / seg * target["speed"], (y1 - y0) / seg * target["speed"])
            return (x0 + (x1 - x0) * f, y0 + (y1 - y0) * f), v
        s -= seg
    return nodes[-1], (0.0, 0.0)


def lane_point(target, t):
    """Where the boy should be for the rows to come: the free lane nearest his last one."""
    lanes = target["lanes"]
    y0 = target["y0"]
    lane = target.get("lane", 2)
    for at, free in lanes:
        if at >= t - 0.05:
            # plan: the lane of the next row he can reach, staying in a lane free for the rows after
            lane = min(free, key=lambda i: abs(i - lane))
            break
        lane = min(free, key=lambda i: abs(i - lane))
    target["lane"] = lane
    return (target["x"], y0 - (lane - 2) * 5), (0.0, 0.0)


def main():
    plan = json.load(open(sys.argv[1]))
    boy = Boy(*plan["start"], plan["box"])
    targets = sorted(plan["targets"], key=lambda g: g["at"])
    out = []
    last = (None, None)
    k = int(round(plan["from"] / DT))
    end = int(round(plan["to"] / DT))
    gain = plan.get("gain", 2.0)
    while k <= end:
        t = k * DT
        g = None
        for cand in targets:
            if cand["at"] <= t:
                g = cand
        if g is None:
            boy.frame(0, 0)
            k += 1
            continue
        if "path" in g:
            (px, py), (vx, vy) = path_point(g["path"], t - g["at"])
            ox, oy = g["path"].get("offset", [0, 0])
            px, py = px + ox, py + oy
        elif "lanes" in g:
            (px, py), (vx, vy) = lane_point(g, t)
        else:
            (px, py), (vx, vy) = tuple(g["point"]), (0.0, 0.0)
        dvx = vx + gain * (px - boy.p[0])
        dvy = vy + gain * (py - boy.p[1])
        n = math.hypot(dvx, dvy)
        if n > 11.5:
            dvx, dvy = dvx / n * 11.5, dvy / n * 11.5
        # the heading wanted after this frame's steps, and the stick that makes it
        fade = (1 - STEP * 0.983) ** (DT / STEP)
        ax = (dvx / 12 - boy.h[0] * fade) / (3 * DT)
        ay = (dvy / 12 - boy.h[1] * fade) / (3 * DT)
        ax = round(max(-1.0, min(1.0, ax)) * 20) / 20
        ay = round(max(-1.0, min(1.0, ay)) * 20) / 20
        at = max(0.0, t - 0.004)
        if ax != last[0]:
            out.append(f"{at:.4f} axis Horizontal {ax:g}")
        if ay != last[1]:
            out.append(f"{at:.4f} axis Vertical {ay:g}")
        last = (ax, ay)
        boy.frame(ax, ay)
        k += 1
    out.append(f"{plan['to']:.4f} axis Horizontal 0")
    out.append(f"{plan['to']:.4f} axis Vertical 0")
    print("\n".join(out))
    print(f"# the model ends at ({boy.p[0]:.2f}, {boy.p[1]:.2f})", file=sys.stderr)


if __name__ == "__main__":
    main()
