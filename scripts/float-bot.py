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
DASH_BPM = 100
STEP = 0.02


class Boy:
    def __init__(self, x, y, box):
        self.p = [x, y]
        self.h = [0.0, 0.0]  # the heading, at most 1 long
        self.acc = 0.0
        self.box = box
        self.speed = 12.0
        self.cooldown = 0.0

    def copy(self):
        b = Boy(self.p[0], self.p[1], self.box)
        b.h, b.acc, b.speed, b.cooldown = list(self.h), self.acc, self.speed, self.cooldown
        return b

    def frame(self, ax, ay, dash=False):
        self.acc += DT
        while self.acc + 1e-7 >= STEP:
            self.acc -= STEP
            if self.cooldown > 0:
                self.cooldown -= STEP
            vx, vy = self.h[0] * self.speed, self.h[1] * self.speed
            k = STEP * 0.983
            self.h = [self.h[0] - self.h[0] * k, self.h[1] - self.h[1] * k]
            self.speed += (12 - self.speed) * STEP * 0.9
            self.p[0] = min(max(self.p[0] + vx * STEP, self.box[0]), self.box[2])
            self.p[1] = min(max(self.p[1] + vy * STEP, self.box[1]), self.box[3])
        n = math.hypot(ax, ay)
        if dash and self.cooldown <= 0:
            self.speed = 21.6
            if n > 0.01:
                self.h = [ax / n, ay / n]
            else:
                m = math.hypot(*self.h)
                self.h = [self.h[0] / m, self.h[1] / m] if m else [0.0, 0.0]
            self.cooldown = 7.5 / DASH_BPM
        elif n > 0.01:
            if self.speed > 0.9 * 21.6:
                m = math.hypot(*self.h)
                self.h = [ax / n * m, ay / n * m]
            else:
                self.h = [self.h[0] + ax * 3 * DT, self.h[1] + ay * 3 * DT]
                m = math.hypot(*self.h)
                if m > 1:
                    self.h = [self.h[0] / m, self.h[1] / m]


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


def plan_lanes(arrivals, lane=2):
    """The lane for each row's arrival: fewest lanes crossed, each move given time enough."""
    best = {lane: (0, [])}
    prev_t = None
    for t, free in arrivals:
        nxt = {}
        for l0, (cost, seq) in best.items():
            for l1 in free:
                d = abs(l1 - l0)
                tight = d and prev_t is not None and t - prev_t < 0.25 + 0.22 * d
                c = cost + d + (100 if tight else 0)
                if l1 not in nxt or c < nxt[l1][0]:
                    nxt[l1] = (c, seq + [l1])
        best = nxt
        prev_t = t
    return min(best.values())[1]


def dodge(plan):
    """Stick, dash and key lines that take the boy from lane to lane for the wires."""
    global DASH_BPM
    DASH_BPM = plan.get("bpm", 100)
    boy = Boy(*plan["start"], plan["box"])
    boy.h = list(plan.get("heading", [0, 0]))
    off = plan["song0"]  # real time of song time 0
    y0 = plan["y0"]
    arrivals = [(a + off, free) for a, free in plan["arrivals"]]
    lanes = plan_lanes(arrivals)
    feet = lambda lane: y0 - (lane - 2) * 5 - 0.7
    out = []
    k = int(round(plan["from"] / DT))
    end = int(round(plan["to"] / DT))
    state = {"lane": 2, "settled": False, "ax": None, "ay": None}

    def emit(t, ax, ay, dash=False):
        at = max(0.0, t - 0.004)
        if ax != state["ax"]:
            out.append(f"{at:.4f} axis Horizontal {ax:g}")
        if ay != state["ay"]:
            out.append(f"{at:.4f} axis Vertical {ay:g}")
        if dash:
            out.append(f"{at:.4f} tap LeftShift")
        state["ax"], state["ay"] = ax, ay

    moves = []
    lane = 2
    for (t, _), l in zip(arrivals, lanes):
        if l != lane:
            moves.append((t, l))
        lane = l
    arrival_times = [t for t, _ in arrivals]
    mi = 0
    # settle in lane 2, then stop dead with a dash to the left
    while k <= end and not state["settled"]:
        t = k * DT
        dy = feet(2) - boy.p[1]
        if abs(dy) < 0.15 and abs(boy.h[1]) < 0.1:
            emit(t, -1, 0, True)
            boy.frame(-1, 0, True)
            state["settled"] = True
        else:
            vy = max(-11, min(11, 2.5 * dy))
            fade = (1 - STEP * 0.983) ** (DT / STEP)
            ay = round(max(-1.0, min(1.0, (vy / 12 - boy.h[1] * fade) / (3 * DT))) * 20) / 20
            ax = round(max(-1.0, min(1.0, (0 - boy.h[0] * fade) / (3 * DT))) * 20) / 20
            emit(t, ax, ay)
            boy.frame(ax, ay)
        k += 1
    lane = 2
    while k <= end and mi < len(moves):
        t = k * DT
        due, target = moves[mi]
        # leave once the wire before has passed
        before = max([a for a in arrival_times if a < due] or [-1e9])
        if t < before + 0.06 or t < due - 1.2:
            emit(t, -1, 0)
            boy.frame(-1, 0)
            k += 1
            continue
        goal = feet(target)
        d = 1 if goal > boy.p[1] else -1
        emit(t, 0, d, True)
        boy.frame(0, d, True)
        k += 1
        redash = 0
        while True:
            t = k * DT
            # turned away now, where would he stay?
            trial = boy.copy()
            trial.frame(-1, 0)
            stay = trial.p[1]
            go = boy.copy()
            go.frame(0, d)
            after = go.copy()
            after.frame(-1, 0)
            if abs(stay - goal) < abs(after.p[1] - goal) or (goal - go.p[1]) * d < 0:
                emit(t, -1, 0)
                boy.frame(-1, 0)
                k += 1
                break
            dash = boy.speed < 0.92 * 21.6 and boy.cooldown <= 0 and abs(goal - boy.p[1]) > 2.5
            emit(t, 0, d, dash)
            boy.frame(0, d, dash)
            k += 1
            redash += 1
        miss = boy.p[1] - goal
        print(f"# lane {lane}->{target} due {due:.2f} off {miss:+.2f}", file=sys.stderr)
        lane = target
        mi += 1
    while k <= end:
        emit(k * DT, -1, 0)
        boy.frame(-1, 0)
        k += 1
    out.append(f"{plan['to']:.4f} axis Horizontal 0")
    out.append(f"{plan['to']:.4f} axis Vertical 0")
    print("\n".join(out))


def main():
    plan = json.load(open(sys.argv[1]))
    if "arrivals" in plan:
        dodge(plan)
        return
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
    print(f"# the model ends at ({boy.p[0]:.3f}, {boy.p[1]:.3f}) heading ({boy.h[0]:.4f}, {boy.h[1]:.4f})", file=sys.stderr)


if __name__ == "__main__":
    main()
