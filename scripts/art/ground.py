#!/usr/bin/env python3
"""Ground tiles per stage: a fill of earth, strata and stones that repeats without a seam
(400 x 200, 4 x 2 world units) and an edge strip for the top surface (400 x 40, the surface
line at y 10). Palette from content/art/STYLE.md. Writes content/art/stageN/ground*.svg."""
import math, os, random

INK = "#1B1A22"
# base, lit, shade, edge, edge kind
STAGES = {
    0: ("#6E5A4A", "#8A735E", "#4E3F35", "#B79A74", "crust"),
    1: ("#8E6D4E", "#A8876A", "#654B36", "#6FA04E", "grass"),
    2: ("#C79B62", "#DDB67E", "#956F41", "#E6CB8E", "sand"),
    3: ("#8C5A43", "#A5735A", "#633D2D", "#B98A5E", "leaves"),
    4: ("#5C4650", "#735A64", "#3E2E36", "#8A6E7A", "stone"),
    5: ("#3A3F52", "#4D5368", "#262A38", "#5E6B8A", "stone"),
    6: ("#2E2C3A", "#3E3B4D", "#1D1C26", "#C9C2E6", "stone"),
}
W, H = 400, 200


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(pa, pb))


def band(y, amp, seed, k=(1, 3)):
    rnd = random.Random(seed)
    ph = [rnd.uniform(0, 6.28) for _ in k]
    pts = []
    for i in range(41):
        x = W * i / 40
        pts.append((x, y + sum(amp / (j + 1) * math.sin(2 * math.pi * kk * x / W + p) for j, (kk, p) in enumerate(zip(k, ph)))))
    return pts


def stone(x, y, r, rnd, base, lit, shade):
    n = 9
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * rnd.uniform(0.75, 1.1)
        pts.append((x + math.cos(a) * rr * 1.3, y + math.sin(a) * rr))
    d = "M" + " L".join(f"{px:.1f},{py:.1f}" for px, py in pts) + " Z"
    g = f'<path d="{d}" fill="{base}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
    g += f'<path d="M{x - r * 0.9:.1f},{y - r * 0.2:.1f} Q{x - r * 0.6:.1f},{y - r * 0.8:.1f} {x:.1f},{y - r * 0.75:.1f}" fill="none" stroke="{lit}" stroke-width="2.5" stroke-linecap="round"/>'
    g += f'<path d="M{x + r * 1.1:.1f},{y:.1f} Q{x + r * 0.9:.1f},{y + r * 0.7:.1f} {x + r * 0.1:.1f},{y + r * 0.8:.1f}" fill="none" stroke="{shade}" stroke-width="3" stroke-linecap="round"/>'
    return g


def fill(stage):
    base, lit, shade, edge, kind = STAGES[stage]
    rnd = random.Random(100 + stage)
    g = [f'<rect width="{W}" height="{H}" fill="{base}"/>']
    for y, col, seed in ((42, mix(base, lit, 0.45), 1), (120, mix(base, shade, 0.5), 2), (172, mix(base, lit, 0.35), 3)):
        top = band(y, 7, seed + stage * 10)
        bottom = band(y + 16, 6, seed + stage * 10 + 5)
        d = "M" + " L".join(f"{x:.1f},{yy:.1f}" for x, yy in top) + " L" + " L".join(f"{x:.1f},{yy:.1f}" for x, yy in reversed(bottom)) + " Z"
        g.append(f'<path d="{d}" fill="{col}"/>')
        g.append('<path d="M' + " L".join(f"{x:.1f},{yy:.1f}" for x, yy in bottom) + f'" fill="none" stroke="{shade}" stroke-width="2.5"/>')
    # stones, wrapped across the edges so the tile repeats
    for _ in range(11):
        x, y, r = rnd.uniform(0, W), rnd.uniform(14, H - 14), rnd.uniform(5, 11)
        col = rnd.choice((lit, mix(base, lit, 0.5), mix(lit, "#FFFFFF", 0.1)))
        for dx in (-W, 0, W):
            for dy in (-H, 0, H):
                if -20 < x + dx < W + 20 and -20 < y + dy < H + 20:
                    g.append(stone(x + dx, y + dy, r, random.Random(int(x * 7 + y)), col, mix(col, "#FFFFFF", 0.25), shade))
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        g.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.uniform(1.2, 2.4):.1f}" fill="{rnd.choice((shade, lit))}"/>')
    return "".join(g)


def edge_strip(stage):
    base, lit, shade, edge, kind = STAGES[stage]
    rnd = random.Random(200 + stage)
    lower = band(24, 3, 300 + stage, k=(5, 11))
    lower[-1] = (W, lower[0][1])
    d = "M0,10 L400,10 L" + " L".join(f"{x:.1f},{y:.1f}" for x, y in reversed(lower)) + " Z"
    g = [f'<path d="{d}" fill="{edge}"/>']
    g.append(f'<path d="M0,18 L400,18 L' + " L".join(f"{x:.1f},{y:.1f}" for x, y in reversed(lower)) + f' Z" fill="{mix(edge, shade, 0.35)}"/>')
    g.append('<path d="M' + " L".join(f"{x:.1f},{y:.1f}" for x, y in lower) + f'" fill="none" stroke="{INK}" stroke-width="2.5"/>')
    g.append(f'<path d="M0,10 L400,10" stroke="{INK}" stroke-width="4"/>')
    g.append(f'<path d="M0,12.5 L400,12.5" stroke="{mix(edge, "#FFFFFF", 0.3)}" stroke-width="2"/>')
    if kind == "grass":
        for _ in range(34):
            x = rnd.uniform(4, W - 4)
            h = rnd.uniform(5, 10)
            g.append(f'<path d="M{x - 3:.1f},11 L{x + rnd.uniform(-2, 2):.1f},{11 - h:.1f} L{x + 3:.1f},11 Z" fill="{edge}" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>')
    elif kind == "crust":
        for _ in range(7):
            x = rnd.uniform(10, W - 10)
            g.append(f'<g fill="none" stroke="{INK}" stroke-width="2.2" stroke-linecap="round"><path d="M{x - 2:.1f},10 L{x - 5:.1f},2 M{x:.1f},10 L{x + 1:.1f},0 M{x + 2:.1f},10 L{x + 6:.1f},3"/></g>')
    elif kind == "leaves":
        # the jungle floor: fallen leaves and shoots on the clay crust
        for _ in range(12):
            x = rnd.uniform(12, W - 12)
            a = rnd.uniform(-25, 25)
            col = rnd.choice(("#4F7A45", "#5E8A4E", "#7A6A3A"))
            g.append(f'<g transform="translate({x:.1f},10) rotate({a:.0f})"><path d="M-7,0 Q-3,-7 0,-9 Q3,-7 7,0 Z" fill="{col}" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/></g>')
        for _ in range(5):
            x = rnd.uniform(10, W - 10)
            g.append(f'<g fill="none" stroke="{INK}" stroke-width="2.2" stroke-linecap="round"><path d="M{x - 2:.1f},10 L{x - 5:.1f},2 M{x:.1f},10 L{x + 1:.1f},0 M{x + 2:.1f},10 L{x + 6:.1f},3"/></g>')
    elif kind == "sand":
        for _ in range(6):
            x = rnd.uniform(20, W - 40)
            g.append(f'<path d="M{x:.1f},10 Q{x + 14:.1f},4 {x + 28:.1f},10 Z" fill="{edge}" stroke="{INK}" stroke-width="2"/>')
    else:
        for _ in range(5):
            x = rnd.uniform(10, W - 30)
            g.append(f'<path d="M{x:.1f},10 L{x + 4:.1f},5 L{x + 16:.1f},4 L{x + 20:.1f},10 Z" fill="{mix(edge, lit, 0.4)}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    return "".join(g)


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art")
    for stage in STAGES:
        out = os.path.join(root, f"stage{stage}")
        os.makedirs(out, exist_ok=True)
        with open(os.path.join(out, "ground.svg"), "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">{fill(stage)}</svg>\n')
        with open(os.path.join(out, "ground-edge.svg"), "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="40" viewBox="0 0 {W} 40">{edge_strip(stage)}</svg>\n')


if __name__ == "__main__":
    main()
