#!/usr/bin/env python3
"""The final walk of stage 6, in the house style (content/art/STYLE.md): the constellations that
light up over the midnight sky, the city skyline far off, the nearer row of the city and the
street lamps along the way. Writes content/art/stage6/s6a-*.svg."""
import math, os, random

INK = "#1B1A22"
SKY_TOP, SKY_BOTTOM, FAR, NEAR = "#06070F", "#1B1C33", "#1D1E36", "#121325"
RIM = "#C9C2E6"
STAR, STAR_GLOW = "#F3EEDF", "#FFF6D8"
WINDOW = "#F2D98A"
METAL, METAL_LIT, METAL_SH = "#7D8794", "#A3ADBA", "#58616D"
LAMP, LAMP_LIT = "#F2C230", "#FFE58A"

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "art", "stage6")


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n'


GLOW = f'<radialGradient id="g"><stop offset="0" stop-color="{STAR_GLOW}" stop-opacity="0.85"/><stop offset="1" stop-color="{STAR_GLOW}" stop-opacity="0"/></radialGradient>'

# Each figure: its stars (x, y, size) on a 500 x 400 canvas and the lines joining them.
FIGURES = {
    # a kite with its tail
    1: ([(250, 60, 5), (330, 170, 4), (250, 280, 4.5), (170, 170, 4), (230, 330, 3), (270, 370, 3)],
        [(0, 1), (1, 2), (2, 3), (3, 0), (0, 2), (2, 4), (4, 5)]),
    # a whale
    2: ([(60, 220, 4), (140, 160, 4.5), (260, 140, 5), (380, 170, 4), (440, 240, 4), (360, 280, 3.5),
         (200, 280, 4), (430, 120, 3), (470, 150, 3)],
        [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (6, 0), (4, 7), (4, 8)]),
    # a bird in flight
    3: ([(60, 200, 4), (160, 150, 4), (250, 210, 5), (340, 150, 4), (440, 200, 4), (250, 260, 3.5)],
        [(0, 1), (1, 2), (2, 3), (3, 4), (2, 5)]),
    # a little house
    4: ([(150, 320, 4), (350, 320, 4), (350, 180, 4.5), (150, 180, 4.5), (250, 80, 5), (230, 320, 3), (270, 260, 3)],
        [(0, 1), (1, 2), (2, 3), (3, 0), (3, 4), (4, 2), (5, 6)]),
    # a boy holding up a star
    5: ([(250, 90, 5), (250, 170, 4), (250, 260, 4), (200, 350, 3.5), (300, 350, 3.5), (180, 200, 3.5),
         (330, 120, 3.5), (380, 60, 5.5)],
        [(0, 1), (1, 2), (2, 3), (2, 4), (1, 5), (1, 6), (6, 7)]),
    # a heart
    6: ([(250, 130, 4), (180, 70, 4), (100, 110, 4), (110, 210, 4), (250, 340, 5), (390, 210, 4), (400, 110, 4),
         (320, 70, 4)],
        [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (6, 7), (7, 0)]),
}


def constellation(n):
    stars, lines = FIGURES[n]
    g = ""
    for a, b in lines:
        (x1, y1, _), (x2, y2, _) = stars[a], stars[b]
        g += f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{RIM}" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>'
    for x, y, r in stars:
        g += f'<circle cx="{x}" cy="{y}" r="{r * 5}" fill="url(#g)"/>'
        g += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{STAR}"/>'
    return svg(500, 400, g, GLOW)


def skyline(w, h, rnd, col, lit_col, low, high, width, windows, win_opacity):
    """A row of buildings that repeats left to right: the first and last keep the same height."""
    g = ""
    x = 0
    first = None
    tops = []
    while x < w:
        bw = rnd.uniform(*width)
        if x + bw > w - width[0]:
            bw = w - x
        top = rnd.uniform(low, high) if first is None or x + bw < w else first
        if first is None:
            first = top
        tops.append((x, bw, top))
        x += bw
    for x, bw, top in tops:
        g += f'<rect x="{x:.1f}" y="{top:.1f}" width="{bw + 0.5:.1f}" height="{h - top:.1f}" fill="{col}"/>'
        if rnd.random() < 0.3:
            g += f'<rect x="{x + bw / 2 - 3:.1f}" y="{top - 24:.1f}" width="6" height="24" fill="{col}"/>'
        # the lit tone on the upper-left edge of each roof
        g += f'<rect x="{x:.1f}" y="{top:.1f}" width="{bw:.1f}" height="5" fill="{lit_col}"/>'
        for wy in range(int(top) + 18, h - 12, windows[1]):
            for wx in range(int(x) + 10, int(x + bw) - 14, windows[0]):
                if rnd.random() < 0.32:
                    g += f'<rect x="{wx}" y="{wy}" width="{windows[2]}" height="{windows[3]}" fill="{WINDOW}" fill-opacity="{win_opacity}"/>'
    return g


def city_sky():
    """19.2 x 5.4, the far skyline standing on its bottom edge."""
    w, h = 1920, 540
    rnd = random.Random(61)
    haze = f'<linearGradient id="h" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{SKY_BOTTOM}" stop-opacity="0"/><stop offset="1" stop-color="#3A3560" stop-opacity="0.55"/></linearGradient>'
    g = f'<rect y="{h - 260}" width="{w}" height="260" fill="url(#h)"/>'
    g += skyline(w, h, rnd, "#24254A", "#2E2F57", 200, 420, (50, 130), (22, 30, 8, 10), 0.45)
    return svg(w, h, g, haze)


def city_near():
    """19.2 x 8, the nearer row of the city standing on its bottom edge."""
    w, h = 1920, 800
    rnd = random.Random(67)
    g = skyline(w, h, rnd, NEAR, "#1B1C36", 260, 620, (110, 240), (28, 36, 12, 14), 0.8)
    return svg(w, h, g)


def lamp():
    """0.6 x 3.2, a street lamp standing on its bottom edge, its head to the right."""
    w, h = 60, 320
    g = f'<ellipse cx="30" cy="316" rx="20" ry="4" fill="#000000" fill-opacity="0.2"/>'
    g += f'<circle cx="40" cy="46" r="30" fill="{LAMP_LIT}" fill-opacity="0.25"/>'
    g += f'<rect x="24" y="40" width="10" height="274" fill="{METAL}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<rect x="25" y="42" width="4" height="270" fill="{METAL_LIT}"/>'
    g += f'<path d="M18,314 L40,314 L40,300 L18,300 Z" fill="{METAL_SH}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<path d="M22,40 Q22,26 40,26 L52,26 L52,40 Z" fill="{METAL}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<path d="M30,40 L54,40 L50,56 L34,56 Z" fill="{LAMP}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
    g += f'<path d="M35,43 L46,43 L44,50 L37,50 Z" fill="{LAMP_LIT}"/>'
    return svg(w, h, g)


def song_note():
    """1 x 1, the song title's mark: an interface icon, light on the midnight sky."""
    g = f'<g stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">'
    g += '<rect x="31" y="24" width="8" height="50" fill="#F3EEDF"/>'
    g += '<rect x="75" y="16" width="8" height="48" fill="#F3EEDF"/>'
    g += '<path d="M31,22 L83,13 L83,27 L31,36 Z" fill="#F3EEDF"/>'
    g += '<ellipse cx="26" cy="74" rx="13" ry="10" fill="#F3EEDF"/>'
    g += '<ellipse cx="70" cy="64" rx="13" ry="10" fill="#F3EEDF"/>'
    g += '</g>'
    return svg(100, 100, g)


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {f"s6a-constellation-{n}.svg": constellation(n) for n in FIGURES}
    files["s6a-city-sky.svg"] = city_sky()
    files["s6a-city-near.svg"] = city_near()
    files["s6a-lamp.svg"] = lamp()
    files["s6a-song-note.svg"] = song_note()
    for name, text in files.items():
        with open(os.path.join(OUT, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
