"""Pictures of the shop, the inventory and the skin offer, in the same flat style, imported by
make_art.py: the inventory cells' three backgrounds (sliced), the new-item badge (sliced, its
word is a label), the two store products (the all-items bundle, remove ads) and the skin
offer's burst.

make_art.py calls shop_jobs(add, Job, module) with itself as `module`, for the palette and
the shared pieces (coin, rays, the fist and portrait drawings).
"""
from artlib import INK, Below, Box, Circle, Ellipse, Inter, Offset, Poly, Rot, Seg, Star, Sub, Union, hexc

M = None  # make_art, set by shop_jobs (the worker processes inherit it)


def cell(c, kind):
    """An inventory cell's background: available (light), selected (green), unavailable (grey)."""
    col, sh = {'Available': ('#f4f7fc', '#dfe6f2'), 'Selected': ('#9be07f', '#6cc456'),
               'Unavailable': ('#c3c8d2', '#a8aebb')}[kind]
    b = Box(3, 3, 157, 157, 30)
    c.fill(b, hexc(col), ow=4)
    inner = Offset(b, -c.ol)
    c.fill(Inter(inner, Below(126)), hexc(sh))
    c.fill(Inter(inner, Box(20, 12, 140, 24, 6)), M.WHITE, alpha=0.45)


def badge_new(c):
    """The new-item badge: a red pill; its word is a label over it."""
    b = Box(3, 3, 117, 61, 29)
    c.blob(b, M.C['red'], M.C['red_sh'], ow=3.5, off=(-3, -3), hi=(1, 1, 1, 0.55), hi_shape=Ellipse(30, 17, 12, 4))


def bundle(c):
    """The all-items bundle: a chest spilling gold, a fist and a star, 300 px."""
    C, WHITE = M.C, M.WHITE
    M.rays(c, 150, 150, 148, 16, C['gold_lt'], 0.6)
    # lid behind, open
    lid = Poly([(58, 128), (242, 128), (226, 70), (74, 70)])
    c.blob(Offset(lid, 6), C['wood'], C['wood_sh'], ow=5, off=(-6, -6))
    c.fill(Seg(80, 82, 220, 82, 5), C['wood_lt'])
    # coins and the fist rising out of it
    for x, y, s in ((96, 124, 1.6), (204, 122, 1.6), (132, 112, 1.4), (170, 110, 1.4), (150, 128, 1.7)):
        with c.at(x, y, sc=s, pivot=(20, 20)):
            M.coin(c)
    with c.at(150, 92, sc=0.55, rot=-12, pivot=(100, 100)):
        M.punch_icon(c, 3)
    # the box
    box = Box(54, 140, 246, 246, 18)
    c.blob(box, C['wood'], C['wood_sh'], ow=5, off=(-8, -8))
    c.fill(Inter(Offset(box, -5), Box(0, 140, 300, 160)), C['wood_sh'])
    for x in (96, 204):
        c.fill(Box(x - 10, 140, x + 10, 246, 3), C['gold_sh'], ow=3)
    lock = Box(132, 168, 168, 206, 8)
    c.blob(lock, C['gold'], C['gold_sh'], ow=4, off=(-3, -3))
    c.fill(Circle(150, 184, 5), INK)
    c.fill(Star(236, 70, 26, 11, 5, round_=3), C['gold_lt'], ow=3.5)
    c.fill(Star(62, 86, 16, 7, 5, round_=2), WHITE, ow=3)


def no_ads(c):
    """Remove ads: the "AD" screen struck through, 300 px."""
    C = M.C
    screen = Box(36, 72, 264, 228, 26)
    c.blob(screen, C['yellow'], C['yellow_sh'], ow=5, off=(-10, -10))
    c.fill(Offset(Box(52, 88, 248, 212, 16), 0), C['dark'])
    a = Union(Seg(84, 188, 110, 112, 7), Seg(110, 112, 136, 188, 7), Seg(96, 162, 124, 162, 6))
    c.fill(a, M.WHITE)
    c.fill(Sub(Box(154, 112, 214, 188, (0, 32, 32, 0)), Box(168, 126, 198, 174, (0, 18, 18, 0))), M.WHITE)
    c.fill(Seg(40, 260, 260, 40, 17), C['red'], ow=4.5)


def skin_burst(c):
    """Behind the skin offer's item: a wide golden burst, 400 px."""
    M.rays(c, 200, 200, 198, 20, M.C['gold_lt'], 0.75, width=0.28)
    c.fill(Circle(200, 200, 150), M.C['gold_lt'], alpha=0.4, soft=50)


def shop_jobs(add, Job, module):
    global M
    M = module
    for kind in ('Available', 'Selected', 'Unavailable'):
        add(Job('UI/Cell_' + kind, (160, 160), cell, kind, border=[44, 44, 44, 44]))
    add(Job('UI/Badge_New', (120, 64), badge_new, border=[30, 30, 30, 30]))
    add(Job('UI/Shop_Bundle', (300, 300), bundle))
    add(Job('UI/Shop_NoAds', (300, 300), no_ads))
    add(Job('UI/Skin_Burst', (400, 400), skin_burst))
