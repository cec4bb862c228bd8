#!/usr/bin/env python3
"""The boulder run of stage 3's third level, in the house style (content/art/STYLE.md): the
boulder hanging in its vines, rolling and broken, and the hole that opens in the ground.
Writes content/art/stage3/s3c-*.svg."""
import math, os

INK = "#1B1A22"
WARN, WARN_LIT, WARN_SH = "#E8402A", "#FF7A5C", "#A62616"
STONE, STONE_LIT, STONE_SH = "#7D7064", "#948679", "#5A5048"
CLAY, CLAY_LIT, CLAY_SH = "#8C5A43", "#A5735A", "#633D2D"
VINE, VINE_LIT, VINE_SH = "#5E7A3A", "#77954C", "#425A26"
WOOD, WOOD_LIT, WOOD_SH = "#9A7046", "#B88C5E", "#6E4E30"

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art", "stage3")


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            + body + "</svg>\n")


def boulder(cx, cy, r, cracked=False):
    """A round stone, lit upper left, with the glowing warning cracks that kill."""
    pts = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        rr = r * (0.95 + 0.05 * math.sin(3 * a + 1))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"
    g = f'<path d="{d}" fill="{STONE}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += (f'<path d="M{cx - r * 0.72:.1f},{cy - r * 0.2:.1f} A{r * 0.75:.1f},{r * 0.75:.1f} 0 0 1 {cx - r * 0.05:.1f},{cy - r * 0.78:.1f}"'
          f' fill="none" stroke="{STONE_LIT}" stroke-width="10" stroke-linecap="round"/>')
    g += (f'<path d="M{cx + r * 0.78:.1f},{cy + r * 0.2:.1f} A{r * 0.78:.1f},{r * 0.78:.1f} 0 0 1 {cx + r * 0.1:.1f},{cy + r * 0.8:.1f}"'
          f' fill="none" stroke="{STONE_SH}" stroke-width="12" stroke-linecap="round"/>')
    # stones in the face, so the roll shows
    for dx, dy, s in ((-0.35, 0.35, 0.16), (0.4, -0.35, 0.12), (0.1, 0.05, 0.1)):
        g += (f'<ellipse cx="{cx + dx * r:.1f}" cy="{cy + dy * r:.1f}" rx="{s * r * 1.3:.1f}" ry="{s * r:.1f}"'
              f' fill="{STONE_SH}" stroke="{INK}" stroke-width="2.5"/>')
    cracks = [[(-0.55, 0.1), (-0.2, -0.05), (-0.25, -0.4), (0.05, -0.6)], [(0.15, 0.55), (0.35, 0.25), (0.7, 0.3)]]
    if cracked:
        cracks += [[(-0.9, -0.1), (-0.4, 0.2), (0.0, 0.1), (0.3, 0.5), (0.2, 0.9)], [(0.0, -0.95), (0.1, -0.5), (0.5, -0.2)]]
    for c in cracks:
        p = "M" + " L".join(f"{cx + x * r:.1f},{cy + y * r:.1f}" for x, y in c)
        if cracked:
            g += f'<path d="{p}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
        else:
            g += f'<path d="{p}" fill="none" stroke="{WARN}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>'
            g += f'<path d="{p}" fill="none" stroke="{WARN_LIT}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
    return g


def vine(x1, y1, x2, y2, sway, w=7):
    mx, my = (x1 + x2) / 2 + sway, (y1 + y2) / 2
    g = f'<path d="M{x1:.1f},{y1:.1f} Q{mx:.1f},{my:.1f} {x2:.1f},{y2:.1f}" fill="none" stroke="{INK}" stroke-width="{w + 4}" stroke-linecap="round"/>'
    g += f'<path d="M{x1:.1f},{y1:.1f} Q{mx:.1f},{my:.1f} {x2:.1f},{y2:.1f}" fill="none" stroke="{VINE}" stroke-width="{w}" stroke-linecap="round"/>'
    for t in (0.3, 0.6):
        lx = (1 - t) ** 2 * x1 + 2 * (1 - t) * t * mx + t * t * x2
        ly = (1 - t) ** 2 * y1 + 2 * (1 - t) * t * my + t * t * y2
        g += (f'<path d="M{lx:.1f},{ly:.1f} q12,-4 18,6 q-10,6 -18,-6 Z" fill="{VINE_LIT}" stroke="{INK}"'
              f' stroke-width="2.5" stroke-linejoin="round"/>')
    return g


def hanging():
    """2.8 x 6: a branch across the top, vines down to the boulder held in them."""
    w, h = 280, 600
    g = (f'<path d="M0,22 Q140,8 280,26 L280,52 Q140,36 0,50 Z" fill="{WOOD}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
         f'<path d="M6,26 Q140,14 274,30" fill="none" stroke="{WOOD_LIT}" stroke-width="4" stroke-linecap="round"/>'
         f'<path d="M10,46 Q140,32 270,48" fill="none" stroke="{WOOD_SH}" stroke-width="4" stroke-linecap="round"/>')
    g += vine(90, 45, 70, 420, -14) + vine(190, 45, 210, 420, 16) + vine(140, 40, 140, 350, 8, 6)
    g += boulder(140, 470, 122)
    # the vines close over the boulder's top
    g += f'<path d="M60,420 Q140,370 220,420" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'
    g += f'<path d="M60,420 Q140,370 220,420" fill="none" stroke="{VINE}" stroke-width="7" stroke-linecap="round"/>'
    return svg(w, h, g)


def rolling():
    return svg(260, 260, boulder(130, 130, 124))


def broken():
    """The boulder after it wedged itself in the gap: cold and split, harmless."""
    return svg(260, 260, boulder(130, 130, 124, cracked=True))


def hole():
    """2.4 x 1.2: an opened hole in the clay, spikes at its bottom; the lip is level with the ground."""
    w, h = 240, 120
    g = f'<path d="M0,8 L240,8 L226,120 L14,120 Z" fill="#2A1A14" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<path d="M0,8 L20,8 L34,120 L14,120 Z" fill="{CLAY_SH}"/>'
    n = 6
    for i in range(n):
        x = 28 + i * (184 / n)
        g += f'<path d="M{x:.1f},116 L{x + 15:.1f},56 L{x + 30:.1f},116 Z" fill="{WARN}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        g += f'<path d="M{x + 15:.1f},62 L{x + 6:.1f},114 L{x + 15:.1f},114 Z" fill="{WARN_LIT}"/>'
    g += f'<path d="M-4,6 L30,6 L24,16 L-4,16 Z M210,6 L244,6 L244,16 L216,16 Z" fill="#B98A5E" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
    return svg(w, h, g)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {"s3c-boulder-hanging.svg": hanging(), "s3c-boulder.svg": rolling(), "s3c-boulder-broken.svg": broken(),
             "s3c-ground-hole.svg": hole()}
    for name, text in files.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
