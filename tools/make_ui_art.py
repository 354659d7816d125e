#!/usr/bin/env python3
"""Draws the menus' pictures into Resources/UI/Sprites as PNG files: the in-level menus' at the
top, the home menu's in Home/, the shop's in Shop/ (entry backgrounds, an icon per gun and
scanner in colour and locked, the coin, the ad mark and the buy button's two states), the result
popups' in Result/ (the multiplier bar, its arrow, the glow; they share the shop's coin and ad
mark).

    tools/make_ui_art.py            rewrite the pictures
    tools/make_ui_art.py --check    exit 1 if any picture differs from what is committed

Every shape is a signed distance (negative inside, in pixels, y downwards); a pixel's coverage
is how far its centre lies inside the edge, which anti-aliases without supersampling. Layers
are painted back to front with ordinary alpha blending.

The home menu's glyphs are white on transparent so that the template tints them; its sound and
vibration toggles are whole buttons (a coloured disc with the glyph), because the menu swaps the
toggle's own image between on and off.
"""
import colorsys
import math
import struct
import sys
import zlib

from generated_files import ROOT, write_or_check

SPRITES = ROOT / "Resources" / "UI" / "Sprites"
HOME_SPRITES = SPRITES / "Home"
SHOP_SPRITES = SPRITES / "Shop"
SHOP_ITEMS = 8  # guns, and scanners, in the catalogues
RESULT_SPRITES = SPRITES / "Result"
LEVEL_ICONS = 12


# ---- shapes ---------------------------------------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, angle=0.0):
    """angle in radians."""
    c, s = math.cos(angle), math.sin(angle)

    def d(x, y):
        dx, dy = x - cx, y - cy
        u, v = (dx * c + dy * s) / rx, (-dx * s + dy * c) / ry
        return (math.hypot(u, v) - 1) * min(rx, ry)
    return d


def box(cx, cy, hw, hh, radius=0.0, degrees=0.0):
    """A rounded rectangle turned by `degrees` about its centre."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = px * c + py * s, -px * s + py * c
        qx, qy = abs(px) - hw + radius, abs(py) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def arc(cx, cy, r, thickness, degrees):
    """A stroke along a circle, `degrees` either side of the +x axis, with round ends."""
    half = math.radians(degrees)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (-half, half)]

    def d(x, y):
        if abs(math.atan2(y - cy, x - cx)) <= half:
            return abs(math.hypot(x - cx, y - cy) - r) - thickness / 2
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - thickness / 2
    return d


def polygon(points):
    """A convex or concave polygon (points in order)."""
    def d(x, y):
        best, inside = float("inf"), False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def outline(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


# ---- painting -------------------------------------------------------------------------------

def hex_color(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255 for i in range(0, len(text), 2)) + ((1.0,) if len(text) == 6 else ())


def paint(width, height, layers):
    """layers: (shape, colour) back to front. Returns rows of RGBA bytes, top row first."""
    rows = []
    for j in range(height):
        row = bytearray()
        y = j + 0.5
        for i in range(width):
            x = i + 0.5
            r = g = b = a = 0.0
            for shape, color in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(x, y))) * color[3]
                if cover <= 0:
                    continue
                out = cover + a * (1 - cover)
                r = (color[0] * cover + r * a * (1 - cover)) / out
                g = (color[1] * cover + g * a * (1 - cover)) / out
                b = (color[2] * cover + b * a * (1 - cover)) / out
                a = out
            row += bytes(round(v * 255) for v in (r, g, b, a))
        rows.append(bytes(row))
    return rows


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def picture(width, height, layers):
    return png(width, height, paint(width, height, layers))


# ---- in-level menus -------------------------------------------------------------------------

INK = hex_color("#14202B")
WHITE = hex_color("#FFFFFF")


def alien(alive):
    skin, shade = (hex_color("#7CE05A"), hex_color("#4FAE3A")) if alive else (hex_color("#8A929A"), hex_color("#646B72"))
    head = union(ellipse(48, 44, 30, 34), ellipse(48, 70, 16, 18))
    layers = [(head, INK), (lambda x, y: head(x, y) + 4, skin),
              (lambda x, y: max(head(x, y) + 4, -(ellipse(48, 30, 40, 26)(x, y))), shade)]
    if alive:
        layers += [(ellipse(35, 50, 10, 15, -0.6), INK), (ellipse(61, 50, 10, 15, 0.6), INK),
                   (circle(32, 45, 3), WHITE), (circle(58, 45, 3), WHITE),
                   (capsule(42, 76, 54, 76, 1.6), INK)]
    else:
        for cx in (35, 61):
            layers += [(capsule(cx - 7, 43, cx + 7, 57, 3), INK), (capsule(cx - 7, 57, cx + 7, 43, 3), INK)]
        layers += [(capsule(40, 78, 56, 74, 1.6), INK)]
    return picture(96, 96, layers)


def hand():
    """A gloved hand pointing down; the fingertip is at the bottom centre."""
    finger = capsule(64, 16, 64, 92, 15)
    palm = box(72, 132, 38, 40, 22)
    knuckles = union(capsule(92, 98, 92, 112, 13), capsule(112, 104, 112, 118, 12), capsule(80, 100, 80, 112, 13))
    thumb = capsule(40, 120, 22, 96, 13)
    cuff = box(76, 184, 34, 12, 6)
    glove = union(finger, palm, knuckles, thumb)
    rows = paint(160, 200, [
        (lambda x, y: glove(x, y) - 5, INK), (glove, WHITE),
        (capsule(52, 128, 70, 128, 1.5), hex_color("#C8D2DC")),
        (lambda x, y: cuff(x, y) - 5, INK), (cuff, hex_color("#3FA7F5")),
    ])
    return png(160, 200, rows[::-1])  # drawn pointing up, turned upside down


def tutorial_hole():
    """The dark overlay's centre piece: see-through in a soft circle."""
    hole = circle(128, 128, 112)
    return picture(256, 256, [(lambda x, y: -hole(x, y) / 6, hex_color("#000000B3")),
                              (outline(circle(128, 128, 114), 6), hex_color("#FFFFFFCC"))])


SEGMENTS = {  # seven-segment digits: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg",
    "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def digit(ch, left, top, w, h, r):
    right, bottom, mid = left + w, top + h, top + h / 2
    ends = {"a": (left, top, right, top), "b": (right, top, right, mid), "c": (right, mid, right, bottom),
            "d": (left, bottom, right, bottom), "e": (left, mid, left, bottom), "f": (left, top, left, mid),
            "g": (left, mid, right, mid)}
    return union(*(capsule(*ends[s], r) for s in SEGMENTS[ch]))


def level_icon(number):
    hue = ((number - 1) * 0.13) % 1.0
    base = colorsys.hsv_to_rgb(hue, 0.65, 0.9) + (1.0,)
    dark = colorsys.hsv_to_rgb(hue, 0.8, 0.55) + (1.0,)
    text = str(number)
    w, h, gap, r = 22, 44, 14, 5
    total = len(text) * w + (len(text) - 1) * gap
    digits = union(*(digit(ch, 64 - total / 2 + k * (w + gap), 64 - h / 2, w, h, r) for k, ch in enumerate(text)))
    return picture(128, 128, [
        (circle(64, 64, 62), INK), (circle(64, 64, 56), dark), (circle(64, 64, 48), base),
        (lambda x, y: digits(x, y) - 4, dark), (digits, WHITE),
    ])


def dot():
    return picture(64, 64, [(circle(32, 32, 30), WHITE)])


def boss():
    """A crown over a boss step."""
    crown = polygon([(8, 54), (8, 18), (22, 34), (32, 10), (42, 34), (56, 18), (56, 54)])
    return picture(64, 64, [(lambda x, y: crown(x, y) - 3, INK), (crown, hex_color("#FFC93C")),
                            (circle(32, 44, 5), hex_color("#E0403A"))])


def bubble():
    """The king's speech bubble, drawn at the aspect of its place in the template (900 x 360)."""
    body = union(box(225, 80, 215, 72, 40), polygon([(70, 140), (120, 140), (60, 178)]))
    return picture(450, 180, [(lambda x, y: body(x, y) - 4, INK), (body, WHITE)])


# ---- home menu ------------------------------------------------------------------------------

ON = hex_color("#2EC4B6")   # teal: the setting is on
OFF = hex_color("#5C6472")  # slate: the setting is off


def shade(width, height, opaque_top):
    """White, opaque at the top row and clear at the bottom, or the other way up."""
    def row(j):
        t = j / (height - 1)
        return bytes((255, 255, 255, round(255 * (1 - t if opaque_top else t) ** 1.6))) * width
    return png(width, height, [row(j) for j in range(height)])


def gear():
    teeth = [box(50 + 34 * math.cos(math.radians(a)), 50 + 34 * math.sin(math.radians(a)), 9, 7, 2, a)
             for a in range(0, 360, 45)]
    return picture(100, 100, [(subtract(union(circle(50, 50, 31), *teeth), circle(50, 50, 13)), WHITE)])


def sound(on):
    speaker = union(box(50, 75, 11, 15, 3), polygon([(56, 61), (82, 40), (82, 110), (56, 89)]))
    layers = [(circle(75, 75, 72), ON if on else OFF), (speaker, WHITE)]
    if on:
        layers += [(arc(82, 75, 18, 7, 48), WHITE), (arc(82, 75, 33, 7, 48), WHITE)]
    else:
        layers += [(capsule(96, 63, 118, 87, 4), WHITE), (capsule(96, 87, 118, 63, 4), WHITE)]
    return picture(150, 150, layers)


def vibration(on):
    phone = subtract(box(75, 75, 21, 34, 8), box(75, 73, 14, 24, 3))
    layers = [(circle(75, 75, 72), ON if on else OFF), (phone, WHITE), (circle(75, 101, 3), WHITE)]
    if on:
        layers += [(capsule(x, 62, x, 88, 3.5), WHITE) for x in (43, 107)]
        layers += [(capsule(x, 68, x, 82, 3.5), WHITE) for x in (33, 117)]
    else:
        layers += [(capsule(40, 40, 110, 110, 9), OFF), (capsule(40, 40, 110, 110, 4), WHITE)]
    return picture(150, 150, layers)


def ray_gun():
    body = union(box(54, 52, 32, 15, 7), box(92, 52, 14, 7, 2), circle(106, 52, 9),
                 box(40, 80, 10, 21, 4, 14), box(52, 33, 14, 5, 2))
    return picture(120, 120, [(subtract(body, union(circle(106, 52, 4), box(48, 52, 14, 3, 1.5))), WHITE)])


def scanner():
    frame = subtract(box(60, 48, 40, 31, 10), box(60, 46, 29, 20, 4))
    return picture(120, 120, [(union(frame, box(60, 46, 22, 2.5, 1), box(60, 96, 11, 19, 4)), WHITE)])


def home_pictures():
    return {
        "Round": picture(180, 180, [(circle(90, 90, 88), WHITE)]),
        "Panel": picture(600, 720, [(box(300, 360, 298, 358, 56), WHITE)]),
        "Pill": picture(480, 120, [(box(240, 60, 238, 58, 58), WHITE)]),
        "ShadeTop": shade(4, 256, True),
        "ShadeBottom": shade(4, 256, False),
        "Gear": gear(),
        "Gun": ray_gun(),
        "Scanner": scanner(),
        "SoundOn": sound(True),
        "SoundOff": sound(False),
        "VibrationOn": vibration(True),
        "VibrationOff": vibration(False),
    }


# ---- shop -----------------------------------------------------------------------------------

ITEM_COLORS = ["#FF5A5F", "#FFB400", "#7CE05A", "#2EC4B6", "#3FA7F5", "#9B6CFF", "#FF6FD8", "#F5F7FA"]
LOCKED = hex_color("#59616B")
GOLD, GOLD_DARK = hex_color("#FFC93C"), hex_color("#D99A1E")


def entry_background(fill, ring=None):
    """An entry's square; `ring` draws a thick border of that colour."""
    layers = [(box(100, 100, 96, 96, 28), hex_color(fill))]
    if ring:
        layers += [(outline(box(100, 100, 91, 91, 24), 10), hex_color(ring))]
    return picture(200, 200, layers)


def padlock(cx, cy):
    """A small padlock over a locked item's icon."""
    lock = union(box(cx, cy + 8, 15, 12, 4), subtract(outline(circle(cx, cy - 4, 10), 5), box(cx, cy + 8, 20, 10)))
    return [(lambda x, y: lock(x, y) - 3, INK), (lock, hex_color("#E6EAF0"))]


def gun_icon(i, owned):
    """Gun i side on, muzzle to the right: longer barrels and more fins further along the list."""
    barrel = 26 + 4 * i
    body_w = 30 + 2 * (i % 3)
    left = 64 - (body_w + barrel) / 2
    parts = [box(left + body_w / 2, 56, body_w / 2, 15 - (i % 2) * 2, 7),
             box(left + body_w + barrel / 2 - 2, 56, barrel / 2, 6, 2),
             circle(left + body_w + barrel, 56, 7 + (i % 3)),
             box(left + body_w / 2 - 4, 82, 8, 17, 4, 12)]
    parts += [box(left + body_w + 6 + 9 * k, 45, 3, 5, 1.5) for k in range(1 + i % 3)]
    body = union(*parts)
    color = hex_color(ITEM_COLORS[i]) if owned else LOCKED
    layers = [(lambda x, y: body(x, y) - 4, INK), (body, color)]
    if owned:
        layers.append((box(left + body_w / 2, 50, body_w / 2 - 6, 3, 1.5), hex_color("#FFFFFF80")))
    else:
        layers += padlock(96, 92)
    return picture(128, 128, layers)


def scanner_icon(i, owned):
    """Scanner i face on: wider screens and more antennas further along the list."""
    hw, hh = 30 + 2 * (i % 4), 24 + (i % 3) * 2
    frame = box(64, 50, hw, hh, 9)
    handle = box(64, 50 + hh + 16, 9, 18, 4)
    antennas = [capsule(64 + d, 50 - hh, 64 + d * 1.6, 50 - hh - 14, 2.5)
                for d in [(-12, 12), (0,), (-16, 0, 16)][i % 3]]
    body = union(frame, handle, *antennas)
    color = hex_color(ITEM_COLORS[i]) if owned else LOCKED
    layers = [(lambda x, y: body(x, y) - 4, INK), (body, color),
              (box(64, 50, hw - 8, hh - 8, 4), hex_color("#0A1F3D") if owned else hex_color("#3A4048"))]
    if owned:
        layers.append((capsule(64 - hw + 14, 50, 64 + hw - 14, 50, 2), hex_color(ITEM_COLORS[(i + 3) % 8])))
    else:
        layers += padlock(96, 92)
    return picture(128, 128, layers)


def coin():
    return picture(96, 96, [(circle(48, 48, 46), GOLD_DARK), (circle(48, 48, 40), GOLD),
                            (outline(circle(48, 48, 30), 5), GOLD_DARK), (box(48, 48, 5, 16, 2), GOLD_DARK)])


def ad_mark():
    """The rewarded ad's mark: a play triangle on a rounded screen."""
    return picture(96, 96, [(box(48, 48, 44, 34, 10), WHITE),
                            (polygon([(38, 30), (66, 48), (38, 66)]), hex_color("#2E3440"))])


def shop_pictures():
    files = {"ItemUsed": entry_background("#2EC4B6", "#FFFFFF"), "ItemLocked": entry_background("#2A313B"),
             "ItemReady": entry_background("#3E4A5C"), "ItemSelected": entry_background("#3E4A5C", "#FFC93C"),
             "Coin": coin(), "Ads": ad_mark(),
             "BuyOn": picture(480, 120, [(box(240, 60, 238, 58, 58), hex_color("#43C463"))]),
             "BuyOff": picture(480, 120, [(box(240, 60, 238, 58, 58), hex_color("#6B7280"))])}
    for i in range(SHOP_ITEMS):
        files[f"Gun{i}On"] = gun_icon(i, True)
        files[f"Gun{i}Off"] = gun_icon(i, False)
        files[f"Scanner{i}On"] = scanner_icon(i, True)
        files[f"Scanner{i}Off"] = scanner_icon(i, False)
    return files


# ---- result popups --------------------------------------------------------------------------

# The multiplier bar's bands, from the centre out: x5, x4, x3, x2.
BANDS = [hex_color("#FF4FA3"), hex_color("#FF8A3A"), hex_color("#FFD23A"), hex_color("#7CC8FF")]


def multiplier_bar():
    """Seven bands across 14 arrow units (-7..7): |v| <= 1 x5, <= 3 x4, <= 5 x3, beyond x2."""
    width, height = 700, 90
    unit = width / 14
    layers = [(box(width / 2, height / 2, width / 2 - 1, height / 2 - 1, 40), INK)]
    for edge, color in zip((7, 5, 3, 1), reversed(BANDS)):
        layers.append((box(width / 2, height / 2, edge * unit - 6, height / 2 - 7, 34 if edge == 7 else 6), color))
    return picture(width, height, layers)


def arrow():
    tip = polygon([(30, 78), (6, 26), (54, 26)])
    return picture(60, 84, [(union(tip, box(30, 14, 10, 13, 4)), INK),
                            (lambda x, y: union(tip, box(30, 14, 10, 13, 4))(x, y) + 5, WHITE)])


def glow():
    def row(j):
        out = bytearray()
        for i in range(128):
            d = math.hypot(i + 0.5 - 64, j + 0.5 - 64) / 64
            out += bytes((255, 255, 255, round(255 * max(0.0, 1 - d) ** 2)))
        return bytes(out)
    return png(128, 128, [row(j) for j in range(128)])


def result_pictures():
    return {"MultiplierBar": multiplier_bar(), "Arrow": arrow(), "Glow": glow()}


def pictures():
    files = {"AlienLive": alien(True), "AlienDead": alien(False), "Hand": hand(),
             "TutorialHole": tutorial_hole(), "StepDot": dot(), "BossMarker": boss(), "TalkBubble": bubble()}
    for n in range(1, LEVEL_ICONS + 1):
        files[f"LevelIcon{n}"] = level_icon(n)
    level = {SPRITES / f"{name}.png": data for name, data in files.items()}
    home = {HOME_SPRITES / f"{name}.png": data for name, data in home_pictures().items()}
    return (level | home | {SHOP_SPRITES / f"{name}.png": data for name, data in shop_pictures().items()}
            | {RESULT_SPRITES / f"{name}.png": data for name, data in result_pictures().items()})


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        sys.exit(__doc__)
    return write_or_check(pictures(), check)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
