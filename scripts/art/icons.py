#!/usr/bin/env python3
"""Journal icons for the records that name an image: obstacle cards, memento keepsakes and
achievement medals, 100 x 100 each, in the house style (content/art/STYLE.md). Writes
content/art/icons/*.svg and prints the sprites.json rows for the names it drew."""
import json, os, re, zlib

INK = "#1B1A22"
WARN, WARN_LIT, WARN_SH = "#E8402A", "#FF7A5C", "#A62616"
PANEL, PANEL_LIT, PANEL_SH = "#2A2838", "#3A374D", "#1C1A26"
TEXT = "#F3EEDF"
BLUE, BLUE_LIT, BLUE_SH = "#3FB6E8", "#9BE3FF", "#1F7FAF"
GOLD, GOLD_LIT, GOLD_SH = "#F2C230", "#FFE58A", "#B8861A"
STAGE_SKY = {1: "#7FB3D9", 2: "#5AA2E0", 3: "#E0A86A", 4: "#5B3E6E", 5: "#2F3E66", 6: "#1B1C33"}

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def card(body, rim=PANEL_LIT):
    return (f'<rect x="4" y="4" width="92" height="92" rx="12" fill="{PANEL}" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M16,9 L84,9" stroke="{rim}" stroke-width="2.5" stroke-linecap="round"/>' + body)


# Obstacle glyphs: the lethal part in the warning colour.
def g_spikes(n=3):
    w = 70 / n
    s = ""
    for i in range(n):
        x = 15 + i * w
        s += f'<path d="M{x:.1f},78 L{x + w / 2:.1f},26 L{x + w:.1f},78 Z" fill="{WARN}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        s += f'<path d="M{x + w / 2:.1f},32 L{x + 4:.1f},76 L{x + w / 2:.1f},76 Z" fill="{WARN_LIT}"/>'
    return s + f'<rect x="12" y="76" width="76" height="8" rx="2" fill="#3A3540" stroke="{INK}" stroke-width="3"/>'


def g_gap():
    return (f'<path d="M8,54 L36,54 L36,92 L8,92 Z M64,54 L92,54 L92,92 L64,92 Z" fill="#8A735E" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M40,90 L46,70 L50,90 L54,70 L60,90 Z" fill="{WARN}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M50,20 L50,42 M42,34 L50,44 L58,34" fill="none" stroke="{TEXT}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')


def g_creature(seed):
    body = ["#6F8C7A", "#8A6E7A", "#9A7046", "#7D8794", "#5E6B8A", "#A5735A"][seed % 6]
    horns = seed % 3 == 0
    s = f'<path d="M22,90 Q18,40 50,30 Q82,40 78,90 Z" fill="{body}" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
    if horns:
        s += f'<path d="M30,40 Q22,24 28,14 Q34,28 40,34 Z M70,40 Q78,24 72,14 Q66,28 60,34 Z" fill="{TEXT}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
    s += f'<ellipse cx="40" cy="56" rx="7" ry="{4 + seed % 3}" fill="{WARN}" stroke="{INK}" stroke-width="2"/>'
    s += f'<ellipse cx="60" cy="56" rx="7" ry="{4 + seed % 3}" fill="{WARN}" stroke="{INK}" stroke-width="2"/>'
    teeth = 3 + seed % 3
    w = 30 / teeth
    path = "M35,74 " + " ".join(f"L{35 + w * (i + 0.5):.1f},82 L{35 + w * (i + 1):.1f},74" for i in range(teeth))
    s += f'<path d="{path}" fill="{TEXT}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
    return s


def g_fire():
    return (f'<path d="M50,90 C24,90 20,66 32,50 C34,62 42,60 40,48 C38,34 48,24 52,12 C60,30 78,40 76,62 C76,80 66,90 50,90 Z" fill="{WARN}" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M50,86 C40,86 38,74 44,66 C46,72 52,70 50,62 C58,68 62,74 60,80 C58,84 54,86 50,86 Z" fill="{GOLD_LIT}"/>')


def g_shot():
    return (f'<path d="M12,70 L40,56 L46,68 L18,82 Z" fill="#58616D" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<circle cx="68" cy="36" r="16" fill="{WARN}" stroke="{INK}" stroke-width="3.5"/>'
            f'<circle cx="63" cy="31" r="5" fill="{WARN_LIT}"/>'
            f'<path d="M48,48 L38,54 M52,56 L44,64 M44,42 L34,44" stroke="{TEXT}" stroke-width="3" stroke-linecap="round"/>')


def g_wires():
    return (f'<path d="M10,30 Q30,50 50,30 T90,30 M10,60 Q30,80 50,60 T90,60" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
            f'<path d="M10,30 Q30,50 50,30 T90,30 M10,60 Q30,80 50,60 T90,60" fill="none" stroke="{WARN}" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M46,40 L56,50 L48,52 L58,64" fill="none" stroke="{GOLD_LIT}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')


def g_falling():
    return (f'<path d="M28,20 Q40,8 60,12 Q76,16 74,34 L62,52 L40,50 L24,36 Z" fill="#7D7064" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M26,38 L40,52 L62,54 L72,38 L60,46 L40,44 Z" fill="{WARN}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M36,62 L32,74 M50,64 L50,80 M64,62 L68,74" stroke="{TEXT}" stroke-width="3.5" stroke-linecap="round"/>')


def g_ring():
    return (f'<circle cx="50" cy="52" r="32" fill="none" stroke="{INK}" stroke-width="12"/>'
            f'<circle cx="50" cy="52" r="32" fill="none" stroke="{WARN}" stroke-width="7" stroke-dasharray="10 8"/>'
            f'<circle cx="50" cy="52" r="8" fill="{TEXT}" stroke="{INK}" stroke-width="3"/>')


def g_hourglass():
    return (f'<path d="M28,14 L72,14 L72,20 Q72,40 54,50 Q72,60 72,80 L72,86 L28,86 L28,80 Q28,60 46,50 Q28,40 28,20 Z" fill="{TEXT}" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M36,80 Q40,68 50,64 Q60,68 64,80 Z M40,28 L60,28 Q56,38 50,42 Q44,38 40,28 Z" fill="{WARN}"/>')


def g_thornball():
    s = ""
    for i in range(8):
        a = 6.2832 * i / 8
        import math
        bx, by, tx, ty = 50 + math.cos(a) * 18, 50 + math.sin(a) * 18, 50 + math.cos(a) * 36, 50 + math.sin(a) * 36
        nx, ny = -math.sin(a) * 6, math.cos(a) * 6
        s += f'<path d="M{bx - nx:.1f},{by - ny:.1f} L{tx:.1f},{ty:.1f} L{bx + nx:.1f},{by + ny:.1f} Z" fill="{WARN}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
    return s + f'<circle cx="50" cy="50" r="20" fill="#4F6B3A" stroke="{INK}" stroke-width="3"/>'


def g_boulder():
    return (f'<path d="M12,80 L88,80" stroke="{TEXT}" stroke-width="4" stroke-linecap="round"/>'
            f'<circle cx="46" cy="50" r="27" fill="#7D7064" stroke="{INK}" stroke-width="3.5"/>'
            f'<path d="M28,44 A19,19 0 0 1 44,28" fill="none" stroke="#948679" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M36,58 L46,50 L44,40 L54,34" fill="none" stroke="{WARN}" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M78,40 L88,40 M80,52 L92,52 M78,64 L88,64" stroke="{TEXT}" stroke-width="3.5" stroke-linecap="round"/>')


OBSTACLE_GLYPH = {
    "pit": g_gap, "cloudgap": g_gap, "river": g_gap, "bridge": g_gap,
    "spikes": lambda: g_spikes(3), "hiddenspikes": lambda: g_spikes(4), "thorns": lambda: g_spikes(5), "stalagmite": lambda: g_spikes(2),
    "fire": g_fire, "projectile": g_shot, "cannon": g_shot, "helicopter": g_shot,
    "wires": g_wires, "pipes": g_wires, "rubble": g_falling, "tears": g_falling, "gate": g_falling,
    "deathcircle": g_ring, "oldage": g_hourglass, "s3c_boulder": g_boulder, "s3h_thornball": g_thornball,
}


def obstacle(key):
    base = re.sub(r"\d+$", "", key)
    fn = OBSTACLE_GLYPH.get(base)
    body = fn() if fn else g_creature(zlib.crc32(base.encode()))
    return card(body, WARN_SH)


# Mementos: a keepsake in the pick-up blue with a small emblem.
EMBLEMS = [
    lambda: f'<path d="M50,30 L56,44 L72,46 L60,56 L64,72 L50,64 L36,72 L40,56 L28,46 L44,44 Z" fill="{TEXT}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
    lambda: f'<path d="M50,72 C34,60 28,52 30,42 C32,34 42,32 50,42 C58,32 68,34 70,42 C72,52 66,60 50,72 Z" fill="{TEXT}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
    lambda: f'<path d="M58,30 A22,22 0 1 0 58,72 A16,16 0 1 1 58,30 Z" fill="{TEXT}" stroke="{INK}" stroke-width="2.5"/>',
    lambda: f'<path d="M30,70 Q30,34 70,30 Q66,70 30,70 Z M30,70 L58,42" fill="{TEXT}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>',
    lambda: f'<circle cx="42" cy="42" r="10" fill="none" stroke="{INK}" stroke-width="8"/><circle cx="42" cy="42" r="10" fill="none" stroke="{TEXT}" stroke-width="4"/><path d="M50,50 L70,70 M62,62 L68,56 M66,66 L72,60" stroke="{TEXT}" stroke-width="5" stroke-linecap="round"/>',
    lambda: f'<path d="M30,66 Q50,20 70,66 Z" fill="{TEXT}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/><path d="M40,64 L46,44 M50,64 L50,40 M60,64 L54,44" stroke="{INK}" stroke-width="2"/>',
    lambda: f'<path d="M36,70 Q40,40 64,28 Q58,54 36,70 Z M36,70 L30,76" fill="{TEXT}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"/>',
    lambda: f'<path d="M36,62 Q36,36 50,34 Q64,36 64,62 L70,66 L30,66 Z" fill="{TEXT}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/><circle cx="50" cy="70" r="4" fill="{TEXT}" stroke="{INK}" stroke-width="2"/>',
]


def memento(key):
    stage = int(re.search(r"\d", key).group()) if re.search(r"\d", key) else 1
    sky = STAGE_SKY.get(stage, BLUE)
    emblem = EMBLEMS[zlib.crc32(key.encode()) % len(EMBLEMS)]()
    return (card("", BLUE_LIT) +
            f'<circle cx="50" cy="52" r="34" fill="{sky}" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="50" cy="52" r="28" fill="{BLUE}" stroke="{BLUE_SH}" stroke-width="3"/>'
            f'<path d="M28,40 A26,26 0 0 1 46,26" fill="none" stroke="{BLUE_LIT}" stroke-width="4" stroke-linecap="round"/>' + emblem)


# Achievements: a medal on a ribbon; the symbol says what, the rim the stage.
def symbol(kind):
    if kind == "beatstage":
        return f'<path d="M42,34 L42,70 M42,36 L64,40 L56,48 L64,56 L42,54" fill="{TEXT}" stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"/>'
    if kind.startswith("under"):
        n = {"under9deaths": 3, "under3deaths": 2, "under1deaths": 1}.get(kind, 1)
        s = f'<path d="M50,34 C40,34 34,40 34,48 C34,54 38,57 42,58 L42,66 L58,66 L58,58 C62,57 66,54 66,48 C66,40 60,34 50,34 Z" fill="{TEXT}" stroke="{INK}" stroke-width="2.5"/>'
        s += f'<circle cx="44" cy="48" r="4" fill="{INK}"/><circle cx="56" cy="48" r="4" fill="{INK}"/>'
        for i in range(n):
            s += f'<circle cx="{50 + (i - (n - 1) / 2) * 10:.0f}" cy="76" r="3.5" fill="{GOLD_LIT}" stroke="{INK}" stroke-width="1.5"/>'
        return s
    if kind.startswith("speedrun"):
        return (f'<circle cx="50" cy="54" r="16" fill="{TEXT}" stroke="{INK}" stroke-width="3"/>'
                f'<rect x="46" y="32" width="8" height="6" fill="{TEXT}" stroke="{INK}" stroke-width="2"/>'
                f'<path d="M50,54 L50,44 M50,54 L58,58" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
    if kind == "allobstacles":
        return (f'<path d="M36,68 L43,40 L50,68 Z M50,68 L57,40 L64,68 Z" fill="{TEXT}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')
    if kind == "allmementos":
        return (f'<path d="M50,34 L64,48 L50,70 L36,48 Z" fill="{BLUE}" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
                f'<path d="M50,36 L42,48 L36,48 Z" fill="{BLUE_LIT}"/>')
    if kind == "deathcheater":
        return (f'<path d="M38,40 L62,64 M62,40 L38,64" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
                f'<path d="M38,40 L62,64 M62,40 L38,64" stroke="{TEXT}" stroke-width="5" stroke-linecap="round"/>')
    if kind == "realityrun":
        return (f'<path d="M50,32 Q58,42 54,48 Q50,52 46,48 Q42,42 50,32 Z" fill="{GOLD_LIT}" stroke="{INK}" stroke-width="2"/>'
                f'<rect x="44" y="52" width="12" height="20" rx="2" fill="{TEXT}" stroke="{INK}" stroke-width="2.5"/>')
    # the whole game: the boy's head
    return (f'<circle cx="50" cy="54" r="15" fill="#F3E4D0" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M35,54 Q34,36 52,36 Q66,38 65,50 L58,46 L50,50 L44,44 Q40,50 35,54 Z" fill="#2A2230" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="54" cy="56" r="2" fill="{INK}"/><circle cx="60" cy="56" r="2" fill="{INK}"/>')


def achievement(key):
    m = re.match(r"(.*?)(\d?)$", key)
    kind, digits = m.group(1), m.group(2)
    if kind.startswith("speedrun") and digits:
        stage = int(digits[-1])
    else:
        stage = int(digits) if digits else 0
    rim = STAGE_SKY.get(stage, GOLD)
    return (f'<path d="M30,4 L44,4 L56,34 L42,34 Z" fill="#3E5C8A" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M70,4 L56,4 L44,34 L58,34 Z" fill="#4E6A9A" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<circle cx="50" cy="56" r="38" fill="{GOLD}" stroke="{INK}" stroke-width="3.5"/>'
            f'<circle cx="50" cy="56" r="30" fill="{rim}" stroke="{GOLD_SH}" stroke-width="4"/>'
            f'<path d="M20,46 A32,32 0 0 1 42,20" fill="none" stroke="{GOLD_LIT}" stroke-width="4" stroke-linecap="round"/>' + symbol(kind))


def main():
    out = os.path.join(ROOT, "art", "icons")
    os.makedirs(out, exist_ok=True)
    rows = []
    for records, prefix, draw in (("obstacles", "obstacle_", obstacle), ("mementos", "memento_", memento),
                                  ("achievements", "achievement_", achievement)):
        data = json.load(open(os.path.join(ROOT, "records", records + ".json")))
        for r in data["records"]:
            name = r.get("image", "")
            if not name.startswith(prefix):
                continue
            key = name[len(prefix):]
            if prefix == "memento_":
                key = key
            with open(os.path.join(out, name + ".svg"), "w") as f:
                f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">{draw(key)}</svg>\n')
            rows.append(f'"{name}": {{"art": "icons/{name}.svg", "shape": "rect", "size": [1, 1], "color": "#2A2838", "label": "{key}"}}')
    print(",\n".join("        " + r for r in rows))


if __name__ == "__main__":
    main()
