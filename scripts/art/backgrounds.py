#!/usr/bin/env python3
"""Background layers per stage (sky, far hills, near hills), one screen (19.2 x 10.8 world
units) each, repeating left to right without a seam. Palette from content/art/STYLE.md.
Stage 3's far and near layers are jungle: canopy crowns, trunks, fronds and hanging vines
in the afternoon's hill tones drawn towards the leaves' green.
Writes content/art/backgrounds/stageN-{sky,far,near,backdrop}.svg (the backdrop is the sky
with the far hills on it, one opaque picture), and stage 5's cave: a rock wall in place of the
sky, with far and near rows of stalactites and stalagmites (stage5-cave-{wall,far,near}.svg)."""
import math, os, random

W, H = 1920, 1080

# stage: sky top, sky bottom, far, near, the sky's light ("sun", "moon", "stars", "dawn")
STAGES = {
    0: ("#232A45", "#6A5A7E", "#3C3F5E", "#2C2D45", "dawn"),
    1: ("#7FB3D9", "#F2D7A6", "#9DB4C4", "#6F8C7A", "sun-low"),
    2: ("#5AA2E0", "#CFE6F2", "#B9C9A4", "#8EA56C", "sun-high"),
    3: ("#E0A86A", "#F5DFB0", "#C79A78", "#9E6E57", "sun-low"),
    4: ("#5B3E6E", "#E08A6A", "#7A5478", "#4E3553", "sunset"),
    5: ("#111A33", "#2F3E66", "#26324F", "#1A2238", "moon"),
    6: ("#06070F", "#1B1C33", "#1D1E36", "#121325", "stars"),
}


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(pa, pb))


def ridge(base, amps, seed, points=96):
    """A closed silhouette whose top repeats every screen width: sines of whole periods."""
    rnd = random.Random(seed)
    waves = [(amp, k, rnd.uniform(0, 2 * math.pi)) for k, amp in amps]
    pts = []
    for i in range(points + 1):
        x = W * i / points
        y = base + sum(a * math.sin(2 * math.pi * k * x / W + p) for a, k, p in waves)
        pts.append((x, y))
    d = "M0,%d " % H + " ".join("L%.1f,%.1f" % p for p in pts) + " L%d,%d Z" % (W, H)
    return d, pts


def sky(stage):
    top, bottom, far, near, light = STAGES[stage]
    g = [f'<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
         f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
         f'<radialGradient id="g"><stop offset="0" stop-color="#FFF6D8" stop-opacity="0.9"/>'
         f'<stop offset="1" stop-color="#FFF6D8" stop-opacity="0"/></radialGradient></defs>',
         f'<rect width="{W}" height="{H}" fill="url(#s)"/>']
    rnd = random.Random(stage * 7 + 1)
    if light in ("stars", "moon", "dawn"):
        n = {"stars": 140, "moon": 90, "dawn": 45}[light]
        for _ in range(n):
            x, y = rnd.uniform(0, W), rnd.uniform(0, H * (0.55 if light == "dawn" else 0.75))
            r = rnd.choice((1.5, 2, 2, 2.5, 3.5))
            g.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r}" fill="#F3EEDF" opacity="{rnd.uniform(0.35, 0.9):.2f}"/>')
    if light == "moon":
        g.append('<circle cx="1420" cy="220" r="160" fill="url(#g)" opacity="0.5"/>')
        g.append('<circle cx="1420" cy="220" r="62" fill="#F3EEDF"/><circle cx="1444" cy="204" r="52" fill="#2A3760"/>')
    if light == "dawn":
        g.append(f'<ellipse cx="{W / 2}" cy="{H}" rx="{W * 0.7}" ry="380" fill="#C98A7A" opacity="0.35"/>')
    if light.startswith("sun") or light == "sunset":
        y = {"sun-low": 380, "sun-high": 170, "sunset": 720}[light]
        col = {"sun-low": "#FFF1C4", "sun-high": "#FFFBEA", "sunset": "#FFD08A"}[light]
        g.append(f'<circle cx="560" cy="{y}" r="260" fill="url(#g)" opacity="0.7"/>')
        g.append(f'<circle cx="560" cy="{y}" r="80" fill="{col}"/>')
    # soft clouds, a shade of the sky
    for i in range(5):
        cx, cy = rnd.uniform(0, W), rnd.uniform(120, 520)
        col = mix(bottom, "#FFFFFF", 0.35) if light not in ("moon", "stars") else mix(top, bottom, 0.6)
        for dx in (-1, 0, 1):  # wrapped, so the layer repeats
            x = cx + dx * W
            g.append(f'<g opacity="0.45" fill="{col}"><ellipse cx="{x:.0f}" cy="{cy:.0f}" rx="150" ry="26"/>'
                     f'<ellipse cx="{x - 60:.0f}" cy="{cy - 16:.0f}" rx="70" ry="26"/><ellipse cx="{x + 50:.0f}" cy="{cy - 20:.0f}" rx="80" ry="32"/></g>')
    return "".join(g)


# stage 3's foliage: the hill tones drawn this far towards a leaf green
JUNGLE_GREEN = "#3F6A44"


def crowns(pts, rnd, col, lit, count, size):
    """Round canopy crowns standing on a ridge, wrapped across the seam."""
    g = []
    for _ in range(count):
        i = rnd.randrange(0, len(pts))
        x, y = pts[i]
        r = rnd.uniform(*size)
        for dx in (-W, 0, W):
            cx = x + dx
            if -2 * r < cx < W + 2 * r:
                g.append(f'<ellipse cx="{cx:.0f}" cy="{y - r * 0.3:.0f}" rx="{r * 1.15:.0f}" ry="{r:.0f}" fill="{col}"/>')
                g.append(f'<ellipse cx="{cx - r * 0.35:.0f}" cy="{y - r * 0.65:.0f}" rx="{r * 0.45:.0f}" ry="{r * 0.35:.0f}" fill="{lit}"/>')
    return g


def frond(x, y, length, angle, col):
    """A palm leaf: a curved blade, thick at the stem, pointed at the tip."""
    a = math.radians(angle)
    tx, ty = x + math.cos(a) * length, y + math.sin(a) * length
    mx, my = x + math.cos(a) * length * 0.5, y + math.sin(a) * length * 0.5 - length * 0.18
    nx, ny = -math.sin(a) * length * 0.12, math.cos(a) * length * 0.12
    return (f'<path d="M{x:.0f},{y:.0f} Q{mx - nx:.0f},{my - ny:.0f} {tx:.0f},{ty + length * 0.12:.0f} '
            f'Q{mx + nx:.0f},{my + ny:.0f} {x:.0f},{y:.0f} Z" fill="{col}"/>')


def jungle_far(stage):
    top, bottom, far, near, light = STAGES[stage]
    leaf = mix(far, JUNGLE_GREEN, 0.45)
    haze = mix(leaf, bottom, 0.5)
    rnd = random.Random(stage * 13 + 2)
    d1, p1 = ridge(600, [(1, 40), (3, 24), (5, 10)], stage * 13 + 2)
    d2, p2 = ridge(700, [(2, 30), (4, 18), (7, 8)], stage * 13 + 3)
    g = [f'<path d="{d1}" fill="{haze}"/>']
    g += crowns(p1, rnd, haze, mix(haze, bottom, 0.3), 16, (40, 70))
    # tall emergent trees over the canopy
    for _ in range(4):
        x, y = p1[rnd.randrange(0, len(p1))]
        h = rnd.uniform(160, 240)
        for dx in (-W, 0, W):
            cx = x + dx
            if -120 < cx < W + 120:
                g.append(f'<rect x="{cx - 5:.0f}" y="{y - h:.0f}" width="10" height="{h:.0f}" fill="{haze}"/>')
                g.append(f'<ellipse cx="{cx:.0f}" cy="{y - h:.0f}" rx="90" ry="34" fill="{haze}"/>')
    g.append(f'<path d="{d2}" fill="{leaf}"/>')
    g += crowns(p2, rnd, leaf, mix(leaf, bottom, 0.25), 20, (36, 60))
    g.append(f'<rect y="980" width="{W}" height="100" fill="{leaf}"/>')
    return "".join(g)


def jungle_near(stage):
    top, bottom, far, near, light = STAGES[stage]
    leaf = mix(near, JUNGLE_GREEN, 0.55)
    lit = mix(leaf, bottom, 0.22)
    trunk = mix(near, "#2E2420", 0.25)
    rnd = random.Random(stage * 31 + 7)
    d, pts = ridge(860, [(1, 40), (2, 24), (6, 10)], stage * 13 + 5)
    g = [f'<path d="{d}" fill="{leaf}"/>']
    g += crowns(pts, rnd, leaf, lit, 14, (30, 50))
    # trunks with leaning palm crowns and vines hanging from the branches
    for k in range(6):
        x = 230 + (W - 460) * (k + rnd.uniform(0.1, 0.9)) / 6
        y = pts[int(x / W * (len(pts) - 1))][1]
        h = rnd.uniform(300, 460)
        lean = rnd.uniform(-40, 40)
        tx, ty = x + lean, y - h
        g.append(f'<path d="M{x - 14:.0f},{y + 20:.0f} Q{x - 10 + lean * 0.3:.0f},{y - h * 0.5:.0f} {tx - 6:.0f},{ty:.0f} '
                 f'L{tx + 6:.0f},{ty:.0f} Q{x + 10 + lean * 0.3:.0f},{y - h * 0.5:.0f} {x + 14:.0f},{y + 20:.0f} Z" fill="{trunk}"/>')
        for a in (-160, -130, -100, -75, -45, -15, 10, 190):
            g.append(frond(tx, ty, rnd.uniform(110, 160), a + rnd.uniform(-8, 8), leaf))
        g.append(frond(tx, ty, 90, -120, lit))
        for v in range(2):
            vx = tx + rnd.uniform(-90, 90)
            vy = ty + rnd.uniform(-10, 30)
            vl = rnd.uniform(120, 260)
            g.append(f'<path d="M{vx - 3:.0f},{vy:.0f} Q{vx + 14:.0f},{vy + vl * 0.5:.0f} {vx - 2:.0f},{vy + vl:.0f} '
                     f'L{vx + 4:.0f},{vy + vl:.0f} Q{vx + 20:.0f},{vy + vl * 0.5:.0f} {vx + 3:.0f},{vy:.0f} Z" fill="{leaf}"/>')
            g.append(f'<ellipse cx="{vx + 1:.0f}" cy="{vy + vl:.0f}" rx="10" ry="6" fill="{leaf}"/>')
    return "".join(g)


def jungle_depth(stage):
    """Below the near layer, for the chasms: the undergrowth's dark fill with a few crowns."""
    top, bottom, far, near, light = STAGES[stage]
    leaf = mix(near, JUNGLE_GREEN, 0.55)
    dark = mix(leaf, "#1B1A22", 0.25)
    rnd = random.Random(stage * 41 + 3)
    g = [f'<rect width="{W}" height="{H}" fill="{leaf}"/>']
    pts = [(W * i / 24, 120 + 40 * k) for k in range(0, 20, 4) for i in range(25)]
    g += crowns(pts, rnd, dark, mix(dark, leaf, 0.4), 22, (50, 90))
    return "".join(g)


def far(stage):
    top, bottom, far, near, light = STAGES[stage]
    if stage == 3:
        return jungle_far(stage)
    haze = mix(far, bottom, 0.45)
    d1, _ = ridge(560, [(1, 60), (3, 34), (5, 14)], stage * 13 + 2)
    d2, _ = ridge(680, [(2, 40), (4, 22), (7, 10)], stage * 13 + 3)
    return (f'<path d="{d1}" fill="{haze}"/>'
            f'<path d="{d2}" fill="{far}"/>'
            f'<rect y="980" width="{W}" height="100" fill="{far}"/>')


def near(stage):
    top, bottom, far, near, light = STAGES[stage]
    if stage == 3:
        return jungle_near(stage)
    lit = mix(near, bottom, 0.25)
    d, pts = ridge(820, [(1, 50), (2, 30), (6, 12)], stage * 13 + 5)
    g = [f'<path d="{d}" fill="{near}"/>']
    # a lit rim on the upper-left faces of the ridge
    rim = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if y1 < y0:
            rim.append(f"M{x0:.1f},{y0 + 2:.1f} L{x1:.1f},{y1 + 2:.1f}")
    g.append(f'<path d="{" ".join(rim)}" fill="none" stroke="{lit}" stroke-width="6" stroke-linecap="round"/>')
    # trees and rocks standing on the ridge, in the near colour
    rnd = random.Random(stage * 31 + 7)
    for _ in range(9):
        i = rnd.randrange(4, len(pts) - 4)
        x, y = pts[i]
        if stage in (0, 2, 3):  # dry: rocks and dead trees
            if rnd.random() < 0.5:
                g.append(f'<path d="M{x - 40:.0f},{y + 20:.0f} Q{x - 30:.0f},{y - 40:.0f} {x:.0f},{y - 50:.0f} Q{x + 34:.0f},{y - 40:.0f} {x + 44:.0f},{y + 20:.0f} Z" fill="{near}"/>')
            else:
                g.append(f'<path d="M{x - 5:.0f},{y + 10:.0f} L{x - 4:.0f},{y - 110:.0f} L{x - 30:.0f},{y - 150:.0f} L{x - 2:.0f},{y - 122:.0f} '
                         f'L{x + 2:.0f},{y - 170:.0f} L{x + 6:.0f},{y - 120:.0f} L{x + 32:.0f},{y - 146:.0f} L{x + 6:.0f},{y - 100:.0f} L{x + 6:.0f},{y + 10:.0f} Z" fill="{near}"/>')
        else:  # round trees
            h = rnd.uniform(100, 180)
            g.append(f'<rect x="{x - 6:.0f}" y="{y - h * 0.5:.0f}" width="12" height="{h * 0.5 + 20:.0f}" fill="{near}"/>')
            g.append(f'<ellipse cx="{x:.0f}" cy="{y - h * 0.62:.0f}" rx="{h * 0.34:.0f}" ry="{h * 0.4:.0f}" fill="{near}"/>')
            g.append(f'<ellipse cx="{x - h * 0.1:.0f}" cy="{y - h * 0.74:.0f}" rx="{h * 0.16:.0f}" ry="{h * 0.16:.0f}" fill="{lit}"/>')
    if stage == 6 or stage == 5:  # lit windows of a far town
        for _ in range(26):
            i = rnd.randrange(0, len(pts))
            x, y = pts[i]
            g.append(f'<rect x="{x:.0f}" y="{y + rnd.uniform(40, 160):.0f}" width="8" height="10" fill="#F2C230" opacity="0.7"/>')
    return "".join(g)


# stage 5's cave: wall top, wall bottom, far formations, near formations, crystal
CAVE = ("#0B0F1C", "#1E2538", "#1A2135", "#10141F", "#7FA7D9")


def cave_wall():
    top, bottom, far, near, crystal = CAVE
    g = ['<defs><linearGradient id="w" x1="0" y1="0" x2="0" y2="1">'
         f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>'
         f'<radialGradient id="c"><stop offset="0" stop-color="{crystal}" stop-opacity="0.35"/>'
         f'<stop offset="1" stop-color="{crystal}" stop-opacity="0"/></radialGradient></defs>',
         f'<rect width="{W}" height="{H}" fill="url(#w)"/>']
    # strata: wavy bands a shade apart, each repeating every screen
    for i, (base, t) in enumerate(((260, 0.25), (470, 0.45), (690, 0.65), (900, 0.85))):
        d, _ = ridge(base, [(1, 26), (3, 12), (5, 6)], 50 + i)
        g.append(f'<path d="{d}" fill="{mix(top, bottom, t)}" opacity="0.55"/>')
    # a few crystal seams glowing faintly in the rock
    rnd = random.Random(57)
    for _ in range(5):
        x, y = rnd.uniform(120, W - 120), rnd.uniform(160, 760)
        g.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="70" fill="url(#c)"/>')
        for k in range(3):
            dx, h = (k - 1) * 14, rnd.uniform(22, 40)
            g.append(f'<polygon points="{x + dx - 6:.0f},{y + 8:.0f} {x + dx:.0f},{y - h:.0f} {x + dx + 6:.0f},{y + 8:.0f}" '
                     f'fill="{crystal}" opacity="0.45"/>')
    return "".join(g)


def formations(seed, col, lit, count, reach, width):
    """Stalactites from the top edge and stalagmites from the bottom, the top and bottom rock
    bands repeating every screen; a lit edge on each upper-left face."""
    rnd = random.Random(seed)
    dt, _ = ridge(90, [(1, 24), (4, 10)], seed + 1)
    # the ceiling band: the ridge drawn downwards from the top edge
    d_top = dt.replace("M0,%d " % H, "M0,0 ", 1).replace(" L%d,%d Z" % (W, H), " L%d,0 Z" % W)
    db, _ = ridge(H - 80, [(1, 20), (3, 10)], seed + 2)
    g = [f'<path d="{d_top}" fill="{col}"/>', f'<path d="{db}" fill="{col}"/>']
    for i in range(count):
        x = (i + rnd.uniform(0.2, 0.8)) * W / count
        w = rnd.uniform(0.6, 1.0) * width
        hang = rnd.random() < 0.55
        h = rnd.uniform(0.4, 1.0) * reach
        if hang:
            y0 = 60
            g.append(f'<polygon points="{x - w / 2:.0f},{y0:.0f} {x + w * 0.1:.0f},{y0 + h:.0f} {x + w / 2:.0f},{y0:.0f}" fill="{col}"/>')
            g.append(f'<polygon points="{x - w / 2:.0f},{y0:.0f} {x + w * 0.1:.0f},{y0 + h:.0f} {x - w * 0.2:.0f},{y0:.0f}" fill="{lit}"/>')
        else:
            y0 = H - 60
            g.append(f'<polygon points="{x - w / 2:.0f},{y0:.0f} {x - w * 0.05:.0f},{y0 - h:.0f} {x + w / 2:.0f},{y0:.0f}" fill="{col}"/>')
            g.append(f'<polygon points="{x - w / 2:.0f},{y0:.0f} {x - w * 0.05:.0f},{y0 - h:.0f} {x - w * 0.25:.0f},{y0:.0f}" fill="{lit}"/>')
    return "".join(g)


def cave_far():
    top, bottom, far, near, crystal = CAVE
    return formations(71, far, mix(far, "#5E6B8A", 0.18), 14, 300, 90)


def cave_near():
    top, bottom, far, near, crystal = CAVE
    return formations(83, near, mix(near, "#5E6B8A", 0.15), 8, 420, 150)


# stage 5's facebox hall: vault top, wall bottom, pillars, pillar lit face, niches, the boxes' eyes
HALL = ("#0C1120", "#1F2940", "#202A44", "#2A3656", "#141B2E", "#5E6B8A")


def hall_wall():
    """The hall's far wall in place of a sky: a dark vault over courses of dressed stone."""
    top, bottom, pillar, lit, niche, eye = HALL
    g = ['<defs><linearGradient id="w" x1="0" y1="0" x2="0" y2="1">'
         f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>',
         f'<rect width="{W}" height="{H}" fill="url(#w)"/>']
    for i, y in enumerate(range(300, H, 120)):
        g.append(f'<rect x="0" y="{y}" width="{W}" height="8" fill="{mix(top, bottom, y / H * 0.8)}" opacity="0.6"/>')
    return "".join(g)


def hall_far():
    """One bay of the colonnade, repeating every screen: two pillars under round arches, and
    between them niches of stacked boxes with a faint pair of eyes each (no mouths: no red)."""
    top, bottom, pillar, lit, niche, eye = HALL
    g = []
    # the arcade's wall, arches cut as a darker band under each span
    g.append(f'<rect x="0" y="120" width="{W}" height="{H - 120}" fill="{mix(bottom, pillar, 0.35)}"/>')
    for cx in (480, 1440):
        g.append(f'<path d="M{cx - 380},{H} L{cx - 380},420 A380,300 0 0 1 {cx + 380},420 L{cx + 380},{H} Z" fill="{niche}"/>')
        # boxes stacked in the bay, three columns of three, eyes only
        for col in range(3):
            for row in range(3):
                x, y = cx - 230 + col * 170, H - 260 - row * 170
                g.append(f'<rect x="{x - 60}" y="{y - 60}" width="120" height="120" rx="10" fill="{mix(niche, pillar, 0.3)}"/>')
                g.append(f'<rect x="{x - 60}" y="{y - 60}" width="120" height="20" rx="8" fill="{mix(niche, lit, 0.3)}"/>')
                for dx in (-24, 24):
                    g.append(f'<circle cx="{x + dx}" cy="{y - 8}" r="9" fill="{eye}" opacity="0.35"/>')
    # pillars at the bays' edges (each half at a screen edge, so the row repeats without a seam)
    for x in (0, 960, 1920):
        g.append(f'<rect x="{x - 90}" y="120" width="180" height="{H - 120}" fill="{pillar}"/>')
        g.append(f'<rect x="{x - 90}" y="120" width="50" height="{H - 120}" fill="{lit}"/>')
        g.append(f'<rect x="{x - 120}" y="120" width="240" height="60" fill="{lit}"/>')
        g.append(f'<rect x="{x - 120}" y="{H - 70}" width="240" height="70" fill="{mix(pillar, bottom, 0.5)}"/>')
    # the cornice along the top
    g.append(f'<rect x="0" y="80" width="{W}" height="50" fill="{lit}"/>')
    g.append(f'<rect x="0" y="120" width="{W}" height="14" fill="{mix(pillar, top, 0.5)}"/>')
    return "".join(g)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art", "backgrounds")
    os.makedirs(out, exist_ok=True)
    for stage in STAGES:
        # the backdrop: the sky with the far hills on it, for levels that keep both still
        layers = (("sky", sky), ("far", far), ("near", near), ("backdrop", lambda st: sky(st) + far(st)))
        if stage == 3:
            layers += (("depth", jungle_depth),)
        for name, fn in layers:
            body = fn(stage)
            with open(os.path.join(out, f"stage{stage}-{name}.svg"), "w") as f:
                f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">{body}</svg>\n')
    for name, fn in (("cave-wall", cave_wall), ("cave-far", cave_far), ("cave-near", cave_near), ("hall-wall", hall_wall),
                     ("hall-far", hall_far)):
        with open(os.path.join(out, f"stage5-{name}.svg"), "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">{fn()}</svg>\n')


if __name__ == "__main__":
    main()
