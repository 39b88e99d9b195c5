"""The strips over the stage skies (Image/Bg/Sky_NN_Top), imported by make_art.py.

A stage's sky is 1080 x 1920, the layout's 9:16 frame. A taller phone keeps the frame's width
in view and sees more height, half above and half below the frame, so each sky gets a strip
that carries it on upwards: its top colour deepening a little, and what reaches over its top
edge (the day sun's glow, the night's stars). 256 pixels cover a 20:9 phone (the stage files
set the strip right above the sky; the ground's earth reaches as far below).

make_art.py calls sky_jobs(add, Job, module) with itself as `module`, for the sun and stars.
"""
from artlib import hexc

M = None  # make_art, set by sky_jobs (the worker processes inherit it)

TOP_H = 256
SKY_W, SKY_H = 1080, 1920

# sky: (its top colour, what it deepens to at the strip's top, the stars' seed or None, the sun or None)
SKIES = {
    'Sky_01': ('#86c9ee', '#74bbe6', None, True),
    'Sky_02': ('#5f5a9c', '#534d8f', None, False),
    'Sky_03': ('#141a3a', '#0f1430', 103, False),
    'Sky_04': ('#12263d', '#0d1d31', 107, False),
}


def sky_top(c, name):
    top, deep, stars, sun = SKIES[name]
    # The gradient eases into the sky's own top colour, so the join has no edge.
    M.vgradient(c, [(0, hexc(deep)), (1, hexc(top))])
    if stars is not None:
        # As thick as the night sky's own field (90 over its upper 60 %).
        M.star_field(c, round(90 * TOP_H / (SKY_H * 0.6)), stars, 0, TOP_H - 8)
    if sun:
        # The day sky's sun (make_art.sky), seen from the strip: its glow crosses the join.
        w = SKY_W
        M.sun(c, w * 0.8, SKY_H * 0.12 + TOP_H, w * 0.07, hexc('#fff7d6'), w * 0.22)


def sky_jobs(add, Job, module):
    global M
    M = module
    for name in SKIES:
        add(Job('Bg/%s_Top' % name, (SKY_W, TOP_H), sky_top, name, opaque=True, dither=True))

