"""Pictures of the home base, in the flat style of make_art.py (imported by it).

    MainObject/MainObject_01..06   sofa, TV cabinet, bookshelf, punching bag, arcade cabinet,
                                   table-tennis table: drawn as the room's camera sees them
    Base/Floor, Base/FloorEdge     the floor's planks (seen from straight above) and its rim
    Base/Wall, Base/WallTop        wallpaper with its skirting board, and the walls' top edge
    Base/DoorFrame, Base/DoorLeaf  the doorway in the right wall and one sliding leaf
    Base/Window, Base/PunchRack    a window; the wall board that holds the punches
    Base/Rug                       the rug (sub object 3) seen from straight above
    Base/Construction              the marked spot of a main object not yet bought
    Base/Pedestal                  the trophy's stand
    Base/Shadow, Base/Confetti     a soft round floor shadow (1 unit); a confetti scrap (white, tinted)
    Visitor/Visitor_01..05         the visitors' portraits (the invitation), and their rig parts
                                   (Visitor/Visitor_0N_Head, _Torso, _Arm, _Leg, _ForeArm)
    UI/Base_Unlock                 the unlock popup's picture: a little room

The room's camera looks down the room's diagonal, turned 45 degrees about the up axis and 30
degrees down, so the furniture is drawn in that projection (class Iso): a room point (x, y, z)
lands at ((x - z) * 0.707, (x + z) * 0.354 + y * 0.866) in picture units, up being up. The
game shows these pictures facing the camera, so they stand in the room like solid objects.
Furniture pictures have 40 pixels a room unit; their pivot is the point under the object's
middle on the floor.
"""
import math

from artlib import INK, Box, Circle, Ellipse, Inter, Line, Offset, Poly, Seg, Star, Sub, Union, darker, hexc, \
    lighter

C = {k: hexc(v) for k, v in {
    'wood': '#c98b4f', 'wood_sh': '#a86d36', 'wood_lt': '#e0a86a', 'dark': '#2b3447', 'dark_lt': '#3c4760',
    'teal': '#2fb3a6', 'teal_sh': '#208f84', 'red': '#e5483d', 'red_sh': '#bf3329', 'yellow': '#f7c948',
    'yellow_sh': '#dca72b', 'green': '#4cb05a', 'green_sh': '#3a8f47', 'blue': '#3d7fd9', 'blue_sh': '#2f64b3',
    'purple': '#8f6fd0', 'purple_sh': '#7255b0', 'pink': '#f28ab2', 'orange': '#f3923a', 'cream': '#fff6e6',
    'white': '#ffffff', 'metal': '#b9c3d1', 'metal_sh': '#939eb0', 'metal_dk': '#6f7a91', 'screen': '#26324a',
    'led': '#5ff2e6', 'gold': '#f6c445', 'gold_sh': '#dc9b1f', 'gold_lt': '#ffe591', 'stone': '#a4a9b6',
    'stone_lt': '#c3c7d1', 'sky': '#bfe3f5', 'navy': '#34416b', 'grass': '#72c04c',
}.items()}

PPU = 40  # furniture pixels a room unit
S, K, V = 0.70710678, 0.35355339, 0.8660254

# Looks of the visitors, as keyword arguments of make_art.ch (it builds the records).
VISITOR_LOOKS = {
    'Visitor_01': dict(shirt='teal', pants='wood', shoe='dark', gear='hair_part', hair='blonde', emblem='heart'),
    'Visitor_02': dict(skin='brown_skin', shirt='pink', pants='navy', shoe='white', gear='ponytail',
                       hair='hair_black', emblem='star'),
    'Visitor_03': dict(skin='tan', shirt='white', pants='dark', shoe='red', gear='cap', emblem='dot',
                       extra={'cap': hexc('#ffffff'), 'cap_sh': hexc('#dfe4ee')}),
    'Visitor_04': dict(skin='alien', shirt='teal', pants='teal', shoe='dark', head='alien', torso='suit', hair=None),
    'Visitor_05': dict(shirt='purple', pants='navy', shoe='dark', gear='cowboy', hair='hair_black', emblem='bolt',
                       extra={'hat': hexc('#3b3544'), 'hat_sh': hexc('#2c2734')}),
}


class Iso:
    """The room's projection onto a picture whose pivot pixel is (ox, oy), y down."""

    def __init__(self, ox, oy, ppu=PPU):
        self.ox, self.oy, self.ppu = ox, oy, ppu

    def p(self, x, y, z):
        return (self.ox + (x - z) * S * self.ppu, self.oy - ((x + z) * K + y * V) * self.ppu)

    def poly(self, pts):
        return Poly([self.p(*q) for q in pts])


def hull(points):
    pts = sorted(set(points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def box(c, iso, x0, y0, z0, x1, y1, z1, col, top=None, left=None, right=None, ow=4.0):
    """A solid box: the three faces the camera sees (top, the -x face on the left, the -z face
    on the right), shaded from the upper left, outlined, with its inner edges drawn."""
    top = top or lighter(col, 0.25)
    left = left or col
    right = right or darker(col, 0.8)
    corners = [iso.p(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
    outline = Poly(hull(corners))
    c.fill(outline, INK)
    inner = Offset(outline, -ow * c.ow / 4.0 * c.px)
    c.fill(Inter(inner, iso.poly([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)])), top)
    c.fill(Inter(inner, iso.poly([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)])), left)
    c.fill(Inter(inner, iso.poly([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)])), right)
    near_top = iso.p(x0, y1, z0)
    for q in (iso.p(x0, y0, z0), iso.p(x1, y1, z0), iso.p(x0, y1, z1)):
        c.line(Seg(near_top[0], near_top[1], q[0], q[1], 1.4))


def face_quad(iso, plane, a0, b0, a1, b1, at):
    """A rectangle on a face plane: plane 'x' (x = at, a along z, b up) or 'z' (z = at, a along x)."""
    if plane == 'x':
        return iso.poly([(at, b0, a0), (at, b0, a1), (at, b1, a1), (at, b1, a0)])
    return iso.poly([(a0, b0, at), (a1, b0, at), (a1, b1, at), (a0, b1, at)])


def floor_shadow(c, iso, rx, rz, alpha=0.18):
    cx, cy = iso.p(0, 0, 0)
    c.fill(Ellipse(cx, cy, (rx + rz) * S * iso.ppu, (rx + rz) * K * iso.ppu), INK, alpha=alpha, soft=4)


# ---------------------------------------------------------------- furniture

# name: (picture size, pivot pixel)
MAINS = {
    1: ((320, 280), (160, 195)),
    2: ((190, 260), (95, 200)),
    3: ((190, 330), (95, 290)),
    4: ((110, 230), (55, 200)),
    5: ((170, 310), (82, 264)),
    6: ((260, 220), (130, 148)),
}


def main_sofa(c, iso):
    floor_shadow(c, iso, 4.2, 1.3)
    body, sh = C['teal'], C['teal_sh']
    box(c, iso, -4, 0, 0.5, 4, 3.2, 1.25, body, right=sh)
    box(c, iso, 3.2, 0, -1.25, 4, 2.2, 0.5, body, right=sh)
    box(c, iso, -3.2, 0, -1.25, 3.2, 1.1, 0.5, sh, right=darker(sh, 0.85))
    for x0 in (-3.2, -0.05):
        box(c, iso, x0 + 0.05, 1.1, -1.2, x0 + 3.2, 1.55, 0.5, lighter(body, 0.15), top=lighter(body, 0.45))
    for x0 in (-3.0, 0.2):
        box(c, iso, x0, 1.55, 0.2, x0 + 2.6, 2.7, 0.5, lighter(body, 0.2), top=lighter(body, 0.5), ow=3)
    box(c, iso, -4, 0, -1.25, -3.2, 2.2, 0.5, body, right=sh)
    for x in (-3.8, 3.8):
        a = iso.p(x, 0, -1.25)
        c.fill(Box(a[0] - 5, a[1] - 2, a[0] + 5, a[1] + 8, 2), C['dark'], ow=2)


def main_tv(c, iso):
    floor_shadow(c, iso, 0.9, 2.1)
    box(c, iso, -0.8, 0, -2, 0.8, 1.6, 2, C['wood'], right=C['wood_sh'])
    for a0, a1 in ((-1.85, -0.1), (0.1, 1.85)):
        c.fill(face_quad(iso, 'x', a0, 0.25, a1, 1.35, -0.8), C['wood_lt'], ow=2.5)
        k = iso.p(-0.8, 0.8, (a0 + a1) / 2)
        c.fill(Circle(k[0], k[1], 3), C['gold'], ow=2)
    box(c, iso, 0.0, 1.6, -0.4, 0.3, 1.9, 0.4, C['dark'])
    box(c, iso, 0.05, 1.9, -1.8, 0.35, 4.4, 1.8, C['dark'], left=C['dark_lt'])
    c.fill(face_quad(iso, 'x', -1.6, 2.1, 1.6, 4.2, 0.05), C['screen'])
    glare = face_quad(iso, 'x', -1.3, 3.2, -0.6, 4.0, 0.05)
    c.fill(glare, (1, 1, 1, 0.18))
    for y, col in ((2.6, C['led']), (3.0, C['yellow']), (3.4, C['pink'])):
        a, b = iso.p(0.05, y, -0.2), iso.p(0.05, y + 0.35, 0.9)
        c.fill(Seg(a[0], a[1], b[0], b[1], 2.5), col, alpha=0.7)


def main_bookshelf(c, iso):
    floor_shadow(c, iso, 1.9, 0.7)
    box(c, iso, -1.8, 0, -0.6, 1.8, 6.5, 0.6, C['wood'], right=C['wood_sh'])
    books = [C['red'], C['blue'], C['yellow'], C['green'], C['purple'], C['orange'], C['teal'], C['pink']]
    n = 0
    for row in range(4):
        y0 = 0.35 + row * 1.55
        c.fill(face_quad(iso, 'z', -1.55, y0, 1.55, y0 + 1.3, -0.6), darker(C['wood_sh'], 0.75))
        x = -1.5
        while x < 1.3:
            w = 0.22 + (n * 7 % 5) * 0.05
            h = 0.85 + (n * 3 % 4) * 0.1
            if row == 2 and 0.2 < x < 0.9:  # a gap with a little globe
                g = iso.p(0.55, y0 + 0.45, -0.6)
                c.fill(Circle(g[0], g[1], 9), C['blue'], ow=2.5)
                c.fill(Circle(g[0] - 2, g[1] - 2, 3.5), C['grass'])
                x = 0.95
                continue
            c.fill(face_quad(iso, 'z', x, y0, x + w, y0 + h, -0.6), books[n % len(books)], ow=2)
            n += 1
            x += w + 0.03
    c.fill(face_quad(iso, 'z', -1.8, 6.2, 1.8, 6.5, -0.6), C['wood_sh'])


def main_bag(c, iso):
    floor_shadow(c, iso, 1.0, 1.0, 0.22)
    box(c, iso, -0.9, 0, -0.9, 0.9, 0.3, 0.9, C['dark'], left=C['dark_lt'])
    cx, base = iso.p(0, 0.3, 0)
    _, top = iso.p(0, 4.6, 0)
    r = 0.75 * PPU
    c.fill(Seg(cx, base, cx, top - 10, 3.5), C['metal_dk'], ow=2)
    bag = Union(Box(cx - r, top + 8, cx + r, base - 22, 0), Ellipse(cx, base - 22, r, r * 0.5))
    c.blob(bag, C['red'], C['red_sh'], off=(-8, 0))
    for y in (top + 40, base - 50):
        c.fill(Inter(Offset(bag, -c.ol), Box(cx - r - 2, y, cx + r + 2, y + 12)), C['cream'])
        c.line(Seg(cx - r + 3, y, cx + r - 3, y, 1.2))
    c.blob(Ellipse(cx, top + 8, r, r * 0.5), lighter(C['red'], 0.3), None)
    c.line(Seg(cx, top + 8, cx, top - 6, 2.5), C['metal_dk'])


def main_arcade(c, iso):
    floor_shadow(c, iso, 1.3, 1.1)
    body, sh = C['purple'], C['purple_sh']
    box(c, iso, -1.2, 0, -1, 1.2, 5.5, 1, body, right=sh)
    c.fill(face_quad(iso, 'z', -0.9, 3.1, 0.9, 4.6, -1), C['screen'], ow=3)
    for i, col in enumerate((C['led'], C['yellow'], C['pink'])):
        a = iso.p(-0.6 + i * 0.5, 3.6 + (i % 2) * 0.4, -1)
        c.fill(Star(a[0], a[1], 7, 3, 4), col)
    c.fill(face_quad(iso, 'z', -1.0, 4.85, 1.0, 5.35, -1), C['gold_lt'], ow=2.5)
    box(c, iso, -1.2, 2.4, -1.5, 1.2, 2.8, -1, C['dark_lt'], left=C['dark_lt'], right=C['dark'])
    j = iso.p(-0.4, 2.8, -1.25)
    c.fill(Seg(j[0], j[1], j[0], j[1] - 14, 2.5), C['metal'])
    c.fill(Circle(j[0], j[1] - 15, 5.5), C['red'], ow=2.5)
    for i, col in enumerate((C['yellow'], C['led'])):
        b = iso.p(0.3 + i * 0.45, 2.8, -1.25)
        c.fill(Ellipse(b[0], b[1], 6, 3.5), col, ow=2)
    c.fill(face_quad(iso, 'z', -0.7, 0.6, 0.7, 1.5, -1), darker(sh, 0.8), ow=2.5)


def main_table(c, iso):
    floor_shadow(c, iso, 2.8, 1.7)
    for x, z in ((2.3, 1.2), (-2.3, 1.2), (2.3, -1.2), (-2.3, -1.2)):
        box(c, iso, x - 0.12, 0, z - 0.12, x + 0.12, 2.0, z + 0.12, C['dark_lt'], ow=3)
    box(c, iso, -2.6, 2.0, -1.5, 2.6, 2.2, 1.5, C['green'], top=C['green'], right=C['green_sh'])
    for a, b in (((-2.45, -1.35), (2.45, -1.35)), ((2.45, -1.35), (2.45, 1.35)), ((2.45, 1.35), (-2.45, 1.35)),
                 ((-2.45, 1.35), (-2.45, -1.35)), ((-2.45, 0), (2.45, 0))):
        p0, p1 = iso.p(a[0], 2.2, a[1]), iso.p(b[0], 2.2, b[1])
        c.fill(Seg(p0[0], p0[1], p1[0], p1[1], 1.5), C['white'])
    box(c, iso, -0.03, 2.2, -1.65, 0.03, 2.6, 1.65, C['cream'], top=C['white'], ow=3)
    ball = iso.p(1.2, 2.9, 0.6)
    c.fill(Circle(ball[0], ball[1], 5), C['orange'], ow=2)


MAIN_DRAW = {1: main_sofa, 2: main_tv, 3: main_bookshelf, 4: main_bag, 5: main_arcade, 6: main_table}


def main_object(c, n):
    _, (ox, oy) = MAINS[n]
    MAIN_DRAW[n](c, Iso(ox, oy))


def construction(c):
    iso = Iso(80, 50)
    d = 1.6
    ring = iso.poly([(-d, 0, -d), (d, 0, -d), (d, 0, d), (-d, 0, d)])
    c.fill(ring, (1, 1, 1, 0.22))
    pts = [iso.p(-d, 0, -d), iso.p(d, 0, -d), iso.p(d, 0, d), iso.p(-d, 0, d)]
    for i in range(4):
        a, b = pts[i], pts[(i + 1) % 4]
        for k in range(6):
            t0, t1 = k / 6.0, k / 6.0 + 0.09
            p0 = (a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0)
            p1 = (a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1)
            c.fill(Seg(p0[0], p0[1], p1[0], p1[1], 3.2), C['gold'], ow=1.5)


def pedestal(c):
    iso = Iso(40, 72)
    box(c, iso, -0.7, 0, -0.7, 0.7, 1.2, 0.7, C['stone'], top=C['stone_lt'])
    box(c, iso, -0.8, 1.2, -0.8, 0.8, 1.4, 0.8, C['stone_lt'], top=lighter(C['stone_lt'], 0.4), ow=3)


# ---------------------------------------------------------------- room surfaces

def floor(c):
    w, h = c.w, c.h
    c.fill(Box(0, 0, w, h), C['wood_lt'])
    plank = h / 16.0
    for i in range(16):
        y0 = i * plank
        tone = [C['wood_lt'], lighter(C['wood_lt'], 0.08), darker(C['wood_lt'], 0.95)][i % 3]
        c.fill(Box(-2, y0, w + 2, y0 + plank), tone)
        c.fill(Box(-2, y0 - 1, w + 2, y0 + 1), darker(C['wood'], 0.85), alpha=0.7)
        for k in range(3):
            x = ((i * 137 + k * 211) % w)
            c.fill(Box(x - 1, y0, x + 1, y0 + plank), darker(C['wood'], 0.85), alpha=0.55)
        for k in range(2):
            x = ((i * 71 + k * 173 + 40) % w)
            c.fill(Ellipse(x, y0 + plank / 2, 7, 2), C['wood'], alpha=0.5)


def floor_edge(c):
    c.fill(Box(0, 0, c.w, c.h), C['wood_sh'])
    c.fill(Box(0, 0, c.w, 5), INK)
    c.fill(Box(0, c.h - 4, c.w, c.h), INK)


def wall(c):
    w, h = c.w, c.h
    paper, stripe = hexc('#e8eef7'), hexc('#d8e2f0')
    c.fill(Box(0, 0, w, h), paper)
    for x in range(0, w, 40):
        c.fill(Box(x, 0, x + 14, h), stripe)
    rail = h * 0.34
    c.fill(Box(0, rail - 5, w, rail + 5), C['wood_lt'])
    c.fill(Box(0, rail - 6, w, rail - 4), darker(C['wood'], 0.9))
    c.fill(Box(0, rail + 4, w, rail + 6), darker(C['wood'], 0.9))
    c.fill(Box(0, h - 22, w, h), C['wood_sh'])
    c.fill(Box(0, h - 24, w, h - 21), INK)
    c.fill(Box(0, 0, w, 3), INK)


def wall_top(c):
    c.fill(Box(0, 0, c.w, c.h), C['cream'])
    c.fill(Box(0, 0, c.w, 4), INK)
    c.fill(Box(0, c.h - 4, c.w, c.h), INK)


def door_frame(c):
    w, h = c.w, c.h
    frame = Box(2, 2, w - 2, h + 10, (14, 14, 0, 0))
    c.fill(frame, C['wood'], ow=4)
    opening = Box(22, 22, w - 22, h + 10, (6, 6, 0, 0))
    c.fill(opening, C['sky'], ow=3)
    c.fill(Inter(opening, Box(0, h * 0.72, w, h + 10)), C['grass'])
    c.fill(Inter(opening, Ellipse(w * 0.7, h * 0.3, 26, 14)), (1, 1, 1, 0.85))


def door_leaf(c):
    w, h = c.w, c.h
    leaf = Box(2, 2, w - 2, h - 2, 4)
    c.blob(leaf, C['red'], C['red_sh'], off=(-5, 0))
    c.fill(Box(16, 26, w - 16, 110, 5), C['sky'], ow=3)
    c.fill(Seg(26, 90, 50, 40, 3), (1, 1, 1, 0.6))
    c.fill(Box(16, 140, w - 16, h - 26, 5), C['red_sh'], ow=2.5)
    c.fill(Circle(w - 22, 130, 6), C['gold'], ow=2.5)


def window(c):
    w, h = c.w, c.h
    c.fill(Box(4, 4, w - 4, h - 4, 10), C['wood'], ow=4)
    pane = Box(18, 18, w - 18, h - 18, 4)
    c.fill(pane, C['sky'], ow=3)
    c.fill(Inter(pane, Ellipse(w * 0.3, h * 0.4, 30, 14)), (1, 1, 1, 0.9))
    c.fill(Inter(pane, Ellipse(w * 0.45, h * 0.36, 22, 16)), (1, 1, 1, 0.9))
    c.fill(Inter(pane, Box(0, h * 0.68, w, h)), C['grass'])
    c.fill(Box(w / 2 - 4, 18, w / 2 + 4, h - 18), C['wood'], ow=2)
    c.fill(Box(18, h / 2 - 4, w - 18, h / 2 + 4), C['wood'], ow=2)
    c.fill(Box(0, h - 20, w, h - 4, 4), C['wood_lt'], ow=3)


def punch_rack(c):
    w, h = c.w, c.h
    c.fill(Box(4, 4, w - 4, h - 4, 14), C['wood'], ow=4)
    c.fill(Box(14, 14, w - 14, h - 14, 8), C['wood_sh'])
    for row in range(3):
        for col in range(3):
            x0 = 22 + col * (w - 44) / 3.0
            y0 = 22 + row * (h - 44) / 3.0
            cw, chh = (w - 44) / 3.0 - 8, (h - 44) / 3.0 - 8
            c.fill(Box(x0, y0, x0 + cw, y0 + chh, 6), hexc('#f0e4d0'), ow=3)
            c.fill(Box(x0 + 8, y0 + chh - 18, x0 + cw - 8, y0 + chh - 8, 3), C['wood_lt'], ow=2.5)


def rug(c):
    w, h = c.w, c.h
    r = Box(6, 6, w - 6, h - 6, 18)
    c.fill(r, C['red'], ow=4)
    c.fill(Box(24, 24, w - 24, h - 24, 10), C['yellow'], ow=3)
    c.fill(Box(40, 40, w - 40, h - 40, 6), C['teal'], ow=3)
    c.fill(Star(w / 2, h / 2, 36, 16, 4), C['cream'], ow=3)
    for k in range(14):
        x = 20 + k * (w - 40) / 13.0
        c.fill(Seg(x, 0, x, 6, 1.5), C['red_sh'])
        c.fill(Seg(x, h - 6, x, h, 1.5), C['red_sh'])


def shadow(c):
    c.fill(Circle(c.w / 2, c.h / 2, c.w / 2 - 8), INK, alpha=0.3, soft=10)


def confetti(c):
    c.fill(Box(0, 0, c.w, c.h, 2), C['white'])


def base_unlock(c):
    """A little room, as the home base shows it: floor, two walls, a sofa and a plant."""
    iso = Iso(180, 250, 24)
    L, H = 8.0, 4.5
    c.fill(iso.poly([(0, 0, 0), (L, 0, 0), (L, 0, L), (0, 0, L)]), C['wood_lt'], ow=4)
    c.fill(iso.poly([(L, 0, 0), (L, 0, L), (L, H, L), (L, H, 0)]), hexc('#d8e2f0'), ow=4)
    c.fill(iso.poly([(0, 0, L), (L, 0, L), (L, H, L), (0, H, L)]), hexc('#e8eef7'), ow=4)
    c.fill(face_quad(iso, 'x', 1.5, 0, 3.5, 3.2, L - 0.02), C['red'], ow=3)
    sofa = Iso(*iso.p(4.0, 0, 6.9), 24)
    box(c, sofa, -1.8, 0, 0.3, 1.8, 1.6, 0.7, C['teal'], right=C['teal_sh'], ow=3)
    box(c, sofa, -1.8, 0, -0.6, 1.8, 0.8, 0.3, C['teal_sh'], ow=3)
    pot = iso.p(1.2, 0, 6.8)
    c.fill(Box(pot[0] - 10, pot[1] - 18, pot[0] + 10, pot[1], 4), hexc('#d9774f'), ow=3)
    for dx, dy in ((-8, -34), (0, -40), (8, -33)):
        c.fill(Ellipse(pot[0] + dx, pot[1] + dy, 7, 14), C['grass'], ow=2.5)
    c.fill(Star(300, 60, 30, 13, 5, round_=2), C['gold'], ow=3)


def base_jobs(add, Job):
    for n, (size, (ox, oy)) in MAINS.items():
        add(Job('MainObject/MainObject_%02d' % n, size, main_object, n,
                pivot=[round(ox / size[0], 4), round(1 - oy / size[1], 4)]))
    add(Job('Base/Construction', (160, 100), construction, pivot=[0.5, 0.5]))
    add(Job('Base/Pedestal', (80, 110), pedestal, pivot=[0.5, round(1 - 72 / 110.0, 4)]))
    add(Job('Base/Floor', (512, 512), floor, opaque=True))
    add(Job('Base/FloorEdge', (512, 32), floor_edge, opaque=True))
    add(Job('Base/Wall', (600, 240), wall, opaque=True))
    add(Job('Base/WallTop', (64, 16), wall_top, opaque=True))
    add(Job('Base/DoorFrame', (200, 280), door_frame))
    add(Job('Base/DoorLeaf', (100, 280), door_leaf))
    add(Job('Base/Window', (240, 160), window))
    add(Job('Base/PunchRack', (400, 360), punch_rack))
    add(Job('Base/Rug', (300, 200), rug))
    add(Job('Base/Shadow', (100, 100), shadow))
    add(Job('Base/Confetti', (16, 10), confetti))
    add(Job('UI/Base_Unlock', (360, 300), base_unlock))
