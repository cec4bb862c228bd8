#!/usr/bin/env python3
"""Stage 5's winged level, its memory gate and the letter ring, in the house style
(content/art/STYLE.md). Writes content/art/stage5/s5e-*.svg, s5g-*.svg and
content/art/hazards/alphabet-*.svg."""
import math, os, random

INK = "#1B1A22"
WARN, WARN_LIT, WARN_SH = "#E8402A", "#FF7A5C", "#A62616"
TEXT = "#F3EEDF"
SKY_TOP, SKY_BOTTOM, FAR, NEAR = "#111A33", "#2F3E66", "#26324F", "#1A2238"
STONE, STONE_LIT, STONE_SH, EDGE = "#3A3F52", "#4D5368", "#262A38", "#5E6B8A"
WOOD, WOOD_LIT, WOOD_SH = "#9A7046", "#B88C5E", "#6E4E30"

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art")


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n'


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(pa, pb))


def star(cx, cy, n, r_in, r_out, rot=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append(f"{cx + math.cos(a) * r:.1f},{cy + math.sin(a) * r:.1f}")
    return " ".join(pts)


def alphabet_thorn():
    """1.0 x 1.0: the letter's lethal burr, a ring of warning-red thorns round a dark disc."""
    g = f'<polygon points="{star(50, 50, 12, 30, 47)}" fill="{WARN}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<polygon points="{star(50, 50, 12, 30, 40, 0.1)}" fill="{WARN_SH}" fill-opacity="0.6"/>'
    g += f'<circle cx="50" cy="50" r="28" fill="{STONE_SH}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M31,44 A20,20 0 0 1 46,29" fill="none" stroke="{STONE_LIT}" stroke-width="5" stroke-linecap="round"/>'
    return svg(100, 100, g)


def alphabet_dot():
    """0.3 x 0.3: the dot between the letters."""
    g = f'<circle cx="15" cy="15" r="10" fill="{TEXT}" stroke="{INK}" stroke-width="3"/>'
    return svg(30, 30, g)


# --- 5g: the memory gate -------------------------------------------------------------------

SEA, SEA_LIT, SEA_SH = "#1F3550", "#2C4A6B", "#142436"
GATE_TINTS = [("#4D5368", "#626A82", "#33384A"), ("#3F5A5E", "#527378", "#2A3E41"), ("#55486A", "#6C5D86", "#3A3149")]
GLOW, GLOW_LIT = "#F2C230", "#FFE58A"


def s5g_sky():
    """28.8 x 16.2: the night over the purgatory sea, a pale moon and a few stars."""
    w, h = 2880, 1620
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{SKY_TOP}"/>'
            f'<stop offset="1" stop-color="{SKY_BOTTOM}"/></linearGradient>'
            f'<radialGradient id="m"><stop offset="0" stop-color="#E8ECF5" stop-opacity="0.5"/>'
            f'<stop offset="1" stop-color="#E8ECF5" stop-opacity="0"/></radialGradient>')
    g = f'<rect width="{w}" height="{h}" fill="url(#g)"/>'
    rnd = random.Random(51)
    for _ in range(120):
        g += f'<circle cx="{rnd.uniform(0, w):.0f}" cy="{rnd.uniform(0, h * 0.6):.0f}" r="{rnd.choice((2, 3, 3, 4))}" fill="#E8ECF5" fill-opacity="{rnd.uniform(0.3, 0.8):.2f}"/>'
    g += '<circle cx="2250" cy="300" r="200" fill="url(#m)"/><circle cx="2250" cy="300" r="80" fill="#DDE3F0"/>'
    g += '<circle cx="2222" cy="280" r="18" fill="#C6CEDF"/><circle cx="2280" cy="334" r="12" fill="#C6CEDF"/>'
    return svg(w, h, g, defs)


def s5g_sea():
    """38.4 x 16.2, repeating left to right: far sea arches on the horizon and rolling swell."""
    w, h = 3840, 1620
    g = ""
    # far arches, flat and close to the sky
    for x0 in (120, 760, 1380, 2040, 2600, 3280):
        g += (f'<path d="M{x0},700 L{x0},430 Q{x0 + 170},300 {x0 + 340},430 L{x0 + 340},700 L{x0 + 280},700 L{x0 + 280},470 '
              f'Q{x0 + 170},380 {x0 + 60},470 L{x0 + 60},700 Z" fill="{FAR}"/>')
    g += f'<rect x="0" y="660" width="{w}" height="{h - 660}" fill="{SEA_SH}"/>'
    for k, (y, tone, amp) in enumerate(((680, SEA, 14), (780, SEA_LIT, 18), (900, SEA, 22), (1010, SEA_SH, 26))):
        d = f"M0,{y}"
        n = 16
        for i in range(n):
            x1 = w * (i + 0.5) / n
            x2 = w * (i + 1) / n
            d += f" Q{x1:.0f},{y - amp} {x2:.0f},{y}"
        d += f" L{w},{h} L0,{h} Z"
        g += f'<path d="{d}" fill="{tone}" fill-opacity="{0.9 if k else 1}"/>'
    rnd = random.Random(5)
    for _ in range(60):
        x, y = rnd.uniform(40, w - 40), rnd.uniform(700, 1600)
        g += f'<path d="M{x - 30:.0f},{y:.0f} Q{x:.0f},{y - 10:.0f} {x + 30:.0f},{y:.0f}" fill="none" stroke="#6F8FB5" stroke-opacity="0.35" stroke-width="5" stroke-linecap="round"/>'
    return svg(w, h, g)


def s5g_gate(i):
    """2.4 x 16.4, the lane-0 line at the middle: a stone gate with an opening over each outer
    lane; its middle block, where the middle lane would pass, bristles with warning spikes."""
    w, h = 240, 1640
    base, lit, sh = GATE_TINTS[i // 3]
    y = lambda v: 820 - v * 100  # world units above the middle lane's floor to svg
    g = ""
    # lintel above the upper opening and plinth under the lower one
    for top, bottom in ((8.2, 5.2), (-4.0, -8.2)):
        g += f'<rect x="14" y="{y(top):.0f}" width="212" height="{(top - bottom) * 100:.0f}" rx="10" fill="{base}" stroke="{INK}" stroke-width="4"/>'
        g += f'<rect x="26" y="{y(top) + 8:.0f}" width="70" height="{(top - bottom) * 100 - 16:.0f}" rx="6" fill="{lit}"/>'
        g += f'<rect x="160" y="{y(top) + 8:.0f}" width="54" height="{(top - bottom) * 100 - 16:.0f}" rx="6" fill="{sh}"/>'
    # the middle block: stone core, spikes on both faces and at both ends
    top, bottom = 2.9, -1.6
    spikes = ""
    for face_x, sign in ((40, -1), (200, 1)):
        for k in range(7):
            cy = y(top) + 30 + k * ((top - bottom) * 100 - 60) / 6
            tip = face_x + sign * 36
            spikes += f'<polygon points="{face_x},{cy - 18:.0f} {tip},{cy:.0f} {face_x},{cy + 18:.0f}" fill="{WARN}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
    for cx in (70, 120, 170):
        spikes += f'<polygon points="{cx - 18},{y(top) + 4:.0f} {cx},{y(top) - 34:.0f} {cx + 18},{y(top) + 4:.0f}" fill="{WARN}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        spikes += f'<polygon points="{cx - 18},{y(bottom) - 4:.0f} {cx},{y(bottom) + 34:.0f} {cx + 18},{y(bottom) - 4:.0f}" fill="{WARN}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
    g += spikes
    g += f'<rect x="40" y="{y(top):.0f}" width="160" height="{(top - bottom) * 100:.0f}" rx="8" fill="{WARN_SH}" stroke="{INK}" stroke-width="4"/>'
    g += f'<rect x="52" y="{y(top) + 10:.0f}" width="50" height="{(top - bottom) * 100 - 20:.0f}" rx="6" fill="{WARN}"/>'
    # the gate's marks: one to three glowing notches on the lintel, one gate of its memory each
    for k in range(i % 3 + 1):
        cx = 120 + (k - i % 3 / 2) * 44
        g += f'<circle cx="{cx:.0f}" cy="{y(5.6):.0f}" r="13" fill="{GLOW}" stroke="{INK}" stroke-width="3"/>'
        g += f'<circle cx="{cx - 4:.0f}" cy="{y(5.6) - 4:.0f}" r="5" fill="{GLOW_LIT}"/>'
    return svg(w, h, g)


MEMORY_SKY = ["#2F3E66", "#3E5C8A", "#4F6B8E", "#27406A", "#5B4A6E", "#2F4F5E", "#3C3F66", "#2E5A6E", "#1B2A4A"]


def memory_picture(i):
    """6 x 3.6: one remembered moment, painted soft, no outline."""
    w, h = 600, 360
    sky = MEMORY_SKY[i]
    ground = mix(sky, "#1A2238", 0.5)
    warm, warm_lit = "#E8C48A", "#F6E0B4"
    g = f'<rect width="{w}" height="{h}" fill="{sky}"/>'
    g += f'<path d="M0,270 Q150,240 300,262 Q450,284 600,255 L600,360 L0,360 Z" fill="{ground}"/>'
    figure = lambda x, y, s=1.0, c=warm: (f'<circle cx="{x}" cy="{y - 70 * s:.0f}" r="{16 * s:.0f}" fill="{c}"/>'
                                          f'<rect x="{x - 13 * s:.0f}" y="{y - 54 * s:.0f}" width="{26 * s:.0f}" height="{54 * s:.0f}" rx="{10 * s:.0f}" fill="{c}"/>')
    if i == 0:  # a house with a lit window
        g += f'<rect x="210" y="150" width="180" height="120" fill="{mix(sky, warm, 0.35)}"/><polygon points="190,150 300,80 410,150" fill="{mix(sky, "#000000", 0.2)}"/>'
        g += f'<rect x="240" y="180" width="44" height="40" fill="{warm_lit}"/><rect x="320" y="200" width="40" height="70" fill="{warm}"/>'
    elif i == 1:  # a kite over a hill
        g += f'<polygon points="420,70 460,120 420,180 380,120" fill="{warm_lit}"/><path d="M420,180 Q380,230 300,250" fill="none" stroke="{warm}" stroke-width="4"/>'
        g += figure(290, 262)
    elif i == 2:  # a swing under a tree
        g += f'<rect x="150" y="90" width="26" height="180" fill="{mix(ground, "#000000", 0.3)}"/><ellipse cx="170" cy="90" rx="120" ry="60" fill="{mix(ground, sky, 0.3)}"/>'
        g += f'<line x1="220" y1="110" x2="225" y2="210" stroke="{warm}" stroke-width="4"/><line x1="270" y1="110" x2="265" y2="210" stroke="{warm}" stroke-width="4"/><rect x="215" y="208" width="60" height="10" fill="{warm}"/>'
    elif i == 3:  # a boat on still water
        g += f'<rect x="0" y="240" width="{w}" height="120" fill="{mix(sky, "#0A1020", 0.4)}"/><path d="M230,240 L370,240 L345,272 L255,272 Z" fill="{warm}"/><polygon points="300,130 300,236 360,236" fill="{warm_lit}"/>'
    elif i == 4:  # a cake with candles
        g += f'<rect x="220" y="190" width="160" height="80" rx="10" fill="{warm}"/><rect x="220" y="190" width="160" height="22" rx="10" fill="{warm_lit}"/>'
        for k in range(4):
            g += f'<rect x="{246 + k * 36}" y="160" width="8" height="30" fill="#F3EEDF"/><ellipse cx="{250 + k * 36}" cy="152" rx="6" ry="10" fill="{GLOW_LIT}"/>'
    elif i == 5:  # a dog running
        g += f'<ellipse cx="300" cy="230" rx="60" ry="26" fill="{warm}"/><circle cx="362" cy="206" r="22" fill="{warm}"/><polygon points="368,186 382,170 384,196" fill="{warm}"/>'
        g += f'<rect x="258" y="246" width="12" height="28" fill="{warm}"/><rect x="326" y="246" width="12" height="28" fill="{warm}"/><path d="M240,222 Q215,200 222,186" fill="none" stroke="{warm}" stroke-width="8" stroke-linecap="round"/>'
    elif i == 6:  # two holding hands
        g += figure(270, 262) + figure(330, 262, 1.3, warm_lit) + f'<line x1="283" y1="232" x2="313" y2="226" stroke="{warm}" stroke-width="8" stroke-linecap="round"/>'
    elif i == 7:  # a bicycle by a fence
        for x in range(40, 600, 60):
            g += f'<rect x="{x}" y="200" width="14" height="70" fill="{mix(ground, sky, 0.4)}"/>'
        g += f'<circle cx="250" cy="240" r="34" fill="none" stroke="{warm}" stroke-width="7"/><circle cx="350" cy="240" r="34" fill="none" stroke="{warm}" stroke-width="7"/>'
        g += f'<path d="M250,240 L290,190 L350,240 M290,190 L330,190 L350,240" fill="none" stroke="{warm_lit}" stroke-width="7" stroke-linejoin="round"/>'
    else:  # the two under a sky full of stars
        rnd = random.Random(88)
        for _ in range(40):
            g += f'<circle cx="{rnd.uniform(10, 590):.0f}" cy="{rnd.uniform(10, 200):.0f}" r="3" fill="#F3EEDF" fill-opacity="0.8"/>'
        g += figure(280, 262, 1.2, warm_lit) + figure(330, 262, 0.9)
    return svg(w, h, g)


def memory_frame(kind):
    """6.4 x 4.0: the frame round a memory, a flash of light, a gold frame when the pick was
    right, a cold cracked one when it was wrong."""
    w, h = 640, 400
    if kind == "flash":
        defs = '<radialGradient id="f"><stop offset="0.6" stop-color="#FFFFFF" stop-opacity="0"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0.8"/></radialGradient>'
        return svg(w, h, f'<rect x="0" y="0" width="{w}" height="{h}" rx="20" fill="url(#f)"/>', defs)
    color, lit = ("#F2C230", "#FFE58A") if kind == "right" else ("#7D8794", "#A3ADBA")
    g = (f'<path d="M0,0 H{w} V{h} H0 Z M20,20 V{h - 20} H{w - 20} V20 Z" fill="{color}" fill-rule="evenodd" stroke="{INK}" stroke-width="4"/>'
         f'<rect x="6" y="6" width="{w - 12}" height="6" fill="{lit}"/>')
    if kind == "wrong":
        g += f'<rect x="20" y="20" width="{w - 40}" height="{h - 40}" fill="#1B1A22" fill-opacity="0.45"/>'
        g += f'<path d="M120,20 L170,120 L140,190 L210,300 M470,20 L430,140 L500,240" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
    return svg(w, h, g)


def boy_float(pose):
    """0.8 x 1.5: the boy drifting between the lanes, arms out (rising or diving leans him)."""
    w, h = 80, 150
    lean = {"mid": 0, "up": -12, "down": 12}[pose]
    skin, shirt, shorts, hair = "#F3E4D0", "#E8E4DA", "#3E5C8A", "#2A2230"
    g = f'<g transform="rotate({lean} 40 80)">'
    g += f'<path d="M40,78 L10,{66 + lean // 2}" stroke="{INK}" stroke-width="13" stroke-linecap="round"/><path d="M40,78 L10,{66 + lean // 2}" stroke="{skin}" stroke-width="8" stroke-linecap="round"/>'
    g += f'<path d="M40,78 L70,{66 - lean // 2}" stroke="{INK}" stroke-width="13" stroke-linecap="round"/><path d="M40,78 L70,{66 - lean // 2}" stroke="{skin}" stroke-width="8" stroke-linecap="round"/>'
    for dx in (-8, 8):
        g += f'<path d="M{40 + dx},110 L{40 + dx * 1.8:.0f},140" stroke="{INK}" stroke-width="13" stroke-linecap="round"/><path d="M{40 + dx},110 L{40 + dx * 1.8:.0f},140" stroke="{skin}" stroke-width="8" stroke-linecap="round"/>'
    g += f'<rect x="26" y="100" width="28" height="16" rx="5" fill="{shorts}" stroke="{INK}" stroke-width="4"/>'
    g += f'<rect x="24" y="66" width="32" height="40" rx="10" fill="{shirt}" stroke="{INK}" stroke-width="4"/>'
    g += f'<circle cx="40" cy="40" r="21" fill="{skin}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M19,38 Q22,14 42,16 Q62,16 61,36 Q52,26 40,30 Q30,24 19,38 Z" fill="{hair}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<circle cx="46" cy="42" r="3" fill="{INK}"/><circle cx="56" cy="42" r="3" fill="{INK}"/></g>'
    return svg(w, h, g)


def s5g_block():
    """28.8 x 16.2: the night's cover the level fades in from."""
    return svg(2880, 1620, f'<rect width="2880" height="1620" fill="{SKY_TOP}"/>')


# --- 5e: the winged level and Vuravi's door --------------------------------------------------

def s5e_facebox():
    """1.6 x 1.6: a floating stone box with a face, its rim of thorns in the warning colour; the
    eye is a separate drawing turned toward the boy."""
    w = h = 160
    g = f'<polygon points="{star(80, 80, 14, 62, 78)}" fill="{WARN}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<rect x="26" y="26" width="108" height="108" rx="14" fill="{STONE}" stroke="{INK}" stroke-width="4"/>'
    g += f'<rect x="34" y="34" width="40" height="92" rx="8" fill="{STONE_LIT}"/><rect x="104" y="40" width="22" height="86" rx="6" fill="{STONE_SH}"/>'
    g += f'<circle cx="80" cy="70" r="24" fill="{INK}"/>'
    g += f'<path d="M52,112 L62,102 L72,112 L82,102 L92,112 L102,102 L110,112" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>'
    return svg(w, h, g)


def s5e_eye():
    """0.44 x 0.44: the eyeball, its pupil toward +x (the way the container turns)."""
    g = f'<circle cx="22" cy="22" r="19" fill="#F3EEDF" stroke="{INK}" stroke-width="3"/>'
    g += f'<circle cx="30" cy="22" r="8" fill="{INK}"/><circle cx="27" cy="19" r="3" fill="#FFFFFF"/>'
    return svg(44, 44, g)


def s5e_door(open_):
    """3 x 4.6: Vuravi's door in its stone arch; open, warm light spills out."""
    w, h = 300, 460
    g = f'<path d="M10,460 L10,140 Q150,0 290,140 L290,460 Z" fill="{STONE}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<path d="M24,460 L24,146 Q150,20 276,146 L276,190 Q150,70 24,190 Z" fill="{STONE_LIT}"/>'
    inner = "M60,460 L60,170 Q150,80 240,170 L240,460 Z"
    if open_:
        defs = '<radialGradient id="l"><stop offset="0" stop-color="#FFE58A"/><stop offset="1" stop-color="#F2C230" stop-opacity="0.6"/></radialGradient>'
        g += f'<path d="{inner}" fill="url(#l)" stroke="{INK}" stroke-width="4"/>'
        g += f'<path d="M60,460 L60,170 L96,190 L96,450 Z" fill="{WOOD}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        return svg(w, h, g, defs)
    g += f'<path d="{inner}" fill="{WOOD}" stroke="{INK}" stroke-width="4"/>'
    for x in (100, 150, 200):
        g += f'<line x1="{x}" y1="{120 if x == 150 else 140}" x2="{x}" y2="456" stroke="{WOOD_SH}" stroke-width="2.5"/>'
    g += f'<path d="M70,460 L70,180 Q100,140 130,128" fill="none" stroke="{WOOD_LIT}" stroke-width="6" stroke-linecap="round"/>'
    g += f'<circle cx="210" cy="320" r="10" fill="#F2C230" stroke="{INK}" stroke-width="3"/>'
    return svg(w, h, g)


def s5e_boy_door(k):
    """0.8 x 1.5: the boy from behind, reaching for the door (two frames)."""
    w, h = 80, 150
    skin, shirt, shorts, hair = "#F3E4D0", "#E8E4DA", "#3E5C8A", "#2A2230"
    reach = 54 - 10 * k
    g = ""
    for dx in (-8, 8):
        g += f'<path d="M{40 + dx},110 L{40 + dx},146" stroke="{INK}" stroke-width="13" stroke-linecap="round"/><path d="M{40 + dx},110 L{40 + dx},146" stroke="{skin}" stroke-width="8" stroke-linecap="round"/>'
    g += f'<rect x="26" y="100" width="28" height="16" rx="5" fill="{shorts}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M52,74 L66,{reach}" stroke="{INK}" stroke-width="13" stroke-linecap="round"/><path d="M52,74 L66,{reach}" stroke="{skin}" stroke-width="8" stroke-linecap="round"/>'
    g += f'<rect x="24" y="66" width="32" height="40" rx="10" fill="{shirt}" stroke="{INK}" stroke-width="4"/>'
    g += f'<circle cx="40" cy="40" r="21" fill="{hair}" stroke="{INK}" stroke-width="4"/>'
    g += f'<path d="M24,34 Q40,22 56,34" fill="none" stroke="#3A3040" stroke-width="5" stroke-linecap="round"/>'
    return svg(w, h, g)


def s5e_veil():
    """19.2 x 10.8: the dark veil over the opening's shake, a pale ring in the middle."""
    w, h = 1920, 1080
    defs = ('<radialGradient id="v"><stop offset="0.35" stop-color="#06070F" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#06070F" stop-opacity="0.9"/></radialGradient>')
    g = f'<rect width="{w}" height="{h}" fill="url(#v)"/>'
    g += f'<circle cx="960" cy="540" r="300" fill="none" stroke="#C9D2E6" stroke-opacity="0.25" stroke-width="10"/>'
    return svg(w, h, g, defs)


def s5e_feathers():
    """1.6 x 1.6: the wings' last feathers drifting where the boy changed."""
    w = h = 160
    rnd = random.Random(12)
    g = ""
    for _ in range(9):
        x, y, a = rnd.uniform(20, 140), rnd.uniform(20, 140), rnd.uniform(0, 180)
        g += (f'<g transform="rotate({a:.0f} {x:.0f} {y:.0f})"><ellipse cx="{x:.0f}" cy="{y:.0f}" rx="16" ry="6" fill="#E8ECF5" fill-opacity="0.85"/>'
              f'<line x1="{x - 14:.0f}" y1="{y:.0f}" x2="{x + 14:.0f}" y2="{y:.0f}" stroke="#9FAAC2" stroke-width="2"/></g>')
    return svg(w, h, g)


def s5e_updraft():
    """1.4 x 4: the cave's updraft that carries flaps higher, soft wisps without an outline."""
    w, h = 140, 400
    g = ""
    for k, x in enumerate((30, 70, 110)):
        g += f'<path d="M{x},390 Q{x - 20},300 {x},210 Q{x + 20},120 {x},20" fill="none" stroke="#C9D2E6" stroke-opacity="{0.25 + 0.1 * k:.2f}" stroke-width="8" stroke-linecap="round"/>'
    return svg(w, h, g)


def s5e_pillar():
    """1 x 6: a cave pillar of the area's rock, drawn behind the play."""
    w, h = 100, 600
    g = f'<rect x="10" y="0" width="80" height="600" fill="{NEAR}"/><rect x="18" y="0" width="22" height="600" fill="{FAR}"/>'
    return svg(w, h, g)


def write(folder, name, text):
    path = os.path.join(ROOT, folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    write("hazards", "alphabet-thorn.svg", alphabet_thorn())
    write("hazards", "alphabet-dot.svg", alphabet_dot())
    write("stage5", "s5g-sky.svg", s5g_sky())
    write("stage5", "s5g-sea.svg", s5g_sea())
    write("stage5", "s5g-block.svg", s5g_block())
    for i in range(9):
        write("stage5", f"s5g-gate-{i}.svg", s5g_gate(i))
        write("stage5", f"s5g-memory-{i}.svg", memory_picture(i))
    for kind in ("flash", "right", "wrong"):
        write("stage5", f"s5g-frame-{kind}.svg", memory_frame(kind))
    for pose in ("mid", "up", "down"):
        write("stage5", f"s5g-boy-{pose}.svg", boy_float(pose))
    write("stage5", "s5e-facebox.svg", s5e_facebox())
    write("stage5", "s5e-eye.svg", s5e_eye())
    write("stage5", "s5e-door-closed.svg", s5e_door(False))
    write("stage5", "s5e-door-open.svg", s5e_door(True))
    for k in (1, 2):
        write("stage5", f"s5e-boy-door-{k}.svg", s5e_boy_door(k))
    write("stage5", "s5e-veil.svg", s5e_veil())
    write("stage5", "s5e-feathers.svg", s5e_feathers())
    write("stage5", "s5e-updraft.svg", s5e_updraft())


if __name__ == "__main__":
    main()
