"""Breakable ground pictures (Image/Ground/): wide tiles drawn in the same flat style as the
rest, imported by make_art.py.

Each picture is 540 x 960 pixels (5.4 x 9.6 units) and tiles seamlessly from left to right.
Breakable ground draws it from its top left corner (a ground object shows the picture's top
rim at its own top edge), so the rim (grass, sand or snow over an ink line) is at the top, then
layers of earth with stones and roots down to the bottom. Above the wavy rim the picture is
transparent: that is the ground's surface, and its collider follows it.
"""
import math
import random

from artlib import INK, Ellipse, Line, Move, Poly, hexc

W, H = 540, 960

# name: (rim colour, rim shade, rim light, earth layers top to bottom, speck colours, stone colours)
GROUNDS = {
    'Ground_01': ('#72c04c', '#5aa33a', '#93d86b', ['#8f6646', '#7b5537', '#654329'], ['#a27752', '#5c3c24'],
                  ('#a4a9b6', '#868c9b')),
    'Ground_02': ('#f2d27a', '#d9b35a', '#fbe6a6', ['#e0a86a', '#c98b4f', '#a86d36'], ['#eabb7f', '#94602f'],
                  ('#d7c3a4', '#b59f7e')),
    'Ground_03': ('#f4f8ff', '#cfdcef', '#ffffff', ['#8c93a6', '#747b8f', '#5f6579'], ['#a3a9b9', '#4f5466'],
                  ('#b9c3d1', '#939eb0')),
}


def wrap(shapes):
    """The same shapes one picture width to either side, so the tile joins itself."""
    out = []
    for s in shapes:
        out += [s, Move(s, -W, 0), Move(s, W, 0)]
    return out


def rim_edge(x, seed):
    """Height of the surface (pixels from the top) along x, periodic in the picture's width."""
    k = 2 * math.pi / W
    return 26 + 6 * math.sin(k * 2 * x + seed) + 4 * math.sin(k * 5 * x + 2 * seed) + 2 * math.sin(k * 9 * x + 1.3)


def ground_picture(c, name):
    rim, rim_sh, rim_lt, layers, specks, stones = GROUNDS[name]
    rim, rim_sh, rim_lt = hexc(rim), hexc(rim_sh), hexc(rim_lt)
    seed = {'Ground_01': 0.4, 'Ground_02': 1.7, 'Ground_03': 2.9}[name]
    top = [(x, rim_edge(x, seed)) for x in range(-8, W + 9, 6)]
    # The earth: bands that darken with depth, their borders wavy.
    band = H / len(layers)
    for i, col in enumerate(layers):
        y0 = i * band
        edge = [(x, y0 + 10 * math.sin(2 * math.pi * 3 * x / W + i)) for x in range(-8, W + 9, 12)] if i else top
        c.fill(Poly(edge + [(W + 8, H + 8), (-8, H + 8)]), hexc(col))
    rnd = random.Random(name)
    # Specks and pebbles, then a few bigger stones and roots, all wrapped at the sides.
    for _ in range(110):
        x, y = rnd.uniform(0, W), rnd.uniform(60, H - 8)
        r = rnd.uniform(3, 8)
        for q in wrap([Ellipse(x, y, r * 1.4, r)]):
            c.fill(q, hexc(specks[rnd.randrange(2)]))
    for _ in range(9):
        x, y = rnd.uniform(0, W), rnd.uniform(120, H - 40)
        r = rnd.uniform(12, 26)
        for q in wrap([Ellipse(x, y, r * 1.3, r)]):
            c.blob(q, hexc(stones[0]), hexc(stones[1]), ow=3, off=(-r * 0.25, -r * 0.25))
    if name == 'Ground_01':
        for _ in range(5):
            x = rnd.uniform(0, W)
            pts = [(x + 14 * math.sin(t * 0.9) + t * rnd.uniform(-2, 2), 40 + t * 11) for t in range(12)]
            for q in wrap([Line(pts, 2.2)]):
                c.fill(q, hexc('#5c3c24'))
    # The rim: a band of grass (sand, snow) over an ink line, with a lighter lip.
    lower = [(x, y + 22) for x, y in top]
    c.fill(Poly(top + lower[::-1]), rim)
    c.fill(Line(lower, 2.2), rim_sh)
    c.fill(Line([(x, y + 4) for x, y in top], 3.0), rim_lt)
    if name == 'Ground_01':
        for k in range(27):
            x = k * 20 + 6
            y = rim_edge(x + 5, seed)
            for q in wrap([Poly([(x, y + 3), (x + 4, y - 7), (x + 7, y + 3)])]):
                c.fill(q, rim_lt)
    c.fill(Line(top, 2.5), INK)


def rescue_banner(c):
    """The lobby picture of mode 4's first group (900 x 300): the day sky over a strip of the
    ground picture, with the rescue mark (the princess in a heart) and a hand reaching for it."""
    import make_art as ma
    ma.sky(c, banner=True)
    top = [(x, 236 + 0.5 * (rim_edge(x, 0.4) - 26)) for x in range(-8, 909, 6)]
    c.fill(Poly(top + [(908, 308), (-8, 308)]), hexc('#7b5537'))
    c.fill(Poly(top + [(x, y + 16) for x, y in top][::-1]), hexc('#72c04c'))
    c.fill(Line(top, 2.5), INK)
    with c.at(450 - 100 * 1.15, 138 - 100 * 1.15, sc=1.15):
        ma.mode_rescue(c)
    with c.at(210, 150, rot=35, sc=1.6, pivot=(40, 40)):
        ma.hand_pickup(c)


def ground_jobs(add, Job):
    for name in GROUNDS:
        add(Job('Ground/' + name, (W, H), ground_picture, name))
    add(Job('GroupUIBG/Mode4_Group_01', (900, 300), rescue_banner, opaque=True, dither=True))
