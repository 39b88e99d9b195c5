"""Building blocks of the stage files, shared by the stage modules (stages_*.py) that
make_stages.py gathers. Coordinates are world units (100 pixels a unit, y up); the camera sees
x -5.4..5.4 and y -9.6..9.6 (a taller phone more height, see BEYOND). See README.md ("Writing a stage") for what a layout must allow for.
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
VIEW_TOP = 9.6
# A phone taller than 9:16 keeps the width and sees more height, half of it above the frame and
# half below: the sky's strip (Image/Bg/Sky_NN_Top, 256 pixels) and the ground's earth reach
# this far beyond it, enough for 20:9.
BEYOND = 2.56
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
        {"type": "SpriteRenderer", "sprite": f"@Image/Bg/{sky}", "sortingLayerName": "Background", "sortingOrder": 0}],
        "children": [{"name": "Top", "transform": {"position": pos(0, VIEW_TOP + BEYOND / 2)}, "components": [
            {"type": "SpriteRenderer", "sprite": f"@Image/Bg/{sky}_Top", "sortingLayerName": "Background",
             "sortingOrder": 0}]}]}


def ground():
    """The ground prefab (2 units, grass on top) with earth under it down past the screen's
    edge (a tall phone's too)."""
    fill_h = GROUND_TOP - 2 - (VIEW_BOTTOM - BEYOND)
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




# ---- harder enemies, pickups, jointed structures ----------------------------------------------

def tough(node, hp):
    """An enemy node with `hp` hit points (a bar over its head; each blast takes one)."""
    node = dict(node)
    node["components"] = [{"type": "Enemy", "maxHP": hp}]
    return node


def glove(name, x, y):
    """The glove pickup, floating with its centre at (x, y): a fist that flies through it
    becomes a glove (a bigger fist and a bigger blast) for the rest of its flight."""
    return {"prefab": "Prefab/Weapon/Pickup_Glove", "name": name, "transform": {"position": pos(x, y)}}


def hinge(anchor, limits=None, connected=None, break_torque=None):
    """A hinge component: `anchor` in the piece's own units, tied to the world (or to the
    body of `connected`, a node name); `limits` (min, max) in degrees from the starting pose,
    counter-clockwise positive."""
    c = {"type": "HingeJoint2D", "anchor": [r(anchor[0]), r(anchor[1])]}
    if connected:
        c["connectedBody"] = f"#{connected}"
    if limits is not None:
        c["useLimits"] = True
        c["limits"] = {"min": limits[0], "max": limits[1]}
    if break_torque is not None:
        c["breakTorque"] = break_torque
    return c


def trapdoor(name, x_hinge, x_free, top, limits=None):
    """A plank (4 long) from x_hinge to x_free with its top at `top`, hinged to the world at
    the x_hinge end: it stays level only while something holds its free end up (it may swing
    down by 90 degrees, never up)."""
    assert abs(abs(x_free - x_hinge) - PLANK[0]) < 1e-6, (name, x_hinge, x_free)
    side = -1 if x_hinge < x_free else 1  # which end of the plank the hinge is at
    if limits is None:
        limits = (-90, 0) if side < 0 else (0, 90)
    return {"prefab": "Prefab/Prop/Plank", "name": name,
            "transform": {"position": pos((x_hinge + x_free) / 2, top - PLANK[1] / 2)},
            "components": [hinge((side * PLANK[0] / 2, 0), limits=limits)],
            "children": [{"name": "Pin", "transform": {"position": pos(side * (PLANK[0] / 2 - 0.12), 0), "scale": [0.4, 0.4, 1]},
                          "components": [{"type": "SpriteRenderer", "sprite": "@Image/Prop/Ball",
                                          "sortingLayerName": "Default", "sortingOrder": 2}]}]}


def hanging_bomb(name, x, anchor_y, length):
    """A bomb hanging on a chain of `length` from a point of the ceiling at (x, anchor_y)."""
    links = max(1, int(round(length / 0.4)))
    chain = [{"name": f"Link_{i + 1}", "transform": {"position": pos(0, BOMB_R + 0.2 + 0.4 * i)},
              "components": [{"type": "SpriteRenderer", "sprite": "@Image/Prop/ChainLink",
                              "sortingLayerName": "Default", "sortingOrder": -1}]} for i in range(links)]
    return {"prefab": "Prefab/Prop/Bomb", "name": name,
            "transform": {"position": pos(x, anchor_y - length - BOMB_R)},
            "components": [{"type": "DistanceJoint2D", "anchor": [0, r(BOMB_R)],
                            "connectedAnchor": [r(x), r(anchor_y)], "autoConfigureConnectedAnchor": False,
                            "autoConfigureDistance": False, "distance": r(length)}],
            "children": chain}


def pillar(name, x, bottom, top):
    """A static stone pillar 0.6 wide from `bottom` to `top`."""
    h = top - bottom
    return {"name": name, "layer": "Ground", "transform": {"position": pos(x, (bottom + top) / 2)},
            "components": [
                {"type": "BoxCollider2D", "size": [0.6, r(h)], "friction": 0.7},
                {"type": "SpriteRenderer", "sprite": "@Image/Prop/Pillar", "sortingLayerName": "Ground",
                 "sortingOrder": 1, "drawMode": "Tiled", "size": [0.6, r(h)]}]}


def plank_body(name, x0, x1, top, components=(), children=()):
    """A loose plank from x0 to x1 (any length) with its top at `top`, made here rather than
    from the prefab so that it can carry several joints."""
    w = x1 - x0
    return {"name": name, "layer": "Structure", "transform": {"position": pos((x0 + x1) / 2, top - PLANK[1] / 2)},
            "components": [{"type": "Rigidbody2D", "mass": r(0.2 * w), "angularDrag": 0.5},
                           {"type": "BoxCollider2D", "size": [r(w), PLANK[1]], "friction": 0.5},
                           {"type": "SpriteRenderer", "sprite": "@Image/Prop/Plank", "sortingLayerName": "Default",
                            "sortingOrder": 0, "drawMode": "Sliced", "size": [r(w), PLANK[1]]}] + list(components),
            "children": list(children)}


def chain_links(name, x_local, bottom_local, length):
    """Chain links drawn upwards from a point of a piece (they move with it)."""
    links = max(1, int(round(length / 0.4)))
    return [{"name": f"{name}_{i + 1}", "transform": {"position": pos(x_local, bottom_local + 0.2 + 0.4 * i)},
             "components": [{"type": "SpriteRenderer", "sprite": "@Image/Prop/ChainLink",
                             "sortingLayerName": "Default", "sortingOrder": -1}]} for i in range(links)]


def swing(name, x0, x1, top, anchor_y):
    """A plank from x0 to x1 (top at `top`) hanging from the ceiling at `anchor_y` on two
    chains, 0.2 in from its ends."""
    w = x1 - x0
    length = anchor_y - top
    joints, links = [], []
    for k, ax in enumerate((-w / 2 + 0.2, w / 2 - 0.2)):
        joints.append({"type": "DistanceJoint2D", "anchor": [r(ax), r(PLANK[1] / 2)],
                       "connectedAnchor": [r((x0 + x1) / 2 + ax), r(anchor_y)], "autoConfigureConnectedAnchor": False,
                       "autoConfigureDistance": False, "distance": r(length)})
        links += chain_links(f"Link{'LR'[k]}", ax, PLANK[1] / 2, length)
    return plank_body(name, x0, x1, top, joints, links)


def cell(name, x0, x1, roof_bottom, side="left", wall_bottom=None, rows=2):
    """A roof (steel, `rows` beams) over x0..x1 with its underside at `roof_bottom`, and a brick
    wall hanging from it on one side down to `wall_bottom`: with an enemy under it, the way in
    is closed from above and from that side."""
    parts = [ledge(f"{name}_Roof", x0, x1, roof_bottom + 0.4 * rows, rows=rows)]
    if wall_bottom is not None:
        wx0 = x0 if side == "left" else x1 - 0.6
        h = roof_bottom - wall_bottom
        h = round(h / 0.5) * 0.5
        parts.append(block(f"{name}_Wall", wx0, roof_bottom - h, wx0 + 0.6, roof_bottom))
    return parts


# ---- pieces the stages share ------------------------------------------------------------------

def propped_trapdoor(x_post, x_hinge, x_free, top, post_bottom=GROUND_TOP, bomb_name="Bomb"):
    """A trapdoor (see trapdoor) whose free end rests on a bomb on a stone post at `x_post`:
    a blow to the bomb drops the door and whoever stands on it."""
    post_top = top - PLANK[1] - 2 * BOMB_R
    return [pillar("Post", x_post, post_bottom, post_top), bomb(bomb_name, x_post, post_top),
            trapdoor("Door", x_hinge, x_free, top)]


def loose_bridge(top, x_post=1.7, x_plank=3.4, ledge_x=(4.8, 5.4), post_bottom=GROUND_TOP):
    """A loose plank laid from a stone post to a ledge (two beams), its top at `top`: any blow
    to the plank throws off what stands on it."""
    return [pillar("Post", x_post, post_bottom, top), ledge("Ledge", ledge_x[0], ledge_x[1], top, rows=2),
            plank("Bridge", x_plank, top)]


def chimney_room(floor, roof_gap):
    """A closed room on a brick base whose floor is at `floor`, walled on the left, under a steel
    roof with a chimney gap from roof_gap[0] to roof_gap[1]: the only way in is down the gap."""
    return [block("Base", -1.6, GROUND_TOP, 5.6, floor), block("Room_Wall", -1.6, floor, -1.0, floor + 3.5),
            ledge("Roof_L", -1.6, roof_gap[0], floor + 4.3, rows=2), ledge("Roof_R", roof_gap[1], 5.4, floor + 4.3, rows=2)]


def bracket_bomb(x0, x1, top, length, x=None):
    """A bomb hanging on a chain of `length` under a one-beam bracket from x0 to x1 (its top at
    `top`), from the bracket's middle or from `x`."""
    return [ledge("Bracket", x0, x1, top, rows=1),
            hanging_bomb("Bomb", (x0 + x1) / 2 if x is None else x, top - 0.4, length)]
