"""Pictures of switches, mechanisms, fire and water, in the flat style of make_art.py (imported
by it).

    Mech/Button_Base, Button_Cap   a push button: the plate, and its cap (light grey: the prefab
                                   tints it red, and green while pressed)
    Mech/Lever_Base, Lever_Handle  a lever: the block and the handle (pivot at its foot)
    Mech/Door, Mech/Hatch          steel slabs with hazard stripes, tiled along their length
    Mech/TrapPlatform              a platform held by nothing but a switch (3 x 0.4)
    Mech/Motor_Bar, Motor_Hub      the motor's turning bar (3.6 x 0.3) and its gear hub
    Mech/Launcher                  a rocket launcher's tube on its foot (0.6 x 1), open at the top
    Prop/Logs                      the log pile under a fire
    Prop/WaterFill, Prop/WaterTop  still water: its body (tiled both ways) and its surface (tiled
                                   along)
    Effect/Flame                   a flame tongue, white to yellow, for the fire's particles
    GroupUIBG/Group_06, Mode2_Group_03, Mode4_Group_03   the lobby pictures of the mechanism,
                                   water-works and fire-rescue groups (900 x 300, over the skies of
                                   make_art.py, which it hands in)

Canvas coordinates are pixels with y down; 100 pixels a world unit.
"""
import math

from artlib import INK, Box, Circle, Ellipse, Inter, Line, Offset, Poly, Ring, Seg, Star, Sub, Union, darker, hexc, \
    smoothstep

METAL, METAL_SH, METAL_DK = hexc('#b9c3d1'), hexc('#939eb0'), hexc('#6f7a91')
DARK, DARK_LT = hexc('#2b3447'), hexc('#3c4760')
YELLOW, YELLOW_SH = hexc('#f7c948'), hexc('#dca72b')
WOOD, WOOD_SH, WOOD_LT = hexc('#c98b4f'), hexc('#a86d36'), hexc('#e0a86a')
WATER, WATER_SH = hexc('#6cc6f0'), hexc('#3fa3d6')
WHITE = hexc('#ffffff')
CAP, CAP_SH = hexc('#f4f6fa'), hexc('#c9ced8')


def button_base(c):
    plate = Box(3, 2, 87, 14, (5, 5, 2, 2))
    c.blob(plate, METAL_SH, METAL_DK, off=(-2, -2))
    for x in (12, 78):
        c.fill(Circle(x, 8, 2.2), DARK)


def button_cap(c):
    cap = Box(4, 3, 56, 26, (10, 10, 2, 2))
    c.blob(cap, CAP, CAP_SH, off=(-4, -3), hi=(1, 1, 1, 0.7), hi_shape=Box(11, 7, 30, 11, 2))


def lever_base(c):
    block = Box(3, 4, 67, 22, (8, 8, 2, 2))
    c.blob(block, DARK_LT, DARK, off=(-2, -2))
    c.fill(Ellipse(35, 8, 9, 4), INK)
    c.fill(Circle(35, 8, 3.5), METAL_DK)


def lever_handle(c):
    # The foot at the bottom (pivot), the knob at the top.
    c.fill(Box(4, 14, 12, 78, 3), METAL, ow=2)
    c.fill(Box(6.5, 18, 8.5, 74, 1), (1, 1, 1, 0.5))
    knob = Circle(8, 10, 7.5)
    c.blob(knob, hexc('#e5483d'), hexc('#bf3329'), ow=3, off=(-2, -2), hi=(1, 1, 1, 0.6), hi_shape=Circle(6, 8, 2))


def hazard(c, shape, w, h, along_x):
    """A steel slab with a diagonal yellow and black band across its middle."""
    c.blob(shape, METAL_SH, METAL_DK, off=(-3, -3))
    inner = Offset(shape, -c.ol)
    if along_x:
        band = Box(0, h * 0.3, w, h * 0.7)
        stripes = [Poly([(x, h), (x + 10, h), (x + 20, 0), (x + 10, 0)]) for x in range(-20, w + 20, 20)]
    else:
        band = Box(w * 0.25, 0, w * 0.75, h)
        stripes = [Poly([(0, y), (w, y - 18), (w, y - 8), (0, y + 10)]) for y in range(-20, h + 40, 20)]
    c.fill(Inter(inner, band), YELLOW)
    c.fill(Inter(Inter(inner, band), Union(*stripes)), DARK)


def door(c):
    # 60 x 100, tiled upwards: each tile a panel with a rivet at each corner.
    w, h = 60, 100
    s = Box(2, 1, w - 2, h - 1, 3)
    hazard(c, s, w, h, False)
    for x, y in ((9, 8), (w - 9, 8), (9, h - 8), (w - 9, h - 8)):
        c.fill(Circle(x, y, 2.4), METAL_DK, ow=1.5)


def hatch(c):
    # 100 x 30, tiled sideways.
    w, h = 100, 30
    s = Box(1, 2, w - 1, h - 2, 3)
    hazard(c, s, w, h, True)
    for x in (8, w - 8):
        c.fill(Circle(x, h / 2, 2.4), METAL_DK, ow=1.5)


def trap_platform(c):
    w, h = 300, 40
    p = Box(3, 3, w - 3, h - 3, 8)
    c.blob(p, WOOD, WOOD_SH, off=(-4, -5), hi=WOOD_LT, hi_shape=Box(10, 7, w - 10, 12, 3))
    inner = Offset(p, -c.ol)
    for k in range(0, w, 40):
        c.fill(Inter(inner, Poly([(k, h), (k + 14, h), (k + 34, 0), (k + 20, 0)])), YELLOW, alpha=0.9)
    for x in (14, w - 14):
        c.fill(Circle(x, h / 2, 3), METAL_DK, ow=1.5)


def motor_bar(c):
    w, h = 360, 30
    bar = Box(2, 2, w - 2, h - 2, 10)
    c.blob(bar, hexc('#e8603c'), hexc('#c44a29'), off=(-3, -3), hi=(1, 1, 1, 0.4), hi_shape=Box(14, 6, w - 14, 10, 2))
    for x in (20, w - 20):
        c.fill(Circle(x, h / 2, 4), METAL, ow=2)


def motor_hub(c):
    gear = Star(30, 30, 28, 22, 10, round_=1.5)
    c.blob(gear, METAL, METAL_SH, ow=3.5, off=(-3, -3))
    c.fill(Circle(30, 30, 12), METAL_DK, ow=3)
    c.fill(Circle(30, 30, 4.5), INK)


def launcher(c):
    # 60 x 100, its foot at the bottom: a steel tube with a hazard band, open at the top.
    foot = Box(2, 80, 58, 98, (4, 4, 3, 3))
    c.blob(foot, DARK_LT, DARK, off=(-2, -2))
    tube = Box(12, 4, 48, 84, (6, 6, 2, 2))
    c.blob(tube, METAL, METAL_SH, ow=3.5, off=(-4, -3), hi=(1, 1, 1, 0.35), hi_shape=Box(17, 12, 21, 74, 2))
    c.fill(Box(12, 44, 48, 56, 1), YELLOW, ow=2.5)
    c.fill(Ellipse(30, 7, 14, 4), INK)
    for x in (9, 51):
        c.fill(Circle(x, 89, 2.4), METAL_DK, ow=1.5)


def logs(c):
    # 140 x 40: two logs crossed over a bed of embers.
    c.fill(Ellipse(70, 33, 62, 7), hexc('#e5483d'), alpha=0.85, soft=3)
    for x0, y0, x1, y1 in ((8, 34, 118, 16), (22, 16, 132, 34)):
        log = Seg(x0, y0, x1, y1, 8)
        c.blob(log, WOOD_SH, darker(WOOD_SH), ow=3.5, off=(-2, -2))
        c.fill(Circle(x1, y1, 5.5), WOOD_LT, ow=2.5)
        c.fill(Ring(x1, y1, 2.6, 0.9), WOOD_SH)


def water_fill(c):
    # Uniform and a little translucent, with faint light streaks; tiles both ways.
    c.fill(Box(0, 0, 100, 100), WATER_SH, alpha=0.8)
    for x, y, l in ((12, 20, 22), (58, 46, 30), (30, 78, 18), (80, 88, 14)):
        c.fill(Seg(x, y, x + l, y, 1.6), WHITE, alpha=0.25)


def water_top(c):
    # 100 x 16: the surface's lighter band with a wave on top; tiles sideways.
    k = 2 * math.pi / 100
    top = [(x, 5 + 2.2 * math.sin(k * 2 * x)) for x in range(-4, 105, 4)]
    c.fill(Poly(top + [(104, 16), (-4, 16)]), WATER, alpha=0.9)
    c.fill(Line(top, 1.6), WHITE, alpha=0.85)


def flame(c):
    # 48 x 64: a soft teardrop, white at the heart, pointing up.
    def paint(x, y):
        r = math.hypot((x - 24) / 20.0, (y - 42) / 20.0)
        heat = clamp(1.0 - r)
        return (1.0, 0.85 + 0.15 * heat, 0.55 + 0.45 * heat, 1.0)

    body = Union(Circle(24, 44, 17), Poly([(7.5, 40), (40.5, 40), (24, 2)]))
    c.fill(body, paint, soft=4)


def clamp(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def banner(c, theme, sky, night_sky):
    """A group's lobby picture: a sky of make_art.py and the group's machinery on a ground line."""
    w, h = c.w, c.h
    if theme == 'gears':
        sky(c, banner=True)
        for x, y, r, rot in ((210, 190, 70, 0), (318, 232, 44, 9), (690, 200, 60, 4)):
            gear = Star(x, y, r, r * 0.8, 12, rot=rot, round_=2)
            c.blob(gear, METAL, METAL_SH, ow=3.5, off=(-5, -5))
            c.fill(Circle(x, y, r * 0.42), METAL_DK, ow=3)
            c.fill(Circle(x, y, r * 0.14), INK)
        # A lever and a button on the ground line.
        c.fill(Seg(480, 282, 528, 200, 6), METAL, ow=2.5)
        c.blob(Circle(530, 196, 14), hexc('#e5483d'), hexc('#bf3329'), ow=3, off=(-3, -3))
        c.blob(Box(450, 270, 510, 292, (8, 8, 2, 2)), DARK_LT, DARK, off=(-2, -2))
        c.blob(Box(790, 262, 846, 280, (10, 10, 2, 2)), hexc('#4cb05a'), hexc('#3a8f47'), off=(-3, -2))
        c.blob(Box(776, 278, 860, 292, (5, 5, 2, 2)), METAL_SH, METAL_DK, off=(-2, -2))
    elif theme == 'water':
        night_sky(c, banner=True)
        # A water tower pouring onto the ground.
        c.fill(Box(560, 60, 780, 170, 8), hexc('#c9694a'), ow=4)
        c.fill(Box(576, 76, 764, 154, 4), WATER_SH, ow=3)
        c.fill(Box(576, 76, 764, 96, 4), WATER)
        for x in (590, 750):
            c.fill(Box(x - 6, 170, x + 6, 300, 2), METAL_DK, ow=2.5)
        fall = Union(Box(640, 170, 700, 250, 6), Ellipse(670, 262, 120, 26))
        c.fill(fall, WATER, ow=3, alpha=0.95)
        for x, y in ((560, 240), (790, 236), (610, 214), (740, 212)):
            c.fill(Circle(x, y, 9), WATER, ow=2.5)
        c.fill(Box(-4, 282, 904, 304), WATER_SH, alpha=0.9)
        for x, y, l in ((80, 292, 60), (300, 288, 80), (820, 294, 50)):
            c.fill(Seg(x, y, x + l, y, 2), WHITE, alpha=0.5)
    else:  # 'fire'
        night_sky(c, banner=True, teal=True)
        for x, s in ((230, 1.0), (420, 0.7), (660, 1.2)):
            tongue = Union(Circle(x, 250 - 20 * s, 44 * s), Poly([(x - 42 * s, 240 - 20 * s), (x + 42 * s, 240 - 20 * s),
                                                                  (x + 6 * s, 120 - 60 * s)]))
            c.fill(tongue, hexc('#f3923a'), ow=3.5)
            c.fill(Offset(tongue, -14 * s), YELLOW)
            c.fill(Offset(tongue, -28 * s), hexc('#fff2a8'))
        for x0, x1 in ((150, 310), (370, 470), (560, 760)):
            c.fill(Seg(x0, 290, x1, 276, 9), WOOD_SH, ow=3)
        # A drop falling onto the flames.
        d = Union(Circle(820, 150, 34), Poly([(786, 140), (854, 140), (820, 70)]))
        c.blob(d, WATER, WATER_SH, ow=3.5, off=(-6, -6))
    c.fill(Box(-4, 292, 904, 304), INK, alpha=0.25)


def mechanism_jobs(add, Job, sky=None, night_sky=None):
    for name, size, fn, pivot in (
            ('Mech/Button_Base', (90, 16), button_base, [0.5, 0.0]),
            ('Mech/Button_Cap', (60, 28), button_cap, None),
            ('Mech/Lever_Base', (70, 24), lever_base, [0.5, 0.0]),
            ('Mech/Lever_Handle', (16, 80), lever_handle, [0.5, 0.05]),
            ('Mech/Door', (60, 100), door, None),
            ('Mech/Hatch', (100, 30), hatch, None),
            ('Mech/TrapPlatform', (300, 40), trap_platform, None),
            ('Mech/Motor_Bar', (360, 30), motor_bar, None),
            ('Mech/Motor_Hub', (60, 60), motor_hub, None),
            ('Mech/Launcher', (60, 100), launcher, [0.5, 0.0]),
            ('Prop/Logs', (140, 40), logs, None),
            ('Prop/WaterFill', (100, 100), water_fill, None),
            ('Prop/WaterTop', (100, 16), water_top, None),
            ('Effect/Flame', (48, 64), flame, None)):
        add(Job(name, size, fn, pivot=pivot))
    if sky and night_sky:
        for name, theme in (('Group_06', 'gears'), ('Mode2_Group_03', 'water'), ('Mode4_Group_03', 'fire')):
            add(Job('GroupUIBG/' + name, (900, 300), banner, theme, sky, night_sky, opaque=True, dither=True))
