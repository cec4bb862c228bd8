#!/usr/bin/env python3
"""The stage-3 boss level's drawings: Vigil in its poses, its attack flight, the arena's
floating slabs, the rope bridges, the thorns, the gorge and the five phase backdrops.
Palette and line from content/art/STYLE.md. Writes content/art/level3d/*.svg."""
import math, os, random

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art", "level3d")
INK = "#1B1A22"
# Vigil: dusk-green plumage, a bone mask, pale eyes; the attack carries the warning colour
FEATHER, FEATHER_LIT, FEATHER_SHADE = "#35524E", "#47685F", "#243A38"
MASK, MASK_LIT, MASK_SHADE = "#E6DCC4", "#F5EEDB", "#B8AD94"
HORN, HORN_SHADE = "#5A4636", "#3E2E26"
EYE = "#CFE8E0"
RED, RED_LIT, RED_SHADE = "#E8402A", "#FF7A5C", "#A62616"
STONE, STONE_LIT, STONE_SHADE = "#8C7A68", "#A69482", "#655649"
MOSS, MOSS_LIT = "#6F8A4E", "#89A663"
RUNE = "#7FD6C2"
WOOD, WOOD_LIT, WOOD_SHADE = "#9A7046", "#B88C5E", "#6E4E30"
ROPE = "#C7A66E"
LINE = f'stroke="{INK}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'
DETAIL = f'stroke="{INK}" stroke-width="2.5" stroke-linecap="round" fill="none"'


def svg(w, h, body, note):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {note} -->\n{body}\n</svg>\n')


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(text)


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(pa, pb))


def rot(points, cx, cy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def poly(points, fill, extra=LINE):
    d = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'<polygon points="{d}" fill="{fill}" {extra}/>'


# --- Vigil ------------------------------------------------------------------------------------
# 400 x 400 (4 x 4 world units), facing left, feet at the bottom centre.

def wing(shoulder, angle, span, lethal, back=False):
    """A wing of five long feathers fanned from the shoulder; angle 0 points left and down."""
    sx, sy = shoulder
    base = FEATHER_SHADE if back else FEATHER
    g = []
    for k in range(5):
        a = math.radians(angle + k * 14)
        length = span * (1 - k * 0.1)
        tx, ty = sx - math.cos(a) * length, sy + math.sin(a) * length
        nx, ny = math.sin(a) * 16, math.cos(a) * 16
        pts = [(sx, sy), (sx - math.cos(a) * length * 0.45 + nx, sy + math.sin(a) * length * 0.45 + ny),
               (tx, ty), (sx - math.cos(a) * length * 0.5 - nx, sy + math.sin(a) * length * 0.5 - ny)]
        g.append(poly(pts, base if k % 2 else mix(base, FEATHER_LIT, 0.6)))
        if lethal:
            tip = [(tx, ty), (tx + (sx - tx) * 0.22 + nx * 0.6, ty + (sy - ty) * 0.22 + ny * 0.6),
                   (tx + (sx - tx) * 0.22 - nx * 0.6, ty + (sy - ty) * 0.22 - ny * 0.6)]
            g.append(poly(tip, RED))
    # the covert over the feathers' roots
    g.append(f'<ellipse cx="{sx - 10:.0f}" cy="{sy + 14:.0f}" rx="46" ry="30" fill="{FEATHER_LIT if not back else FEATHER}" {LINE}/>')
    return "".join(g)


def vigil(pose, frame=0, lethal=False):
    g = []
    standing = pose in ("idle", "taunt", "land")
    if standing:
        g.append('<ellipse cx="200" cy="396" rx="120" ry="5" fill="#000000" opacity="0.2"/>')
    tilt = {"dive": -28, "fall": 35, "fly": -8, "slash": -5}.get(pose, 0)
    lift = {"fly": 90, "dive": 70, "slash": 80, "fall": 60}.get(pose, 0)
    bob = 4 if frame else 0
    cx, cy = 210, 235 - lift + bob
    # wing angles: folded, spread, raised, swept back
    wing_angle = {"idle": 68, "taunt": -40, "land": -10, "fly": -55 if frame == 0 else 20,
                  "dive": 100, "fall": -70, "slash": -30 if frame == 0 else 40}[pose]
    span = 190 if pose != "idle" else 150
    body = []
    # far wing behind the body
    if pose != "idle":
        body.append(wing((cx + 30, cy - 50), wing_angle + 10, span * 0.85, lethal, back=True))
    # tail fan
    tail = [(cx + 40, cy + 60), (cx + 120, cy + 120), (cx + 100, cy + 140), (cx + 60, cy + 130), (cx + 20, cy + 80)]
    body.append(poly(tail, FEATHER_SHADE))
    body.append(f'<path d="M{cx + 40},{cy + 75} L{cx + 95},{cy + 122} M{cx + 32},{cy + 90} L{cx + 70},{cy + 128}" {DETAIL}/>')
    # legs and talons
    if pose in ("idle", "taunt", "land", "fly", "dive", "slash"):
        reach = 0 if standing else -40
        for lx in (cx - 22, cx + 22):
            foot_y = 392 - lift + bob + (reach if not standing else 0)
            if pose == "land":
                foot_y = 392
            body.append(f'<path d="M{lx},{cy + 70} L{lx - 6},{foot_y - 8}" stroke="{HORN}" stroke-width="12" stroke-linecap="round"/>')
            body.append(f'<path d="M{lx},{cy + 70} L{lx - 6},{foot_y - 8}" fill="none" {LINE} stroke-opacity="0.001"/>')
            claw = RED if lethal else HORN_SHADE
            for dx in (-18, -4, 10):
                body.append(f'<path d="M{lx - 6},{foot_y - 8} L{lx - 6 + dx},{foot_y}" stroke="{claw}" stroke-width="7" stroke-linecap="round"/>')
    # body
    body.append(f'<ellipse cx="{cx}" cy="{cy}" rx="78" ry="98" fill="{FEATHER}" {LINE}/>')
    body.append(f'<path d="M{cx + 20},{cy - 70} Q{cx + 78},{cy - 10} {cx + 40},{cy + 80} Q{cx + 70},{cy} {cx + 20},{cy - 70} Z" fill="{FEATHER_SHADE}"/>')
    body.append(f'<path d="M{cx - 50},{cy - 40} Q{cx - 62},{cy} {cx - 44},{cy + 40}" stroke="{FEATHER_LIT}" stroke-width="10" fill="none" stroke-linecap="round"/>')
    # breast scallops
    for row in range(3):
        for k in range(3):
            x, y = cx - 30 + k * 22 + (row % 2) * 10, cy - 10 + row * 26
            body.append(f'<path d="M{x - 9},{y} Q{x},{y + 10} {x + 9},{y}" {DETAIL}/>')
    # head and mask
    hx, hy = cx - 30, cy - 110
    if pose == "taunt":
        hy -= 12
    body.append(f'<circle cx="{hx}" cy="{hy}" r="50" fill="{FEATHER}" {LINE}/>')
    crest = [(hx + 10, hy - 44), (hx + 60, hy - 90), (hx + 40, hy - 40), (hx + 84, hy - 64), (hx + 44, hy - 20)]
    body.append(poly(crest, FEATHER_LIT))
    body.append(f'<path d="M{hx - 42},{hy - 14} Q{hx - 10},{hy - 40} {hx + 30},{hy - 16} Q{hx + 20},{hy + 26} {hx - 20},{hy + 30} Q{hx - 50},{hy + 14} {hx - 42},{hy - 14} Z" fill="{MASK}" {LINE}/>')
    body.append(f'<path d="M{hx - 10},{hy + 28} Q{hx + 14},{hy + 18} {hx + 22},{hy - 4} Q{hx + 22},{hy + 22} {hx - 10},{hy + 28} Z" fill="{MASK_SHADE}"/>')
    body.append(f'<path d="M{hx - 32},{hy - 14} Q{hx - 10},{hy - 30} {hx + 14},{hy - 20}" stroke="{MASK_LIT}" stroke-width="6" fill="none" stroke-linecap="round"/>')
    if pose in ("fall",):
        for ex in (hx - 22, hx + 2):
            body.append(f'<path d="M{ex - 6},{hy - 8} L{ex + 6},{hy + 4} M{ex + 6},{hy - 8} L{ex - 6},{hy + 4}" {DETAIL}/>')
    else:
        for ex in (hx - 22, hx + 2):
            body.append(f'<ellipse cx="{ex}" cy="{hy - 2}" rx="8" ry="6" fill="{RED if lethal else EYE}" {DETAIL}/>')
    # beak, open in the taunt
    open_ = 18 if pose in ("taunt", "slash") else 0
    beak = [(hx - 40, hy + 2), (hx - 86, hy + 20), (hx - 40, hy + 22)]
    body.append(poly(beak, HORN))
    if open_:
        body.append(poly([(hx - 40, hy + 24), (hx - 76, hy + 24 + open_), (hx - 42, hy + 30 + open_ * 0.4)], HORN_SHADE))
    # near wing over the body
    if pose == "idle":
        body.append(f'<path d="M{cx + 10},{cy - 70} Q{cx + 80},{cy - 30} {cx + 70},{cy + 110} Q{cx + 20},{cy + 60} {cx - 10},{cy - 40} Z" fill="{FEATHER_LIT}" {LINE}/>')
        body.append(f'<path d="M{cx + 20},{cy - 30} Q{cx + 56},{cy + 10} {cx + 60},{cy + 80} M{cx + 6},{cy - 10} Q{cx + 36},{cy + 30} {cx + 40},{cy + 70}" {DETAIL}/>')
    else:
        body.append(wing((cx + 10, cy - 40), wing_angle, span, lethal))
    if pose == "slash":
        # the cut: a pale arc of wind, no outline
        body.append('<path d="M40,60 Q10,220 70,380 Q40,220 70,60 Z" fill="#F3EEDF" opacity="0.75"/>')
    inner = "".join(body)
    if tilt:
        inner = f'<g transform="rotate({tilt} {cx} {cy})">{inner}</g>'
    g.append(inner)
    return svg(400, 400, "  " + "\n  ".join(g),
               f"Vigil, {pose}{' (attacking: talons, eyes and wing tips carry the warning colour)' if lethal else ''}")


def vigil_dead():
    g = ['<ellipse cx="200" cy="396" rx="170" ry="6" fill="#000000" opacity="0.2"/>',
         f'<ellipse cx="210" cy="340" rx="130" ry="52" fill="{FEATHER}" {LINE}/>',
         f'<path d="M120,330 Q200,290 330,320 Q250,300 120,330 Z" fill="{FEATHER_LIT}"/>',
         poly([(300, 330), (390, 300), (385, 360), (320, 370)], FEATHER_SHADE),
         poly([(140, 300), (60, 250), (90, 320), (40, 340), (130, 350)], FEATHER_LIT),
         f'<circle cx="96" cy="350" r="44" fill="{FEATHER}" {LINE}/>',
         f'<path d="M62,340 Q90,320 124,338 Q116,372 82,376 Q56,364 62,340 Z" fill="{MASK}" {LINE}/>',
         f'<path d="M74,344 L86,356 M86,344 L74,356 M98,344 L110,356 M110,344 L98,356" {DETAIL}/>',
         poly([(60, 356), (20, 372), (62, 376)], HORN)]
    return svg(400, 400, "  " + "\n  ".join(g), "Vigil, beaten, lying on its side")


def dust():
    rnd = random.Random(3)
    g = []
    for _ in range(14):
        x, y, r = rnd.uniform(30, 270), rnd.uniform(60, 140), rnd.uniform(14, 34)
        g.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="#E6D8BE" opacity="{rnd.uniform(0.35, 0.7):.2f}"/>')
    return svg(300, 150, "  " + "\n  ".join(g), "dust kicked up by Vigil's wings")


# --- the arena's slabs ------------------------------------------------------------------------

def slab(w, h, kind, state):
    """A floating carved slab: stone with moss on top, a rune on its face, roots below."""
    W, H = int(w * 100), int(h * 100)
    top = 12
    g = []
    if state == "hidden":
        # only the rune's glow marks where it comes back
        g.append(f'<ellipse cx="{W / 2:.0f}" cy="{top + 22}" rx="{W * 0.3:.0f}" ry="10" fill="{RUNE}" opacity="0.28"/>')
        g.append(f'<ellipse cx="{W / 2:.0f}" cy="{top + 22}" rx="{W * 0.12:.0f}" ry="5" fill="{RUNE}" opacity="0.4"/>')
        return svg(W, H, "  " + "\n  ".join(g), f"a {kind} slab, gone: its rune's glow")
    body = [f'<path d="M6,{top} L{W - 6},{top} L{W - 16},{top + 40} Q{W / 2:.0f},{top + 70} 16,{top + 40} Z" fill="{STONE}" {LINE}/>',
            f'<path d="M{W * 0.55:.0f},{top + 6} L{W - 12},{top + 6} L{W - 20},{top + 38} Q{W * 0.7:.0f},{top + 56} {W * 0.55:.0f},{top + 54} Z" fill="{STONE_SHADE}"/>',
            f'<path d="M14,{top + 8} L{W * 0.4:.0f},{top + 8}" stroke="{STONE_LIT}" stroke-width="5" stroke-linecap="round"/>',
            f'<path d="M4,{top + 2} Q{W / 2:.0f},{top - 10} {W - 4},{top + 2} L{W - 8},{top + 12} L8,{top + 12} Z" fill="{MOSS}" {LINE}/>',
            f'<path d="M14,{top + 2} Q{W * 0.3:.0f},{top - 4} {W * 0.45:.0f},{top}" stroke="{MOSS_LIT}" stroke-width="4" fill="none" stroke-linecap="round"/>']
    # cracks
    for k in range(1, int(w) + 1):
        x = W * k / (int(w) + 1)
        body.append(f'<path d="M{x:.0f},{top + 14} L{x + 6:.0f},{top + 30} L{x - 2:.0f},{top + 42}" {DETAIL}/>')
    # the rune
    rx = W / 2
    shape = {"pillar": f"M{rx - 10},{top + 22} L{rx},{top + 34} L{rx + 10},{top + 22} L{rx},{top + 18} Z",
             "step": f"M{rx - 10},{top + 26} L{rx + 10},{top + 26} M{rx},{top + 18} L{rx},{top + 34}",
             "floor": f"M{rx - 14},{top + 24} Q{rx},{top + 14} {rx + 14},{top + 24} Q{rx},{top + 34} {rx - 14},{top + 24} Z"}[kind]
    body.append(f'<path d="{shape}" stroke="{RUNE}" stroke-width="5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    # hanging roots
    rnd = random.Random(int(w * 10) + len(kind))
    for _ in range(max(2, int(w))):
        x = rnd.uniform(W * 0.25, W * 0.75)
        body.append(f'<path d="M{x:.0f},{top + 48} Q{x + 8:.0f},{top + 62} {x - 2:.0f},{H - 4}" {DETAIL}/>')
    text = "".join(body)
    if state == "fading":
        text = f'<g opacity="0.45">{text}</g>'
    return svg(W, H, "  " + text, f"a floating {kind} slab of the arena{', fading' if state == 'fading' else ''}")


# --- the bridges, thorns and gorge --------------------------------------------------------------

def bridge():
    W, H = 400, 60
    g = [f'<path d="M0,10 Q200,24 400,10" stroke="{ROPE}" stroke-width="6" fill="none"/>',
         f'<path d="M0,10 Q200,24 400,10" {DETAIL}/>']
    for k in range(10):
        x = 4 + k * 39.5
        g.append(f'<rect x="{x:.0f}" y="22" width="34" height="18" rx="3" fill="{WOOD if k % 2 else WOOD_LIT}" {LINE}/>')
        g.append(f'<path d="M{x + 4:.0f},34 L{x + 30:.0f},34" stroke="{WOOD_SHADE}" stroke-width="4"/>')
        g.append(f'<path d="M{x + 17:.0f},13 L{x + 17:.0f},24" stroke="{ROPE}" stroke-width="4"/>')
    g.append(f'<path d="M0,31 L400,31" stroke="{ROPE}" stroke-width="4" opacity="0.8"/>')
    return svg(W, H, "  " + "\n  ".join(g), "a rope-bridge segment: planks on two ropes, a hand rope above")


def post():
    g = [f'<rect x="10" y="6" width="22" height="130" rx="4" fill="{WOOD}" {LINE}/>',
         f'<rect x="22" y="10" width="8" height="122" fill="{WOOD_SHADE}"/>',
         f'<path d="M8,30 L34,40 M8,44 L34,54" stroke="{ROPE}" stroke-width="6"/>']
    return svg(44, 140, "  " + "\n  ".join(g), "a bridge post bound with rope")


def thorns():
    W, H = 100, 90
    g = [f'<path d="M0,88 Q20,40 50,58 Q80,36 100,88 Z" fill="#4E5E36" {LINE}/>',
         f'<path d="M10,80 Q30,50 50,66 Q70,48 90,80" stroke="#667A46" stroke-width="5" fill="none"/>']
    for x, y, a in ((18, 52, -30), (40, 40, -8), (62, 38, 10), (84, 54, 32), (30, 66, -60), (72, 64, 60), (50, 26, 0)):
        pts = rot([(x - 7, y + 8), (x, y - 16), (x + 7, y + 8)], x, y, a)
        g.append(poly(pts, RED))
        g.append(poly(rot([(x - 2, y + 2), (x, y - 10), (x + 2, y + 2)], x, y, a), RED_LIT, 'stroke="none"'))
    return svg(W, H, "  " + "\n  ".join(g), "a thorn bramble; its thorns carry the warning colour")


def chasm():
    W, H = 1920, 1080
    g = ['<defs><linearGradient id="c" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6B4A38"/>'
         '<stop offset="1" stop-color="#2E1E18"/></linearGradient></defs>',
         f'<rect width="{W}" height="{H}" fill="url(#c)"/>']
    rnd = random.Random(11)
    for _ in range(9):
        x = rnd.uniform(0, W)
        g.append(f'<path d="M{x:.0f},0 Q{x + 30:.0f},300 {x - 20:.0f},700" stroke="#2A1E1B" stroke-width="22" fill="none" opacity="0.7"/>')
    g.append('<ellipse cx="960" cy="160" rx="1100" ry="120" fill="#C9A98A" opacity="0.22"/>')
    return svg(W, H, "  " + "\n  ".join(g), "the gorge below the bridges and the arena, fading to dark")


# --- phase backdrops (one screen each, no outline) -----------------------------------------------

SKY_BOTTOM = "#F5DFB0"
NEAR = "#9E6E57"
LEAF = "#5F7A4A"


def backdrop(kind):
    W, H = 1920, 1080
    rnd = random.Random(len(kind) * 7)
    g = []
    cliff = mix(NEAR, LEAF, 0.35)
    cliff_far = mix(cliff, SKY_BOTTOM, 0.45)
    if kind == "gorge":
        # vines hanging from the canopy above the gorge, mist rising from below
        for _ in range(22):
            vx = rnd.uniform(0, W)
            length = rnd.uniform(160, 520)
            col = mix(LEAF, SKY_BOTTOM, rnd.uniform(0.2, 0.5))
            g.append(f'<path d="M{vx:.0f},0 Q{vx + rnd.uniform(-30, 30):.0f},{length * 0.5:.0f} {vx + rnd.uniform(-15, 15):.0f},{length:.0f}" stroke="{col}" stroke-width="{rnd.uniform(6, 12):.0f}" fill="none" stroke-linecap="round"/>')
            g.append(f'<ellipse cx="{vx:.0f}" cy="{length:.0f}" rx="16" ry="10" fill="{col}"/>')
        g.append(f'<path d="M0,0 L{W},0 L{W},70 Q{W * 0.75:.0f},130 {W / 2:.0f},80 Q{W * 0.25:.0f},140 0,80 Z" fill="{mix(LEAF, SKY_BOTTOM, 0.25)}"/>')
        g.append(f'<ellipse cx="{W / 2:.0f}" cy="{H}" rx="{W * 0.7:.0f}" ry="160" fill="#F3EEDF" opacity="0.3"/>')
    elif kind == "slope":
        pts = [(0, 260), (W, 760), (W, H), (0, H)]
        g.append(poly(pts, cliff_far, 'stroke="none"'))
        for k in range(12):
            x = k * 170 + rnd.uniform(-20, 20)
            y = 260 + x * 500 / W
            h = rnd.uniform(200, 320)
            col = mix(LEAF, SKY_BOTTOM, 0.35)
            g.append(f'<rect x="{x - 9:.0f}" y="{y - h:.0f}" width="18" height="{h + 40:.0f}" fill="{mix(NEAR, SKY_BOTTOM, 0.4)}"/>')
            g.append(f'<ellipse cx="{x:.0f}" cy="{y - h:.0f}" rx="110" ry="70" fill="{col}"/>')
            g.append(f'<ellipse cx="{x - 30:.0f}" cy="{y - h - 24:.0f}" rx="50" ry="30" fill="{mix(col, SKY_BOTTOM, 0.25)}"/>')
    elif kind in ("arena", "postboss"):
        stone = mix(STONE, SKY_BOTTOM, 0.35)
        shade = mix(STONE_SHADE, SKY_BOTTOM, 0.3)
        g.append(f'<ellipse cx="960" cy="980" rx="1000" ry="220" fill="{mix(cliff, SKY_BOTTOM, 0.3)}"/>')
        for k in range(7):
            x = 160 + k * 266
            h = 620 if k % 3 else 700
            broken = kind == "postboss" and k in (2, 5)
            top = 1000 - h + (260 if broken else 0)
            g.append(f'<rect x="{x - 50}" y="{top}" width="100" height="{1000 - top}" fill="{stone}"/>')
            g.append(f'<rect x="{x + 18}" y="{top}" width="32" height="{1000 - top}" fill="{shade}"/>')
            if broken:
                g.append(poly([(x - 50, top), (x - 10, top - 40), (x + 20, top - 10), (x + 50, top - 50), (x + 50, top)], stone, 'stroke="none"'))
            else:
                g.append(f'<rect x="{x - 70}" y="{top - 30}" width="140" height="34" fill="{stone}"/>')
            g.append(f'<path d="M{x - 20},{top + 120} L{x},{top + 150} L{x + 20},{top + 120} L{x},{top + 100} Z" fill="{mix(RUNE, SKY_BOTTOM, 0.5 if kind == "arena" else 0.8)}"/>')
        # the nest on the right, Vigil's perch
        g.append(f'<ellipse cx="1640" cy="860" rx="220" ry="60" fill="{mix(WOOD_SHADE, SKY_BOTTOM, 0.4)}"/>')
        if kind == "postboss":
            for x in (500, 980, 1460):
                g.append(f'<polygon points="{x - 60},0 {x + 60},0 {x + 200},1080 {x - 140},1080" fill="#FFF6D8" opacity="0.18"/>')
    elif kind == "end":
        g.append(f'<ellipse cx="1300" cy="700" rx="700" ry="300" fill="#FFE9B8" opacity="0.5"/>')
        for side in (0, 1):
            for k in range(5):
                x = (k * 90 + 40) if side == 0 else (W - k * 90 - 40)
                h = rnd.uniform(600, 900)
                col = mix(LEAF, SKY_BOTTOM, 0.15 + k * 0.08)
                g.append(f'<rect x="{x - 14:.0f}" y="{H - h:.0f}" width="28" height="{h:.0f}" fill="{mix(NEAR, SKY_BOTTOM, 0.25 + k * 0.08)}"/>')
                g.append(f'<ellipse cx="{x:.0f}" cy="{H - h:.0f}" rx="150" ry="90" fill="{col}"/>')
        g.append(f'<path d="M700,1080 Q1100,760 1500,700 Q1200,820 1000,1080 Z" fill="{mix(NEAR, SKY_BOTTOM, 0.3)}"/>')
    return svg(W, H, "  " + "\n  ".join(g), f"backdrop of the {kind}, soft and without outline")


def main():
    os.makedirs(OUT, exist_ok=True)
    for pose in ("idle", "taunt", "fly", "dive", "land", "fall", "slash"):
        for frame in (0, 1):
            write(f"vigil-{pose}-{frame + 1}.svg", vigil(pose, frame))
    for frame in (0, 1):
        write(f"vigil-attack-{frame + 1}.svg", vigil("fly", frame, lethal=True))
    write("vigil-dead.svg", vigil_dead())
    write("vigil-dust.svg", dust())
    for kind, w, h in (("pillar", 2, 1.2), ("step", 2, 1.2), ("floor", 4, 1.2)):
        for state in ("shown", "fading", "hidden"):
            write(f"{kind}-{state}.svg", slab(w, h, kind, state))
    write("bridge.svg", bridge())
    write("bridge-post.svg", post())
    write("thorns.svg", thorns())
    write("chasm.svg", chasm())
    for kind in ("gorge", "slope", "arena", "postboss", "end"):
        write(f"bg-{kind}.svg", backdrop(kind))


if __name__ == "__main__":
    main()
