#!/usr/bin/env python3
"""Stage 5's drawings (night, the broken city and its caves): the boy's wings and their fade,
the respawn sparkle, and the props and hazards of the stage's levels. Palette and line
weights from content/art/STYLE.md. Writes content/art/stage5/*.svg."""
import math, os

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'art', 'stage5')
INK = '#1B1A22'
S = f'stroke="{INK}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'
D = f'stroke="{INK}" stroke-width="2.5" stroke-linecap="round" fill="none"'
# wings: pale moonlit feathers, the second lightest thing after the boy
WING, WING_LIT, WING_SH = '#C9D2E6', '#E4E9F4', '#98A3C0'
# stage 5 ground and rock (night)
ROCK, ROCK_LIT, ROCK_SH = '#3A3F52', '#4D5368', '#262A38'
EDGE = '#5E6B8A'
WARN, WARN_LIT, WARN_SH = '#E8402A', '#FF7A5C', '#A62616'
RAGE, RAGE_LIT, RAGE_SH = '#6A2C8E', '#9C5BC4', '#48185F'
WATER, WATER_LIT, WATER_SH = '#2F4E7A', '#4F78A8', '#1E3456'
CHECK = '#4FBF73'


def svg(w, h, body, defs=''):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + (f'<defs>{defs}</defs>\n' if defs else '') + body + '\n</svg>\n')


def write(name, text):
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, name), 'w') as f:
        f.write(text)


# ---- wings: a 1.4 x 1.5 frame with the boy's feet at the bottom centre (70, 150); his back
# is at about (56, 68). A wing of four feathers fans up and back from there.
def wing(angle, opacity=1.0, spread=1.0):
    feathers = []
    for i, (length, off) in enumerate(((58, -8), (52, 10), (44, 26), (34, 40))):
        a = math.radians(angle + off * spread)
        tip = (-math.cos(a) * length, -math.sin(a) * length)
        side = (math.sin(a) * 7, -math.cos(a) * 7)
        d = (f'M0,0 Q{tip[0] * 0.5 + side[0]:.1f},{tip[1] * 0.5 + side[1]:.1f} {tip[0]:.1f},{tip[1]:.1f} '
             f'Q{tip[0] * 0.5 - side[0]:.1f},{tip[1] * 0.5 - side[1]:.1f} 0,0 Z')
        fill = WING_LIT if i == 0 else (WING if i < 3 else WING_SH)
        feathers.append(f'<path d="{d}" fill="{fill}" {S}/>')
    feathers.reverse()
    return (f'<g transform="translate(56,70)" opacity="{opacity}">' + ''.join(feathers) +
            f'<circle cx="0" cy="0" r="6" fill="{WING_SH}" {S}/></g>')


def wings():
    write('wings-1.svg', svg(140, 150, wing(35)))
    write('wings-2.svg', svg(140, 150, wing(5, spread=0.8)))
    write('wings-3.svg', svg(140, 150, wing(-20, spread=0.6)))
    for i, op in enumerate((0.7, 0.4, 0.15)):
        write(f'wings-fade-{i + 1}.svg', svg(140, 150, wing(15 - i * 10, opacity=op, spread=0.9 - i * 0.2)))


# ---- the respawn sparkle (an effect: no outline)
def sparkle():
    for i, r in enumerate((0.6, 1.0)):
        body = []
        for k in range(6):
            a = math.radians(k * 60 + i * 30)
            x, y = 50 + math.cos(a) * 32 * r, 60 + math.sin(a) * 40 * r
            body.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{5 - i * 1.5:.1f}" fill="#9BE3FF" opacity="0.85"/>')
        body.append(f'<ellipse cx="50" cy="60" rx="{26 * r:.0f}" ry="{40 * r:.0f}" fill="#3FB6E8" opacity="0.25"/>')
        write(f'respawn-{i + 1}.svg', svg(100, 120, ''.join(body)))


BOY = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'art', 'boy')


def boy_body(pose='idle-1'):
    """The boy's drawing of one pose, without its svg element (an 80 x 150 frame)."""
    text = open(os.path.join(BOY, pose + '.svg')).read()
    return text[text.index('>') + 1:text.rindex('</svg>')]


def flame(cx, base, w, h, colour, lit):
    """A flame tongue standing on (cx, base): an effect, so no outline."""
    return (f'<path d="M{cx - w / 2:.1f},{base} C{cx - w / 2:.1f},{base - h * 0.5:.1f} {cx - w * 0.1:.1f},{base - h * 0.6:.1f} '
            f'{cx:.1f},{base - h:.1f} C{cx + w * 0.2:.1f},{base - h * 0.55:.1f} {cx + w / 2:.1f},{base - h * 0.45:.1f} {cx + w / 2:.1f},{base} Z" '
            f'fill="{colour}"/>'
            f'<path d="M{cx - w / 4:.1f},{base} C{cx - w / 4:.1f},{base - h * 0.3:.1f} {cx:.1f},{base - h * 0.4:.1f} {cx:.1f},{base - h * 0.6:.1f} '
            f'C{cx + w * 0.1:.1f},{base - h * 0.35:.1f} {cx + w / 4:.1f},{base - h * 0.3:.1f} {cx + w / 4:.1f},{base} Z" fill="{lit}"/>')


# ---- 5a: the rage. The puppet's four states in a 1.6 x 2 frame (boy's feet at (80, 200)),
# the aura growing from a faint glow to a crown of violet flame; the raging boy's head flame.
def rage():
    for state in range(1, 5):
        glow = 0.12 + 0.1 * state
        body = [f'<ellipse cx="80" cy="130" rx="{30 + 8 * state}" ry="{50 + 10 * state}" fill="{RAGE_LIT}" opacity="{glow:.2f}"/>']
        if state >= 3:
            for k, (dx, hh) in enumerate(((-26, 40), (0, 58), (24, 44), (-12, 30), (12, 34))):
                body.append(flame(80 + dx, 150, 22, hh + 14 * (state - 3), RAGE if k % 2 == 0 else RAGE_SH, RAGE_LIT))
        crouch = 'idle-1' if state < 2 else 'idle-2'
        body.append(f'<g transform="translate(40,50)">{boy_body(crouch)}</g>')
        if state >= 2:
            body.append(f'<g transform="translate(40,50)">{head_flame(state - 1)}</g>')
        write(f's5a-rage-{state}.svg', svg(160, 200, ''.join(body)))
    for i in range(2):
        write(f'redhead-{i + 1}.svg', svg(80, 150, head_flame(3 + i)))
    for i in range(2):
        body = ''.join(flame(x, 40, 16, 16 + 10 * ((k + i) % 2), RAGE if k % 2 else RAGE_LIT, '#E4D3F0')
                       for k, x in enumerate((14, 34, 50, 66, 86)))
        body += f'<ellipse cx="50" cy="40" rx="46" ry="6" fill="{RAGE_SH}" opacity="0.5"/>'
        write(f's5a-rage-foot-{i + 1}.svg', svg(100, 46, body))


def head_flame(size):
    """Violet flames over the boy's hair (his head sits at about (40, 38) in his frame)."""
    out = []
    for k, (dx, hh) in enumerate(((-14, 14), (-4, 22), (6, 26), (15, 16))):
        out.append(flame(40 + dx, 24, 12, hh + 3 * size, RAGE if k % 2 == 0 else RAGE_SH, RAGE_LIT))
    return ''.join(out)


# ---- hazards of the night stage, all warning red on their dangerous part
def rubble():
    stones = [(10, 80, 34, 26), (36, 70, 40, 36), (70, 78, 34, 28), (100, 84, 30, 22), (54, 52, 30, 24)]
    body = []
    for x, y, w, h in stones:
        body.append(f'<path d="M{x},{y + h / 2} L{x + w * 0.2},{y - h / 2} L{x + w * 0.8},{y - h / 2 + 4} L{x + w},{y + h / 2} Z" fill="{ROCK}" {S}/>')
        body.append(f'<path d="M{x + w * 0.22},{y - h / 2 + 5} L{x + w * 0.5},{y - h / 2 + 6} L{x + w * 0.3},{y + h / 2 - 4} Z" fill="{ROCK_LIT}"/>')
    # burning on top: the lethal part
    for k, (x, h) in enumerate(((24, 34), (46, 48), (66, 40), (88, 30), (110, 22))):
        body.append(flame(x, 66 if k else 72, 18, h, WARN if k % 2 == 0 else WARN_SH, WARN_LIT))
    body.append(f'<path d="M2,98 L128,98" {D}/>')
    write('rubble.svg', svg(130, 100, ''.join(body)))


def stalagmite():
    body = (f'<path d="M8,158 L34,12 L40,6 L48,14 L72,158 Z" fill="{ROCK}" {S}/>'
            f'<path d="M34,14 L40,8 L44,40 L28,60 Z" fill="{ROCK_LIT}"/>'
            f'<path d="M48,16 L70,156 L54,156 Z" fill="{ROCK_SH}"/>'
            f'<path d="M30,44 L40,4 L50,44 Z" fill="{WARN}" {S}/>'
            f'<path d="M34,40 L40,10 L40,40 Z" fill="{WARN_LIT}"/>'
            f'<path d="M24,100 L30,120 M50,80 L56,96" {D}/>')
    write('stalagmite.svg', svg(80, 160, body))
    body = (f'<path d="M8,4 L34,148 L40,156 L48,146 L72,4 Z" fill="{ROCK}" {S}/>'
            f'<path d="M12,6 L34,6 L36,70 Z" fill="{ROCK_LIT}"/>'
            f'<path d="M50,6 L70,6 L46,140 Z" fill="{ROCK_SH}"/>'
            f'<path d="M30,116 L40,158 L50,116 Z" fill="{WARN}" {S}/>'
            f'<path d="M34,118 L40,150 L40,118 Z" fill="{WARN_LIT}"/>'
            f'<path d="M26,40 L32,60 M50,50 L46,70" {D}/>')
    write('stalactite.svg', svg(80, 160, body))
    body = ''.join(f'<path d="M{x},{38} L{x + 6},{38 - h} L{x + w},{38} Z" fill="{ROCK}" {S}/>'
                   for x, w, h in ((6, 26, 18), (30, 22, 12), (50, 24, 16)))
    write('stalactite-fallen.svg', svg(80, 40, body))


def river():
    # the water over the rapids' red-tipped rocks: rocks first, the water's surface over them
    rocks = ''.join(f'<path d="M{x},{60} L{x + 10},{22} L{x + 20},{60} Z" fill="{WARN}" {S}/>'
                    f'<path d="M{x + 4},{56} L{x + 10},{28} L{x + 10},{56} Z" fill="{WARN_LIT}"/>' for x in (6, 34, 62, 90))
    write('river-rocks.svg', svg(120, 64, rocks))
    for i in range(2):
        waves = ''.join(f'<path d="M{x + 10 * i},24 Q{x + 7 + 10 * i},16 {x + 14 + 10 * i},24" fill="none" stroke="{WATER_LIT}" stroke-width="3" stroke-linecap="round"/>'
                        for x in range(-10, 120, 28))
        body = (f'<rect x="0" y="20" width="120" height="44" fill="{WATER}" opacity="0.72"/>'
                f'<rect x="0" y="20" width="120" height="6" fill="{WATER_LIT}" opacity="0.8"/>' + waves)
        write(f'river-{i + 1}.svg', svg(120, 64, body))


# ---- 5c: the power-up figure (the boy floating, arms out, then winged)
def powerup():
    glow = f'<ellipse cx="70" cy="90" rx="50" ry="60" fill="#9BE3FF" opacity="0.3"/>'
    write('s5c-powerup-float.svg', svg(140, 150, glow + f'<g transform="translate(30,0)">{boy_body("float")}</g>'))
    write('s5c-powerup-fly.svg', svg(140, 150, glow + wing(40) + f'<g transform="translate(30,0)">{boy_body("float")}</g>'))


# ---- props: a broken street lamp and a ruined wall for the city, cave rocks and a cave
# ceiling fringe for the caves (night stone)
def props():
    lamp = (f'<path d="M36,196 L36,60 L60,34" fill="none" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>'
            f'<path d="M36,196 L36,60 L60,34" fill="none" stroke="#58616D" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M54,30 L78,34 L70,48 L50,42 Z" fill="#7D8794" {S}/>'
            f'<rect x="24" y="188" width="24" height="10" rx="3" fill="#58616D" {S}/>')
    write('lamp.svg', svg(100, 200, lamp))
    wall = (f'<path d="M4,196 L4,40 L30,52 L44,20 L70,36 L80,80 L110,70 L116,196 Z" fill="{ROCK}" {S}/>'
            f'<path d="M10,60 L28,70 L40,40 L40,196 L10,196 Z" fill="{ROCK_LIT}" opacity="0.6"/>'
            f'<rect x="20" y="90" width="22" height="30" fill="#121325" {S}/><rect x="64" y="110" width="22" height="30" fill="#121325" {S}/>'
            f'<path d="M10,150 L110,150 M10,170 L110,170 M50,150 L50,170 M80,170 L80,196" {D}/>')
    write('ruin.svg', svg(120, 200, wall))
    rock = (f'<path d="M6,96 C4,60 30,30 60,28 C96,26 118,60 114,96 Z" fill="{ROCK}" {S}/>'
            f'<path d="M16,80 C18,56 36,40 58,38 C44,50 34,66 30,84 Z" fill="{ROCK_LIT}"/>'
            f'<path d="M86,44 C104,56 110,76 108,94 L80,94 Z" fill="{ROCK_SH}"/>')
    write('cave-rock.svg', svg(120, 100, rock))
    fringe = ''.join(f'<path d="M{x},0 L{x + 8},{h} L{x + 16},0 Z" fill="{ROCK_SH}"/>' for x, h in
                     ((0, 30), (18, 18), (36, 40), (56, 22), (74, 34), (92, 16), (108, 26)))
    write('cave-fringe.svg', svg(124, 40, f'<rect x="0" y="0" width="124" height="6" fill="{ROCK_SH}"/>' + fringe))
    # the reaper's figure of 5f as a plain sprite is the shared "reaper"


def main():
    wings()
    sparkle()
    rage()
    rubble()
    stalagmite()
    river()
    powerup()
    props()


if __name__ == '__main__':
    main()
