#!/usr/bin/env python3
"""Stage 4, the floating place at dusk, in the house style (content/art/STYLE.md): the stage's
palette (importable by the level scripts' own art: `from stage4 import *`), the backdrop of a
dusk sky with the setting sun and banks of cloud below, and the pieces that drift in the
background (islets of slate rock, cloud drifts, a scatter of early stars).
Writes content/art/stage4/s4-*.svg."""
import math, os, random

INK = "#1B1A22"
WARN, WARN_LIT, WARN_SH = "#E8402A", "#FF7A5C", "#A62616"
# dusk: sky top / bottom, far, near, ground base / lit / shade, edge
SKY_TOP, SKY_BOTTOM = "#5B3E6E", "#E08A6A"
FAR, NEAR = "#7A5478", "#4E3553"
SLATE, SLATE_LIT, SLATE_SH = "#5C4650", "#735A64", "#3E2E36"
EDGE = "#8A6E7A"
SUN, SUN_LIT = "#F6B36A", "#FFE0A8"
CLOUD, CLOUD_LIT, CLOUD_SH = "#C98C8E", "#E6ADA2", "#8E5E74"
STAR = "#FFF1D6"
# the feelings: grief, joy, rage (rage's red stays apart from the warning colour)
GRIEF, GRIEF_LIT, GRIEF_SH = "#5E86C8", "#8FB0E6", "#3D5E96"
JOY, JOY_LIT, JOY_SH = "#F2C230", "#FFE58A", "#B8861A"
RAGE, RAGE_LIT, RAGE_SH = "#9C4A8C", "#C470B2", "#6E2E63"
PICKUP, PICKUP_LIT, PICKUP_SH = "#3FB6E8", "#9BE3FF", "#1F7FAF"

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art", "stage4")


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n'


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(pa, pb))


def bank(w, y, amp, n, seed):
    """A band of cloud tops across the whole width, meeting itself at the edges."""
    rnd = random.Random(seed)
    d = f"M0,{y}"
    for i in range(n):
        x0, x1 = w * i / n, w * (i + 1) / n
        top = y - amp * (0.6 + 0.4 * rnd.random())
        d += f" Q{(x0 + x1) / 2:.0f},{top:.0f} {x1:.0f},{y}"
    return d


def backdrop():
    """19.2 x 10.8, repeating left to right: the dusk sky, the sun going down behind cloud banks."""
    w, h = 1920, 1080
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{SKY_TOP}"/>'
            f'<stop offset="0.75" stop-color="{SKY_BOTTOM}"/><stop offset="1" stop-color="{mix(SKY_BOTTOM, SUN, 0.4)}"/></linearGradient>'
            f'<radialGradient id="glow"><stop offset="0" stop-color="{SUN_LIT}" stop-opacity="0.7"/>'
            f'<stop offset="1" stop-color="{SUN}" stop-opacity="0"/></radialGradient>')
    g = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    g += f'<circle cx="960" cy="760" r="420" fill="url(#glow)"/>'
    g += f'<circle cx="960" cy="760" r="130" fill="{SUN}"/><circle cx="930" cy="730" r="92" fill="{SUN_LIT}" fill-opacity="0.45"/>'
    rnd = random.Random(4)
    for _ in range(40):
        x, y = rnd.uniform(0, w), rnd.uniform(20, 380)
        g += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(1.5, 3.5):.1f}" fill="{STAR}" fill-opacity="{rnd.uniform(0.3, 0.8):.2f}"/>'
    for y, amp, n, col, seed in ((800, 90, 9, mix(FAR, SKY_BOTTOM, 0.45), 1), (880, 80, 12, FAR, 2), (970, 70, 15, NEAR, 3)):
        g += f'<path d="{bank(w, y, amp, n, seed)} L{w},{h} L0,{h} Z" fill="{col}"/>'
    return svg(w, h, g, defs)


def islet(seed, w=360, h=240):
    """A floating islet of slate, far away: flat top, tapering underside, lit upper left."""
    rnd = random.Random(seed)
    top = 60
    pts = [(20, top), (w - 20, top)]
    for i in range(1, 6):
        x = w - 20 - (w - 40) * i / 6
        pts.append((x, top + (h - top - 20) * math.sin(math.pi * i / 6) * rnd.uniform(0.8, 1.0)))
    d = "M" + " L".join(f"{x:.0f},{y:.0f}" for x, y in pts) + " Z"
    g = f'<path d="{d}" fill="{FAR}" stroke="{mix(FAR, INK, 0.3)}" stroke-width="3" stroke-linejoin="round"/>'
    g += f'<path d="M{w / 2:.0f},{top} L{w - 20},{top} L{pts[2][0]:.0f},{pts[2][1]:.0f} L{pts[3][0]:.0f},{pts[3][1]:.0f} Z" fill="{mix(FAR, NEAR, 0.5)}"/>'
    g += f'<path d="M30,{top + 8} L{w / 2:.0f},{top + 8}" stroke="{mix(FAR, SKY_BOTTOM, 0.35)}" stroke-width="6" stroke-linecap="round"/>'
    g += f'<path d="M16,{top - 10} L{w - 16},{top - 10} L{w - 20},{top + 2} L20,{top + 2} Z" fill="{mix(EDGE, SKY_BOTTOM, 0.2)}"/>'
    return svg(w, h, g)


def drift():
    """A long drift of cloud, soft, no outline."""
    w, h = 520, 180
    g = f'<path d="{bank(w, 140, 70, 5, 9)} Q{w / 2},{170} 0,140 Z" fill="{CLOUD}" fill-opacity="0.85"/>'
    g += f'<path d="M40,150 Q{w / 2},{176} {w - 40},150 L{w - 60},158 Q{w / 2},{182} 60,158 Z" fill="{CLOUD_SH}" fill-opacity="0.7"/>'
    for x in (90, 230, 380):
        g += f'<path d="M{x - 40},{112} A44,44 0 0 1 {x + 10},{84}" fill="none" stroke="{CLOUD_LIT}" stroke-width="8" stroke-linecap="round"/>'
    return svg(w, h, g)


def stars():
    """A scatter of early stars to hang in the background, 4 x 3."""
    w, h = 400, 300
    rnd = random.Random(12)
    g = ""
    for _ in range(9):
        x, y, r = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20), rnd.uniform(5, 10)
        g += (f'<path d="M{x:.0f},{y - r * 2:.0f} Q{x:.0f},{y:.0f} {x + r * 2:.0f},{y:.0f} Q{x:.0f},{y:.0f} {x:.0f},{y + r * 2:.0f}'
              f' Q{x:.0f},{y:.0f} {x - r * 2:.0f},{y:.0f} Q{x:.0f},{y:.0f} {x:.0f},{y - r * 2:.0f} Z" fill="{STAR}" fill-opacity="0.8"/>')
    return svg(w, h, g)


FILES = {"s4-backdrop.svg": backdrop, "s4-islet-1.svg": lambda: islet(1), "s4-islet-2.svg": lambda: islet(5, 300, 260),
         "s4-drift.svg": drift, "s4-stars.svg": stars}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in FILES.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(make())


if __name__ == "__main__":
    main()
