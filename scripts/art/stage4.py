#!/usr/bin/env python3
"""Stage 4, the floating place at dusk, in the house style (content/art/STYLE.md): the stage's
palette (importable by the level scripts' own art: `from stage4 import *`), the backdrop of a
dusk sky with the setting sun and banks of cloud below, and the pieces that drift in the
background (islets of slate rock, cloud drifts, a scatter of early stars); the boy's three
feelings seen from the front and from behind, the feeling token, and the death circle: its
flowers (their petals the lethal part), eyes, pupils, grief's arrow and the central eye.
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


# ---- the feelings, the token and the death circle

KINDS = {"grief": (GRIEF, GRIEF_LIT, GRIEF_SH), "joy": (JOY, JOY_LIT, JOY_SH), "rage": (RAGE, RAGE_LIT, RAGE_SH)}


def feeling_body(kind):
    """The figure's outline in a 300 x 360 frame: grief a drooping drop, joy a round sun-child,
    rage a spiky flame."""
    if kind == "grief":
        return "M150,30 C120,90 60,150 60,230 C60,300 100,340 150,340 C200,340 240,300 240,230 C240,150 180,90 150,30 Z"
    if kind == "joy":
        return "M150,60 C230,60 270,130 270,200 C270,280 215,340 150,340 C85,340 30,280 30,200 C30,130 70,60 150,60 Z"
    return ("M70,330 C40,280 40,200 70,150 L80,200 L100,90 L130,170 L150,30 L170,170 L200,90 L220,200 L230,150"
            " C260,200 260,280 230,330 Z")


def feeling(kind, front=True):
    """3 x 3.6: one of the boy's feelings, seen from the front (its face) or from behind."""
    base, lit, sh = KINDS[kind]
    if not front:
        base, lit, sh = mix(base, NEAR, 0.35), mix(lit, NEAR, 0.35), mix(sh, NEAR, 0.35)
    d = feeling_body(kind)
    g = ""
    if kind == "joy":
        for i in range(8):
            a = 2 * math.pi * i / 8
            x0, y0 = 150 + math.cos(a) * 128, 200 + math.sin(a) * 128
            x1, y1 = 150 + math.cos(a) * 150, 200 + math.sin(a) * 150
            g += f'<line x1="{x0:.0f}" y1="{y0:.0f}" x2="{x1:.0f}" y2="{y1:.0f}" stroke="{lit}" stroke-width="10" stroke-linecap="round"/>'
    g += f'<path d="{d}" fill="{base}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<path d="M215,230 C215,300 185,325 150,330 C200,335 235,300 236,240 Z" fill="{sh}"/>'
    g += f'<path d="M92,210 C95,160 120,130 140,110" fill="none" stroke="{lit}" stroke-width="12" stroke-linecap="round"/>'
    if front:
        # two round eyes and the mark of the feeling under them
        for x in (120, 180):
            g += f'<ellipse cx="{x}" cy="220" rx="16" ry="20" fill="{STAR}" stroke="{INK}" stroke-width="4"/>'
            g += f'<circle cx="{x + 3}" cy="{224}" r="8" fill="{INK}"/>'
        if kind == "grief":
            g += f'<path d="M106,194 L134,200 M194,194 L166,200" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
            g += f'<path d="M186,250 C180,262 180,270 186,274 C192,270 192,262 186,250 Z" fill="{GRIEF_LIT}" stroke="{INK}" stroke-width="3"/>'
            g += f'<path d="M132,282 Q150,270 168,282" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
        elif kind == "joy":
            g += f'<path d="M122,268 Q150,298 178,268" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
            for x in (96, 204):
                g += f'<ellipse cx="{x}" cy="256" rx="14" ry="8" fill="{mix(JOY, WARN_LIT, 0.25)}" fill-opacity="0.6"/>'
        else:
            g += f'<path d="M100,188 L136,204 M200,188 L164,204" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
            g += f'<path d="M126,282 L138,272 L150,282 L162,272 L174,282" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    else:
        g += f'<path d="M120,250 Q150,236 180,250" fill="none" stroke="{mix(sh, INK, 0.3)}" stroke-width="2.5" stroke-linecap="round"/>'
    return svg(300, 360, g)


def token():
    """1.2 x 1.2: a feeling's token, a glowing orb in the pick-up colour with a heart in it."""
    defs = (f'<radialGradient id="glow"><stop offset="0.55" stop-color="{PICKUP_LIT}" stop-opacity="0.6"/>'
            f'<stop offset="1" stop-color="{PICKUP_LIT}" stop-opacity="0"/></radialGradient>')
    g = '<circle cx="60" cy="60" r="58" fill="url(#glow)"/>'
    g += f'<circle cx="60" cy="60" r="36" fill="{PICKUP}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M60,94 A34,34 0 0 0 94,60 L86,60 A26,26 0 0 1 60,86 Z" fill="{PICKUP_SH}"/>'
    g += f'<path d="M38,52 A24,24 0 0 1 56,34" fill="none" stroke="{PICKUP_LIT}" stroke-width="6" stroke-linecap="round"/>'
    g += (f'<path d="M60,78 C40,64 40,48 50,46 C56,45 59,50 60,53 C61,50 64,45 70,46 C80,48 80,64 60,78 Z"'
          f' fill="{STAR}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    return svg(120, 120, g)


def flower(kind, beat=False):
    """2.2 x 2.2: a flower of the death circle, its petals the lethal part in the warning
    colour round a disk of the feeling's colour that holds the eye. On the beat the petals open."""
    base, lit, sh = KINDS[kind]
    c, n = 110, {"grief": 6, "joy": 8, "rage": 5}[kind]
    reach = 104 if beat else 92
    g = ""
    for i in range(n):
        a = 2 * math.pi * i / n + (0.3 if beat else 0)
        tx, ty = c + math.cos(a) * reach, c + math.sin(a) * reach
        w = 0.5 if kind != "rage" else 0.35
        lx, ly = c + math.cos(a - w) * 46, c + math.sin(a - w) * 46
        rx, ry = c + math.cos(a + w) * 46, c + math.sin(a + w) * 46
        if kind == "rage":
            d = f"M{lx:.0f},{ly:.0f} L{tx:.0f},{ty:.0f} L{rx:.0f},{ry:.0f} Z"
        else:
            d = f"M{lx:.0f},{ly:.0f} Q{tx + math.cos(a - 1.2) * 20:.0f},{ty + math.sin(a - 1.2) * 20:.0f} {tx:.0f},{ty:.0f} Q{tx + math.cos(a + 1.2) * 20:.0f},{ty + math.sin(a + 1.2) * 20:.0f} {rx:.0f},{ry:.0f} Z"
        g += f'<path d="{d}" fill="{WARN}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        mx, my = c + math.cos(a) * (reach - 26), c + math.sin(a) * (reach - 26)
        g += f'<circle cx="{mx:.0f}" cy="{my:.0f}" r="7" fill="{WARN_LIT if i % 2 else WARN_SH}"/>'
    g += f'<circle cx="{c}" cy="{c}" r="50" fill="{base}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M{c + 40},{c + 28} A50,50 0 0 1 {c - 10},{c + 49} A44,44 0 0 0 {c + 38},{c + 20} Z" fill="{sh}"/>'
    g += f'<path d="M{c - 34},{c - 14} A36,36 0 0 1 {c - 8},{c - 36}" fill="none" stroke="{lit}" stroke-width="6" stroke-linecap="round"/>'
    return svg(220, 220, g)


def eye(state):
    """1.2 x 0.8: an eye of the circle, open (its white, the pupil is its own sprite), half shut
    in a wink, or closed."""
    w, h = 120, 80
    if state == "open":
        g = f'<path d="M8,40 Q60,-6 112,40 Q60,86 8,40 Z" fill="{STAR}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        g += f'<path d="M20,46 Q60,72 100,46 Q60,80 20,46 Z" fill="{mix(STAR, FAR, 0.35)}"/>'
    elif state == "half":
        g = f'<path d="M8,40 Q60,14 112,40 Q60,70 8,40 Z" fill="{STAR}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        g += f'<path d="M8,40 Q60,4 112,40 Q60,24 8,40 Z" fill="{mix(RAGE, NEAR, 0.5)}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    else:
        g = f'<path d="M8,40 Q60,70 112,40" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
        for x in (30, 60, 90):
            g += f'<path d="M{x},{56 if x == 60 else 52} L{x - 4 if x < 60 else x + 4 if x > 60 else x},{68}" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
    return svg(w, h, g)


def big_eye(state):
    """2.4 x 2.4: the central eye's white, round so that its pupil stays on it however far it
    leans; half shut in a wink, or closed under its lid."""
    c, r = 120, 100
    white = (f'<circle cx="{c}" cy="{c}" r="{r}" fill="{STAR}" stroke="{INK}" stroke-width="5"/>'
             f'<path d="M{c - 86},{c + 50} A{r},{r} 0 0 0 {c + 86},{c + 50} A{r - 12},{r - 12} 0 0 1 {c - 86},{c + 50} Z"'
             f' fill="{mix(STAR, FAR, 0.35)}"/>')
    lid = mix(RAGE, NEAR, 0.5)
    if state == "open":
        g = white
    elif state == "half":
        g = white + (f'<path d="M{c - r},{c} A{r},{r} 0 0 1 {c + r},{c} Q{c},{c + 30} {c - r},{c} Z" fill="{lid}"'
                     f' stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    else:
        g = f'<circle cx="{c}" cy="{c}" r="{r}" fill="{lid}" stroke="{INK}" stroke-width="5"/>'
        g += f'<path d="M{c - 80},{c + 6} Q{c},{c + 56} {c + 80},{c + 6}" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
        for x, lx in ((c - 46, -8), (c, 0), (c + 46, 8)):
            y = c + 30 if x == c else c + 24
            g += f'<path d="M{x},{y} L{x + lx},{y + 22}" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
    return svg(240, 240, g)


def pupil():
    """0.4 x 0.4: the pupil, with its glint upper left."""
    g = f'<circle cx="20" cy="20" r="16" fill="{INK}"/><circle cx="14" cy="14" r="5" fill="{STAR}"/>'
    return svg(40, 40, g)


def arrow():
    """0.8 x 0.3: the small arrow grief's flower points along the heading."""
    g = f'<path d="M4,11 L52,11 L52,3 L76,15 L52,27 L52,19 L4,19 Z" fill="{GRIEF_LIT}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
    return svg(80, 30, g)


def eyeball():
    """2.4 x 2.4: the circle's central eye, an orb round the eye the level opens and closes."""
    defs = (f'<radialGradient id="aura"><stop offset="0.6" stop-color="{SUN_LIT}" stop-opacity="0.35"/>'
            f'<stop offset="1" stop-color="{SUN_LIT}" stop-opacity="0"/></radialGradient>')
    g = '<circle cx="120" cy="120" r="118" fill="url(#aura)"/>'
    g += f'<circle cx="120" cy="120" r="84" fill="{NEAR}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M184,160 A84,84 0 0 1 80,196 A76,76 0 0 0 178,150 Z" fill="{mix(NEAR, INK, 0.4)}"/>'
    g += f'<path d="M62,90 A66,66 0 0 1 100,52" fill="none" stroke="{mix(NEAR, SKY_BOTTOM, 0.4)}" stroke-width="8" stroke-linecap="round"/>'
    return svg(240, 240, g, defs)


def pin():
    """1.6 x 4: the pin that drops at the end of the circle's path, in the finish colour; the
    boy floats to it to leave."""
    gold, gold_lit, gold_sh = "#F2C230", "#FFE58A", "#B8861A"
    g = f'<path d="M80,396 L64,150 L96,150 Z" fill="{mix(EDGE, INK, 0.2)}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<circle cx="80" cy="80" r="70" fill="{gold}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M130,120 A70,70 0 0 1 40,136 A62,62 0 0 0 124,110 Z" fill="{gold_sh}"/>'
    g += f'<path d="M36,64 A48,48 0 0 1 70,28" fill="none" stroke="{gold_lit}" stroke-width="10" stroke-linecap="round"/>'
    g += (f'<path d="M80,112 C52,92 50,66 64,62 C72,60 78,66 80,72 C82,66 88,60 96,62 C110,66 108,92 80,112 Z"'
          f' fill="{STAR}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    return svg(160, 400, g)


FILES = {"s4-backdrop.svg": backdrop, "s4-islet-1.svg": lambda: islet(1), "s4-islet-2.svg": lambda: islet(5, 300, 260),
         "s4-drift.svg": drift, "s4-stars.svg": stars, "s4-token.svg": token, "s4-pupil.svg": pupil,
         "s4-grief-arrow.svg": arrow, "s4-eyeball.svg": eyeball, "s4-pin.svg": pin}
for _k in KINDS:
    FILES[f"s4-feeling-{_k}-front.svg"] = lambda k=_k: feeling(k, True)
    FILES[f"s4-feeling-{_k}-back.svg"] = lambda k=_k: feeling(k, False)
    FILES[f"s4-flower-{_k}.svg"] = lambda k=_k: flower(k)
    FILES[f"s4-flower-{_k}-beat.svg"] = lambda k=_k: flower(k, True)
for _s in ("open", "half", "closed"):
    FILES[f"s4-eye-{_s}.svg"] = lambda s=_s: eye(s)
    FILES[f"s4-big-eye-{_s}.svg"] = lambda s=_s: big_eye(s)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in FILES.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(make())


if __name__ == "__main__":
    main()
