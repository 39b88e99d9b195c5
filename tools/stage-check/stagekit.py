"""Building blocks of the stage files, shared by the stage modules (stages_*.py) that
make_stages.py gathers. Coordinates are world units (100 pixels a unit, y up); the camera sees
x -5.4..5.4 and y -9.6..9.6. See README.md ("Writing a stage") for what a layout must allow for.
"""
from collections import namedtuple

NOTE = "Written by tools/stage-check/make_stages.py; edit the script, not this file."

# One row of the stage table and the stage file it names: Mode_{mode}/Group_{group}/Stage_{index}.
# `bg` is the group's picture (Image/GroupUIBG/{bg}); `make` returns the stage's root node.
StageDef = namedtuple("StageDef", "mode group index bg make")
# One stage of the debug test list: Mode_Test/Stage_{number}.
TestStageDef = namedtuple("TestStageDef", "number make")

GROUND_TOP = -4.8
VIEW_BOTTOM = -9.6
SOLE = 0.675  # a character's origin (hip) above the bottom of its body

# Sizes of the loose pieces (Prefab/Prop/*): (width, height) of their colliders.
CRATE = 1.0
PLANK = (4.0, 0.4)
STONE_R = 0.48
BALL_R = 0.3
BOMB_R = 0.36
BARREL = (0.66, 0.88)


def r(v):
    """Positions rounded to the centimetre, so the files stay tidy."""
    return round(v + 0.0, 3)


def pos(x, y):
    return [r(x), r(y), 0]


# ---- scenery --------------------------------------------------------------------------------

def background(sky):
    return {"name": "Background", "components": [
        {"type": "SpriteRenderer", "sprite": f"@Image/Bg/{sky}", "sortingLayerName": "Background", "sortingOrder": 0}]}


def ground():
    """The ground prefab (2 units, grass on top) with earth under it down to the screen's edge."""
    fill_h = GROUND_TOP - 2 - VIEW_BOTTOM
    return {"prefab": "Prefab/Prop/Ground", "name": "Ground", "transform": {"position": pos(0, GROUND_TOP - 1)},
            "children": [{"name": "Fill", "transform": {"position": pos(0, -1 - fill_h / 2)}, "components": [
                {"type": "SpriteRenderer", "sprite": "@Image/Prop/GroundFill", "sortingLayerName": "Ground",
                 "sortingOrder": 0, "drawMode": "Tiled", "size": [10.8, r(fill_h)]}]}]}


def stage_walls():
    """The side walls of the prefabs (inner faces on the screen's edges) and a lid just above the
    screen, so that a fist that misses always ends its flight."""
    return [
        {"prefab": "Prefab/Prop/StageWall_L", "name": "StageWall_L"},
        {"prefab": "Prefab/Prop/StageWall_R", "name": "StageWall_R"},
        {"name": "StageWall_T", "tag": "StageWall", "layer": "Ground", "transform": {"position": pos(0, 9.9)},
         "components": [{"type": "BoxCollider2D", "size": [12, 0.6], "friction": 0.3}, {"type": "StageWall"}]},
    ]


def block(name, x0, y0, x1, y1, sprite="Wall"):
    """A static block of brick (or "GroundFill" earth) from (x0, y0) to (x1, y1). Brick is tiled
    from the bottom left in columns 0.6 wide and rows 0.5 high: keep to those steps, so that no
    cut brick shows."""
    w, h = x1 - x0, y1 - y0
    if sprite == "Wall":
        assert abs(w / 0.6 - round(w / 0.6)) < 1e-6 and abs(h / 0.5 - round(h / 0.5)) < 1e-6, (name, w, h)
    return {"name": name, "layer": "Ground", "transform": {"position": pos((x0 + x1) / 2, (y0 + y1) / 2)},
            "components": [
                {"type": "BoxCollider2D", "size": [r(w), r(h)], "friction": 0.7},
                {"type": "SpriteRenderer", "sprite": f"@Image/Prop/{sprite}", "sortingLayerName": "Ground",
                 "sortingOrder": 1, "drawMode": "Tiled", "size": [r(w), r(h)]}]}


def ledge(name, x0, x1, top, rows=1):
    """A steel ledge from x0 to x1 whose top is at `top`, of `rows` beams (0.4 each). The beam
    picture (4 x 0.4) is stretched along its length rather than tiled, so that both ends show.
    Under an enemy use two rows: a fist's blast under a single beam reaches through it."""
    w, thick = x1 - x0, 0.4 * rows
    beams = [{"name": f"Beam_{i + 1}", "transform": {"position": pos(0, thick / 2 - 0.2 - 0.4 * i), "scale": [r(w / 4.0), 1, 1]},
              "components": [{"type": "SpriteRenderer", "sprite": "@Image/Prop/Beam", "sortingLayerName": "Ground",
                              "sortingOrder": 1}]} for i in range(rows)]
    return {"name": name, "layer": "Ground", "transform": {"position": pos((x0 + x1) / 2, top - thick / 2)},
            "components": [{"type": "BoxCollider2D", "size": [r(w), r(thick)], "friction": 0.7}],
            "children": beams}


def platform(name, x, top):
    """The 3 x 0.4 platform prefab with its top at `top`."""
    return {"prefab": "Prefab/Prop/Platform", "name": name, "transform": {"position": pos(x, top - 0.2)}}


# ---- characters -----------------------------------------------------------------------------

def player(x, surface=GROUND_TOP):
    return {"prefab": "Prefab/Character/Player_01", "name": "Player", "transform": {"position": pos(x, surface + SOLE)}}


def enemy(name, x, surface=GROUND_TOP, kind="Enemy_01"):
    return {"prefab": f"Prefab/Enemy/{kind}", "name": name, "transform": {"position": pos(x, surface + SOLE)}}


# ---- loose pieces ---------------------------------------------------------------------------

def crate(name, x, bottom):
    return {"prefab": "Prefab/Prop/Crate", "name": name, "transform": {"position": pos(x, bottom + CRATE / 2)}}


def plank(name, x, bottom, upright=False):
    if upright:
        return {"prefab": "Prefab/Prop/Plank", "name": name,
                "transform": {"position": pos(x, bottom + PLANK[0] / 2), "rotation": [0, 0, 90]}}
    return {"prefab": "Prefab/Prop/Plank", "name": name, "transform": {"position": pos(x, bottom + PLANK[1] / 2)}}


def stone(name, x, bottom):
    return {"prefab": "Prefab/Prop/Stone", "name": name, "transform": {"position": pos(x, bottom + STONE_R)}}


def ball(name, x, bottom):
    return {"prefab": "Prefab/Prop/Ball", "name": name, "transform": {"position": pos(x, bottom + BALL_R)}}


def barrel(name, x, bottom):
    return {"prefab": "Prefab/Prop/Barrel", "name": name, "transform": {"position": pos(x, bottom + BARREL[1] / 2)}}


def bomb(name, x, bottom):
    return {"prefab": "Prefab/Prop/Bomb", "name": name, "transform": {"position": pos(x, bottom + BOMB_R)}}


# ---- stages ---------------------------------------------------------------------------------

def stage(name, sky, parts, missiles=3):
    children = [background(sky), ground()] + stage_walls() + parts
    return {"name": name, "//": NOTE,
            "components": [{"type": "Stage", "player": "#Player", "groundBgName": "", "missileCount": missiles}],
            "children": children}


