#!/usr/bin/env python3
"""The boy's poses, drawn from one rig so every frame keeps his proportions (see
content/art/STYLE.md). Writes content/art/boy/*.svg; run it again after changing a pose."""
import math, os, re

INK = "#1B1A22"
SKIN, SKIN_LIT, SKIN_SH = "#F3E4D0", "#FFF3E3", "#D9C2A6"
HAIR = "#2A2230"
SHIRT, SHIRT_LIT, SHIRT_SH = "#E8E4DA", "#FFFFFF", "#BDB6A8"
SHORTS, SHORTS_SH = "#3E5C8A", "#2C4266"
SHOE = "#4A3A30"
BLOOD = "#8E0F1A"
GOLD = "#F2C230"
BLUE, BLUE_LIT = "#3FB6E8", "#9BE3FF"

W, H = 80, 150          # the frame, 0.8 x 1.5 world units
LIMB = 9                # limb width
OUT = 4                 # outline weight
THIGH, SHIN = 19, 19
UPPER, FORE = 15, 14


def pt(p):
    return f"{p[0]:.1f},{p[1]:.1f}"


def step(p, deg, length):
    a = math.radians(deg)
    return (p[0] + math.sin(a) * length, p[1] + math.cos(a) * length)


def limb(start, a1, l1, a2, l2, colour, width=LIMB):
    """Two segments from `start`; angles from straight down, + towards the front (right)."""
    j = step(start, a1, l1)
    e = step(j, a2, l2)
    d = f"M{pt(start)} L{pt(j)} L{pt(e)}"
    s = (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width + OUT}" stroke-linecap="round" stroke-linejoin="round"/>'
         f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>')
    return s, e, a2


def shoe(end, shin_deg, colour=SHOE):
    # The sole runs across the shin, towards the front.
    a = shin_deg - 90
    cx, cy = step(end, a + 180, 4.0)
    cy += 1.5
    return (f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="8" ry="4.6" transform="rotate({-a - 90:.1f} {cx:.1f} {cy:.1f})" '
            f'fill="{colour}" stroke="{INK}" stroke-width="3"/>')


def hand(end):
    return f'<circle cx="{end[0]:.1f}" cy="{end[1]:.1f}" r="5" fill="{SKIN}" stroke="{INK}" stroke-width="3"/>'


def head(c, tilt=0, face="eyes"):
    x, y = c
    r = 21
    g = [f'<g transform="rotate({tilt:.1f} {x:.1f} {y:.1f})">']
    g.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{SKIN}" stroke="{INK}" stroke-width="{OUT}"/>')
    # shade on the lower right, lit spot upper left
    g.append(f'<path d="M{x + 19:.1f},{y + 6:.1f} A{r - 2},{r - 2} 0 0 1 {x - 6:.1f},{y + 19:.1f} '
             f'A{r + 6},{r + 6} 0 0 0 {x + 19:.1f},{y + 6:.1f}Z" fill="{SKIN_SH}"/>')
    g.append(f'<ellipse cx="{x - 9:.1f}" cy="{y - 2:.1f}" rx="5" ry="3.5" fill="{SKIN_LIT}"/>')
    # hair: a tousled cap over the top and the back
    g.append(f'<path d="M{x - 22:.1f},{y + 6:.1f} C{x - 26:.1f},{y - 14:.1f} {x - 12:.1f},{y - 27:.1f} {x + 2:.1f},{y - 25:.1f} '
             f'C{x + 10:.1f},{y - 30:.1f} {x + 22:.1f},{y - 22:.1f} {x + 23:.1f},{y - 9:.1f} '
             f'L{x + 16:.1f},{y - 11:.1f} L{x + 14:.1f},{y - 5:.1f} L{x + 8:.1f},{y - 11:.1f} L{x + 2:.1f},{y - 6:.1f} '
             f'L{x - 2:.1f},{y - 12:.1f} C{x - 8:.1f},{y - 6:.1f} {x - 10:.1f},{y:.1f} {x - 9:.1f},{y + 5:.1f} '
             f'C{x - 14:.1f},{y + 2:.1f} {x - 18:.1f},{y + 6:.1f} {x - 17:.1f},{y + 12:.1f} Z" '
             f'fill="{HAIR}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    g.append(f'<path d="M{x - 12:.1f},{y - 19:.1f} Q{x - 4:.1f},{y - 23:.1f} {x + 4:.1f},{y - 21:.1f}" fill="none" '
             f'stroke="#4A4058" stroke-width="2.5" stroke-linecap="round"/>')
    if face == "eyes":
        g.append(f'<circle cx="{x + 8:.1f}" cy="{y + 2:.1f}" r="2.8" fill="{INK}"/>')
        g.append(f'<circle cx="{x + 16:.1f}" cy="{y + 2:.1f}" r="2.6" fill="{INK}"/>')
    elif face == "closed":
        for ex in (8, 16):
            g.append(f'<path d="M{x + ex - 3:.1f},{y + 2:.1f} Q{x + ex:.1f},{y + 5:.1f} {x + ex + 3:.1f},{y + 2:.1f}" '
                     f'fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>')
    elif face == "happy":
        for ex in (8, 16):
            g.append(f'<path d="M{x + ex - 3:.1f},{y + 3:.1f} Q{x + ex:.1f},{y - 1:.1f} {x + ex + 3:.1f},{y + 3:.1f}" '
                     f'fill="none" stroke="{INK}" stroke-width="2.2" stroke-linecap="round"/>')
        g.append(f'<path d="M{x + 8:.1f},{y + 9:.1f} Q{x + 13:.1f},{y + 15:.1f} {x + 18:.1f},{y + 9:.1f} Z" fill="{INK}"/>')
    elif face == "dead":
        for ex in (8, 16):
            g.append(f'<path d="M{x + ex - 2.8:.1f},{y - 0.8:.1f} L{x + ex + 2.8:.1f},{y + 4.8:.1f} M{x + ex + 2.8:.1f},{y - 0.8:.1f} '
                     f'L{x + ex - 2.8:.1f},{y + 4.8:.1f}" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>')
        g.append(f'<path d="M{x + 9:.1f},{y + 11:.1f} L{x + 16:.1f},{y + 11:.1f}" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>')
    g.append('</g>')
    return "".join(g)


def torso(hip, lean):
    """Shirt and shorts around the hip point, leaning by `lean` degrees (+ forward)."""
    x, y = hip
    g = [f'<g transform="rotate({-lean:.1f} {x:.1f} {y:.1f})">']
    # shirt from the shoulders (y-40) to the waist (y-8)
    g.append(f'<path d="M{x - 11:.1f},{y - 41:.1f} Q{x:.1f},{y - 45:.1f} {x + 11:.1f},{y - 41:.1f} '
             f'L{x + 14:.1f},{y - 6:.1f} Q{x:.1f},{y - 2:.1f} {x - 14:.1f},{y - 6:.1f} Z" '
             f'fill="{SHIRT}" stroke="{INK}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    g.append(f'<path d="M{x + 5:.1f},{y - 40:.1f} L{x + 9:.1f},{y - 41:.1f} L{x + 12:.1f},{y - 7:.1f} L{x + 6:.1f},{y - 5:.1f} Z" fill="{SHIRT_SH}"/>')
    g.append(f'<path d="M{x - 8:.1f},{y - 38:.1f} L{x - 10:.1f},{y - 12:.1f}" stroke="{SHIRT_LIT}" stroke-width="3" stroke-linecap="round"/>')
    g.append(f'<path d="M{x - 5:.1f},{y - 42:.1f} Q{x:.1f},{y - 37:.1f} {x + 5:.1f},{y - 42:.1f}" fill="none" stroke="{INK}" stroke-width="2.5"/>')
    # shorts
    g.append(f'<path d="M{x - 14:.1f},{y - 8:.1f} L{x + 14:.1f},{y - 8:.1f} L{x + 15:.1f},{y + 8:.1f} L{x + 2:.1f},{y + 8:.1f} '
             f'L{x:.1f},{y + 3:.1f} L{x - 2:.1f},{y + 8:.1f} L{x - 15:.1f},{y + 8:.1f} Z" '
             f'fill="{SHORTS}" stroke="{INK}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    g.append(f'<path d="M{x + 6:.1f},{y - 7:.1f} L{x + 12:.1f},{y - 7:.1f} L{x + 13:.1f},{y + 6:.1f} L{x + 6:.1f},{y + 6:.1f} Z" fill="{SHORTS_SH}"/>')
    g.append('</g>')
    return "".join(g)


def rot(p, c, deg):
    a = math.radians(deg)
    dx, dy = p[0] - c[0], p[1] - c[1]
    return (c[0] + dx * math.cos(a) - dy * math.sin(a), c[1] + dx * math.sin(a) + dy * math.cos(a))


def figure(pose):
    """pose: lean, bob, hips (back, front thigh angle, knee bend), arms (back, front upper,
    elbow bend), tilt, face."""
    lean = pose.get("lean", 0)
    bob = pose.get("bob", 0)
    hip = (40 + pose.get("dx", 0), 106 + bob)
    neck = rot((hip[0], hip[1] - 44), hip, -lean)
    shoulder = rot((hip[0], hip[1] - 38), hip, -lean)
    headc = rot((hip[0] + 1, hip[1] - 64), hip, -lean)
    (bt, bk), (ft, fk) = pose["legs"]
    (bu, be), (fu, fe) = pose["arms"]
    parts = []
    # back limbs a tone darker
    s, e, a = limb(shoulder, bu, UPPER, bu + be, FORE, SHIRT_SH)
    parts += [s, hand(e)]
    s, e, a = limb((hip[0] - 3, hip[1] + 4), bt, THIGH, bt - bk, SHIN, SKIN_SH)
    parts += [s, shoe(e, a, "#3A2C24")]
    parts.append(torso(hip, lean))
    s, e, a = limb((hip[0] + 3, hip[1] + 4), ft, THIGH, ft - fk, SHIN, SKIN)
    parts += [s, shoe(e, a)]
    parts.append(head(headc, pose.get("tilt", 0) - lean * 0.3, pose.get("face", "eyes")))
    s, e, a = limb(shoulder, fu, UPPER, fu + fe, FORE, SHIRT)
    parts += [s, hand(e)]
    return "".join(parts) + pose.get("extra", "")


def svg(body, w=W, h=H):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            + body + '</svg>\n')


STAND = {"legs": [(-3, 0), (4, 0)], "arms": [(-8, 10), (6, 12)]}

POSES = {
    "idle-1": dict(STAND),
    "idle-2": dict(STAND, bob=1.2, arms=[(-7, 12), (7, 14)]),
}
# the long idle: he looks up, then taps his foot
POSES["idle-long-1"] = dict(STAND, tilt=-12)
POSES["idle-long-2"] = dict(STAND, tilt=-14, face="closed")
POSES["idle-long-3"] = dict(STAND, legs=[(-3, 0), (14, 12)], arms=[(-10, 40), (10, 60)])
POSES["idle-long-4"] = dict(STAND, legs=[(-3, 0), (8, 4)], arms=[(-10, 40), (10, 60)])

# walk: eight frames, legs swing +-24 degrees, arms against them
for i in range(8):
    t = i / 8 * 2 * math.pi
    swing = math.sin(t)
    front = 24 * swing
    back = -24 * swing
    fk = 18 * max(0.0, -math.cos(t)) + 4
    bk = 18 * max(0.0, math.cos(t)) + 4
    POSES[f"walk-{i + 1}"] = {"legs": [(back, bk), (front, fk)],
                              "arms": [(20 * swing, 14), (-20 * swing, 18)],
                              "bob": -1.6 * abs(math.cos(t)) + 1.0, "lean": 4}
# run: six frames, longer stride, forward lean, bent arms
for i in range(6):
    t = i / 6 * 2 * math.pi
    swing = math.sin(t)
    POSES[f"run-{i + 1}"] = {"legs": [(-40 * swing + 6, 10 + 40 * max(0.0, math.cos(t))),
                                      (40 * swing + 6, 10 + 40 * max(0.0, -math.cos(t)))],
                             "arms": [(36 * swing, 70), (-36 * swing, 75)],
                             "bob": -3 * abs(math.cos(t)) + 1.5, "lean": 12}
POSES["jump-1"] = {"legs": [(-10, 40), (30, 60)], "arms": [(-50, 20), (95, 20)], "lean": 6, "bob": -2}
POSES["jump-2"] = {"legs": [(-20, 20), (40, 70)], "arms": [(-120, -20), (120, 15)], "lean": 3, "bob": -3, "tilt": -8}
POSES["fall-1"] = {"legs": [(-14, 30), (18, 36)], "arms": [(-115, -20), (110, 25)], "bob": -2, "tilt": 6}
POSES["fall-2"] = {"legs": [(-8, 24), (24, 44)], "arms": [(-100, -25), (125, 20)], "bob": -2, "tilt": 4}
POSES["land"] = {"legs": [(-30, -40), (40, 80)], "arms": [(-40, 30), (40, 30)], "bob": 9, "lean": 14}
POSES["turn-1"] = dict(STAND, arms=[(-4, 10), (4, 10)], tilt=10, legs=[(-2, 0), (2, 0)])
POSES["turn-2"] = dict(STAND, arms=[(-4, 10), (4, 10)], tilt=-6, legs=[(-2, 0), (2, 0)], face="closed")
POSES["celebrate-1"] = {"legs": [(-10, 6), (12, 6)], "arms": [(-135, -10), (130, 15)], "face": "happy", "bob": -3}
POSES["celebrate-2"] = {"legs": [(-14, 20), (16, 26)], "arms": [(-150, -5), (145, 10)], "face": "happy", "bob": -8}
GLOW = (f'<circle cx="40" cy="80" r="36" fill="{BLUE_LIT}" opacity="0.35"/>')
POSES["powered-1"] = dict(STAND, arms=[(-30, 20), (30, 20)], face="happy", extra=f'<path d="M14,40 l4,-8 4,8 -4,8z M62,60 l3,-6 3,6 -3,6z" fill="{BLUE_LIT}" stroke="{BLUE}" stroke-width="1.5"/>')
POSES["powered-2"] = dict(STAND, arms=[(-40, 20), (40, 20)], face="happy", bob=-2, extra=f'<path d="M60,30 l4,-8 4,8 -4,8z M10,70 l3,-6 3,6 -3,6z" fill="{BLUE_LIT}" stroke="{BLUE}" stroke-width="1.5"/>')
# the turn back: he stands facing the way he came (mirrored below), looking up at the end
POSES["look-back-1"] = dict(STAND, arms=[(-4, 10), (4, 10)])
POSES["look-back-2"] = dict(STAND, arms=[(-4, 10), (4, 10)], tilt=-12)
# exhausted: a stooped shuffle, then down on his knees
POSES["exhausted-1"] = {"legs": [(-8, 10), (10, 16)], "arms": [(12, 4), (18, 4)], "lean": 18, "bob": 4, "tilt": 22, "face": "closed"}
POSES["exhausted-2"] = {"legs": [(4, 14), (-2, 8)], "arms": [(16, 4), (12, 4)], "lean": 20, "bob": 5, "tilt": 26, "face": "closed"}
POSES["exhausted-drop"] = {"legs": [(14, 104), (24, 112)], "arms": [(30, 10), (36, 6)], "lean": 28, "bob": 20, "tilt": 30, "face": "closed"}
POSES["float"] = {"legs": [(-20, 30), (10, 40)], "arms": [(-100, -10), (95, 10)], "lean": 10, "tilt": -6}
POSES["dash"] = {"legs": [(-60, 20), (-35, 40)], "arms": [(-90, 0), (-70, 10)], "lean": 35, "dx": 4}


MIRRORED = {"look-back-1", "look-back-2"}
PORTAL, PORTAL_LIT = "#A855F7", "#D8B4FE"


def warp_frame(i):
    """Pulled into the portal: lifted, turned and shrunk a little more each frame, with the
    portal's swirl around him (an effect, no outline)."""
    pose = {"legs": [(-20, 30), (16, 40)], "arms": [(-150, -10), (150, 10)], "bob": -4, "face": "closed"}
    a, k = ((10, 1.0), (35, 0.85), (70, 0.65), (110, 0.4))[i]
    body = figure(pose)
    swirl = []
    for j, r in enumerate((30, 42)):
        swirl.append(f'<path d="M{40 - r},{80} A{r},{r * 0.6:.0f} 0 0 1 {40 + r},{80}" fill="none" stroke="{PORTAL_LIT if j else PORTAL}" '
                     f'stroke-width="{5 - j}" stroke-linecap="round" opacity="{0.75 - 0.15 * i:.2f}" '
                     f'transform="rotate({-30 * i - 40 * j} 40 80)"/>')
    return (f'<g transform="translate(40 80) rotate({a}) scale({k}) translate(-40 -80)">{body}</g>' + "".join(swirl))


def background_glow(name, body):
    if name.startswith("powered"):
        return GLOW + body
    return body


def dead_sprawled():
    # lying on his back, head to the right, a pool of blood under him: 1.4 x 0.5 units
    w, h = 140, 50
    g = []
    g.append(f'<ellipse cx="74" cy="44" rx="50" ry="5" fill="{BLOOD}" opacity="0.9"/>')
    for d in ("M14,40 L34,36 L52,38", "M16,46 L34,42 L52,42"):
        g.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
                 f'<path d="{d}" fill="none" stroke="{SKIN}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
    g.append(f'<ellipse cx="10" cy="38" rx="4.6" ry="7" fill="{SHOE}" stroke="{INK}" stroke-width="3"/>')
    g.append(f'<ellipse cx="12" cy="44" rx="4.6" ry="7" fill="{SHOE}" stroke="{INK}" stroke-width="3"/>')
    g.append(f'<path d="M50,30 L66,30 L66,47 L50,47 Z" fill="{SHORTS}" stroke="{INK}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    g.append(f'<path d="M64,28 L98,27 Q102,37 98,47 L64,47 Z" fill="{SHIRT}" stroke="{INK}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    g.append(f'<path d="M66,42 L97,42 L97,46 L66,46 Z" fill="{SHIRT_SH}"/>')
    g.append(f'<circle cx="80" cy="38" r="3" fill="{BLOOD}"/><circle cx="74" cy="33" r="2" fill="{BLOOD}"/>')
    d = "M90,30 L78,18 L66,22"
    g.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="{d}" fill="none" stroke="{SHIRT}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
    g.append(hand((64, 22)))
    g.append(f'<g transform="rotate(-90 118 30)">{head((118, 30), 0, "dead")}</g>')
    return svg("".join(g), w, h)


def dead_curled():
    # curled on his side: 1.0 x 0.6 units
    w, h = 100, 60
    g = [f'<ellipse cx="50" cy="55" rx="40" ry="4.5" fill="{BLOOD}" opacity="0.9"/>']
    d1, d2 = "M46,48 L30,40 L22,52", "M50,50 L36,46 L30,56"
    for d in (d1, d2):
        g.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
                 f'<path d="{d}" fill="none" stroke="{SKIN}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
    g.append(f'<ellipse cx="20" cy="53" rx="7" ry="4.5" fill="{SHOE}" stroke="{INK}" stroke-width="3"/>')
    g.append(f'<ellipse cx="28" cy="55" rx="7" ry="4.5" fill="{SHOE}" stroke="{INK}" stroke-width="3"/>')
    g.append(f'<path d="M40,38 Q52,30 66,36 L70,52 Q56,58 44,54 Z" fill="{SHIRT}" stroke="{INK}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    g.append(f'<path d="M38,42 L50,40 L50,55 L40,54 Z" fill="{SHORTS}" stroke="{INK}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    g.append(f'<circle cx="58" cy="46" r="2.6" fill="{BLOOD}"/>')
    g.append(f'<g transform="rotate(70 76 34)">{head((76, 34), 0, "dead")}</g>')
    return svg("".join(g), w, h)


def dead_slumped():
    # sitting slumped forward: 0.9 x 0.8 units
    w, h = 90, 80
    g = [f'<ellipse cx="46" cy="76" rx="36" ry="4" fill="{BLOOD}" opacity="0.9"/>']
    for d in ("M36,64 L56,64 L70,74", "M38,70 L58,70 L74,76"):
        g.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
                 f'<path d="{d}" fill="none" stroke="{SKIN}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
    g.append(f'<ellipse cx="76" cy="74" rx="7" ry="4" fill="{SHOE}" stroke="{INK}" stroke-width="3"/>')
    g.append(f'<ellipse cx="80" cy="76" rx="7" ry="3.6" fill="{SHOE}" stroke="{INK}" stroke-width="3"/>')
    g.append(f'<path d="M24,70 L48,70 L48,58 L26,56 Z" fill="{SHORTS}" stroke="{INK}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    g.append(f'<path d="M26,58 Q24,38 34,28 L50,34 Q52,48 48,60 Z" fill="{SHIRT}" stroke="{INK}" stroke-width="{OUT}" stroke-linejoin="round"/>')
    g.append(f'<circle cx="40" cy="46" r="2.6" fill="{BLOOD}"/>')
    g.append(f'<g transform="rotate(40 52 26)">{head((52, 26), 0, "dead")}</g>')
    d = "M38,36 L48,52 L58,60"
    g.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="{d}" fill="none" stroke="{SHIRT}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
    g.append(hand((58, 60)))
    return svg("".join(g), w, h)


def head_only():
    return svg(head((25, 27), 0, "dead").replace('cx="25"', 'cx="25"'), 50, 50)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art", "boy")
    os.makedirs(out, exist_ok=True)
    for name, pose in POSES.items():
        body = figure(pose)
        if name in MIRRORED:
            body = f'<g transform="translate({W} 0) scale(-1 1)">{body}</g>'
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(svg(background_glow(name, body)))
    for i in range(4):
        with open(os.path.join(out, f"warp-{i + 1}.svg"), "w") as f:
            f.write(svg(warp_frame(i)))
    for name, fn in (("dead-sprawled", dead_sprawled), ("dead-curled", dead_curled), ("dead-slumped", dead_slumped)):
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(fn())
    # the dash's after-images: his outline in the pick-up blue, pale, no detail
    for name, pose, mirror in (("dash-trail-right", POSES["dash"], False), ("dash-trail-left", POSES["dash"], True),
                               ("dash-trail-mid", POSES["float"], False)):
        body = figure(pose)
        for colour in set(re.findall(r'#[0-9A-Fa-f]{6}', body)):
            body = body.replace(colour, BLUE if colour == INK else BLUE_LIT)
        if mirror:
            body = f'<g transform="translate({W} 0) scale(-1 1)">{body}</g>'
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(svg(f'<g opacity="0.8">{body}</g>'))
    with open(os.path.join(out, "head.svg"), "w") as f:
        f.write(svg(f'<g transform="translate(2 4) scale(0.9)">{head((25, 27), 0, "eyes")}</g>', 50, 50))


if __name__ == "__main__":
    main()
