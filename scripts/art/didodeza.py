#!/usr/bin/env python3
"""The giant of stage 3's boss level and its jites: the body in three poses, the crown of
leaves, the three faces with their open mouths, falling leaves, the spikes in three looks,
the seed it throws, the audience, and the giant's portrait. Palette from content/art/STYLE.md
(stage 3, afternoon; the warning colour only on what kills). Writes content/art/stage3/s3g-*.svg."""
import math, os, random

INK = "#1B1A22"
BARK, BARK_LIT, BARK_SHADE = "#6B5A3A", "#857052", "#4A3E28"
MOSS, MOSS_LIT, MOSS_SHADE = "#5E8A4E", "#78A865", "#41633A"
RED, RED_LIT, RED_SHADE = "#E8402A", "#FF7A5C", "#A62616"
HUSK, HUSK_LIT, HUSK_SHADE = "#8C5A43", "#A5735A", "#633D2D"
EYE = "#F3E4B0"
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art", "stage3")


def svg(name, w, h, body):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(body)
        f.write("\n</svg>\n")


def line(d, color=INK, width=4):
    return f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>'


def shape(d, fill, stroke=True):
    s = f' stroke="{INK}" stroke-width="4" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}/>'


# --- the body: a trunk on root feet, two branch arms -------------------------------------------
W, H = 1200, 1600


def arm(side, pose):
    """An arm of branches from the shoulder; pose 0 rests, 1 half raised, 2 raised to strike."""
    sx = 600 + side * 300
    sy = 620
    angle = {0: 70, 1: 20, 2: -40}[pose]  # degrees below the horizontal
    a = math.radians(angle)
    ex = sx + side * 340 * math.cos(a)
    ey = sy + 340 * math.sin(a)
    hx = ex + side * 120 * math.cos(a - 0.5 * side * 0)
    hy = ey + 120 * math.sin(a)
    nx, ny = -math.sin(a) * 60, math.cos(a) * 60
    d = (f"M{sx:.0f},{sy - 70:.0f} Q{(sx + ex) / 2 - nx * 0.2:.0f},{(sy + ey) / 2 - 80:.0f} {ex - nx:.0f},{ey - ny:.0f} "
         f"L{hx:.0f},{hy:.0f} L{ex + nx:.0f},{ey + ny:.0f} Q{(sx + ex) / 2:.0f},{(sy + ey) / 2 + 70:.0f} {sx:.0f},{sy + 70:.0f} Z")
    g = shape(d, BARK)
    g += line(f"M{sx + side * 40:.0f},{sy - 20:.0f} Q{(sx + ex) / 2:.0f},{(sy + ey) / 2 - 30:.0f} {ex:.0f},{ey:.0f}", BARK_LIT, 6)
    # twig fingers
    for k in (-1, 0, 1):
        b = a + k * 0.5
        tx, ty = hx + side * 90 * math.cos(b), hy + 90 * math.sin(b)
        g += line(f"M{hx:.0f},{hy:.0f} L{tx:.0f},{ty:.0f}", INK, 14)
        g += line(f"M{hx:.0f},{hy:.0f} L{tx:.0f},{ty:.0f}", BARK, 8)
    # a tuft of moss on the elbow
    g += f'<ellipse cx="{(sx + ex) / 2:.0f}" cy="{(sy + ey) / 2 - 40:.0f}" rx="60" ry="28" fill="{MOSS}" stroke="{INK}" stroke-width="4"/>'
    return g


def body(pose):
    g = []
    # roots
    for x, s in ((380, -1), (520, -1), (680, 1), (820, 1)):
        g.append(shape(f"M{x - 50},{1420} Q{x + s * 40},{1520} {x + s * 140},{1596} L{x + s * 60},{1596} Q{x},{1540} {x - 10},{1420} Z", BARK_SHADE))
    # trunk
    trunk = "M360,1460 C330,1100 350,700 420,420 C470,260 730,260 780,420 C850,700 870,1100 840,1460 Z"
    g.append(shape(trunk, BARK))
    g.append(shape("M430,440 C400,700 390,1000 400,1440 L470,1440 C460,1000 470,700 500,460 Z", BARK_LIT, False))
    g.append(shape("M760,440 C820,700 830,1000 820,1440 L740,1440 C750,1000 740,700 700,460 Z", BARK_SHADE, False))
    g.append(line(trunk))
    # bark grain
    rnd = random.Random(3 + pose)
    for i in range(9):
        x = 470 + i * 32 + rnd.uniform(-8, 8)
        g.append(line(f"M{x:.0f},{900 + rnd.uniform(0, 80):.0f} Q{x + rnd.uniform(-20, 20):.0f},{1150:.0f} {x + rnd.uniform(-10, 10):.0f},{1400 - rnd.uniform(0, 60):.0f}", INK, 2.5))
    # moss on the shoulders
    for x in (430, 770):
        g.append(f'<ellipse cx="{x}" cy="600" rx="90" ry="40" fill="{MOSS}" stroke="{INK}" stroke-width="4"/>')
        g.append(f'<ellipse cx="{x - 25}" cy="588" rx="40" ry="14" fill="{MOSS_LIT}"/>')
    g.append(arm(-1, pose))
    g.append(arm(1, pose))
    # the hollow of the face, filled by the face drawings
    g.append(f'<ellipse cx="600" cy="560" rx="190" ry="150" fill="{BARK_SHADE}" stroke="{INK}" stroke-width="4"/>')
    return "\n".join(g)


# --- the crown of leaves ------------------------------------------------------------------------
def leaves(shake):
    rnd = random.Random(11)
    g = []
    for i in range(26):
        ang = math.pi * (0.05 + 0.9 * i / 25)
        r = rnd.uniform(420, 620)
        cx = 800 + math.cos(ang) * r * 1.2 + (rnd.uniform(-30, 30) if shake else 0)
        cy = 660 - math.sin(ang) * r * 0.85 + (rnd.uniform(-25, 25) if shake else 0)
        rx, ry = rnd.uniform(110, 170), rnd.uniform(70, 110)
        rot = rnd.uniform(-30, 30) + (rnd.uniform(-15, 15) if shake else 0)
        base = (MOSS, MOSS_SHADE, "#4E7A42")[i % 3]
        g.append(f'<g transform="translate({cx:.0f},{cy:.0f}) rotate({rot:.0f})">'
                 f'<ellipse rx="{rx:.0f}" ry="{ry:.0f}" fill="{base}" stroke="{INK}" stroke-width="4"/>'
                 f'<ellipse cx="{-rx * 0.3:.0f}" cy="{-ry * 0.35:.0f}" rx="{rx * 0.45:.0f}" ry="{ry * 0.3:.0f}" fill="{MOSS_LIT}"/>'
                 f'{line(f"M{-rx * 0.8:.0f},0 L{rx * 0.8:.0f},0", INK, 2.5)}</g>')
    return "\n".join(g)


def falling_leaves(frame):
    rnd = random.Random(21 + frame)
    g = []
    for i in range(18):
        x, y = rnd.uniform(40, 1560), rnd.uniform(40, 1160)
        rot = rnd.uniform(0, 180)
        col = (MOSS, MOSS_LIT, "#4E7A42")[i % 3]
        g.append(f'<g transform="translate({x:.0f},{y:.0f}) rotate({rot:.0f})"><ellipse rx="22" ry="10" fill="{col}"/>'
                 f'<path d="M-18,0 L18,0" stroke="{MOSS_SHADE}" stroke-width="3"/></g>')
    return "\n".join(g)


# --- the faces: 400 x 300, eyes toward where they look, a mouth that opens ---------------------
def face(look, open_mouth):
    dx = {"left": -40, "ahead": 0, "right": 40}[look]
    g = []
    # brows of bark
    g.append(shape(f"M{70 + dx},110 Q{130 + dx},60 {190 + dx},100 L{185 + dx},120 Q{130 + dx},90 {75 + dx},128 Z", BARK))
    g.append(shape(f"M{210 + dx},100 Q{270 + dx},60 {330 + dx},110 L{325 + dx},128 Q{270 + dx},90 {215 + dx},120 Z", BARK))
    # eyes: glowing ambers with a dark pupil toward the look
    for ex in (130, 270):
        g.append(f'<ellipse cx="{ex + dx}" cy="150" rx="46" ry="34" fill="{EYE}" stroke="{INK}" stroke-width="4"/>')
        g.append(f'<circle cx="{ex + dx + dx * 0.5:.0f}" cy="154" r="16" fill="{INK}"/>')
    # mouth
    if open_mouth:
        g.append(f'<ellipse cx="{200 + dx}" cy="235" rx="70" ry="44" fill="#2A1E16" stroke="{INK}" stroke-width="4"/>')
        g.append(f'<path d="M{150 + dx},222 L{250 + dx},222" stroke="{BARK_LIT}" stroke-width="6" stroke-linecap="round"/>')
    else:
        g.append(line(f"M{135 + dx},238 Q{200 + dx},262 {265 + dx},238"))
    return "\n".join(g)


# --- spikes: 80 x 560, the body in the warning colour ------------------------------------------
def spike(kind):
    g = []
    if kind == 0:
        d = "M10,556 L40,6 L70,556 Z"
        g.append(shape(d, RED))
        g.append(shape("M40,20 L20,550 L38,550 Z", RED_LIT, False))
        g.append(shape("M40,20 L60,550 L48,550 Z", RED_SHADE, False))
        g.append(line("M10,556 L40,6 L70,556"))
    elif kind == 1:
        d = "M12,556 C20,380 30,200 52,8 C58,200 66,380 70,556 Z"
        g.append(shape(d, RED))
        g.append(shape("M50,30 C36,200 26,380 22,550 L36,550 C40,380 44,200 50,30 Z", RED_LIT, False))
        g.append(line(d))
    else:
        d = "M8,556 L26,150 L40,230 L54,40 L72,556 Z"
        g.append(shape(d, RED))
        g.append(shape("M26,160 L14,550 L28,550 Z", RED_LIT, False))
        g.append(shape("M54,60 L64,550 L54,550 Z", RED_SHADE, False))
        g.append(line(d))
    for y in (420, 480):
        g.append(line(f"M20,{y} L60,{y - 10}", RED_SHADE, 2.5))
    return "\n".join(g)


def spike_mark():
    # 120 x 30: a crack in the clay glowing where a spike waits
    return "\n".join([
        f'<ellipse cx="60" cy="15" rx="56" ry="11" fill="{RED_SHADE}" stroke="{INK}" stroke-width="4"/>',
        line("M14,15 L40,10 L60,18 L82,9 L106,15", RED_LIT, 3),
    ])


# --- the seed: 200 x 220, a husk around a red core ---------------------------------------------
def seed():
    return "\n".join([
        shape("M100,8 C160,30 192,100 180,150 C168,196 132,214 100,214 C68,214 32,196 20,150 C8,100 40,30 100,8 Z", HUSK),
        shape("M100,20 C60,40 32,96 38,146 L56,146 C54,100 72,52 100,20 Z", HUSK_LIT, False),
        shape("M150,60 C176,100 176,160 140,196 L126,186 C154,156 156,104 140,66 Z", HUSK_SHADE, False),
        f'<ellipse cx="100" cy="140" rx="46" ry="52" fill="{RED}" stroke="{INK}" stroke-width="4"/>',
        f'<ellipse cx="86" cy="124" rx="16" ry="20" fill="{RED_LIT}"/>',
        line("M100,8 C160,30 192,100 180,150 C168,196 132,214 100,214 C68,214 32,196 20,150 C8,100 40,30 100,8 Z"),
        line("M60,60 Q100,40 140,60", INK, 2.5),
    ])


# --- the audience: small jites, 90 x 110 --------------------------------------------------------
def minion(cheer):
    g = []
    # leafy crest, never red
    for x, h in ((30, 16), (45, 24), (60, 16)):
        g.append(shape(f"M{x - 8},36 L{x},{36 - h} L{x + 8},36 Z", MOSS_LIT))
    g.append(f'<ellipse cx="45" cy="66" rx="32" ry="36" fill="{MOSS}" stroke="{INK}" stroke-width="4"/>')
    g.append(f'<ellipse cx="36" cy="54" rx="12" ry="9" fill="{MOSS_LIT}"/>')
    g.append(f'<circle cx="36" cy="62" r="5" fill="{INK}"/><circle cx="54" cy="62" r="5" fill="{INK}"/>')
    if cheer:
        g.append(f'<ellipse cx="45" cy="82" rx="9" ry="7" fill="#2A1E16" stroke="{INK}" stroke-width="2.5"/>')
        g.append(line("M16,66 L4,30"))
        g.append(line("M74,66 L86,30"))
        g.append(f'<circle cx="4" cy="28" r="6" fill="{MOSS}" stroke="{INK}" stroke-width="3"/>')
        g.append(f'<circle cx="86" cy="28" r="6" fill="{MOSS}" stroke="{INK}" stroke-width="3"/>')
    else:
        g.append(line("M38,82 Q45,86 52,82", INK, 2.5))
        g.append(line("M16,70 L8,92"))
        g.append(line("M74,70 L82,92"))
    g.append(line("M34,100 L32,108"))
    g.append(line("M56,100 L58,108"))
    return "\n".join(g)


def crowd(risen):
    # 1200 x 200: mounds of clay, or jites peeking out of them
    rnd = random.Random(5)
    g = []
    for i in range(10):
        x = 60 + i * 120 + rnd.uniform(-15, 15)
        if risen:
            g.append(f'<ellipse cx="{x:.0f}" cy="120" rx="34" ry="40" fill="{MOSS}" stroke="{INK}" stroke-width="4"/>')
            g.append(f'<circle cx="{x - 10:.0f}" cy="112" r="5" fill="{INK}"/><circle cx="{x + 10:.0f}" cy="112" r="5" fill="{INK}"/>')
            g.append(shape(f"M{x - 8:.0f},82 L{x:.0f},60 L{x + 8:.0f},82 Z", MOSS_LIT))
        g.append(shape(f"M{x - 60:.0f},196 Q{x:.0f},{150 if risen else 130} {x + 60:.0f},196 Z", HUSK))
        g.append(shape(f"M{x - 40:.0f},190 Q{x - 20:.0f},{160 if risen else 146} {x:.0f},{156 if risen else 140} L{x:.0f},190 Z", HUSK_LIT, False))
    return "\n".join(g)


def portrait():
    # 200 x 200: the giant's face in its hollow, under leaves
    g = [f'<circle cx="100" cy="100" r="94" fill="{BARK}" stroke="{INK}" stroke-width="4"/>',
         shape("M30,70 C40,40 70,20 100,18 C70,34 52,56 46,92 Z", BARK_LIT, False)]
    for cx, cy, r in ((40, 30, 34), (100, 14, 40), (160, 30, 34)):
        g.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{r * 0.6:.0f}" fill="{MOSS}" stroke="{INK}" stroke-width="4"/>')
    for ex in (70, 130):
        g.append(f'<ellipse cx="{ex}" cy="100" rx="20" ry="15" fill="{EYE}" stroke="{INK}" stroke-width="4"/>')
        g.append(f'<circle cx="{ex}" cy="102" r="7" fill="{INK}"/>')
    g.append(line("M58,76 L88,84 M142,76 L112,84", INK, 6))
    g.append(line("M66,146 Q100,162 134,146"))
    return "\n".join(g)


def main():
    os.makedirs(OUT, exist_ok=True)
    for pose, name in ((0, "s3g-didodeza-body.svg"), (1, "s3g-didodeza-body-rise.svg"), (2, "s3g-didodeza-body-attack.svg")):
        svg(name, W, H, body(pose))
    svg("s3g-didodeza-leaves.svg", 1600, 700, leaves(False))
    svg("s3g-didodeza-leaves-shake.svg", 1600, 700, leaves(True))
    svg("s3g-falling-leaves-1.svg", 1600, 1200, falling_leaves(0))
    svg("s3g-falling-leaves-2.svg", 1600, 1200, falling_leaves(1))
    for look in ("left", "ahead", "right"):
        svg(f"s3g-face-{look}.svg", 400, 300, face(look, False))
        svg(f"s3g-face-{look}-open.svg", 400, 300, face(look, True))
    for k in range(3):
        svg(f"s3g-jite-spike-{k + 1}.svg", 80, 560, spike(k))
    svg("s3g-jite-mark.svg", 120, 30, spike_mark())
    svg("s3g-seed.svg", 200, 220, seed())
    svg("s3g-minion-idle.svg", 90, 110, minion(False))
    svg("s3g-minion-cheer.svg", 90, 110, minion(True))
    svg("s3g-jite-ground.svg", 1200, 200, crowd(False))
    svg("s3g-jite-crowd.svg", 1200, 200, crowd(True))
    os.makedirs(os.path.join(OUT, "..", "story"), exist_ok=True)
    with open(os.path.join(OUT, "..", "story", "portrait-s3g-didodeza.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">\n' + portrait() + "\n</svg>\n")


if __name__ == "__main__":
    main()
