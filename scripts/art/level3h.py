#!/usr/bin/env python3
"""The cloud walk of stage 3's last level, in the house style (content/art/STYLE.md): the cloud
that carries the boy and its dispersing look, the floating thorn ball, the rock islands, the
thorny canopy far below (the lethal drop) and the backdrop of peaks over a sea of cloud.
Writes content/art/stage3/s3h-*.svg."""
import math, os, random

INK = "#1B1A22"
WARN, WARN_LIT, WARN_SH = "#E8402A", "#FF7A5C", "#A62616"
CLOUD, CLOUD_LIT, CLOUD_SH = "#F4EADB", "#FFFBF2", "#D9C7B0"
CLAY, CLAY_LIT, CLAY_SH = "#8C5A43", "#A5735A", "#633D2D"
EDGE = "#B98A5E"
LEAF, LEAF_LIT, LEAF_SH = "#4F6B3A", "#66834B", "#364A27"
SKY_TOP, SKY_BOTTOM, FAR, NEAR = "#E0A86A", "#F5DFB0", "#C79A78", "#9E6E57"

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art", "stage3")


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n'


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(pa, pb))


def puffs(w, top, bottom, n, seed):
    """A cloud outline: a row of round puffs over a flat underside."""
    rnd = random.Random(seed)
    xs = [w * (i + 0.5) / n for i in range(n)]
    d = f"M8,{bottom}"
    for i, x in enumerate(xs):
        r = (w / n) * rnd.uniform(0.55, 0.75)
        y = top + r + rnd.uniform(-4, 6) * (1 if i % 2 else 0.4)
        d += f" L{x - r:.1f},{y:.1f} A{r:.1f},{r:.1f} 0 0 1 {x + r:.1f},{y:.1f}"
    d += f" L{w - 8},{bottom} Q{w / 2:.1f},{bottom + 10} 8,{bottom} Z"
    return d


def wisps():
    """What is left of a dispersed cloud: a few faint wisps."""
    w, h = 240, 100
    g = ""
    for x, y, r in ((50, 50, 16), (124, 40, 20), (190, 56, 14)):
        g += f'<ellipse cx="{x}" cy="{y}" rx="{r * 2}" ry="{r * 0.6:.1f}" fill="{CLOUD_LIT}" fill-opacity="0.18"/>'
    return svg(w, h, g)


def cloud(thin=False):
    """2.4 x 1.0; the walkable top a quarter down (y 25 of 100)."""
    w, h = 240, 100
    d = puffs(w, 10, 78, 5, 7)
    if thin:
        g = f'<path d="{d}" fill="{CLOUD}" fill-opacity="0.45" stroke="{INK}" stroke-opacity="0.35" stroke-width="4" stroke-linejoin="round"/>'
        for x, y, r in ((40, 40, 10), (120, 30, 13), (196, 46, 9)):
            g += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{CLOUD_LIT}" fill-opacity="0.5"/>'
        return svg(w, h, g)
    g = f'<path d="{d}" fill="{CLOUD}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<path d="M20,70 Q120,88 220,70 L214,76 Q120,92 26,76 Z" fill="{CLOUD_SH}"/>'
    for x, y, r in ((44, 36, 12), (104, 28, 14), (168, 34, 12)):
        g += f'<path d="M{x - r},{y + 4} A{r},{r} 0 0 1 {x + r * 0.4:.1f},{y - r * 0.8:.1f}" fill="none" stroke="{CLOUD_LIT}" stroke-width="6" stroke-linecap="round"/>'
    return svg(w, h, g)


def thornball():
    """1.0 x 1.0: a floating ball of bramble, its thorns in the warning colour."""
    w = h = 100
    g = ""
    for i in range(10):
        a = 2 * math.pi * i / 10 + 0.2
        bx, by = 50 + math.cos(a) * 26, 50 + math.sin(a) * 26
        tx, ty = 50 + math.cos(a) * 47, 50 + math.sin(a) * 47
        nx, ny = -math.sin(a) * 8, math.cos(a) * 8
        g += (f'<path d="M{bx - nx:.1f},{by - ny:.1f} L{tx:.1f},{ty:.1f} L{bx + nx:.1f},{by + ny:.1f} Z" fill="{WARN}"'
              f' stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    g += f'<circle cx="50" cy="50" r="29" fill="{LEAF}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M30,42 A22,22 0 0 1 48,26" fill="none" stroke="{LEAF_LIT}" stroke-width="6" stroke-linecap="round"/>'
    g += f'<path d="M70,58 A22,22 0 0 1 54,75" fill="none" stroke="{LEAF_SH}" stroke-width="7" stroke-linecap="round"/>'
    g += f'<path d="M34,60 Q50,40 66,52 M40,34 Q56,50 46,70" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
    return svg(w, h, g)


def island():
    """6 x 3: a floating rock with a flat clay top (the surface a tenth down) and a tapering underside."""
    w, h = 600, 300
    g = (f'<path d="M6,30 L594,30 L570,90 L520,150 L430,210 L330,290 L260,230 L170,180 L80,110 Z" fill="{CLAY}"'
         f' stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    g += f'<path d="M330,290 L430,210 L520,150 L570,90 L594,30 L540,60 L470,150 L360,240 Z" fill="{CLAY_SH}"/>'
    g += f'<path d="M30,44 L300,44" stroke="{CLAY_LIT}" stroke-width="6" stroke-linecap="round"/>'
    for x, y, r in ((160, 100, 14), (300, 150, 18), (420, 110, 12), (250, 210, 10)):
        g += f'<ellipse cx="{x}" cy="{y}" rx="{r * 1.3:.1f}" ry="{r}" fill="{CLAY_LIT}" stroke="{INK}" stroke-width="2.5"/>'
    g += f'<path d="M0,22 L600,22 L600,40 L0,40 Z" fill="{EDGE}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    for x in range(20, 600, 46):
        g += f'<path d="M{x},24 q6,-14 12,0" fill="{LEAF}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
    return svg(w, h, g)


def canopy(thorns=True):
    """A 4 x 2 tile of treetops far below the clouds; where it kills, its thorn tips show."""
    w, h = 400, 200
    g = f'<rect y="70" width="{w}" height="130" fill="{LEAF_SH}"/>'
    rnd = random.Random(5)
    for i, x in enumerate(range(-20, 440, 60)):
        y = 40 + (i % 3) * 10
        g += f'<circle cx="{x}" cy="{y + 30}" r="44" fill="{LEAF}" stroke="{INK}" stroke-width="4"/>'
        g += f'<path d="M{x - 30},{y + 14} A34,34 0 0 1 {x},{y - 4}" fill="none" stroke="{LEAF_LIT}" stroke-width="6" stroke-linecap="round"/>'
    for x in range(10, 400, 40) if thorns else ():
        y = 26 + rnd.randint(0, 14)
        g += f'<path d="M{x - 9},{y + 16} L{x},{y - 14} L{x + 9},{y + 16} Z" fill="{WARN}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        g += f'<path d="M{x},{y - 8} L{x - 4},{y + 14} L{x},{y + 14} Z" fill="{WARN_LIT}"/>'
    return svg(w, h, g)


def canopy_fill():
    """A 4 x 2 tile of the deep leaves under the treetops, without a seam."""
    w, h = 400, 200
    g = f'<rect width="{w}" height="{h}" fill="{LEAF_SH}"/>'
    for x, y, r in ((40, 50, 30), (150, 120, 36), (260, 60, 28), (350, 150, 32), (90, 170, 24), (300, 10, 22)):
        for dx in (-w, 0, w):
            for dy in (-h, 0, h):
                g += f'<circle cx="{x + dx}" cy="{y + dy}" r="{r}" fill="{mix(LEAF_SH, LEAF, 0.35)}"/>'
    return svg(w, h, g)


def backdrop():
    """19.2 x 10.8, repeating left to right: far peaks over a sea of cloud, no outline."""
    w, h = 1920, 1080
    defs = (f'<linearGradient id="haze" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{SKY_BOTTOM}" stop-opacity="0"/>'
            f'<stop offset="1" stop-color="{SKY_BOTTOM}" stop-opacity="0.8"/></linearGradient>')
    g = ""
    for base, amp, col, seed in ((560, 160, mix(FAR, SKY_BOTTOM, 0.35), 1), (640, 120, FAR, 2)):
        rnd = random.Random(seed)
        pts = []
        k = [(1, rnd.uniform(0, 6.28)), (3, rnd.uniform(0, 6.28)), (5, rnd.uniform(0, 6.28))]
        for i in range(97):
            x = w * i / 96
            y = base - amp * (0.6 * abs(math.sin(math.pi * k[0][0] * x / w * 2 + k[0][1]))
                              + 0.3 * abs(math.sin(math.pi * k[1][0] * x / w * 2 + k[1][1]))
                              + 0.1 * math.sin(2 * math.pi * k[2][0] * x / w + k[2][1]))
            pts.append((x, y))
        d = "M0,1080 L" + " L".join(f"{x:.0f},{y:.0f}" for x, y in pts) + " L1920,1080 Z"
        g += f'<path d="{d}" fill="{col}"/>'
    g += f'<rect y="400" width="{w}" height="400" fill="url(#haze)"/>'
    # the sea of cloud the peaks stand in
    for row, (y, col) in enumerate(((720, mix(CLOUD, SKY_BOTTOM, 0.3)), (800, CLOUD), (900, mix(CLOUD, CLOUD_SH, 0.5)))):
        d = f"M0,{y + 40}"
        n = 12 + row * 2
        for i in range(n):
            x0, x1 = w * i / n, w * (i + 1) / n
            d += f" Q{(x0 + x1) / 2:.0f},{y - 50 + (i % 2) * 20} {x1:.0f},{y + 40}"
        d += f" L1920,1080 L0,1080 Z"
        g += f'<path d="{d}" fill="{col}"/>'
    return svg(w, h, g, defs)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {"s3h-cloud.svg": cloud(), "s3h-cloud-thin.svg": cloud(thin=True), "s3h-cloud-wisps.svg": wisps(), "s3h-thornball.svg": thornball(),
             "s3h-island.svg": island(), "s3h-canopy.svg": canopy(), "s3h-canopy-soft.svg": canopy(thorns=False), "s3h-canopy-fill.svg": canopy_fill(), "s3h-backdrop.svg": backdrop()}
    for name, text in files.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
