#!/usr/bin/env python3
"""The photos on the death certificate: one small picture per level (where the boy died),
its stage's sky, hills and ground in the palette of content/art/STYLE.md, with the level's own
landmark. 2.1 x 1.45 world units each. Writes content/art/snapshots/NAME.svg for every
"snapshot" the level records name."""
import json, math, os, random

W, H = 210, 145
INK = "#1B1A22"
ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")

# stage: sky top, sky bottom, far, near, ground base/lit/shade, edge
STAGES = {
    0: ("#232A45", "#6A5A7E", "#3C3F5E", "#2C2D45", "#6E5A4A", "#8A735E", "#4E3F35", "#B79A74"),
    1: ("#7FB3D9", "#F2D7A6", "#9DB4C4", "#6F8C7A", "#8E6D4E", "#A8876A", "#654B36", "#6FA04E"),
    2: ("#5AA2E0", "#CFE6F2", "#B9C9A4", "#8EA56C", "#C79B62", "#DDB67E", "#956F41", "#E6CB8E"),
    3: ("#E0A86A", "#F5DFB0", "#C79A78", "#9E6E57", "#8C5A43", "#A5735A", "#633D2D", "#B98A5E"),
    4: ("#5B3E6E", "#E08A6A", "#7A5478", "#4E3553", "#5C4650", "#735A64", "#3E2E36", "#8A6E7A"),
    5: ("#111A33", "#2F3E66", "#26324F", "#1A2238", "#3A3F52", "#4D5368", "#262A38", "#5E6B8A"),
    6: ("#06070F", "#1B1C33", "#1D1E36", "#121325", "#2E2C3A", "#3E3B4D", "#1D1C26", "#C9C2E6"),
}
LETHAL, LETHAL_LIT, LETHAL_SHADE = "#E8402A", "#FF7A5C", "#A62616"
WOOD, WOOD_LIT, WOOD_SHADE = "#9A7046", "#B88C5E", "#6E4E30"
METAL, METAL_LIT = "#7D8794", "#A3ADBA"


def ridge(base, amp, seed, fill):
    rnd = random.Random(seed)
    waves = [(amp * rnd.uniform(0.5, 1), k, rnd.uniform(0, 6.3)) for k in (1, 2, 3)]
    pts = []
    for i in range(31):
        x = W * i / 30
        pts.append((x, base + sum(a * math.sin(2 * math.pi * k * x / W + p) / k for a, k, p in waves)))
    d = f"M0,{H} " + " ".join("L%.1f,%.1f" % p for p in pts) + f" L{W},{H} Z"
    return f'<path d="{d}" fill="{fill}"/>'


def spikes(x, ground, n=3):
    out = []
    for i in range(n):
        cx = x + i * 11
        out.append(f'<path d="M{cx - 5},{ground} L{cx},{ground - 13} L{cx + 5},{ground} Z" fill="{LETHAL}" '
                   f'stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
        out.append(f'<path d="M{cx - 3},{ground - 2} L{cx},{ground - 10} L{cx},{ground - 2} Z" fill="{LETHAL_LIT}"/>')
    return out


def landmark(kind, ground, s):
    g = []
    if kind == "lamp":
        g += [f'<rect x="150" y="{ground - 56}" width="5" height="56" fill="{METAL}" stroke="{INK}" stroke-width="2"/>',
              f'<rect x="143" y="{ground - 64}" width="19" height="10" rx="3" fill="#F2C230" stroke="{INK}" stroke-width="2"/>']
    elif kind == "houses":
        for i, x in enumerate((118, 152)):
            h = 34 + 10 * i
            g += [f'<rect x="{x}" y="{ground - h}" width="28" height="{h}" fill="{WOOD}" stroke="{INK}" stroke-width="2"/>',
                  f'<path d="M{x - 3},{ground - h} L{x + 14},{ground - h - 14} L{x + 31},{ground - h} Z" fill="{WOOD_SHADE}" '
                  f'stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>',
                  f'<rect x="{x + 9}" y="{ground - h + 9}" width="9" height="9" fill="#F2C230" stroke="{INK}" stroke-width="1.5"/>']
    elif kind == "pyramid":
        g += [f'<path d="M112,{ground} L150,{ground - 46} L188,{ground} Z" fill="{s[5]}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>',
              f'<path d="M150,{ground - 46} L188,{ground} L160,{ground} Z" fill="{s[6]}"/>']
    elif kind == "dunes":
        g += [f'<ellipse cx="150" cy="{ground + 4}" rx="46" ry="16" fill="{s[5]}" stroke="{INK}" stroke-width="2"/>']
    elif kind == "snake":
        g += [f'<path d="M120,{ground - 8} q12,-22 24,0 t24,0 t20,-6" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>',
              f'<path d="M120,{ground - 8} q12,-22 24,0 t24,0 t20,-6" fill="none" stroke="#8EA56C" stroke-width="5" stroke-linecap="round"/>',
              f'<circle cx="188" cy="{ground - 14}" r="3" fill="{LETHAL}"/>']
    elif kind == "monument":
        g += [f'<rect x="140" y="{ground - 60}" width="20" height="60" fill="{s[5]}" stroke="{INK}" stroke-width="2"/>',
              f'<rect x="136" y="{ground - 64}" width="28" height="6" fill="{s[6]}" stroke="{INK}" stroke-width="2"/>']
    elif kind == "tree":
        g += [f'<rect x="146" y="{ground - 40}" width="8" height="40" fill="{WOOD}" stroke="{INK}" stroke-width="2"/>',
              f'<circle cx="150" cy="{ground - 50}" r="20" fill="{s[3]}" stroke="{INK}" stroke-width="2"/>',
              f'<circle cx="144" cy="{ground - 56}" r="8" fill="{s[2]}"/>']
    elif kind == "drum":
        g += [f'<ellipse cx="150" cy="{ground - 24}" rx="22" ry="7" fill="#F2C230" stroke="{INK}" stroke-width="2"/>',
              f'<rect x="128" y="{ground - 24}" width="44" height="24" fill="{WOOD}" stroke="{INK}" stroke-width="2"/>']
    elif kind == "moon":
        g += [f'<circle cx="168" cy="28" r="13" fill="#F3EEDF"/>', f'<circle cx="173" cy="24" r="11" fill="{s[0]}"/>']
    elif kind == "stars":
        rnd = random.Random(7)
        g += [f'<circle cx="{rnd.uniform(10, 200):.0f}" cy="{rnd.uniform(8, 60):.0f}" r="1.5" fill="#F3EEDF"/>' for _ in range(16)]
    elif kind == "cave":
        rnd = random.Random(11)
        for i in range(9):
            x, h = 12 + i * 24 + rnd.uniform(-5, 5), rnd.uniform(14, 34)
            g += [f'<path d="M{x - 8:.0f},0 L{x:.0f},{h:.0f} L{x + 8:.0f},0 Z" fill="#1A2135"/>']
        g += [f'<circle cx="60" cy="62" r="16" fill="#7FA7D9" fill-opacity="0.18"/>',
              f'<path d="M54,68 L57,52 L60,68 Z M60,68 L63,56 L66,68 Z" fill="#7FA7D9" fill-opacity="0.5"/>']
    elif kind == "hall":
        for x in (50, 150):
            g += [f'<path d="M{x - 34},{ground} L{x - 34},48 A34,26 0 0 1 {x + 34},48 L{x + 34},{ground} Z" fill="#141B2E"/>']
        for x in (0, 100, 200):
            g += [f'<rect x="{x - 12}" y="14" width="24" height="{ground - 14}" fill="#202A44"/>',
                  f'<rect x="{x - 12}" y="14" width="7" height="{ground - 14}" fill="#2A3656"/>']
        g += [f'<rect x="0" y="8" width="{W}" height="8" fill="#2A3656"/>']
    elif kind == "flag":
        g += [f'<rect x="148" y="{ground - 60}" width="4" height="60" fill="{METAL}" stroke="{INK}" stroke-width="1.5"/>',
              f'<path d="M152,{ground - 60} L178,{ground - 52} L152,{ground - 44} Z" fill="#F2C230" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>']
    return g


# landmark per level: what the place is known for
KINDS = {"0": "moon", "1a": "lamp", "1b": "houses", "1c": "houses", "1d": "lamp",
         "2a": "dunes", "2b": "pyramid", "2c": "pyramid", "2d": "snake", "2e": "dunes", "2f": "monument",
         "2f2": "monument", "3": "tree", "4": "drum", "5": "moon", "5c": "cave", "5d": "hall", "5f": "cave", "6": "stars",
         "completed": "flag"}
# places under rock: the photo's sky is the rock wall, with no hills in front of it
INDOORS = {"cave": ("#0B0F1C", "#1E2538"), "hall": ("#0C1120", "#1F2940")}


def snapshot(name):
    level = name.replace("snapshot_", "").replace("level", "")
    stage = 1 if level == "completed" else int(level[0])
    s = STAGES[stage]
    kind = KINDS.get(level, KINDS.get(level[:1], "lamp"))
    seed = sum(map(ord, name))
    ground = 112
    top, bottom = INDOORS.get(kind, (s[0], s[1]))
    g = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
         f'  <!-- the photo of {name}: stage {stage} sky and hills, the place\'s landmark -->',
         f'  <defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
         f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>',
         f'  <rect width="{W}" height="{H}" fill="url(#s)"/>']
    if kind not in INDOORS:
        g += ["  " + ridge(70, 10, seed, s[2]), "  " + ridge(92, 8, seed + 1, s[3])]
    g += ["  " + x for x in landmark(kind, ground, s)]
    g += [f'  <rect x="-4" y="{ground}" width="{W + 8}" height="{H - ground + 4}" fill="{s[4]}"/>',
          f'  <rect x="-4" y="{ground + 14}" width="{W + 8}" height="{H - ground}" fill="{s[6]}"/>',
          f'  <path d="M-4,{ground} L{W + 4},{ground}" stroke="{s[7]}" stroke-width="6"/>',
          f'  <path d="M-4,{ground - 3} L{W + 4},{ground - 3}" stroke="{INK}" stroke-width="2"/>']
    if level != "completed":
        g += ["  " + x for x in spikes(46 + seed % 40, ground - 3)]
    g += [f'  <rect x="1.5" y="1.5" width="{W - 3}" height="{H - 3}" fill="none" stroke="{INK}" stroke-width="3"/>', "</svg>"]
    return "\n".join(g) + "\n"


def main():
    levels = json.load(open(os.path.join(ROOT, "records", "levels.json")))
    names = sorted({l["snapshot"] for l in levels["records"] if l.get("snapshot")})
    out = os.path.join(ROOT, "art", "snapshots")
    os.makedirs(out, exist_ok=True)
    for n in names:
        with open(os.path.join(out, n.replace("snapshot_", "") + ".svg"), "w") as f:
            f.write(snapshot(n))
    print(" ".join(names))


if __name__ == "__main__":
    main()
