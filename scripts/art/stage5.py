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


def main():
    wings()
    sparkle()


if __name__ == '__main__':
    main()
