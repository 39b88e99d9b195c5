#!/usr/bin/env python3
"""Draws every picture of the game into assets/Image/ (PNG, 100 px per world unit).

    python3 tools/make-art/make_art.py            # everything
    python3 tools/make-art/make_art.py Face Prop  # only paths containing one of the words
    python3 tools/make-art/make_art.py --list     # the names, without drawing

The run is deterministic: the same code always writes the same bytes. Parts of
characters that do not turn about their centre get a "<name>.sprite.json"
sidecar with their pivot; 9-slice pictures get their border there too.
"""
import json
import math
import os
import sys
import time
from multiprocessing import Pool

sys.dont_write_bytecode = True  # keep the tool folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import (INK, Above, Arc, Below, Box, Canvas, Circle, Cone, Ellipse, Flip, Inter,  # noqa: E402
                    LeftOf, Line, Move, Offset, Plane, Poly, RightOf, Ring, Rot, Seg,
                    Shell, SmoothUnion, Star, Sub, Union, arc_points, clamp01, darker, hexc, lighter,
                    mix, smoothstep, write_png)

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
OUT = os.path.join(ROOT, 'assets', 'Image')

# ---------------------------------------------------------------- palette
P = {
    'ink': '#1d2433', 'white': '#ffffff', 'cream': '#fff6e6', 'shadow': '#1d2433',
    'skin': '#f6c9a2', 'skin_sh': '#e2a67e', 'tan': '#dca06e', 'tan_sh': '#c08455',
    'brown_skin': '#a46b43', 'brown_skin_sh': '#86532f',
    'blue': '#3d7fd9', 'blue_sh': '#2f64b3', 'navy': '#34416b', 'navy_sh': '#27325a',
    'red': '#e5483d', 'red_sh': '#bf3329', 'orange': '#f3923a', 'orange_sh': '#d4731f',
    'redorange': '#e8603c', 'redorange_sh': '#c44a29',
    'yellow': '#f7c948', 'yellow_sh': '#dca72b', 'green': '#4cb05a', 'green_sh': '#3a8f47',
    'teal': '#2fb3a6', 'teal_sh': '#208f84', 'purple': '#8f6fd0', 'purple_sh': '#7255b0',
    'pink': '#f28ab2', 'pink_sh': '#d66b95', 'pink_lt': '#fbc3d8',
    'gold': '#f6c445', 'gold_sh': '#dc9b1f', 'gold_lt': '#ffe591',
    'metal': '#b9c3d1', 'metal_sh': '#939eb0', 'metal_dk': '#6f7a91',
    'armour': '#8a84a8', 'armour_sh': '#6d6790', 'armour_lt': '#b2aecb',
    'alien': '#8ccf5a', 'alien_sh': '#6cab40',
    'wood': '#c98b4f', 'wood_sh': '#a86d36', 'wood_lt': '#e0a86a',
    'stone': '#a4a9b6', 'stone_sh': '#868c9b', 'stone_lt': '#c3c7d1',
    'earth': '#7b5537', 'earth_sh': '#654329', 'earth_lt': '#8f6646',
    'grass': '#72c04c', 'grass_sh': '#5aa33a', 'grass_lt': '#93d86b',
    'brick': '#c9694a', 'brick_sh': '#a9533a', 'mortar': '#7a4030',
    'dark': '#2b3447', 'dark_lt': '#3c4760', 'grey': '#a3a9b5', 'grey_sh': '#7f8593',
    'hair_brown': '#6b4226', 'hair_brown_sh': '#55331c', 'hair_black': '#3b3544', 'hair_black_sh': '#2c2734',
    'blonde': '#f2cf63', 'blonde_sh': '#d9ae3f', 'water': '#6cc6f0', 'water_sh': '#3fa3d6',
    'led': '#5ff2e6', 'led_warn': '#ffb347', 'led_red': '#ff5a5a', 'screen': '#26324a',
    'silhouette': '#474c5a',
}
C = {k: hexc(v) for k, v in P.items()}
WHITE = C['white']
OW = 4.0  # outline at 100 px a world unit

# ---------------------------------------------------------------- rig
# Joint positions in each part's picture, in pixels from the top left. The
# engine's pivot is the 'pivot' entry; the report in README.md lists them in
# world units as well.
RIG = {
    'Head': {'size': (100, 100), 'pivot': (50, 50), 'neck': (50, 94)},
    'Torso': {'size': (80, 110), 'pivot': (40, 99), 'neck': (40, 12), 'shoulder_back': (14, 26),
              'shoulder_front': (66, 26), 'hip_back': (28, 99), 'hip_front': (52, 99)},
    'Arm': {'size': (28, 90), 'pivot': (14, 13.5), 'wrist': (14, 80), 'fist': (14, 100), 'hand': (14, 76)},
    'ForeArm': {'size': (28, 70), 'pivot': (14, 14), 'hand': (14, 56)},
    'Leg': {'size': (30, 80), 'pivot': (15, 10), 'sole': (15, 78)},
    'Fist': {'size': (56, 56), 'pivot': (28, 28), 'wrist': (28, 54)},
}


def pivot_frac(part):
    r = RIG[part]
    w, h = r['size']
    px, py = r['pivot']
    return [round(px / w, 4), round(1 - py / h, 4)]


def local_units(part, key):
    """A joint of a part in world units relative to the part's pivot, y up."""
    r = RIG[part]
    px, py = r['pivot']
    x, y = r[key]
    return (round((x - px) / 100.0, 3), round((py - y) / 100.0, 3))


# ---------------------------------------------------------------- characters

def ch(name, skin='skin', shirt='blue', pants='navy', shoe='red', gear=None, hair='hair_brown',
       head='human', torso='shirt', emblem=None, extra=None, **kw):
    def sh(k):
        return C.get(k + '_sh', darker(C[k]))

    d = {'name': name, 'skin': C[skin], 'skin_sh': sh(skin), 'shirt': C[shirt], 'shirt_sh': sh(shirt),
         'pants': C[pants], 'pants_sh': darker(C[pants], 0.8), 'shoe': C[shoe], 'shoe_sh': darker(C[shoe], 0.8),
         'gear': gear, 'hair': C.get(hair), 'hair_sh': C.get(hair + '_sh', darker(C.get(hair, INK))) if hair else None,
         'head': head, 'torso': torso, 'emblem': emblem, 'extra': extra or {},
         # the stretched arm is drawn by the game as a line: the forearm's colour
         'arm_line': P[skin]}
    d.update(kw)
    return d


CHARS = {
    'Player_01': ch('Player_01', shirt='blue', pants='navy', shoe='red', gear='hair_short', emblem='star'),
    'Player_02': ch('Player_02', skin='tan', shirt='green', pants='navy', shoe='white', gear='cap', emblem='dot',
                    extra={'cap': C['red'], 'cap_sh': C['red_sh']}),
    'Player_03': ch('Player_03', shirt='orange', pants='dark', shoe='blue', gear='spiky', hair='hair_black',
                    emblem='bolt', extra={'band': C['red'], 'band_sh': C['red_sh']}),
    'Player_04': ch('Player_04', shirt='purple', pants='navy', shoe='pink', gear='ponytail', hair='pink',
                    emblem='heart'),
    'Player_05': ch('Player_05', skin='brown_skin', shirt='teal', pants='dark', shoe='yellow', gear='tophat',
                    hair='hair_black', emblem='dot', extra={'hat': C['dark'], 'hat_sh': hexc('#222a3a'),
                                                             'band': C['red']}),
    'Player_06': ch('Player_06', skin='tan', shirt='red', pants='navy', shoe='wood', gear='cowboy',
                    emblem='star', extra={'hat': C['wood'], 'hat_sh': C['wood_sh']}),
    'Player_07': ch('Player_07', shirt='dark', pants='dark', shoe='dark', gear='ninja', torso='ninja',
                    extra={'band': C['red'], 'band_sh': C['red_sh'], 'hood': C['dark_lt'],
                           'hood_sh': C['dark']}, own_faces='01'),
    'Player_08': ch('Player_08', shirt='yellow', pants='wood', shoe='wood', gear='viking', hair='blonde',
                    emblem='dot'),
    'Player_09': ch('Player_09', skin='metal', shirt='metal', pants='metal', shoe='dark', head='robot',
                    torso='robot', hair=None, own_faces='02'),
}
ENEMIES = {
    'Enemy_01': ch('Enemy_01', skin='tan', shirt='redorange', pants='dark', shoe='dark', gear='beanie',
                   hair='hair_black', torso='vest'),
    'Enemy_02': ch('Enemy_02', shirt='armour', pants='armour', shoe='dark', gear='helmet', torso='armour'),
    'Enemy_03': ch('Enemy_03', skin='alien', shirt='purple', pants='purple', shoe='dark', head='alien',
                   torso='suit', hair=None),
}
PERSONS = {
    'Person_01': ch('Person_01', shirt='yellow', pants='blue', shoe='red', gear='hair_part', emblem='dot'),
    'Princess_01': ch('Princess_01', shirt='pink', pants='white', shoe='pink', gear='princess', hair='blonde',
                      torso='dress'),
}
# The home base's visitors (their looks are in art_base.py).
import art_base  # noqa: E402
VISITORS = {who: ch(who, **look) for who, look in art_base.VISITOR_LOOKS.items()}
ALL_CHARS = dict(CHARS, **ENEMIES, **PERSONS, **VISITORS)

HC = (50.0, 52.0)  # head centre in the Head picture
HR = 37.0


def head_circle():
    return Circle(HC[0], HC[1], HR)


def hair_cap(c, col, sh, lows):
    """Hair hugging the top of the head; lows are fringe circles (x, y, r)."""
    fr = Union(Above(27), *[Circle(x, y, r) for x, y, r in lows])
    c.blob(Inter(Circle(HC[0], HC[1] - 1, HR + 3), fr), col, sh, off=(-4, -5))


def draw_gear_back(c, d):
    g = d['gear']
    if g == 'ponytail':
        c.blob(Cone(78, 28, 12, 93, 74, 6), d['hair'], d['hair_sh'], off=(-4, -3))
    elif g == 'princess':
        c.blob(Union(Circle(50, 50, 42), Box(9, 46, 91, 99, (0, 0, 18, 18))), d['hair'], d['hair_sh'], off=(-5, -4))
    elif g == 'viking':
        for flip in (False, True):
            horn = Cone(22, 31, 7.5, 6, 7, 2.5)
            c.blob(Flip(horn, 50) if flip else horn, C['cream'], hexc('#dccfae'), off=(-3, -3))
    elif g == 'helmet':
        c.blob(Box(45, 3, 55, 22, 4), C['armour_lt'], C['armour'], off=(-3, -3))
    elif g == 'ninja':
        ex = d['extra']
        c.blob(Poly([(82, 30), (99, 22), (97, 36)]), ex['band'], ex['band_sh'], off=(-2, -2))
        c.blob(Poly([(82, 34), (99, 46), (90, 49)]), ex['band'], ex['band_sh'], off=(-2, -2))
    elif g == 'spiky':
        ex = d['extra']
        c.blob(Poly([(84, 30), (98, 24), (96, 37)]), ex['band'], ex['band_sh'], off=(-2, -2))
    elif g in ('tophat',):
        for x in (19, 81):
            c.blob(Circle(x, 41, 7), d['hair'], d['hair_sh'], off=(-2, -2))
    elif g == 'cap':
        for x in (18, 82):
            c.blob(Circle(x, 39, 6.5), C['hair_brown'], C['hair_brown_sh'], off=(-2, -2))


def draw_gear_front(c, d):
    g = d['gear']
    ex = d['extra']
    if g == 'hair_short':
        hair_cap(c, d['hair'], d['hair_sh'], [(30, 28, 10), (45, 25, 11), (61, 26, 11), (74, 32, 9),
                                              (19, 39, 6), (82, 40, 6)])
        c.blob(Line(arc_points(56, 17, 6, 6, 160, 330, 8), 3.2), d['hair'], d['hair_sh'], ow=3.5, off=(-1, -1))
    elif g == 'hair_part':
        hair_cap(c, d['hair'], d['hair_sh'], [(26, 33, 10), (38, 27, 10), (70, 28, 14), (19, 40, 6), (82, 41, 7)])
    elif g == 'ponytail':
        hair_cap(c, d['hair'], d['hair_sh'], [(28, 30, 11), (47, 26, 10), (66, 30, 12), (78, 36, 9),
                                              (19, 42, 7), (82, 44, 7)])
        c.blob(Circle(80, 31, 6), C['yellow'], C['yellow_sh'], off=(-2, -2))
    elif g == 'cap':
        c.blob(Inter(Circle(HC[0], HC[1], HR + 3), Above(31)), ex['cap'], ex['cap_sh'], off=(-4, -5))
        c.line(Arc(50, 31, 10, 21, 215, 325, 2.5))
        c.blob(Seg(57, 31, 94, 35, 5.5), darker(ex['cap'], 0.85), ex['cap_sh'], off=(-2, -2))
        c.blob(Circle(50, 13, 4), ex['cap_sh'], None)
    elif g == 'spiky':
        spikes = Poly([(14, 44), (11, 24), (22, 27), (23, 7), (35, 19), (46, 1), (56, 17), (68, 4), (71, 22),
                       (86, 15), (84, 31), (89, 44), (80, 33), (20, 33)])
        c.blob(Union(Inter(Circle(HC[0], HC[1], HR + 2), Above(33)), spikes), d['hair'], d['hair_sh'], off=(-4, -4))
        c.blob(Inter(Circle(HC[0], HC[1], HR + 1.5), Box(0, 29, 100, 38)), ex['band'], ex['band_sh'], off=(-3, -3))
    elif g == 'tophat':
        c.blob(Box(19, 25, 81, 33, 4), ex['hat'], ex['hat_sh'], off=(-2, -2))
        c.blob(Box(30, 1, 70, 29, (5, 5, 2, 2)), ex['hat'], ex['hat_sh'], off=(-4, -3))
        c.fill(Box(32, 19, 68, 26), ex['band'])
        c.line(Seg(32, 19, 68, 19, 1.2))
        c.line(Seg(32, 26, 68, 26, 1.2))
    elif g == 'cowboy':
        brim = Union(Ellipse(50, 31, 44, 6.5), Cone(12, 31, 6, 3, 20, 3), Cone(88, 31, 6, 97, 20, 3))
        c.blob(brim, ex['hat'], ex['hat_sh'], off=(-2, -3))
        crown = Sub(Box(27, 5, 73, 32, (15, 15, 2, 2)), Ellipse(50, 2, 7, 7))
        c.blob(crown, ex['hat'], ex['hat_sh'], off=(-4, -3))
        c.fill(Inter(Offset(crown, -3), Box(0, 22, 100, 28)), C['hair_brown'])
    elif g == 'ninja':
        window = Box(21, 38, 79, 64, 12)
        hood = Sub(head_circle(), window)
        c.blob(hood, ex['hood'], ex['hood_sh'], off=(-6, -6))
        c.blob(Inter(Circle(HC[0], HC[1], HR + 1.5), Box(0, 25, 100, 34)), ex['band'], ex['band_sh'], off=(-3, -3))
        c.blob(Circle(84, 32, 5), ex['band'], ex['band_sh'], off=(-2, -2))
    elif g == 'viking':
        dome = Inter(Circle(HC[0], HC[1], HR + 3), Above(34))
        c.blob(dome, C['metal'], C['metal_sh'], off=(-4, -5))
        band = Inter(Circle(HC[0], HC[1], HR + 3.5), Box(0, 27, 100, 37))
        c.blob(band, C['gold'], C['gold_sh'], off=(-2, -2))
        for x in (22, 36, 50, 64, 78):
            c.fill(Circle(x, 32, 2.2), C['gold_lt'])
        c.blob(Seg(50, 12, 50, 27, 3), C['gold'], C['gold_sh'], off=(-1, -1))
        for x in (18, 82):
            c.blob(Cone(x, 42, 6, x + (2 if x < 50 else -2), 62, 4), d['hair'], d['hair_sh'], off=(-2, -2))
    elif g == 'beanie':
        c.blob(Inter(Circle(HC[0], HC[1], HR + 3), Above(31)), C['hair_black'], C['hair_black_sh'], off=(-4, -5))
        fold = Inter(Circle(HC[0], HC[1], HR + 3.5), Box(0, 24, 100, 35))
        c.blob(fold, hexc('#4a4458'), C['hair_black_sh'], off=(-2, -2))
        for k in range(6):
            x = 20 + k * 12
            c.line(Seg(x, 27, x, 32, 1.1), C['hair_black_sh'])
        # a plaster on the side of the head
        for ang in (35, -35):
            c.blob(Rot(Box(69, 44, 87, 50, 3), ang, 78, 47), hexc('#f3d9a4'), hexc('#dfc08a'), ow=2.5, off=(-1, -1))
    elif g == 'helmet':
        dome = Union(Inter(Circle(HC[0], HC[1], HR + 4), Above(36)),
                     Box(9, 28, 23, 76, (4, 4, 9, 9)), Box(77, 28, 91, 76, (4, 4, 9, 9)))
        c.blob(dome, C['armour'], C['armour_sh'], off=(-4, -5),
               hi=lighter(C['armour'], 0.3), hi_shape=Ellipse(34, 24, 12, 6))
        c.line(Seg(24, 35, 76, 35, 1.4))
        for x in (30, 50, 70):
            c.fill(Circle(x, 30, 2.3), C['armour_lt'])
    elif g == 'princess':
        hair_cap(c, d['hair'], d['hair_sh'], [(32, 29, 12), (50, 25, 10), (68, 29, 12), (19, 44, 8), (81, 44, 8)])
        crown = Poly([(30, 29), (28, 8), (39, 18), (50, 4), (61, 18), (72, 8), (70, 29)])
        c.blob(Offset(crown, 1.5), C['gold'], C['gold_sh'], off=(-3, -3))
        for x, y in ((28, 8), (50, 4), (72, 8)):
            c.blob(Circle(x, y, 3.5), C['gold_lt'], C['gold'], ow=2.5, off=(-1, -1))
        c.blob(Circle(50, 22, 4), C['pink'], C['pink_sh'], ow=2.5, off=(-1, -1))


def draw_head(c, d):
    draw_gear_back(c, d)
    skin, sh = d['skin'], d['skin_sh']
    c.blob(Seg(50, 76, 50, 87, 9), skin, sh, off=(-3, -2))
    if d['head'] == 'robot':
        for x0 in (7, 83):
            c.blob(Box(x0, 42, x0 + 10, 64, 3), C['metal_sh'], C['metal_dk'], off=(-2, -2))
        c.blob(Seg(50, 16, 50, 8, 2.5), C['metal_sh'], None)
        c.blob(Circle(50, 6, 5), C['red'], C['red_sh'], off=(-2, -2))
        c.blob(Box(14, 15, 86, 89, 20), skin, sh, off=(-6, -6),
               hi=lighter(skin, 0.4), hi_shape=Ellipse(30, 24, 10, 4))
        c.blob(Box(23, 33, 77, 73, 12), C['screen'], None, ow=3)
        c.fill(Seg(29, 41, 35, 37, 1.6), (1, 1, 1, 0.25))
        for x, y in ((20, 21), (80, 21), (20, 83), (80, 83)):
            c.fill(Circle(x, y, 1.8), C['metal_dk'])
    elif d['head'] == 'alien':
        c.blob(Cone(50, 18, 3, 60, 7, 2), d['skin'], d['skin_sh'], ow=3, off=(-1, -1))
        c.blob(Circle(61, 6, 5.5), C['yellow'], C['yellow_sh'], ow=3, off=(-2, -2))
        c.blob(Ellipse(HC[0], HC[1] - 1, HR + 2, HR), skin, sh, off=(-6, -6))
        for x, y, r in ((30, 28, 3.5), (40, 22, 2.2), (70, 26, 2.6)):
            c.fill(Circle(x, y, r), sh)
    else:
        head = head_circle()
        if d['gear'] not in ('ninja', 'helmet'):
            head = Union(head, Circle(14, 57, 8), Circle(86, 57, 8))
        c.blob(head, skin, sh, off=(-6, -6))
        if d['gear'] not in ('ninja', 'helmet'):
            for x in (14, 86):
                c.fill(Circle(x, 57, 3.5), sh)
    draw_gear_front(c, d)


def emblem(c, kind, x, y, col):
    if kind == 'star':
        c.blob(Star(x, y, 10, 4.5, 5, round_=1.2), col, None, ow=2.5)
    elif kind == 'dot':
        c.blob(Circle(x, y, 6.5), col, None, ow=2.5)
    elif kind == 'bolt':
        c.blob(Poly([(x + 2, y - 11), (x - 7, y + 2), (x - 1, y + 2), (x - 3, y + 11), (x + 7, y - 2), (x + 1, y - 2)]),
               col, None, ow=2.5)
    elif kind == 'heart':
        h = Union(Circle(x - 4, y - 2, 5), Circle(x + 4, y - 2, 5), Poly([(x - 8.6, y), (x + 8.6, y), (x, y + 9)]))
        c.blob(h, col, None, ow=2.5)


def draw_torso(c, d):
    k = d['torso']
    shirt, ssh = d['shirt'], d['shirt_sh']
    ow_l = c.ol
    if k == 'dress':
        skirt = Offset(Poly([(22, 52), (58, 52), (74, 103), (6, 103)]), 4)
        c.blob(skirt, shirt, ssh, off=(-6, -4))
        c.fill(Inter(Offset(skirt, -ow_l), Below(94)), C['pink_lt'])
        c.line(Line([(6, 94), (74, 94)], 1.3))
        for x in (16, 30, 44, 58):
            c.line(Seg(x + 4, 70, x + (x - 37) * 0.25 + 4, 92, 1.2), ssh)
        bod = Box(17, 8, 63, 62, (16, 16, 8, 8))
        c.blob(bod, shirt, ssh, off=(-5, -4))
        c.fill(Inter(Offset(bod, -ow_l), Ellipse(40, 8, 12, 9)), d['skin'])
        c.line(Arc(40, 8, 12, 9, 5, 175, 3))
        c.blob(Box(17, 50, 63, 59, 4), C['pink_sh'], None, ow=3)
        c.blob(Union(Poly([(40, 54.5), (30, 48), (30, 61)]), Poly([(40, 54.5), (50, 48), (50, 61)])),
               C['pink_lt'], None, ow=2.5)
        c.blob(Circle(40, 54.5, 3.5), C['pink_lt'], None, ow=2.5)
        return
    if k == 'armour':
        body = Box(6, 8, 74, 106, (22, 22, 12, 12))
    elif k == 'robot':
        body = Box(10, 8, 70, 106, (15, 15, 10, 10))
    else:
        body = Box(10, 8, 70, 106, (20, 20, 12, 12))
    c.blob(body, shirt, ssh, off=(-7, -5))
    inner = Offset(body, -ow_l)
    if k in ('shirt', 'vest', 'ninja', 'suit'):
        c.fill(Inter(inner, Below(87)), d['pants'])
        c.fill(Inter(inner, Below(87), Sub(Below(87), Move(body, -6, -4))), d['pants_sh'])
        c.line(Seg(10, 87, 70, 87, 1.8))
        c.fill(Inter(inner, Ellipse(40, 8, 12, 9)), d['skin'])
        c.line(Arc(40, 8, 12, 9, 5, 175, 3))
    if k == 'shirt' and d['emblem']:
        emblem(c, d['emblem'], 40, 50, C['yellow'] if d['emblem'] != 'dot' else C['white'])
    if k == 'vest':
        for side in (LeftOf(25), RightOf(55)):
            c.fill(Inter(inner, side, Above(87)), C['hair_black'])
        c.line(Seg(25, 10, 25, 87, 1.5))
        c.line(Seg(55, 10, 55, 87, 1.5))
        c.fill(Box(36, 80, 44, 87, 1.5), C['gold'])
    if k == 'ninja':
        ex = d['extra']
        c.fill(Inter(inner, Seg(18, 14, 64, 80, 5)), ex['hood'])
        c.blob(Inter(body, Box(0, 74, 100, 86)), ex['band'], ex['band_sh'], off=(-2, -2))
        c.blob(Poly([(56, 80), (68, 98), (60, 100)]), ex['band'], ex['band_sh'], ow=3)
    if k == 'suit':
        c.blob(Box(10, 78, 70, 87), C['dark'], None, ow=3)
        c.blob(Box(34, 77, 46, 88, 3), C['gold'], C['gold_sh'], ow=2.5)
        c.blob(Circle(40, 44, 10), C['led'], hexc('#38c9bd'), ow=3, off=(-3, -3))
        c.fill(Circle(37, 41, 3), (1, 1, 1, 0.7))
    if k == 'armour':
        c.blob(Box(6, 80, 74, 92), C['dark_lt'], None, ow=3)
        c.fill(Inter(inner, Below(92)), d['pants_sh'])
        plate = Box(17, 24, 63, 74, (10, 10, 16, 16))
        c.blob(plate, C['armour_lt'], C['armour'], ow=3, off=(-4, -4))
        c.line(Seg(40, 30, 40, 68, 1.3), C['armour'])
        for x, y in ((22, 30), (58, 30), (22, 66), (58, 66)):
            c.fill(Circle(x, y, 2.2), C['armour'])
        for x in (18, 62):
            c.blob(Circle(x, 24, 13), C['armour_lt'], C['armour'], ow=3.5, off=(-3, -3))
    if k == 'robot':
        c.blob(Box(21, 24, 59, 54, 7), C['screen'], None, ow=3)
        for x, col in ((30, 'red'), (40, 'yellow'), (50, 'green')):
            c.fill(Circle(x, 39, 4), C[col])
            c.fill(Circle(x - 1.3, 37.7, 1.4), (1, 1, 1, 0.6))
        c.line(Seg(16, 74, 64, 74, 1.6), C['metal_dk'])
        for x, y in ((17, 16), (63, 16), (17, 98), (63, 98)):
            c.fill(Circle(x, y, 2), C['metal_dk'])


def draw_arm(c, d, part):
    """part: 'Arm' (holds the fist: ends at the wrist), 'ArmHand' (28x90 with a
    hand, for enemies and persons) or 'ForeArm' (28x70 with a hand)."""
    skin, ssh = d['skin'], d['skin_sh']
    sleeve, slsh = d['shirt'], d['shirt_sh']
    k = d['torso']
    if part == 'ForeArm':
        top, low, hand = (14, 14), 50, (14, 56)
    elif part == 'ArmHand':
        top, low, hand = (14, 13.5), 68, (14, 76)
    else:
        top, low, hand = (14, 13.5), 78, None
    if k == 'armour':
        c.blob(Seg(14, top[1], 14, low, 11.5), sleeve, slsh, off=(-4, -3))
        c.blob(Circle(14, (top[1] + low) / 2 + 6, 8), C['armour_lt'], C['armour'], ow=3, off=(-2, -2))
        if hand:
            c.blob(Circle(hand[0], hand[1], 12), C['dark_lt'], C['dark'], off=(-3, -3))
        c.blob(Circle(14, top[1], 12.5), C['armour_lt'], C['armour'], ow=3.5, off=(-3, -3))
        return
    if k == 'robot':
        mid = (top[1] + low) / 2
        c.blob(Seg(14, top[1], 14, mid, 10.5), sleeve, slsh, off=(-3, -2))
        c.blob(Seg(14, mid, 14, low, 9.5), sleeve, slsh, off=(-3, -2))
        c.blob(Circle(14, mid, 6.5), C['metal_dk'], None, ow=3)
        if hand:
            c.blob(Circle(hand[0], hand[1], 11.5), C['metal_sh'], C['metal_dk'], off=(-3, -3))
        return
    c.blob(Seg(14, top[1] + 14, 14, low, 9.5), skin, ssh, off=(-3, -2))
    if hand:
        c.blob(Circle(hand[0], hand[1], 11.5), skin, ssh, off=(-3, -3))
    if k == 'dress':
        c.blob(Circle(14, top[1] + 4, 13), sleeve, slsh, off=(-4, -4))
        c.line(Arc(14, top[1] + 4, 9, 6, 20, 160, 2), slsh)
    else:
        sl_end = top[1] + (16 if part == 'ForeArm' else 20)
        c.blob(Seg(14, top[1], 14, sl_end, 12.5), sleeve, slsh, off=(-4, -3))
        if k == 'vest':
            c.line(Seg(3, sl_end + 4, 25, sl_end + 4, 1.2), slsh)


def draw_leg(c, d):
    k = d['torso']
    pants, psh = d['pants'], d['pants_sh']
    shoe, ssh = d['shoe'], d['shoe_sh']
    if k == 'dress':
        c.blob(Seg(15, 6, 15, 60, 7.5), C['white'], hexc('#dfe3ec'), off=(-3, -2))
        c.blob(Box(3, 57, 27, 77, (8, 8, 6, 6)), shoe, ssh, off=(-3, -3))
        c.line(Seg(7, 62, 23, 62, 1.5), ssh)
        return
    if k == 'robot':
        c.blob(Seg(15, 6, 15, 60, 9.5), pants, psh, off=(-3, -2))
        c.blob(Circle(15, 36, 6), C['metal_dk'], None, ow=3)
    elif k == 'armour':
        c.blob(Seg(15, 6, 15, 60, 10.5), pants, psh, off=(-3, -2))
        c.blob(Circle(15, 38, 8), C['armour_lt'], C['armour'], ow=3, off=(-2, -2))
    else:
        c.blob(Seg(15, 6, 15, 60, 10.5), pants, psh, off=(-4, -2))
    shoe_s = Box(2, 56, 28, 78, (10, 10, 6, 6))
    c.blob(shoe_s, shoe, ssh, off=(-3, -3))
    sole = C['white'] if d['shoe'] != C['white'] else C['grey']
    c.fill(Inter(Offset(shoe_s, -c.ol), Below(71)), sole)
    c.line(Seg(3, 71, 27, 71, 1.3))


def fist_shape(s=1.0):
    """The fist seen from the knuckles, knuckles up, wrist down, in a 56 px box."""
    return Union(Box(8, 14, 48, 50, (10, 10, 14, 14)),
                 Circle(14.5, 16, 7.5), Circle(24, 13, 8), Circle(33.5, 13, 8), Circle(42, 16, 7.5))


def draw_fist(c, col, sh, cuff=None, cuff_sh=None, knuckle_lines=True, thumb=True, wrist=True):
    if wrist:
        c.blob(Box(18, 40, 38, 60, 5), col, sh, off=(-2, -2))
        if cuff is not None:
            c.blob(Box(15, 46, 41, 60, 4), cuff, cuff_sh, off=(-2, -2))
    c.blob(fist_shape(), col, sh, off=(-5, -5))
    if knuckle_lines:
        for x in (19.2, 28.8, 37.8):
            c.line(Seg(x, 10, x, 20, 1.4))
    if thumb:
        c.blob(Seg(13, 33, 31, 30, 6.5), col, sh, ow=3.5, off=(-2, -2))


def draw_part(c, d, part):
    if part == 'Head':
        draw_head(c, d)
    elif part == 'Torso':
        draw_torso(c, d)
    elif part in ('Arm', 'ArmHand', 'ForeArm'):
        draw_arm(c, d, part)
    elif part == 'Leg':
        draw_leg(c, d)
    elif part == 'Fist':
        if d['head'] == 'robot':
            draw_fist(c, C['metal'], C['metal_sh'], thumb=False)
            for x in (19.2, 28.8, 37.8):
                c.fill(Circle(x, 34, 2), C['metal_dk'])
        else:
            draw_fist(c, d['skin'], d['skin_sh'])


def part_job(c, who, part):
    draw_part(c, ALL_CHARS[who], part)


# ---------------------------------------------------------------- faces
EY = 50.0
EXL, EXR = 37.0, 63.0


def eye_dot(c, x, y=EY, rx=6.5, ry=8.5):
    c.fill(Ellipse(x, y, rx, ry), INK)
    c.fill(Circle(x + 1.8, y - 3.2, 2.4), WHITE)


def eye_white(c, x, y=EY, rx=8.0, ry=9.5, pr=2.8, dx=0.0, dy=0.0):
    c.fill(Ellipse(x, y, rx, ry), WHITE, ow=2.8)
    c.fill(Circle(x + dx, y + dy, pr), INK)


def eye_happy(c, x, y=EY):
    c.line(Arc(x, y + 3, 6.5, 6.5, 195, 345, 4.6))


def eye_shut(c, x, y=EY):
    c.line(Arc(x, y - 3, 6.5, 5.5, 15, 165, 4.6))


def eye_x(c, x, y=EY, s=6.0, w=4.4):
    c.line(Seg(x - s, y - s, x + s, y + s, w / 2))
    c.line(Seg(x - s, y + s, x + s, y - s, w / 2))


def eye_spiral(c, x, y=EY):
    pts = []
    for i in range(40):
        t = i / 39.0
        a = t * 1.75 * 2 * math.pi
        r = 1.2 + t * 7.6
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    c.line(Line(pts, 1.55))


def eye_lidded(c, x, side, y=EY, rx=6.5, ry=8.5, tilt=5.0, cut=-2.0):
    """An eye whose top is cut by a line sloping down towards the nose."""
    sgn = 1 if side == 'l' else -1
    lid = Plane(x, y + cut, sgn * tilt / 11.0, -1)
    c.fill(Inter(Ellipse(x, y, rx, ry), lid), INK)
    c.fill(Inter(Circle(x + 1.6, y + 1.0, 2.2), lid), WHITE)


def brows(c, kind, y=36.0, w=2.7):
    if kind == 'angry':
        c.line(Seg(27, y, 44, y + 6, w))
        c.line(Seg(56, y + 6, 73, y, w))
    elif kind == 'worried':
        c.line(Seg(28, y + 3, 44, y - 3, w))
        c.line(Seg(56, y - 3, 72, y + 3, w))
    elif kind == 'up':
        c.line(Arc(EXL, y + 2, 8, 4, 200, 340, 2 * w * 0.8))
        c.line(Arc(EXR, y + 2, 8, 4, 200, 340, 2 * w * 0.8))


def blush(c, a=0.5, col=None):
    col = col or hexc('#f47b8f')
    for x in (25, 75):
        c.fill(Ellipse(x, 63, 6.5, 4), col, alpha=a)


def mouth_smile(c, y=63.0, rx=10.0, ry=7.5):
    c.line(Arc(50, y, rx, ry, 20, 160, 4.6))


def mouth_open(c, y=63.0, rx=11.0, ry=10.0, tongue=True):
    m = Inter(Ellipse(50, y, rx, ry), Below(y))
    c.fill(m, INK)
    if tongue:
        c.fill(Inter(Offset(m, -2), Circle(50, y + ry + 1, ry * 0.62)), hexc('#f0707f'))


def mouth_frown(c, y=72.0):
    c.line(Arc(50, y, 9, 6.5, 200, 340, 4.6))


def mouth_o(c, y=69.0, rx=5.0, ry=6.0):
    c.fill(Ellipse(50, y, rx, ry), INK)


def mouth_wave(c, y=68.0, w=4.4):
    c.line(Line([(38, y), (42, y - 3), (46, y + 2), (50, y - 3), (54, y + 2), (58, y - 3), (62, y)], w / 2))


def mouth_teeth(c, y=68.0):
    c.fill(Box(38, y - 6, 62, y + 6, 5), WHITE, ow=3)
    c.line(Seg(39, y, 61, y, 1.2))
    for x in (44, 50, 56):
        c.line(Seg(x, y - 5, x, y + 5, 1.1))


def sweat(c, x=80, y=34):
    c.fill(Union(Circle(x, y + 4, 5), Poly([(x - 4.6, y + 2.2), (x + 4.6, y + 2.2), (x, y - 7)])), C['water'], ow=2.5)
    c.fill(Circle(x - 1.5, y + 3, 1.5), (1, 1, 1, 0.8))


def tear(c, x, y0=56, y1=84, r=3.5):
    c.fill(Cone(x, y0, r * 0.7, x + (1 if x > 50 else -1), y1, r), C['water'], ow=2.2, alpha=0.95)


def lashes(c):
    for x, sgn in ((EXL, -1), (EXR, 1)):
        ex = x + sgn * 6.0
        c.line(Seg(ex - sgn * 1.0, EY - 5.5, ex + sgn * 4.0, EY - 9.0, 1.4))
        c.line(Seg(ex - sgn * 0.5, EY - 2.5, ex + sgn * 5.0, EY - 4.0, 1.4))


def alien_eyes(c, white=False, xeyes=False, pupil=2.0):
    for x, ang in ((EXL - 1, -22), (EXR + 1, 22)):
        e = Rot(Ellipse(x, EY, 7.5, 10.5), ang, x, EY)
        if white or xeyes:
            c.fill(e, WHITE, ow=2.8)
            if xeyes:
                eye_x(c, x, EY, 4.0, 3.2)
            else:
                c.fill(Circle(x, EY + 1, pupil), INK)
        else:
            c.fill(e, INK)
            c.fill(Circle(x + (2.0 if ang < 0 else 3.0), EY - 4, 2.6), WHITE)
            c.fill(Circle(x - 1.5, EY + 3.5, 1.2), WHITE)


def led(c, shape, col):
    """A lit stroke on the robot's screen: glow halo, then the stroke."""
    c.fill(Offset(shape, 3.0), col, alpha=0.28, soft=4.0)
    c.fill(shape, col)
    c.fill(Offset(shape, -1.4), lighter(col, 0.6), alpha=0.8)


def face(c, kind):
    if kind == 'Smile_01':
        eye_dot(c, EXL); eye_dot(c, EXR); mouth_smile(c); blush(c)
    elif kind == 'Smile_02':
        eye_happy(c, EXL); eye_happy(c, EXR); mouth_open(c, 62); blush(c)
    elif kind == 'Angry_01':
        eye_dot(c, EXL, EY + 1, 6, 7.5); eye_dot(c, EXR, EY + 1, 6, 7.5); brows(c, 'angry'); mouth_frown(c)
    elif kind == 'Angry_02':
        eye_lidded(c, EXL, 'l'); eye_lidded(c, EXR, 'r'); brows(c, 'angry', 37, 3.0); mouth_teeth(c)
    elif kind == 'Die_01':
        eye_x(c, EXL); eye_x(c, EXR)
        c.fill(Inter(Circle(55, 69, 5), Below(67)), hexc('#f0707f'), ow=2.5)
        c.line(Seg(41, 67, 60, 67, 2.3))
    elif kind == 'Die_02':
        eye_spiral(c, EXL); eye_spiral(c, EXR); mouth_o(c, 69, 5.5, 5)
    elif kind == 'Launch_01':
        eye_lidded(c, EXL, 'l'); eye_lidded(c, EXR, 'r'); brows(c, 'angry', 35, 2.8)
        c.line(Line(arc_points(50, 59, 11, 8, 30, 150, 10), 2.3))
        c.line(Seg(38, 62, 41, 66, 1.6))
    elif kind == 'Launch_02':
        eye_lidded(c, EXL, 'l', cut=-3); eye_lidded(c, EXR, 'r', cut=-3); brows(c, 'angry', 35, 2.8)
        m = Ellipse(50, 68, 10, 8.5)
        c.fill(m, INK)
        c.fill(Inter(Offset(m, -2.2), Above(64)), WHITE)
        c.fill(Inter(Offset(m, -2.2), Circle(50, 77, 6)), hexc('#f0707f'))
    elif kind == 'Scare_01':
        eye_white(c, EXL, dy=1); eye_white(c, EXR, dy=1); brows(c, 'worried', 35); mouth_o(c)
    elif kind == 'Scare_02':
        eye_white(c, EXL, pr=2.4, dx=1.5); eye_white(c, EXR, pr=2.4, dx=1.5); brows(c, 'worried', 35)
        mouth_wave(c, 69); sweat(c)
    elif kind == 'SmilePrincess_01':
        eye_dot(c, EXL); eye_dot(c, EXR); lashes(c); blush(c, 0.6); mouth_smile(c, 63, 8, 6.5)
    elif kind == 'CryPrincess_01':
        brows(c, 'worried', 37, 2.4); eye_shut(c, EXL, EY + 2); eye_shut(c, EXR, EY + 2)
        tear(c, EXL - 3); tear(c, EXR + 3)
        m = Ellipse(50, 70, 8.5, 6.5)
        c.fill(m, INK)
        c.fill(Inter(Offset(m, -2), Circle(50, 77, 5)), hexc('#f0707f'))
        lashes(c)
    elif kind == 'SmileAlien_01':
        alien_eyes(c); mouth_smile(c, 66, 7, 5.5)
    elif kind == 'ScareAlien_01':
        alien_eyes(c, white=True); mouth_o(c, 70, 4.5, 5.5); sweat(c, 82, 30)
    elif kind == 'DieAlien_01':
        alien_eyes(c, xeyes=True)
        c.fill(Inter(Circle(55, 71, 5), Below(69)), hexc('#b489e8'), ow=2.5)
        c.line(Seg(42, 69, 59, 69, 2.3))
    # own faces, 01: the masked character (eyes only, inside the hood's window)
    elif kind == 'B_Clear_01':
        eye_happy(c, EXL, 52); eye_happy(c, EXR, 52)
    elif kind == 'B_Fail_01':
        brows(c, 'worried', 44, 2.4); eye_dot(c, EXL, 53, 5, 6.5); eye_dot(c, EXR, 53, 5, 6.5)
        tear(c, EXR + 6, 56, 70, 2.8)
    elif kind == 'B_Idle_01':
        eye_x(c, EXL, 51, 5.0, 4.2); eye_x(c, EXR, 51, 5.0, 4.2)
    elif kind == 'B_Attack_01':
        c.line(Seg(26, 42, 44, 47, 2.6)); c.line(Seg(56, 47, 74, 42, 2.6))
        eye_lidded(c, EXL, 'l', 53, 6, 6.5, cut=-1); eye_lidded(c, EXR, 'r', 53, 6, 6.5, cut=-1)
    # own faces, 02: the robot's screen
    elif kind == 'B_Clear_02':
        col = C['led']
        led(c, Arc(EXL, 50, 6, 6, 195, 345, 4.4), col); led(c, Arc(EXR, 50, 6, 6, 195, 345, 4.4), col)
        led(c, Arc(50, 56, 10, 7, 25, 155, 4.4), col)
    elif kind == 'B_Fail_02':
        col = C['led_warn']
        led(c, Seg(31, 44, 42, 48, 2.3), col); led(c, Seg(58, 48, 69, 44, 2.3), col)
        led(c, Box(34, 48, 39, 54, 1.5), col); led(c, Box(61, 48, 66, 54, 1.5), col)
        led(c, Arc(50, 68, 9, 5, 200, 340, 4.0), col)
    elif kind == 'B_Idle_02':
        col = C['led_red']
        for x in (EXL, EXR):
            led(c, Seg(x - 5, 42, x + 5, 52, 2.2), col); led(c, Seg(x - 5, 52, x + 5, 42, 2.2), col)
        led(c, Seg(40, 63, 60, 63, 2.2), col)
    elif kind == 'B_Attack_02':
        col = C['led_red']
        led(c, Poly([(30, 42), (44, 48), (42, 53), (30, 50)]), col)
        led(c, Poly([(70, 42), (56, 48), (58, 53), (70, 50)]), col)
        led(c, Line([(38, 64), (42, 60), (46, 64), (50, 60), (54, 64), (58, 60), (62, 64)], 1.9), col)
    else:
        raise ValueError('unknown face ' + kind)


FACES = ['Smile_01', 'Smile_02', 'Angry_01', 'Angry_02', 'Die_01', 'Die_02', 'Launch_01', 'Launch_02',
         'Scare_01', 'Scare_02', 'SmilePrincess_01', 'CryPrincess_01', 'SmileAlien_01', 'ScareAlien_01',
         'DieAlien_01', 'B_Clear_01', 'B_Fail_01', 'B_Idle_01', 'B_Attack_01', 'B_Clear_02', 'B_Fail_02',
         'B_Idle_02', 'B_Attack_02']


# ---------------------------------------------------------------- fists and weapons

def glove_shape():
    return Union(Box(7, 3, 50, 44, (21, 21, 14, 14)), Circle(9.5, 31, 8.5))


def draw_glove(c, col, sh, cuff=WHITE, cuff_sh=None, stripe=None):
    cuff_sh = cuff_sh or hexc('#dfe3ec')
    c.blob(Box(13, 38, 43, 55, (4, 4, 6, 6)), cuff, cuff_sh, off=(-3, -3))
    if stripe is not None:
        c.fill(Box(14, 45, 42, 49), stripe)
    g = glove_shape()
    c.blob(g, col, sh, off=(-6, -6), hi=(1, 1, 1, 0.45), hi_shape=Rot(Ellipse(20, 13, 8, 4.5), -25, 20, 13))
    c.line(Arc(17, 32, 6, 9, 250, 360, 2.6), sh)


def draw_punch(c, n):
    """Punch_01..09: what the hand holds and what flies; knuckles point up (+y)."""
    if n == 1:
        draw_fist(c, C['skin'], C['skin_sh'])
    elif n == 2:
        draw_glove(c, C['red'], C['red_sh'], stripe=C['red'])
    elif n == 3:
        draw_fist(c, C['gold'], C['gold_sh'])
        c.fill(Inter(Offset(fist_shape(), -c.ol), Rot(Ellipse(20, 24, 7, 3.5), -30, 20, 24)), C['gold_lt'])
        c.fill(Star(44, 8, 7, 2, 4), WHITE)
    elif n == 4:
        draw_fist(c, C['metal'], C['metal_sh'], cuff=C['metal_dk'], cuff_sh=darker(C['metal_dk']), thumb=False,
                  knuckle_lines=False)
        for x in (14.5, 24, 33.5, 42):
            c.blob(Circle(x, 15, 4.2), C['metal_sh'], None, ow=2.5)
        c.blob(Box(13, 28, 43, 40, 4), C['metal_dk'], None, ow=3)
        c.fill(Circle(22, 34, 2.2), C['led'])
        c.fill(Circle(34, 34, 2.2), C['red'])
        for x in (20, 36):
            c.fill(Circle(x, 52, 1.8), C['metal'])
    elif n == 5:
        ice, ish = hexc('#a9e6f8'), hexc('#6fc3e6')
        for x, y, h in ((12, 14, 10), (28, 9, 12), (44, 14, 10)):
            c.blob(Poly([(x - 4, y + 4), (x, y - h), (x + 4, y + 4)]), WHITE, ice, ow=3, off=(-2, -2))
        draw_fist(c, ice, ish)
        c.fill(Poly([(14, 24), (20, 22), (16, 30)]), WHITE, alpha=0.85)
        c.fill(Poly([(36, 38), (42, 34), (43, 40)]), WHITE, alpha=0.7)
    elif n == 6:
        for x0, x1, y1, r in ((14, 4, 55, 7), (42, 52, 55, 7), (28, 28, 56, 9)):
            c.blob(Cone(x0, 36, r + 3, x1, y1, 1.5), C['orange'], C['redorange'], ow=3, off=(-2, -2))
            c.fill(Cone(x0, 38, r, x1 + (x0 - x1) * 0.3, y1 - 5, 1), C['yellow'])
        draw_fist(c, C['redorange'], C['redorange_sh'])
        c.fill(Inter(Offset(fist_shape(), -c.ol), Ellipse(28, 40, 12, 6)), C['orange'], alpha=0.9)
    elif n == 7:
        rock = Offset(Poly([(8, 18), (16, 7), (30, 5), (44, 8), (50, 20), (49, 40), (40, 50), (16, 50), (7, 40)]), 2)
        c.blob(Box(18, 42, 38, 58, 3), C['stone_sh'], None)
        c.blob(rock, C['stone'], C['stone_sh'], off=(-6, -6))
        for pts in (((18, 8), (21, 20)), ((30, 6), (30, 19)), ((41, 9), (38, 20))):
            c.line(Line(pts, 1.4))
        c.line(Line([(16, 34), (24, 30), (30, 36)], 1.2), C['stone_sh'])
        c.line(Line([(36, 40), (42, 36)], 1.2), C['stone_sh'])
        c.fill(Circle(20, 14, 2), C['stone_lt'])
    elif n == 8:
        fur, fsh, pad = hexc('#a8703d'), hexc('#875729'), hexc('#f59bb0')
        c.blob(Box(16, 40, 40, 58, 6), fur, fsh)
        c.blob(Union(Circle(28, 32, 18), Circle(13, 17, 8), Circle(23, 10, 8), Circle(33, 10, 8), Circle(43, 17, 8)),
               fur, fsh, off=(-5, -5))
        c.blob(Union(Circle(28, 36, 9), Circle(21, 38, 6), Circle(35, 38, 6)), pad, darker(pad, 0.88), ow=2.5)
        for x, y in ((14, 18), (23, 12), (33, 12), (42, 18)):
            c.blob(Circle(x, y, 3.6), pad, None, ow=2.2)
    elif n == 9:
        draw_glove(c, C['purple'], C['purple_sh'], cuff=C['gold'], cuff_sh=C['gold_sh'])
        c.blob(Star(30, 22, 10, 4.5, 5, round_=1.2), C['yellow'], C['yellow_sh'], ow=2.5, off=(-1, -1))
        c.fill(Star(45, 8, 6, 1.6, 4), WHITE)


def icon_frame(c, draw, *args, rot=-15.0, sc=3.0, silhouette=None):
    c.fill(Ellipse(100, 186, 60, 9), INK, alpha=0.18, soft=3)
    with c.at(100, 100, rot=rot, sc=sc, pivot=(28, 30)):
        draw(c, *args)
    if silhouette is not None:
        c.flatten(silhouette)


def punch_icon(c, n):
    c.ow = 8.0
    icon_frame(c, draw_punch, n)


def missile_placeholder(c):
    c.ow = 8.0
    with c.at(100, 100, rot=-15.0, sc=3.0, pivot=(28, 30)):
        draw_punch(c, 1)
    c.flatten(C['silhouette'])


def glove_pickup(c):
    c.fill(Star(45, 45, 44, 30, 10, rot=9), C['yellow'], alpha=0.35)
    with c.at(46, 46, rot=-10, sc=1.45, pivot=(28, 29)):
        draw_glove(c, C['red'], C['red_sh'], stripe=C['red'])
    c.fill(Star(76, 14, 8, 2.2, 4), WHITE, ow=2)


def hand_pickup(c):
    skin, sh = C['skin'], C['skin_sh']
    c.blob(Box(28, 62, 52, 80, 4), C['white'], hexc('#dfe3ec'))
    fingers = [Seg(x, y, x + dx, 12 + abs(dx) * 0.8, 6.5) for x, y, dx in ((27, 40, -6), (36, 38, -2), (45, 38, 2),
                                                                             (54, 40, 6))]
    thumb = Cone(22, 52, 7, 8, 36, 5.5)
    palm = Box(20, 34, 60, 68, (12, 12, 14, 14))
    c.blob(Union(palm, thumb, *fingers), skin, sh, off=(-5, -5))
    for x in (31.5, 40.5, 49.5):
        c.line(Seg(x, 26, x, 36, 1.2), sh)
    c.line(Arc(40, 46, 10, 8, 30, 150, 2.4), sh)


def drill(c):
    c.blob(Box(12, 64, 48, 88, 7), C['yellow'], C['yellow_sh'], off=(-4, -3))
    c.blob(Box(18, 56, 42, 68, 3), C['metal_dk'], None)
    cone = Offset(Poly([(30, 4), (48, 58), (12, 58)]), 2)
    c.blob(cone, C['metal'], C['metal_sh'], off=(-5, -3))
    inner = Offset(cone, -c.ol)
    for k in range(5):
        y = 16 + k * 10
        c.fill(Inter(inner, Seg(8, y + 8, 52, y - 4, 2.2)), C['metal_dk'])
    c.fill(Inter(inner, Seg(24, 20, 22, 50, 2)), (1, 1, 1, 0.45))
    c.fill(Box(16, 74, 44, 78, 2), C['ink'])


def rocket(c):
    c.fill(Cone(20, 74, 7, 20, 89, 2), C['yellow'], ow=2.5)
    c.fill(Cone(20, 74, 4, 20, 84, 1.5), WHITE)
    for s in (1, -1):
        fin = Poly([(20 + s * 8, 52), (20 + s * 18, 72), (20 + s * 18, 80), (20 + s * 6, 72)])
        c.blob(Offset(fin, 1), C['red'], C['red_sh'], ow=3.5, off=(-2, -2))
    body = Union(Box(10, 24, 30, 74, (0, 0, 6, 6)), Cone(20, 30, 10, 20, 8, 3.5))
    c.blob(body, WHITE, hexc('#dfe3ec'), off=(-4, -3))
    c.fill(Inter(Offset(body, -c.ol), Above(24)), C['red'])
    c.line(Seg(10, 24, 30, 24, 1.4))
    c.blob(Circle(20, 40, 5.5), C['water'], C['water_sh'], ow=3, off=(-2, -2))
    c.blob(Box(14, 66, 26, 76, 2), C['metal_dk'], None, ow=3)


# ---------------------------------------------------------------- assembled characters

def place(c, d, part, at, rot=0.0, sc=1.0):
    """Draws a part with its pivot at `at` (canvas pixels), turned by rot."""
    with c.at(at[0], at[1], rot=rot, sc=sc, pivot=RIG['ForeArm' if part == 'ForeArm' else
                                                       ('Arm' if part == 'ArmHand' else part)]['pivot']):
        draw_part(c, d, part)


def joint(origin, part, key, rot=0.0, sc=1.0):
    """Where a part's joint lands when the part's pivot is at origin, turned by rot."""
    r = RIG[part]
    dx, dy = (r[key][0] - r['pivot'][0]) * sc, (r[key][1] - r['pivot'][1]) * sc
    t = math.radians(rot)
    return (origin[0] + dx * math.cos(t) - dy * math.sin(t), origin[1] + dx * math.sin(t) + dy * math.cos(t))


def assemble(c, d, hip, sc=1.0, face_kind='Smile_01', arm_up=True, fist_draw=None):
    """The whole figure from its parts, joined at the rig's joints."""
    t = RIG['Torso']

    def tj(key):
        return (hip[0] + (t[key][0] - t['pivot'][0]) * sc, hip[1] + (t[key][1] - t['pivot'][1]) * sc)

    arm_part = 'Arm' if d['name'].startswith('Player') else 'ArmHand'
    place(c, d, 'ForeArm', tj('shoulder_back'), 14, sc)
    place(c, d, 'Leg', tj('hip_back'), 4, sc)
    place(c, d, 'Leg', tj('hip_front'), -4, sc)
    place(c, d, 'Torso', hip, 0, sc)
    neck = tj('neck')
    h = RIG['Head']
    head_c = (neck[0] - (h['neck'][0] - h['pivot'][0]) * sc, neck[1] - (h['neck'][1] - h['pivot'][1]) * sc)
    place(c, d, 'Head', head_c, 0, sc)
    with c.at(head_c[0], head_c[1], sc=sc, pivot=(50, 50)):
        face(c, face_kind)
    arm_rot = -140.0 if arm_up else -12.0
    sh = tj('shoulder_front')
    place(c, d, arm_part, sh, arm_rot, sc)
    if arm_part == 'Arm':
        fc = joint(sh, 'Arm', 'fist', arm_rot, sc)
        with c.at(fc[0], fc[1], rot=arm_rot + 180, sc=sc, pivot=(28, 28)):
            (fist_draw or (lambda cc: draw_part(cc, d, 'Fist')))(c)


def own_face(d, kind):
    tag = d.get('own_faces')
    if not tag:
        return kind
    return {'Smile_01': 'B_Clear_', 'Launch_01': 'B_Attack_'}[kind] + tag


def portrait(c, who, silhouette=False):
    d = ALL_CHARS[who]
    sc = 1.1
    c.ow = OW * sc
    if not silhouette:
        c.fill(Ellipse(120, 311, 62, 8), INK, alpha=0.18, soft=3)
    assemble(c, d, (116, 312 - 68 * sc), sc, own_face(d, 'Smile_01'))
    if silhouette:
        c.flatten(C['silhouette'])


# ---------------------------------------------------------------- home base furniture

def sub_plant(c):
    leaf, lsh = C['grass'], C['grass_sh']
    for ang, ln in ((-60, 70), (-30, 82), (0, 88), (28, 80), (58, 68), (-12, 60), (14, 62)):
        t = math.radians(ang)
        x1, y1 = 100 + ln * math.sin(t), 128 - ln * math.cos(t)
        c.blob(Cone(100, 126, 6, x1, y1, 13), leaf if ang % 20 else C['grass_lt'], lsh, off=(-3, -3))
        c.line(Seg(100, 124, 100 + (x1 - 100) * 0.7, 124 + (y1 - 124) * 0.7, 1.2), lsh)
    pot = Offset(Poly([(62, 128), (138, 128), (128, 186), (72, 186)]), 3)
    c.blob(pot, hexc('#d9774f'), hexc('#b95c38'), off=(-7, -4))
    c.blob(Box(56, 120, 144, 138, 6), hexc('#e88e66'), hexc('#c96a44'), off=(-3, -3))


def sub_lamp(c):
    c.fill(Circle(100, 56, 60), C['gold_lt'], alpha=0.25, soft=20)
    c.blob(Ellipse(100, 184, 34, 9), C['dark_lt'], C['dark'])
    c.blob(Seg(100, 70, 100, 180, 4.5), C['metal'], C['metal_sh'], off=(-2, 0))
    shade = Offset(Poly([(74, 20), (126, 20), (146, 80), (54, 80)]), 4)
    c.blob(shade, C['cream'], hexc('#f0d9b0'), off=(-8, -4))
    c.fill(Inter(Offset(shade, -c.ol), Below(66)), C['gold_lt'])
    c.blob(Ellipse(100, 86, 14, 6), C['gold_lt'], None, ow=3)


def sub_rug(c):
    c.blob(Ellipse(100, 118, 92, 44), C['red'], C['red_sh'], off=(-6, -6))
    c.fill(Ellipse(100, 118, 74, 33), C['yellow'], ow=3)
    c.fill(Ellipse(100, 118, 56, 23), C['teal'], ow=3)
    c.fill(Star(100, 118, 20, 9, 4), C['cream'], ow=3)
    for k in range(9):
        x = 30 + k * 17.5
        c.line(Seg(x, 158 - abs(x - 100) * 0.25, x, 168 - abs(x - 100) * 0.25, 1.4), C['red_sh'])


def sub_poster(c):
    with c.at(100, 102, rot=4, pivot=(100, 102)):
        c.blob(Box(36, 18, 164, 184, 6), C['wood'], C['wood_sh'])
        c.fill(Box(46, 28, 154, 174, 3), C['blue'], ow=3)
        c.fill(Star(100, 92, 44, 22, 10), C['yellow'], alpha=0.9)
        with c.at(100, 96, rot=0, sc=1.2, pivot=(28, 28)):
            draw_fist(c, C['skin'], C['skin_sh'])
        c.fill(Box(60, 144, 140, 156, 6), WHITE, ow=2.5)
    c.blob(Circle(100, 16, 6), C['red'], C['red_sh'], ow=3)


def sub_stool(c):
    for x0, x1 in ((72, 58), (128, 142), (100, 100)):
        c.blob(Seg(x0, 92, x1, 184, 6), C['wood_sh'] if x0 == 100 else C['wood'], C['wood_sh'], off=(-2, 0))
    c.line(Seg(66, 148, 134, 148, 3.5), C['wood_sh'])
    c.blob(Ellipse(100, 86, 50, 14), C['wood_lt'], C['wood'], off=(-4, -4))
    c.blob(Box(50, 86, 150, 100, (0, 0, 12, 12)), C['wood'], C['wood_sh'])
    c.blob(Ellipse(100, 84, 50, 14), C['red'], C['red_sh'], off=(-4, -5))


def sub_trophy(c):
    gold, gsh = C['gold'], C['gold_sh']
    c.blob(Box(58, 160, 142, 186, 6), C['wood'], C['wood_sh'])
    c.blob(Box(78, 140, 122, 162, 4), gold, gsh)
    c.blob(Seg(100, 110, 100, 142, 7), gold, gsh)
    for s in (1, -1):
        c.blob(Ring(100 + s * 42, 62, 16, 8), gold, gsh, ow=3.5, off=(-2, -2))
    cup = Inter(Union(Circle(100, 50, 46), Box(54, 20, 146, 50)), Above(104), Below(20))
    c.blob(Offset(cup, 0), gold, gsh, off=(-8, -4), hi=C['gold_lt'], hi_shape=Ellipse(78, 48, 7, 20))
    c.blob(Star(100, 64, 17, 7.5, 5, round_=2), C['cream'], None, ow=3)
    c.fill(Box(80, 166, 120, 178, 3), C['gold_lt'], ow=2.5)


SUBOBJECTS = [sub_plant, sub_lamp, sub_rug, sub_poster, sub_stool, sub_trophy]


def subobject(c, n):
    SUBOBJECTS[n - 1](c)


def subobject_silhouette(c):
    sub_plant(c)
    c.flatten(C['silhouette'])


# ---------------------------------------------------------------- props

def bomb(c):
    body = Circle(37, 46, 30)
    c.fill(Rot(Box(44, 10, 62, 24, 3), 35, 53, 17), C['metal_sh'], ow=4)
    c.line(Line([(56, 13), (62, 6), (68, 7)], 2.0), C['wood_sh'])
    c.blob(body, hexc('#353b4f'), hexc('#262b3b'), off=(-7, -7),
           hi=(1, 1, 1, 0.35), hi_shape=Rot(Ellipse(24, 32, 9, 5), -40, 24, 32))
    band = Inter(Offset(body, -c.ol), Box(0, 42, 100, 54))
    c.fill(band, C['red'])
    c.line(Inter(Offset(body, -c.ol), Shell(Box(-10, 42, 110, 54), 2.5)))
    c.fill(Star(70, 7, 8, 3.5, 6), C['yellow'], ow=2.5)
    c.fill(Circle(70, 7, 2.2), WHITE)


def crate(c):
    box = Box(3, 3, 97, 97, 6)
    c.blob(box, C['wood'], C['wood_sh'], off=(-6, -6))
    panel = Box(16, 16, 84, 84, 2)
    c.fill(panel, C['wood_sh'], ow=3)
    for x in (33, 50, 67):
        c.line(Seg(x, 18, x, 82, 1.1), darker(C['wood_sh'], 0.85))
    c.fill(Inter(Offset(panel, -1), Seg(20, 80, 80, 20, 7)), C['wood_lt'], ow=3)
    for x, y in ((10, 10), (90, 10), (10, 90), (90, 90)):
        c.fill(Circle(x, y, 2.3), C['metal_dk'])


def plank(c):
    p = Box(2, 3, 398, 37, 8)
    c.blob(p, C['wood'], C['wood_sh'], off=(-4, -5), hi=C['wood_lt'], hi_shape=Box(10, 7, 390, 12, 3))
    for y, x0, x1 in ((20, 40, 150), (27, 190, 330), (16, 250, 370), (25, 60, 120)):
        c.line(Line([(x0, y), ((x0 + x1) / 2, y - 2), (x1, y)], 1.0), C['wood_sh'])
    c.fill(Ellipse(210, 21, 6, 3.5), C['wood_sh'])
    for x in (14, 386):
        c.fill(Circle(x, 20, 2.6), C['metal_dk'])


def beam(c):
    b = Box(2, 2, 398, 38, 4)
    c.blob(b, C['metal_sh'], C['metal_dk'], off=(-2, -3))
    inner = Offset(b, -c.ol)
    for y0, y1 in ((2, 10), (30, 38)):
        c.fill(Inter(inner, Box(0, y0, 400, y1)), C['metal'])
        c.line(Seg(4, y1 if y0 == 2 else y0, 396, y1 if y0 == 2 else y0, 1.2))
    for k in range(8):
        x = 25 + k * 50
        c.fill(Circle(x, 20, 6), INK, alpha=0.85)
        c.fill(Circle(x + 25, 6, 1.8), C['metal_dk'])
        c.fill(Circle(x + 25, 34, 1.8), C['metal_dk'])


def stone(c):
    s = Box(4, 4, 96, 96, 12)
    c.blob(s, C['stone'], C['stone_sh'], off=(-7, -7), hi=C['stone_lt'], hi_shape=Box(12, 10, 60, 18, 4))
    c.line(Line([(60, 30), (52, 44), (62, 52), (56, 66)], 1.3))
    c.line(Line([(22, 70), (32, 66), (36, 78)], 1.2))
    for x, y, r in ((28, 40, 3), (74, 78, 2.5), (80, 26, 2)):
        c.fill(Circle(x, y, r), C['stone_sh'])


def pillar(c):
    shaft = Box(9, 22, 51, 278, 3)
    c.blob(shaft, C['stone_lt'], C['stone'], off=(-6, 0))
    for x in (19, 30, 41):
        c.line(Seg(x, 28, x, 272, 1.2), C['stone_sh'])
    for y0 in (3, 275):
        c.blob(Box(2, y0, 58, y0 + 22, 6), C['stone'], C['stone_sh'], off=(-4, -4))
        c.line(Seg(6, y0 + 11, 54, y0 + 11, 1.1), C['stone_sh'])


def barrel(c):
    body = Offset(Inter(Ellipse(35, 45, 30, 47), Box(0, 7, 70, 83)), 3)
    c.blob(body, C['wood'], C['wood_sh'], off=(-7, -4))
    inner = Offset(body, -c.ol)
    for x in (20, 35, 50):
        bend = (x - 35) * 0.25
        c.line(Line([(x, 8), (x + bend, 45), (x, 82)], 1.1), C['wood_sh'])
    for y in (18, 66):
        c.fill(Inter(inner, Box(0, y, 70, y + 8)), C['metal_dk'])
        c.line(Inter(Offset(body, -1), Shell(Box(-10, y, 80, y + 8), 2.2)))
        c.fill(Circle(14 if y == 18 else 56, y + 4, 1.6), C['metal'])


def ball(c):
    cols = [C['red'], WHITE, C['blue'], WHITE, C['yellow'], WHITE]
    body = Circle(30, 30, 27)
    c.fill(body, INK)
    inner = Offset(body, -c.ol)
    for i, col in enumerate(cols):
        a0, a1 = math.radians(i * 60 - 90), math.radians(i * 60 - 30)
        wedge = Poly([(30, 30), (30 + 40 * math.cos(a0), 30 + 40 * math.sin(a0)),
                      (30 + 40 * math.cos((a0 + a1) / 2) * 1.2, 30 + 40 * math.sin((a0 + a1) / 2) * 1.2),
                      (30 + 40 * math.cos(a1), 30 + 40 * math.sin(a1))])
        c.fill(Inter(inner, wedge), col)
    c.fill(Sub(inner, Move(body, -4, -4)), INK, alpha=0.15)
    c.fill(Circle(30, 30, 5), WHITE, ow=2.5)
    c.fill(Rot(Ellipse(19, 17, 6, 3), -40, 19, 17), WHITE, alpha=0.6)


def wrap_x(shapes_at, period=200):
    """The same features shifted by one period either side, for seamless tiles."""
    out = []
    for s in shapes_at:
        out += [s, Move(s, -period, 0), Move(s, period, 0)]
    return out


def earth_specks(c, seed, y0=0, wrap_y=False):
    import random
    rnd = random.Random(seed)
    for _ in range(26):
        x, y = rnd.uniform(0, 200), rnd.uniform(y0 + 8, 196)
        r = rnd.uniform(2.5, 6.5)
        if not wrap_y and y > 200 - 2 * r:
            continue
        kind = rnd.random()
        col = C['earth_lt'] if kind < 0.55 else (C['earth_sh'] if kind < 0.85 else C['stone'])
        s = Ellipse(x, y, r * 1.3, r)
        shapes = wrap_x([s])
        if wrap_y:
            shapes += [Move(q, 0, dy) for q in shapes for dy in (-200, 200)]
        for q in shapes:
            if col == C['stone']:
                c.fill(q, col, ow=2)
            else:
                c.fill(q, col)


def ground_tile(c):
    c.fill(Box(-2, -2, 202, 202), C['earth'])
    earth_specks(c, 7, 40)

    def grass_edge(x):
        return 36 + 5 * math.sin(2 * math.pi * x / 100.0) + 3 * math.sin(2 * math.pi * x * 3 / 200.0 + 1.0)

    pts = [(x, grass_edge(x)) for x in range(-4, 205, 4)]
    grass = Poly([(-4, -10), (204, -10)] + pts[::-1])
    c.fill(grass, C['grass'])
    c.fill(Line(pts, 2.2), C['grass_sh'])
    c.fill(Line([(x, y + 3.5) for x, y in pts], 1.2), INK, alpha=0.6)
    # blades on the surface and a lighter lip
    c.fill(Box(-4, 0, 204, 6), C['grass_lt'])
    for k in range(10):
        x = k * 20 + 6
        for q in wrap_x([Poly([(x, 8), (x + 4, -2), (x + 7, 8)]), Poly([(x + 9, 8), (x + 12, 1), (x + 14, 8)])]):
            c.fill(q, C['grass_lt'])
    c.fill(Box(-4, -4, 204, 2.5), INK)


def ground_fill(c):
    c.fill(Box(-2, -2, 202, 202), C['earth'])
    earth_specks(c, 11, -10, wrap_y=True)


def wall(c):
    c.fill(Box(-2, -2, 62, 402), C['mortar'])
    for row in range(16):
        y = row * 25
        off = 0 if row % 2 == 0 else -20
        for k in range(-1, 3):
            x = off + k * 40
            b = Box(x + 2, y + 2, x + 38, y + 23, 3)
            c.fill(b, C['brick'])
            c.fill(Sub(b, Move(b, -3, -3)), C['brick_sh'])
            c.fill(Inter(b, Box(x + 4, y + 4, x + 24, y + 7, 1.5)), lighter(C['brick'], 0.25))
    c.fill(Box(-2, -2, 4, 402), INK)
    c.fill(Box(56, -2, 62, 402), INK)


def spike(c):
    for k in range(4):
        x = k * 25
        tri = Offset(Poly([(x + 3, 32), (x + 12.5, 4), (x + 22, 32)]), 1.5)
        c.fill(tri, C['metal'], ow=3.5)
        c.fill(Inter(Offset(tri, -0.9 * c.ol), RightOf(x + 12.5)), C['metal_sh'])
        c.fill(Inter(Offset(tri, -0.9 * c.ol), Seg(x + 9, 24, x + 12, 12, 1.2)), WHITE, alpha=0.7)
    c.blob(Box(1, 29, 99, 39, 3), C['metal_dk'], darker(C['metal_dk']), ow=3.5, off=(-2, -2))


def platform(c):
    p = Box(3, 3, 297, 37, 14)
    c.blob(p, C['stone'], C['stone_sh'], off=(-5, -6), hi=C['stone_lt'], hi_shape=Box(10, 6, 290, 13, 4))
    for pts in (((70, 14), (76, 24), (72, 32)), ((200, 16), (210, 26)), ((150, 26), (160, 20))):
        c.line(Line(pts, 1.1), C['stone_sh'])
    for x in (40, 118, 250):
        c.fill(Circle(x, 25, 2.2), C['stone_sh'])


def chain_link(c):
    link = Sub(Box(3, 2, 17, 38, 7), Box(8.2, 9, 11.8, 31, 1.8))
    c.blob(link, C['metal'], C['metal_sh'], ow=3.5, off=(-2, -3))


def switch(c, on):
    c.blob(Box(2, 28, 78, 39, (5, 5, 2, 2)), C['metal_dk'], darker(C['metal_dk']), off=(-2, -2))
    if on:
        b = Box(15, 20, 65, 31, (6, 6, 0, 0))
        c.blob(b, C['green'], C['green_sh'], off=(-3, -2))
        c.fill(Star(40, 9, 7, 2.5, 4), C['yellow'], ow=2.5)
    else:
        b = Box(15, 8, 65, 31, (10, 10, 0, 0))
        c.blob(b, C['red'], C['red_sh'], off=(-4, -3), hi=(1, 1, 1, 0.45), hi_shape=Box(21, 12, 40, 16, 2))
    c.line(Seg(4, 31, 76, 31, 1.4))


# ---------------------------------------------------------------- effects

def puff(c):
    """Soft smoke, white so the effect can tint it; a round core with a few lumps."""
    blobs = ((32, 32, 19), (20, 25, 12), (44, 24, 12), (31, 17, 12), (45, 40, 11), (20, 41, 11), (33, 46, 11))

    def paint(x, y):
        v = 0.0
        for bx, by, r in blobs:
            q = ((x - bx) ** 2 + (y - by) ** 2) / (r * r)
            v += math.exp(-q * 1.8)
        return (1.0, 1.0, 1.0, clamp01(v * 0.75) * smoothstep(31.5, 26, math.hypot(x - 32, y - 32)))

    c.fill(Box(0, 0, 64, 64), paint)


def spark(c):
    c.fill(Star(16, 16, 15.5, 6, 8, rot=11), C['orange'])
    c.fill(Star(16, 16, 12, 4.5, 8, rot=11), C['yellow'])
    c.fill(Circle(16, 16, 4.5), WHITE)


def ring_fx(c):
    def paint(x, y):
        r = math.hypot(x - 64, y - 64)
        outer = smoothstep(62, 56, r)
        inner = smoothstep(30, 54, r)
        return (1.0, 1.0, 1.0, outer * inner)

    c.fill(Circle(64, 64, 63), paint)


def flash(c):
    def paint(x, y):
        r = math.hypot(x - 64, y - 64) / 63.0
        a = 1.0 if r < 0.35 else clamp01(1 - (r - 0.35) / 0.65) ** 1.6
        return (1.0, 1.0, 1.0, a)

    c.fill(Circle(64, 64, 63), paint)


def debris(c):
    shard = Offset(Poly([(4, 9), (14, 3), (21, 10), (16, 21), (6, 18)]), 1)
    c.blob(shard, hexc('#c7ccd6'), hexc('#a3a9b5'), ow=3, off=(-3, -3))


def drop(c):
    d = Union(Circle(12, 20, 9), Poly([(3.8, 16.5), (20.2, 16.5), (12, 2)]))
    c.blob(Offset(d, 0.5), C['water'], C['water_sh'], ow=3, off=(-3, -3))
    c.fill(Rot(Ellipse(8.5, 19, 2, 3.5), 20, 8.5, 19), WHITE, alpha=0.8)


def coin(c, size=40):
    k = size / 40.0
    with c.at(0, 0, sc=k):
        body = Circle(20, 20, 17.5)
        c.blob(body, C['gold'], C['gold_sh'], ow=3.5, off=(-3, -3))
        c.fill(Ring(20, 20, 12.5, 2.2), C['gold_sh'])
        c.fill(Box(17.2, 11, 22.8, 29, 2.8), C['gold_lt'], ow=2.5)
        c.fill(Rot(Ellipse(12, 12, 3, 1.6), -45, 12, 12), WHITE, alpha=0.8)


def twinkle(c):
    c.fill(Circle(16, 16, 11), C['gold_lt'], alpha=0.35, soft=6)
    c.fill(Star(16, 16, 15, 3.2, 4), C['gold_lt'])
    c.fill(Star(16, 16, 11, 2.2, 4), WHITE)


# ---------------------------------------------------------------- backgrounds

def vgradient(c, stops):
    """Row colours from (t, colour) stops, t from 0 (top) to 1 (bottom)."""
    w, h = c.w, c.h
    for y in range(h):
        t = (y + 0.5) / h
        for i in range(len(stops) - 1):
            t0, c0 = stops[i]
            t1, c1 = stops[i + 1]
            if t <= t1 or i == len(stops) - 2:
                u = smoothstep(0, 1, clamp01((t - t0) / (t1 - t0)))
                col = mix(c0, c1, u)
                break
        row = y * w
        c.R[row:row + w] = [col[0]] * w
        c.G[row:row + w] = [col[1]] * w
        c.B[row:row + w] = [col[2]] * w
        c.A[row:row + w] = [1.0] * w


def hills(c, top_fn, col_top, col_bot, y_bot, rim=None):
    """Fills below y = top_fn(x) with a vertical gradient; the edge is anti-aliased
    along y (the slopes are gentle) and may carry a lighter rim."""
    w, h = c.w, c.h
    R, G, B, A = c.R, c.G, c.B, c.A
    for x in range(w):
        yt = top_fn(x + 0.5)
        y0 = max(0, int(yt) - 1)
        for y in range(y0, h):
            cov = clamp01(y + 1.0 - yt)
            if cov <= 0:
                continue
            t = clamp01((y - yt) / max(1.0, y_bot - yt))
            col = mix(col_top, col_bot, t)
            if rim is not None and y - yt < 6:
                col = mix(rim, col, clamp01((y - yt) / 6.0))
            i = y * w + x
            k = 1 - cov
            R[i] = col[0] * cov + R[i] * k
            G[i] = col[1] * cov + G[i] * k
            B[i] = col[2] * cov + B[i] * k


def cloud(c, x, y, s, col, alpha=0.9):
    bumps = ((-70, 14, 30), (-38, -8, 38), (4, -26, 46), (48, -10, 40), (84, 10, 30), (-10, 12, 36), (40, 14, 34))
    parts = [Circle(x + dx * s, y + dy * s, r * s) for dx, dy, r in bumps]
    parts.append(Box(x - 96 * s, y + 4 * s, x + 110 * s, y + 40 * s, 20 * s))
    sh = SmoothUnion(10 * s, *parts)
    c.fill(sh, col, alpha=alpha)
    c.fill(Sub(Offset(sh, -1), Move(sh, 3 * s, -12 * s)), mix(col, hexc('#9fc3e0'), 0.4), alpha=alpha * 0.7, soft=2.5)


def sun(c, x, y, r, col, glow):
    def paint(px, py):
        d = math.hypot(px - x, py - y)
        return col + (0.55 * clamp01(1 - (d - r) / (glow)) ** 2,)

    c.fill(Circle(x, y, r + glow), paint)
    c.fill(Circle(x, y, r), col, alpha=0.9)


def sky(c, dusk=False, banner=False):
    w, h = c.w, c.h
    if dusk:
        vgradient(c, [(0, hexc('#5f5a9c')), (0.45, hexc('#c98aa6')), (0.75, hexc('#f4b38e')), (1, hexc('#ffd9a8'))])
        far, far_b, near, near_b = hexc('#a886a8'), hexc('#c49aa8'), hexc('#8c6f9a'), hexc('#a9829f')
        cl = hexc('#ffe3d6')
        sun(c, w * 0.68, h * 0.66, w * 0.09, hexc('#fff0c4'), w * 0.25)
    else:
        vgradient(c, [(0, hexc('#86c9ee')), (0.6, hexc('#bfe4f6')), (1, hexc('#e4f5fb'))])
        far, far_b, near, near_b = hexc('#b9dfcf'), hexc('#cde8d8'), hexc('#a5d6b3'), hexc('#bfe3c6')
        cl = hexc('#ffffff')
        sun(c, w * 0.8, h * (0.3 if banner else 0.12), w * 0.07, hexc('#fff7d6'), w * 0.22)
    if banner:
        base_far, base_near, amp = h * 0.62, h * 0.78, h * 0.08
        for x, y, s in ((w * 0.18, h * 0.26, 0.55), (w * 0.55, h * 0.18, 0.42), (w * 0.86, h * 0.38, 0.5)):
            cloud(c, x, y, s, cl, 0.85)
    else:
        base_far, base_near, amp = h * 0.72, h * 0.82, h * 0.035
        for x, y, s in ((w * 0.22, h * 0.14, 1.0), (w * 0.72, h * 0.3, 0.8), (w * 0.3, h * 0.5, 0.65),
                        (w * 0.85, h * 0.58, 0.55)):
            cloud(c, x, y, s, cl, 0.75)

    def far_fn(x):
        return base_far - amp * (math.sin(x / w * 2 * math.pi * 1.5 + 0.4) * 0.8 + math.sin(x / w * 2 * math.pi * 3.3) * 0.3)

    def near_fn(x):
        return base_near - amp * (math.sin(x / w * 2 * math.pi * 1.0 + 2.2) * 0.9 + math.sin(x / w * 2 * math.pi * 2.6 + 1) * 0.35)

    hills(c, far_fn, far, far_b, h, rim=lighter(far, 0.25))
    hills(c, near_fn, near, near_b, h, rim=lighter(near, 0.25))


def group_banner(c, n):
    sky(c, dusk=(n == 2), banner=True)
    if n == 1:
        for x, y, s in ((180, 205, 1.0), (700, 220, 0.8), (770, 226, 0.6)):
            c.fill(Seg(x, y, x, y + 40 * s, 5 * s), C['wood_sh'], ow=3)
            c.blob(Circle(x, y - 10 * s, 30 * s), C['grass'], C['grass_sh'], ow=3.5, off=(-6, -6))
    else:
        for x, s in ((150, 1.0), (640, 0.8), (820, 1.2)):
            base = 304
            m = Offset(Poly([(x - 80 * s, base), (x - 8 * s, base - 150 * s), (x + 8 * s, base - 150 * s),
                             (x + 80 * s, base)]), 6)
            c.fill(m, hexc('#7a6496'), ow=3.5)
            inner = Offset(m, -3.5)
            snow = Poly([(x - 120 * s, base - 220 * s), (x + 120 * s, base - 220 * s), (x + 34 * s, base - 108 * s),
                         (x + 16 * s, base - 96 * s), (x, base - 108 * s), (x - 14 * s, base - 98 * s),
                         (x - 34 * s, base - 108 * s)])
            c.fill(Inter(inner, snow), C['cream'])
            c.fill(Inter(inner, RightOf(x + 4 * s)), hexc('#3c2f55'), alpha=0.3)
    c.fill(Box(-4, 292, 904, 304), INK, alpha=0.25)


def group_soon(c):
    vgradient(c, [(0, hexc('#59627a')), (1, hexc('#3c4560'))])
    for k in range(-4, 16):
        x = k * 80
        c.fill(Poly([(x, 0), (x + 40, 0), (x - 260, 300), (x - 300, 300)]), WHITE, alpha=0.05)
    with c.at(450, 150, sc=1.9, pivot=(48, 50)):
        icon(c, 'Lock')


def loading_bg(c):
    w, h = c.w, c.h
    a_col, b_col = C['blue'], hexc('#356fc4')
    R, G, B, A = c.R, c.G, c.B, c.A
    period = 180.0
    for y in range(h):
        row = y * w
        for x in range(w):
            u = ((x + y) % period) / period
            # anti-aliased stripe edges (about one pixel)
            e = min(abs(u - 0.5), u, 1 - u) * period / 1.414
            t = 1.0 if u < 0.5 else 0.0
            if e < 0.7:
                t = 0.5
            col = a_col if t > 0.75 else (b_col if t < 0.25 else mix(a_col, b_col, 0.5))
            i = row + x
            R[i], G[i], B[i], A[i] = col[0], col[1], col[2], 1.0
    import random
    rnd = random.Random(5)
    for _ in range(34):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        if 700 < y < 1220:
            continue
        r = rnd.uniform(16, 40)
        c.fill(Star(x, y, r, r * 0.45, 5, rot=rnd.uniform(0, 72), round_=r * 0.12), WHITE, alpha=0.12)
    band = Box(-10, 760, w + 10, 1160)
    c.fill(Box(-10, 744, w + 10, 1176), C['yellow'])
    c.fill(band, C['navy'])
    c.fill(Box(-10, 744, w + 10, 750), INK, alpha=0.5)
    c.fill(Box(-10, 1170, w + 10, 1176), INK, alpha=0.5)
    for x in (120, 960):
        c.fill(Star(x, 960, 46, 20, 5, round_=5), C['yellow'], ow=5)


def bezier(p0, p1, p2, p3, n=48):
    out = []
    for i in range(n + 1):
        t = i / float(n)
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def logo(c):
    """The title mark: a fist bursting out on a long curvy arm; the name is
    set as text by the game, so there are no letters here."""
    c.ow = 7.0
    fc = (600.0, 148.0)
    ang = 61.0                                   # the fist's heading, clockwise from up
    u = (math.sin(math.radians(ang)), -math.cos(math.radians(ang)))
    n = (-u[1], u[0])
    c.fill(Star(fc[0], fc[1], 140, 112, 16, rot=4, round_=6), C['yellow'], ow=4)
    c.fill(Star(fc[0], fc[1], 116, 94, 16, rot=4, round_=5), C['gold_lt'])
    for k, back, ln in ((-70, 150, 90), (-122, 130, 64), (-168, 96, 44)):
        a0 = (fc[0] - u[0] * back + n[0] * k, fc[1] - u[1] * back + n[1] * k)
        c.fill(Seg(a0[0], a0[1], a0[0] - u[0] * ln, a0[1] - u[1] * ln, 9), WHITE, ow=3.5)
    wrist = (fc[0] - u[0] * 84, fc[1] - u[1] * 84)
    pts = bezier((92, 214), (210, 40), (360, 300), wrist)
    c.blob(Line(pts, 21), C['skin'], C['skin_sh'], off=(-4, -7))
    t0 = (pts[1][0] - pts[0][0], pts[1][1] - pts[0][1])
    ln = math.hypot(*t0)
    t0 = (t0[0] / ln, t0[1] / ln)
    c.blob(Seg(92 - t0[0] * 40, 214 - t0[1] * 40, 92 + t0[0] * 6, 214 + t0[1] * 6, 31), C['blue'], C['blue_sh'],
           off=(-6, -6))
    with c.at(fc[0], fc[1], rot=ang, sc=3.7, pivot=(28, 30)):
        draw_fist(c, C['skin'], C['skin_sh'], wrist=False)
    c.fill(Star(748, 40, 24, 6, 4), WHITE, ow=3.5)
    c.fill(Star(452, 52, 14, 4, 4), WHITE, ow=3)


# ---------------------------------------------------------------- UI

def panel(c, dark=False):
    p = Box(3, 3, 117, 117, 28)
    if dark:
        c.fill(p, C['dark'], ow=4)
        c.fill(Inter(Offset(p, -4), Box(0, 0, 120, 14)), C['dark_lt'])
    else:
        c.fill(p, WHITE, ow=4, oc=INK + (0.82,))
        c.fill(Inter(Offset(p, -4), Below(104)), hexc('#e6ebf3'))


def button(c, col, sh, w=160, h=120, r=30):
    b = Box(3, 3, w - 3, h - 3, r)
    c.fill(b, col, ow=4)
    inner = Offset(b, -c.ol)
    c.fill(Inter(inner, Below(h - 26)), sh)
    c.fill(Inter(inner, Box(18, 12, w - 18, 26, 7)), WHITE, alpha=0.35)


def circle_button(c):
    b = Circle(60, 60, 56)
    c.fill(b, WHITE, ow=4)
    c.fill(Inter(Offset(b, -c.ol), Below(92)), hexc('#dfe4ee'))
    c.fill(Inter(Offset(b, -c.ol), Ellipse(60, 22, 30, 8)), WHITE)


def star_pic(c, size, on):
    k = size / 160.0
    c.ow = max(3.0, 6.0 * k)
    with c.at(0, 0, sc=k):
        s = Star(80, 85, 76, 36, 5, round_=9)
        if on:
            c.blob(s, C['gold'], C['gold_sh'], off=(-10, -10), hi=C['gold_lt'],
                   hi_shape=Rot(Ellipse(58, 58, 14, 7), -30, 58, 58))
        else:
            c.blob(s, hexc('#5d6478'), hexc('#4a5063'), off=(-10, -10))


def stage_select(c, n):
    c.ow = 4.0
    for i, (x, y, r) in enumerate(((40, 46, 28), (100, 38, 32), (160, 46, 28))):
        k = r / 76.0
        with c.at(x, y, sc=k, pivot=(80, 85)):
            s = Star(80, 85, 76, 36, 5, round_=9)
            if i < n:
                c.blob(s, C['gold'], C['gold_sh'], off=(-10, -10))
            else:
                c.blob(s, hexc('#5d6478'), hexc('#4a5063'), off=(-10, -10))


GLYPH = WHITE


def icon(c, name):
    g, gs = GLYPH, hexc('#dfe4ee')
    if name == 'Video':
        b = Box(8, 16, 88, 80, 14)
        c.fill(b, C['red'], ow=4)
        inner = Offset(b, -c.ol)
        for y0, y1 in ((16, 29), (67, 80)):
            c.fill(Inter(inner, Box(0, y0, 96, y1)), C['red_sh'])
            for k in range(5):
                x = 18 + k * 15
                c.fill(Box(x, y0 + 3.5 if y0 == 16 else y0 + 2.5, x + 7, (y0 + 3.5 if y0 == 16 else y0 + 2.5) + 6, 1.5),
                       C['cream'])
        c.fill(Offset(Poly([(40, 36), (62, 48), (40, 60)]), 2), WHITE, ow=3)
    elif name == 'Skip':
        shp = Union(Offset(Poly([(14, 24), (44, 48), (14, 72)]), 4), Offset(Poly([(42, 24), (72, 48), (42, 72)]), 4),
                    Box(72, 20, 84, 76, 4))
        c.blob(shp, g, gs, off=(-4, -4))
    elif name == 'Replay':
        a = Line(arc_points(48, 50, 28, 28, -50, 215, 24), 7.5)
        t = math.radians(-50)
        ex, ey = 48 + 28 * math.cos(t), 50 + 28 * math.sin(t)
        dx, dy = math.sin(t), -math.cos(t)
        head = Offset(Poly([(ex + dx * 16, ey + dy * 16), (ex - dy * 15 - dx * 2, ey + dx * 15 - dy * 2),
                            (ex + dy * 15 - dx * 2, ey - dx * 15 - dy * 2)]), 2)
        c.blob(Union(a, head), g, gs, off=(-4, -4))
    elif name == 'Home':
        roof = Offset(Poly([(48, 10), (88, 46), (8, 46)]), 3)
        body = Box(18, 40, 78, 86, (0, 0, 6, 6))
        c.blob(Sub(Union(roof, body), Box(40, 58, 56, 90, (6, 6, 0, 0))), g, gs, off=(-4, -4))
        c.blob(Box(64, 16, 76, 34, 2), g, gs)
    elif name == 'Gold':
        with c.at(0, 0, sc=96 / 40.0):
            coin(c)
    elif name == 'Settings':
        teeth = [Rot(Box(40, 6, 56, 30, 3), k * 45, 48, 48) for k in range(8)]
        gear = Sub(Union(Circle(48, 48, 28), *teeth), Circle(48, 48, 12))
        c.blob(gear, g, gs, off=(-5, -5))
    elif name == 'Shop':
        c.line(Ring(48, 34, 14, 6))
        bag = Box(14, 30, 82, 88, (6, 6, 12, 12))
        c.blob(bag, C['yellow'], C['yellow_sh'], off=(-6, -5))
        c.fill(Inter(Offset(bag, -c.ol), Box(0, 30, 96, 42)), C['orange'])
        c.fill(Star(48, 64, 14, 6, 5, round_=1.5), WHITE, ow=3)
    elif name == 'Lock':
        c.fill(Inter(Ring(48, 40, 20, 10), Above(46)), C['metal'], ow=4)
        c.fill(Box(23, 38, 33, 48), C['metal'], ow=4)
        c.fill(Box(63, 38, 73, 48), C['metal'], ow=4)
        body = Box(14, 42, 82, 90, 10)
        c.blob(body, C['gold'], C['gold_sh'], off=(-6, -5))
        c.fill(Union(Circle(48, 60, 6.5), Box(45, 60, 51, 76, 2)), INK)
    elif name == 'Back':
        arrow = Union(Offset(Poly([(10, 48), (44, 16), (44, 80)]), 3), Box(36, 36, 86, 60, 6))
        c.blob(arrow, g, gs, off=(-4, -4))
    elif name == 'Close':
        x = Union(Rot(Box(40, 8, 56, 88, 6), 45, 48, 48), Rot(Box(40, 8, 56, 88, 6), -45, 48, 48))
        c.blob(x, g, gs, off=(-4, -4))
    elif name == 'Fist':
        with c.at(48, 48, rot=-12, sc=1.5, pivot=(28, 30)):
            draw_fist(c, C['skin'], C['skin_sh'], cuff=C['blue'], cuff_sh=C['blue_sh'])
    elif name in ('Sound_On', 'Sound_Off'):
        spk = Union(Box(10, 34, 34, 62, 4), Offset(Poly([(24, 48), (52, 16), (52, 80)]), 3))
        c.blob(spk, g, gs, off=(-4, -4))
        if name == 'Sound_On':
            c.blob(Line(arc_points(52, 48, 16, 16, -45, 45, 10), 4.5), g, gs, ow=4)
            c.blob(Line(arc_points(52, 48, 30, 30, -45, 45, 12), 4.5), g, gs, ow=4)
        else:
            x = Union(Seg(62, 34, 88, 62, 5), Seg(62, 62, 88, 34, 5))
            c.blob(x, C['red'], C['red_sh'], ow=4)
    elif name == 'Vibration':
        ph = Box(30, 12, 66, 84, 8)
        c.blob(ph, g, gs, off=(-4, -4))
        c.fill(Box(36, 22, 60, 68, 3), C['dark_lt'])
        c.fill(Circle(48, 76, 3), C['dark_lt'])
        for s in (1, -1):
            x0 = 48 + s * 26
            c.blob(Line([(x0, 28), (x0 + s * 6, 38), (x0, 48), (x0 + s * 6, 58), (x0, 68)], 3), g, gs, ow=3.5)
    elif name == 'Plus':
        plus = Union(Box(40, 12, 56, 84, 5), Box(12, 40, 84, 56, 5))
        c.blob(plus, C['green'], C['green_sh'], ow=4, off=(-4, -4))
    elif name == 'Infinity':
        loop = Sub(Union(Ellipse(30, 48, 24, 20), Ellipse(66, 48, 24, 20)),
                   Union(Ellipse(30, 48, 10, 8), Ellipse(66, 48, 10, 8)))
        c.blob(loop, C['gold'], C['gold_sh'], ow=4, off=(-3, -3))
    elif name == 'Gift':
        box = Box(14, 42, 82, 88, 6)
        c.blob(box, C['red'], C['red_sh'], off=(-6, -5))
        lid = Box(8, 30, 88, 46, 5)
        c.blob(lid, C['red'], C['red_sh'], off=(-4, -3))
        c.fill(Union(Box(42, 30, 54, 88), Box(8, 34, 88, 42)), C['gold'], ow=3)
        for sx in (-1, 1):
            bow = Offset(Poly([(48, 30), (48 + sx * 26, 10), (48 + sx * 30, 28)]), 3)
            c.fill(bow, C['gold'], ow=3)
    elif name == 'Unlock':
        c.fill(Inter(Ring(62, 34, 20, 10), Above(40)), C['metal'], ow=4)
        c.fill(Box(73, 32, 83, 40), C['metal'], ow=4)
        body = Box(14, 42, 82, 90, 10)
        c.blob(body, C['gold'], C['gold_sh'], off=(-6, -5))
        c.fill(Union(Circle(48, 60, 6.5), Box(45, 60, 51, 76, 2)), INK)
    elif name == 'Chat':
        b = Union(Box(10, 14, 86, 66, 16), Offset(Poly([(24, 62), (42, 62), (20, 84)]), 2))
        c.blob(b, C['teal'], C['teal_sh'], off=(-4, -4))
        for x in (30, 48, 66):
            c.fill(Circle(x, 40, 5.5), WHITE)
    elif name == 'Camera':
        body = Box(8, 28, 88, 80, 12)
        c.blob(body, C['purple'], C['purple_sh'], off=(-4, -4))
        c.fill(Box(30, 16, 58, 32, 4), C['purple'], ow=4)
        c.fill(Circle(48, 54, 17), WHITE, ow=4)
        c.fill(Circle(48, 54, 8), C['dark'])
    elif name == 'People':
        for x, col, sh in ((32, C['orange'], C['orange_sh']), (64, C['blue'], C['blue_sh'])):
            c.blob(Circle(x, 32, 14), col, sh, off=(-3, -3))
            c.blob(Box(x - 20, 50, x + 20, 86, (14, 14, 4, 4)), col, sh, off=(-3, -3))
    elif name == 'Movie':
        c.blob(Circle(48, 48, 38), C['orange'], C['orange_sh'], off=(-5, -5))
        c.fill(Offset(Poly([(38, 30), (66, 48), (38, 66)]), 3), WHITE, ow=3)
    elif name == 'Globe':
        g0 = Circle(48, 48, 38)
        c.blob(g0, C['water'], C['water_sh'], off=(-6, -6))
        c.line(Ring(48, 48, 38, 0.1))
        c.fill(Inter(Offset(g0, -4), Union(Ellipse(36, 38, 14, 10), Ellipse(62, 62, 12, 14))), C['grass'])
        c.fill(Inter(Offset(g0, -4), Union(Box(8, 46, 88, 50), Box(46, 8, 50, 88))), WHITE, alpha=0.55)
    else:
        raise ValueError(name)


ICONS = ['Video', 'Skip', 'Replay', 'Home', 'Gold', 'Settings', 'Shop', 'Lock', 'Back', 'Close', 'Fist',
         'Sound_On', 'Sound_Off', 'Vibration', 'Plus', 'Infinity', 'Gift', 'Unlock', 'Chat', 'Camera',
         'People', 'Movie', 'Globe']


def shine(c):
    """Soft rays behind a won item (tinted by its Image)."""
    for k in range(12):
        a0 = math.radians(k * 30)
        a1 = math.radians(k * 30 + 13)
        pts = [(200, 200), (200 + 200 * math.cos(a0), 200 + 200 * math.sin(a0)),
               (200 + 200 * math.cos(a1), 200 + 200 * math.sin(a1))]
        c.fill(Poly(pts), C['gold_lt'], alpha=0.55)
    c.fill(Circle(200, 200, 110), C['gold_lt'], alpha=0.45, soft=40)


def step_mark(c, on):
    """A step of the reward bar: a filled gold star disc, or an empty slot."""
    d = Circle(36, 36, 32)
    if on:
        c.blob(d, C['gold'], C['gold_sh'], off=(-5, -5), hi=C['gold_lt'], hi_shape=Ellipse(26, 22, 9, 5))
        c.fill(Star(36, 38, 18, 8, 5, round_=2), WHITE, ow=3)
    else:
        c.fill(d, C['dark_lt'], ow=4)
        c.fill(Inter(Offset(d, -4), Below(44)), C['dark'])


def gauge_bar(c):
    """The multiplier gauge: one coloured segment per mark X2 X3 X5 X3 X2."""
    cols = [C['green'], C['yellow'], C['red'], C['yellow'], C['green']]
    outer = Box(3, 3, 617, 77, 36)
    c.fill(outer, C['dark'], ow=4)
    inner = Offset(outer, -8)
    for i, col in enumerate(cols):
        c.fill(Inter(inner, Box(10 + i * 120, 0, 10 + (i + 1) * 120, 80)), col)
    for i in range(1, 5):
        c.fill(Box(8 + i * 120, 10, 12 + i * 120, 70), C['dark'])
    c.fill(Inter(inner, Below(52)), INK, alpha=0.18)


def ribbon(c):
    """A title banner over a popup (9-sliced: the ends stay, the middle stretches)."""
    band = Box(40, 14, 680, 120, 18)
    for x0, x1, s in ((0, 80, 1), (640, 720, -1)):
        tail = Offset(Poly([(x0 + (0 if s > 0 else 80), 40), (x0 + (80 if s > 0 else 0), 40),
                            (x0 + (80 if s > 0 else 0), 140), (x0 + (0 if s > 0 else 80), 140),
                            (x0 + (28 if s > 0 else 52), 90)]), 3)
        c.fill(tail, C['red_sh'], ow=4)
    c.blob(band, C['red'], C['red_sh'], off=(0, -8), hi=WHITE + (0.25,), hi_shape=Box(60, 22, 660, 34, 6))


def check_box(c):
    b = Box(4, 4, 76, 76, 16)
    c.fill(b, WHITE, ow=4)
    c.fill(Inter(Offset(b, -4), Below(60)), hexc('#dfe4ee'))


def mode_unlock(c):
    """The picture of a new mode: a lock springing open in a burst of light."""
    for k in range(10):
        a0 = math.radians(k * 36 - 90)
        a1 = math.radians(k * 36 - 74)
        pts = [(180, 150), (180 + 180 * math.cos(a0), 150 + 180 * math.sin(a0)),
               (180 + 180 * math.cos(a1), 150 + 180 * math.sin(a1))]
        c.fill(Poly(pts), C['gold_lt'], alpha=0.6)
    with c.at(180, 160, sc=2.4, pivot=(48, 50)):
        icon(c, 'Unlock')
    for x, y, r in ((70, 60, 14), (300, 80, 11), (290, 240, 9), (60, 230, 10)):
        c.fill(Star(x, y, r, r * 0.42, 4), WHITE, ow=2.5)


def punch_silhouette(c):
    c.ow = 8.0
    icon_frame(c, draw_punch, 1, silhouette=C['silhouette'])


def joystick_bg(c):
    c.fill(Circle(150, 150, 146), WHITE, alpha=0.10)
    c.fill(Ring(150, 150, 128, 32), WHITE, alpha=0.35)
    c.fill(Ring(150, 150, 144, 4), INK, alpha=0.45)
    c.fill(Ring(150, 150, 112, 3), INK, alpha=0.3)
    for k in range(4):
        with c.at(150, 150, rot=k * 90, pivot=(150, 150)):
            c.fill(Offset(Poly([(150, 14), (162, 28), (138, 28)]), 2), WHITE, alpha=0.6)


def joystick_handle(c):
    b = Circle(70, 70, 64)
    c.blob(b, WHITE, hexc('#d5dcea'), off=(-8, -8), hi=(1, 1, 1, 1), hi_shape=Ellipse(52, 44, 16, 9))
    c.fill(Ring(70, 70, 40, 4), C['blue'], alpha=0.5)
    c.fill(Circle(70, 70, 18), C['blue'], ow=3)


def finger(c):
    g, gs = WHITE, hexc('#d5dcea')
    c.blob(Box(38, 114, 92, 138, 6), C['blue'], C['blue_sh'])
    index = Seg(48, 14, 48, 74, 11.5)
    body = Box(30, 58, 96, 122, (18, 22, 24, 24))
    curls = [Circle(x, 66, 11.5) for x in (66, 84)]
    thumb = Cone(36, 92, 11, 22, 68, 8.5)
    hand = Union(index, body, thumb, *curls)
    c.blob(hand, g, gs, off=(-6, -6))
    for x in (57, 75):
        c.line(Seg(x, 58, x, 72, 1.4))
    c.line(Arc(48, 22, 5, 3, 20, 160, 2), gs)


def launch_slot(c):
    c.fill(Circle(30, 30, 27), INK, alpha=0.35)
    c.fill(Ring(30, 30, 25.5, 3), INK, alpha=0.7)
    c.fill(Ring(30, 30, 19, 2.5), WHITE, alpha=0.35)


def hp_bg(c):
    c.fill(Box(1, 1, 119, 19, 9), INK, alpha=0.88)


def hp_fill(c):
    c.fill(Box(3, 3, 117, 17, 7), WHITE)


def bubble(c):
    b = Union(Box(4, 4, 196, 94, 26), Offset(Poly([(36, 86), (66, 86), (28, 114)]), 2))
    c.fill(b, WHITE, ow=4)
    c.fill(Inter(Offset(b, -c.ol), Below(82), Box(0, 0, 200, 94)), hexc('#e6ebf3'))


def badge(c):
    b = Circle(20, 20, 17)
    c.blob(b, C['red'], C['red_sh'], ow=3.5, off=(-3, -3), hi=(1, 1, 1, 0.6), hi_shape=Ellipse(14, 13, 4, 2.5))


def tip_bg(c):
    c.fill(Box(1, 1, 899, 109, 54), INK, alpha=0.72)


# ---------------------------------------------------------------- lobby

def rays(c, cx, cy, r, n, col, alpha, width=0.22):
    """A ring of wedges around (cx, cy): the burst behind prizes."""
    for k in range(n):
        a0 = math.radians(k * 360.0 / n)
        a1 = a0 + 2 * math.pi / n * width
        c.fill(Poly([(cx, cy), (cx + r * math.sin(a0), cy - r * math.cos(a0)),
                     (cx + r * math.sin(a1), cy - r * math.cos(a1))]), col, alpha=alpha)


def prize_plate(c, col, sh):
    """The round plate every challenge prize sits on (240 px)."""
    rays(c, 120, 120, 118, 14, C['gold_lt'], 0.7)
    plate = Circle(120, 120, 90)
    c.blob(plate, col, sh, ow=5, off=(-10, -10))
    c.fill(Ring(120, 120, 76, 5), WHITE, alpha=0.3)


def prize_character(c):
    prize_plate(c, C['purple'], C['purple_sh'])
    with c.at(120, 132, sc=0.6, pivot=(120, 190)):
        portrait(c, 'Player_07')


def prize_punch(c):
    prize_plate(c, C['red'], C['red_sh'])
    with c.at(120, 120, sc=0.95, pivot=(100, 100)):
        punch_icon(c, 8)


def prize_gold(c):
    prize_plate(c, C['green'], C['green_sh'])
    note = Rot(Box(62, 86, 178, 146, 10), -12, 120, 116)
    c.blob(note, hexc('#7fd08a'), hexc('#5fb36b'), ow=4, off=(-5, -5))
    c.fill(Inter(Offset(note, -5), Rot(Circle(120, 116, 16), -12, 120, 116)), hexc('#3a8f47'))
    for x, y, s in ((84, 150, 1.5), (152, 150, 1.5), (118, 164, 1.7), (100, 126, 1.3), (140, 124, 1.3)):
        with c.at(x, y, sc=s, pivot=(20, 20)):
            coin(c)


def mode_rescue(c):
    """Mode 4 (rescue): the princess's head inside a heart, 200 px."""
    heart = Union(Circle(70, 78, 50), Circle(130, 78, 50), Offset(Poly([(26, 100), (174, 100), (100, 178)]), 8))
    c.blob(heart, C['pink'], C['pink_sh'], ow=5, off=(-8, -8))
    with c.at(100, 94, sc=0.95, pivot=(50, 50)):
        draw_part(c, PERSONS['Princess_01'], 'Head')
    with c.at(100, 94, sc=0.95, pivot=(50, 50)):
        face(c, 'SmilePrincess_01')


def trophy(c):
    """The challenge's mark, 200 px."""
    cup = Union(Box(56, 30, 144, 60, 6), Offset(Poly([(56, 56), (144, 56), (124, 120), (76, 120)]), 4))
    for s in (1, -1):
        c.fill(Ring(100 + s * 50, 72, 20, 7), C['gold_sh'], ow=4)
    c.blob(cup, C['gold'], C['gold_sh'], ow=5, off=(-8, -6), hi=C['gold_lt'], hi_shape=Ellipse(76, 60, 6, 18))
    c.fill(Box(90, 118, 110, 146, 3), C['gold_sh'], ow=4)
    c.blob(Box(62, 144, 138, 170, 8), C['wood'], C['wood_sh'], ow=4, off=(-4, -4))
    c.fill(Star(100, 80, 20, 9, 5, round_=2), WHITE, ow=3)


def group_default(c):
    sky(c, banner=True)
    c.fill(Box(-4, 292, 904, 304), INK, alpha=0.25)


def tab_selected(c):
    b = Box(4, 4, 196, 156, 30)
    c.fill(b, C['gold_lt'], ow=4, oc=C['gold_sh'] + (1.0,))
    c.fill(Inter(Offset(b, -4), Below(118)), C['gold'])


def bottom_bar(c):
    # Down to the picture's bottom edge: the bar's middle is stretched to the screen's edge.
    b = Box(-10, 6, 130, 146, 0)
    c.fill(b, C['dark'])
    c.fill(Box(-10, 0, 130, 8), INK)
    c.fill(Box(-10, 8, 130, 16), C['dark_lt'])


def gauge_bg(c):
    c.fill(Box(2, 2, 398, 38, 18), C['dark'], ow=3.5)


def gauge_fill(c):
    b = Box(5, 5, 395, 35, 15)
    c.fill(b, C['yellow'])
    c.fill(Inter(b, Below(26)), C['yellow_sh'])
    c.fill(Inter(b, Box(14, 9, 386, 15, 3)), WHITE, alpha=0.45)


def stage_cell(c, on):
    """The square of a stage in a stage list (sliced: the middle grows)."""
    col, sh = (hexc('#4a90e2'), hexc('#326fc0')) if on else (hexc('#a3a9b5'), hexc('#7f8593'))
    b = Box(3, 3, 157, 157, 34)
    c.fill(b, col, ow=4)
    inner = Offset(b, -c.ol)
    c.fill(Inter(inner, Below(124)), sh)
    c.fill(Inter(inner, Box(20, 14, 140, 28, 7)), WHITE, alpha=0.35)


def lobby_icon(c, name):
    g, gs = GLYPH, hexc('#dfe4ee')
    if name == 'NoAds':
        b = Box(10, 22, 86, 74, 10)
        c.blob(b, C['yellow'], C['yellow_sh'], off=(-4, -4))
        c.fill(Union(Seg(30, 62, 38, 34, 4), Seg(38, 34, 46, 62, 4), Seg(33, 52, 43, 52, 3.5)), INK)
        c.fill(Sub(Box(52, 34, 70, 62, (0, 9, 9, 0)), Box(57, 39, 65, 57, (0, 5, 5, 0))), INK)
        c.fill(Seg(14, 82, 82, 14, 6), C['red'], ow=3.5)
    elif name == 'Character':
        body = Union(Circle(48, 34, 20), Box(18, 58, 78, 90, (22, 22, 4, 4)))
        c.blob(body, g, gs, off=(-4, -4))
    elif name == 'Play':
        c.blob(Offset(Poly([(30, 18), (80, 48), (30, 78)]), 6), g, gs, off=(-4, -4))
    elif name == 'Check':
        c.blob(Circle(48, 48, 42), C['green'], C['green_sh'], off=(-5, -5))
        c.fill(Line([(26, 50), (42, 66), (72, 32)], 6.5), WHITE, ow=3)
    elif name == 'Flag':
        c.fill(Seg(24, 12, 24, 88, 4.5), C['wood_sh'], ow=3.5)
        c.blob(Offset(Poly([(28, 16), (80, 30), (28, 48)]), 3), C['red'], C['red_sh'], off=(-4, -4))
    else:
        raise ValueError(name)


LOBBY_ICONS = ['NoAds', 'Character', 'Play', 'Check', 'Flag']


def reward_rays(c):
    rays(c, 200, 200, 198, 16, C['gold_lt'], 0.8, width=0.3)
    c.fill(Circle(200, 200, 120), C['gold_lt'], alpha=0.35, soft=40)


def lobby_jobs(add):
    add(Job('ChallengeReward/Player_14', (240, 240), prize_character))
    add(Job('ChallengeReward/Missile_08', (240, 240), prize_punch))
    add(Job('ChallengeReward/Dollars_01', (240, 240), prize_gold))
    add(Job('GroupUIBG/Group_Default', (900, 300), group_default, opaque=True, dither=True))
    add(Job('UI/Mode_Rescue', (200, 200), mode_rescue))
    add(Job('UI/Trophy', (200, 200), trophy))
    add(Job('UI/Tab_Selected', (200, 160), tab_selected, border=[40, 40, 40, 40]))
    add(Job('UI/Bottom_Bar', (120, 136), bottom_bar, border=[0, 0, 0, 24]))
    add(Job('UI/Gauge_Bg', (400, 40), gauge_bg, border=[20, 16, 20, 16]))
    add(Job('UI/Gauge_Fill', (400, 40), gauge_fill))
    add(Job('UI/StageCell_On', (160, 160), stage_cell, True, border=[44, 44, 44, 44]))
    add(Job('UI/StageCell_Off', (160, 160), stage_cell, False, border=[44, 44, 44, 44]))
    add(Job('UI/Reward_Rays', (400, 400), reward_rays))
    for name in LOBBY_ICONS:
        add(Job('UI/Icon_' + name, (96, 96), lobby_icon, name))


# ---------------------------------------------------------------- content: later groups and modes

def star_field(c, n, seed, top, bottom, alpha=0.9):
    """Small four-pointed stars scattered over the band top..bottom (fixed draw)."""
    import random
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(0, c.w), rnd.uniform(top, bottom)
        r = rnd.uniform(2.5, 7.0)
        c.fill(Star(x, y, r, r * 0.35, 4, rot=rnd.uniform(0, 90), round_=r * 0.1), hexc('#fff6d8'), alpha=alpha * rnd.uniform(0.5, 1))


def moon(c, x, y, r):
    def glow(px, py):
        d = math.hypot(px - x, py - y)
        return hexc('#dfe6ff') + (0.35 * clamp01(1 - (d - r) / (r * 2.2)) ** 2,)
    c.fill(Circle(x, y, r * 3.2), glow)
    c.fill(Circle(x, y, r), hexc('#fff3cf'))
    for dx, dy, k in ((-0.3, -0.2, 0.22), (0.35, 0.1, 0.16), (-0.05, 0.42, 0.12)):
        c.fill(Circle(x + dx * r, y + dy * r, k * r), hexc('#e9d9a8'), alpha=0.8)


def night_sky(c, banner=False, teal=False):
    """Mode 2's sky: a night of navy and violet (or of deep teal) over dark hills."""
    w, h = c.w, c.h
    if teal:
        vgradient(c, [(0, hexc('#12263d')), (0.5, hexc('#1f4d5e')), (0.8, hexc('#3f7a78')), (1, hexc('#6aa08a'))])
        far, far_b, near, near_b = hexc('#2b5a5e'), hexc('#356a68'), hexc('#1f4649'), hexc('#285653')
    else:
        vgradient(c, [(0, hexc('#141a3a')), (0.5, hexc('#2b2d63')), (0.8, hexc('#4f4483')), (1, hexc('#7a5c95'))])
        far, far_b, near, near_b = hexc('#3a3a6e'), hexc('#46457a'), hexc('#2a2a55'), hexc('#343463')
    star_field(c, 22 if banner else 90, 7 if teal else 3, 0, h * (0.55 if banner else 0.6))
    if banner:
        moon(c, w * (0.2 if teal else 0.78), h * 0.28, h * 0.11)
        base_far, base_near, amp = h * 0.62, h * 0.8, h * 0.08
    else:
        moon(c, w * (0.25 if teal else 0.74), h * 0.14, w * 0.06)
        base_far, base_near, amp = h * 0.72, h * 0.82, h * 0.035
        for x, y, sc in ((w * 0.3, h * 0.3, 0.8), (w * 0.78, h * 0.46, 0.6)):
            cloud(c, x, y, sc, hexc('#8d8fc0') if not teal else hexc('#7fa6a6'), 0.35)

    def far_fn(x):
        return base_far - amp * (math.sin(x / w * 2 * math.pi * 1.3 + 1.1) * 0.8 + math.sin(x / w * 2 * math.pi * 3.1) * 0.3)

    def near_fn(x):
        return base_near - amp * (math.sin(x / w * 2 * math.pi * 0.9 + 0.3) * 0.9 + math.sin(x / w * 2 * math.pi * 2.4 + 2) * 0.35)

    hills(c, far_fn, far, far_b, h, rim=lighter(far, 0.15))
    hills(c, near_fn, near, near_b, h, rim=lighter(near, 0.15))


def tree(c, x, base, s, crown, crown_sh):
    c.fill(Seg(x, base, x, base - 60 * s, 7 * s), C['wood_sh'], ow=3)
    c.blob(Circle(x, base - 78 * s, 34 * s), crown, crown_sh, ow=3.5, off=(-6, -6))
    c.blob(Circle(x - 22 * s, base - 60 * s, 22 * s), crown, crown_sh, ow=3.5, off=(-5, -5))
    c.blob(Circle(x + 24 * s, base - 62 * s, 24 * s), crown, crown_sh, ow=3.5, off=(-5, -5))


def pine(c, x, base, s, col, col_sh):
    c.fill(Seg(x, base, x, base - 24 * s, 6 * s), hexc('#3b2c2a'), ow=3)
    for k, (wd, y0) in enumerate(((46, 24), (36, 62), (26, 96))):
        tri = Offset(Poly([(x - wd * s, base - y0 * s), (x, base - (y0 + 56) * s), (x + wd * s, base - y0 * s)]), 3)
        c.fill(tri, col if k % 2 == 0 else col_sh, ow=3.5)


def tower(c, x, base, wd, ht, col, col_sh):
    """A brick tower with battlements."""
    body = Box(x - wd / 2, base - ht, x + wd / 2, base + 6, 3)
    teeth = [Box(x - wd / 2 + i * wd / 4 - 1, base - ht - 16, x - wd / 2 + i * wd / 4 + wd / 8 + 1, base - ht + 2, 2)
             for i in range(4)]
    c.fill(Union(body, *teeth), col, ow=3.5)
    inner = Offset(Union(body, *teeth), -3.5)
    c.fill(Inter(inner, RightOf(x + wd * 0.15)), col_sh, alpha=0.6)
    for row in range(int(ht // 22)):
        y = base - ht + 14 + row * 22
        c.fill(Inter(inner, Box(x - wd / 2, y, x + wd / 2, y + 2.5)), C['mortar'], alpha=0.45)
    c.fill(Box(x - 7, base - ht * 0.55 - 14, x + 7, base - ht * 0.55 + 10, 6), INK, alpha=0.7)


def content_banner(c, theme):
    """The lobby pictures of the groups after the first two (900 x 300)."""
    w, h = c.w, c.h
    if theme == 'autumn':
        sky(c, banner=True)
        for x, base, sc, col in ((120, 300, 1.1, 'orange'), (330, 292, 0.8, 'yellow'), (660, 300, 1.0, 'red'),
                                 (800, 290, 0.75, 'orange')):
            tree(c, x, base, sc, C[col], C[col + '_sh'])
    elif theme == 'towers':
        sky(c, banner=True)
        for x, wd, ht in ((140, 90, 170), (300, 70, 120), (610, 80, 140), (780, 100, 200)):
            tower(c, x, 300, wd, ht, C['brick'], C['brick_sh'])
    elif theme in ('night_pines', 'night_castle'):
        night_sky(c, banner=True, teal=(theme == 'night_castle'))
        if theme == 'night_pines':
            for x, sc in ((90, 1.1), (200, 0.8), (560, 0.9), (700, 1.2), (830, 0.85)):
                pine(c, x, 300, sc, hexc('#2d5a4a'), hexc('#234838'))
        else:
            for x, wd, ht in ((520, 80, 150), (640, 110, 210), (770, 80, 160)):
                tower(c, x, 300, wd, ht, hexc('#5a5f7d'), hexc('#44485f'))
            c.fill(Box(470, 200, 820, 306, 3), hexc('#5a5f7d'), ow=3.5)
    elif theme == 'rescue_night':
        night_sky(c, banner=True)
        top = [(x, 240 + 8 * math.sin(x / 60.0)) for x in range(-8, 909, 6)]
        c.fill(Poly(top + [(908, 308), (-8, 308)]), hexc('#5a3f2b'))
        c.fill(Poly(top + [(x, y + 16) for x, y in top][::-1]), hexc('#4f8f3a'))
        c.fill(Line(top, 2.5), INK)
        with c.at(450 - 100 * 1.15, 138 - 100 * 1.15, sc=1.15):
            mode_rescue(c)
        with c.at(690, 150, rot=-35, sc=1.6, pivot=(40, 40)):
            hand_pickup(c)
    elif theme == 'dusk_towers':
        sky(c, dusk=True, banner=True)
        for x, wd, ht in ((110, 80, 150), (330, 110, 210), (600, 70, 120), (800, 90, 180)):
            tower(c, x, 300, wd, ht, hexc('#9b6a8a'), hexc('#7d5270'))
        c.fill(Box(330, 130, 800, 146, 3), C['wood'], ow=3)
    elif theme in ('challenge_1', 'challenge_2'):
        top, bot = (('#3b2c6e', '#6a4aa8') if theme == 'challenge_1' else ('#6e2c3b', '#a84a5a'))
        vgradient(c, [(0, hexc(top)), (1, hexc(bot))])
        rays(c, w / 2, h * 0.55, w * 0.7, 18, C['gold_lt'], 0.12)
        star_field(c, 30, 11 if theme == 'challenge_1' else 13, 0, h)
        with c.at(w / 2 - 100 * 1.2, h * 0.5 - 100 * 1.2, sc=1.2):
            trophy(c)
        if theme == 'challenge_2':
            for x in (w / 2 - 190, w / 2 + 190):
                c.fill(Star(x, h * 0.55, 34, 15, 5, round_=3), C['gold'], ow=3.5)
    else:
        raise ValueError(theme)
    c.fill(Box(-4, 292, 904, 304), INK, alpha=0.25)


CONTENT_BANNERS = [('Group_03', 'autumn'), ('Group_04', 'towers'), ('Mode2_Group_01', 'night_pines'),
                   ('Mode2_Group_02', 'night_castle'), ('Challenge_Group_01', 'challenge_1'),
                   ('Challenge_Group_02', 'challenge_2'), ('Mode4_Group_02', 'rescue_night'),
                   ('Group_05', 'dusk_towers')]


def content_jobs(add):
    add(Job('Bg/Sky_03', (1080, 1920), night_sky, False, False, opaque=True, dither=True))
    add(Job('Bg/Sky_04', (1080, 1920), night_sky, False, True, opaque=True, dither=True))
    for name, theme in CONTENT_BANNERS:
        add(Job('GroupUIBG/' + name, (900, 300), content_banner, theme, opaque=True, dither=True))


# ---------------------------------------------------------------- the picture list

class Job:
    __slots__ = ('path', 'size', 'fn', 'args', 'pivot', 'border', 'opaque', 'dither')

    def __init__(self, path, size, fn, *args, pivot=None, border=None, opaque=False, dither=False):
        self.path, self.size, self.fn, self.args = path, size, fn, args
        self.pivot, self.border, self.opaque, self.dither = pivot, border, opaque, dither


def jobs():
    J = []
    add = J.append
    part_sizes = {'Head': (100, 100), 'Torso': (80, 110), 'Arm': (28, 90), 'Fist': (56, 56), 'Leg': (30, 80),
                  'ForeArm': (28, 70)}

    def parts(folder, who, names):
        for part in names:
            src = 'ArmHand' if (part == 'Arm' and not who.startswith('Player')) else part
            rig = RIG[part]
            piv = None if rig['pivot'] == (rig['size'][0] / 2, rig['size'][1] / 2) else pivot_frac(part)
            add(Job('%s/%s_%s' % (folder, who, part), part_sizes[part], part_job, who, src, pivot=piv))

    for who in CHARS:
        parts('Char', who, ['Head', 'Torso', 'Arm', 'Fist', 'Leg', 'ForeArm'])
    for who in ENEMIES:
        parts('Enemy', who, ['Head', 'Torso', 'Arm', 'Leg'])
    for who in PERSONS:
        parts('Person', who, ['Head', 'Torso', 'Arm', 'Leg'])
    add(Job('Enemy/Shield_L', (40, 150), shield, 'L'))
    add(Job('Enemy/Shield_R', (40, 150), shield, 'R'))
    add(Job('Enemy/ScareEyes', (70, 40), scare_eyes))
    add(Job('Enemy/Pupil', (14, 14), pupil))
    for f in FACES:
        add(Job('Face/' + f, (100, 100), face, f))
    for n in range(1, 10):
        add(Job('Punch/Punch_%02d' % n, (56, 56), draw_punch, n))
        add(Job('Punch/PunchIcon_%02d' % n, (200, 200), punch_icon, n))
    add(Job('Punch/Missile_01', (200, 200), missile_placeholder))
    add(Job('Punch/Glove_01', (90, 90), glove_pickup))
    add(Job('Punch/Hand_01', (80, 80), hand_pickup))
    add(Job('Punch/Drill_01', (60, 90), drill))
    add(Job('Punch/Rocket_01', (40, 90), rocket))
    for who in CHARS:
        add(Job('Character/' + who, (240, 320), portrait, who))
    add(Job('Character/Player_Silhouette', (240, 320), portrait, 'Player_01', True))
    for n in range(1, 7):
        add(Job('SubObject/SubObject_%02d' % n, (200, 200), subobject, n))
    add(Job('SubObject/SubObject_Silhouette', (200, 200), subobject_silhouette))
    for name, size, fn, args, piv in (
            ('Bomb', (80, 80), bomb, (), None), ('Crate', (100, 100), crate, (), None),
            ('Plank', (400, 40), plank, (), None), ('Beam', (400, 40), beam, (), None),
            ('Stone', (100, 100), stone, (), None), ('Pillar', (60, 300), pillar, (), None),
            ('Barrel', (70, 90), barrel, (), None), ('Ball', (60, 60), ball, (), None),
            ('GroundTile', (200, 200), ground_tile, (), None), ('GroundFill', (200, 200), ground_fill, (), None),
            ('Wall', (60, 400), wall, (), None), ('Spike', (100, 40), spike, (), None),
            ('Platform', (300, 40), platform, (), None), ('ChainLink', (20, 40), chain_link, (), None),
            ('Switch_Off', (80, 40), switch, (False,), [0.5, 0.0]), ('Switch_On', (80, 40), switch, (True,), [0.5, 0.0])):
        add(Job('Prop/' + name, size, fn, *args, pivot=piv))
    for name, size, fn in (('Puff', (64, 64), puff), ('Spark', (32, 32), spark), ('Ring', (128, 128), ring_fx),
                           ('Flash', (128, 128), flash), ('Debris', (24, 24), debris), ('Drop', (24, 32), drop),
                           ('Coin', (40, 40), coin), ('Star', (32, 32), twinkle)):
        add(Job('Effect/' + name, size, fn))
    add(Job('Bg/Sky_01', (1080, 1920), sky, False, opaque=True, dither=True))
    add(Job('Bg/Sky_02', (1080, 1920), sky, True, opaque=True, dither=True))
    add(Job('GroupUIBG/Group_01', (900, 300), group_banner, 1, opaque=True, dither=True))
    add(Job('GroupUIBG/Group_02', (900, 300), group_banner, 2, opaque=True, dither=True))
    add(Job('GroupUIBG/Group_ComingSoon', (900, 300), group_soon, opaque=True, dither=True))
    add(Job('UI/Panel', (120, 120), panel, False, border=[36, 36, 36, 36]))
    add(Job('UI/Panel_Dark', (120, 120), panel, True, border=[36, 36, 36, 36]))
    for col in ('Green', 'Yellow', 'Blue', 'Red', 'Grey'):
        base = {'Green': ('#5cc454', '#3f9a3c'), 'Yellow': ('#f7c948', '#d9a22a'), 'Blue': ('#4a90e2', '#326fc0'),
                'Red': ('#e8573f', '#bf3d2a'), 'Grey': ('#a3a9b5', '#7f8593')}[col]
        add(Job('UI/Button_' + col, (160, 120), button, hexc(base[0]), hexc(base[1]), border=[40, 40, 40, 40]))
    add(Job('UI/Circle_Button', (120, 120), circle_button))
    add(Job('UI/Star_On', (160, 160), star_pic, 160, True))
    add(Job('UI/Star_Off', (160, 160), star_pic, 160, False))
    add(Job('UI/Star_Small_On', (48, 48), star_pic, 48, True))
    add(Job('UI/Star_Small_Off', (48, 48), star_pic, 48, False))
    for name in ICONS:
        add(Job('UI/Icon_' + name, (96, 96), icon, name))
    add(Job('UI/Joystick_Bg', (300, 300), joystick_bg))
    add(Job('UI/Joystick_Handle', (140, 140), joystick_handle))
    add(Job('UI/Finger', (120, 140), finger, pivot=[0.4, 0.914]))
    add(Job('UI/Launch_Slot', (60, 60), launch_slot))
    add(Job('UI/Hp_Bg', (120, 20), hp_bg, border=[10, 10, 10, 10]))
    add(Job('UI/Hp_Fill', (120, 20), hp_fill, border=[9, 9, 9, 9]))
    add(Job('UI/Loading_Bg', (1080, 1920), loading_bg, opaque=True))
    add(Job('UI/Logo', (800, 300), logo))
    add(Job('UI/Bubble', (200, 120), bubble, border=[72, 50, 32, 32]))
    add(Job('UI/Badge', (40, 40), badge))
    add(Job('UI/Tip_Bg', (900, 110), tip_bg, border=[56, 54, 56, 54]))
    add(Job('UI/Shine', (400, 400), shine))
    add(Job('UI/Step_On', (72, 72), step_mark, True))
    add(Job('UI/Step_Off', (72, 72), step_mark, False))
    add(Job('UI/Gauge', (620, 80), gauge_bar))
    add(Job('UI/Ribbon', (720, 150), ribbon, border=[110, 20, 110, 40]))
    add(Job('UI/Check_Box', (80, 80), check_box))
    add(Job('UI/Mode_Unlock', (360, 300), mode_unlock))
    add(Job('Punch/PunchIcon_Silhouette', (200, 200), punch_silhouette))
    add(Job('Character/Princess_01', (240, 320), portrait, 'Princess_01'))
    for n in range(4):
        add(Job('StageSelect_%d' % n, (200, 80), stage_select, n))
    lobby_jobs(add)
    content_jobs(add)
    for who in VISITORS:
        parts('Visitor', who, ['Head', 'Torso', 'Arm', 'Leg', 'ForeArm'])
        add(Job('Visitor/' + who, (240, 320), portrait, who))
    art_base.base_jobs(add, Job)
    import art_ground
    art_ground.ground_jobs(add, Job)
    import art_mechanisms
    art_mechanisms.mechanism_jobs(add, Job, sky, night_sky)
    import art_shop
    art_shop.shop_jobs(add, Job, sys.modules[__name__])
    import art_sky
    art_sky.sky_jobs(add, Job, sys.modules[__name__])
    return J


def shield(c, side):
    """A riot shield seen edge-on-ish; the handle faces the holder (L: holder on the right)."""
    s = Box(4, 3, 36, 147, 12)
    c.fill(s, hexc('#9fd0f0', 0.62), ow=4)
    inner = Offset(s, -c.ol)
    c.fill(Inter(inner, Sub(Offset(s, -c.ol), Offset(s, -7))), C['metal'])
    c.fill(Inter(inner, Seg(12, 40, 26, 20, 3)), WHITE, alpha=0.6)
    c.fill(Inter(inner, Seg(12, 60, 22, 48, 2)), WHITE, alpha=0.5)
    c.fill(Box(8, 88, 32, 96, 2), C['metal_dk'], ow=2.5)
    hx = 34 if side == 'L' else 6
    c.fill(Box(hx - 3, 62, hx + 3, 88, 2), C['dark'], ow=2)


def scare_eyes(c):
    for x in (19, 51):
        c.fill(Ellipse(x, 20, 15, 17.5), WHITE, ow=3.5)
        c.fill(Inter(Offset(Ellipse(x, 20, 15, 17.5), -2.5), Sub(Ellipse(x, 20, 15, 17.5), Move(Ellipse(x, 20, 15, 17.5), -2, -3))),
               hexc('#dfe4ee'))


def pupil(c):
    c.fill(Circle(7, 7, 6.5), INK)
    c.fill(Circle(5, 5, 1.8), WHITE)


def render(job):
    w, h = job.size
    c = Canvas(w, h, bg=(0, 0, 0) if job.opaque else None, ow=OW)
    job.fn(c, *job.args)
    rows, ch = c.to_rgba_bytes(dither=job.dither)
    path = os.path.join(OUT, job.path + '.png')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, w, h, rows, ch)
    side = os.path.join(OUT, job.path + '.sprite.json')
    if job.pivot is not None or job.border is not None:
        meta = {'pivot': job.pivot if job.pivot is not None else [0.5, 0.5], 'pixelsPerUnit': 100}
        if job.border is not None:
            meta['border'] = job.border
        with open(side, 'w') as fh:
            fh.write(json.dumps(meta) + '\n')
    elif os.path.exists(side):
        os.remove(side)
    return job.path


def main(argv):
    want = [a for a in argv if not a.startswith('-')]
    todo = [j for j in jobs() if not want or any(wd in j.path for wd in want)]
    if '--list' in argv:
        for j in todo:
            print(j.path)
        return 0
    # big pictures first so the pool's tail is short
    todo.sort(key=lambda j: -j.size[0] * j.size[1])
    t0 = time.time()
    n = 0
    with Pool(min(os.cpu_count() or 4, 16)) as pool:
        for _ in pool.imap_unordered(render, todo):
            n += 1
    print('%d pictures in %.1f s -> %s' % (n, time.time() - t0, OUT))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
