"""Building blocks of rescue and digging stages (imported by stages_mode1_group5.py and
stages_mode4_group1.py): breakable ground with its rim, caves cut into it when the stage
loads, persons to rescue and the hand and drill pickups.

Breakable ground (Prefab/Prop/BreakableGround) is drawn from its top left corner with the
ground picture, whose top quarter unit is the grass over the earth, so the surface lies about
0.27 below a block's top edge: stand things on `surface(top)`. Every fist, head, glove and
rocket blast cuts a hole into it (the fist's about 0.6 in radius), a drill digs a tunnel 0.9
wide all along its flight, and a part cut loose falls as a body of its own.
"""
from stagekit import GROUND_TOP, SOLE, pos, r

# The grass edge of the picture lies this far below a breakable block's top (0.26 + the line).
SURFACE_DROP = 0.29
# How far outside the ground its rim lies: a drill leaving the ground crosses it and its dust
# stops; entering, it crosses the rim before the ground, so the dust is not stopped at once.
RIM_GAP = 0.35


def surface(top):
    return top - SURFACE_DROP


def breakable_ground(name, x0, y0, x1, y1, caves=(), anchor="Sides", rim=("top",), backdrop=True):
    """Breakable ground from (x0, y0) to (x1, y1) (its picture's edge; the grass surface is at
    surface(y1)). `name` must contain "Ground" for the stage's ground picture to reach it.
    `caves`: boxes (x0, y0, x1, y1) cut out of it when the stage loads (pockets for buried
    things; their floors are flat). `rim`: the sides that get a rim ("top", "left", "right",
    "bottom"), where a drill leaves the ground into the open. `backdrop`: dark earth behind it
    (not for ground that may fall: the backdrop would stay where it was)."""
    assert "Ground" in name
    w, h = x1 - x0, y1 - y0
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    children = []
    for i, (a, b, c, d) in enumerate(caves):
        children.append({"name": f"Cave_{i + 1}", "transform": {"position": pos((a + c) / 2 - cx, (b + d) / 2 - cy)},
                         "components": [{"type": "ExplosionStamp", "shape": "Box", "size": [r(c - a), r(d - b)],
                                         "stampOnEnable": True}]})
    node = {"prefab": "Prefab/Prop/BreakableGround", "name": name, "transform": {"position": pos(cx, cy)},
            "components": [{"type": "SpriteRenderer", "size": [r(w), r(h)]},
                           {"type": "DestructibleSprite", "anchor": anchor}],
            "children": children}
    # Behind it, dark earth: what is dug out shows as a cave, not as sky. It ends a little
    # inside the ground's open sides, so the cut edge of the ground still shows against the sky.
    inset = {side: (0.12 if side in rim else 0.0) for side in ("left", "right", "bottom")}
    bx0, bx1, by0, by1 = x0 + inset["left"], x1 - inset["right"], y0 + inset["bottom"], surface(y1) - 0.12
    back = {"name": f"{name}_Backdrop", "layer": "Ground", "transform": {"position": pos((bx0 + bx1) / 2, (by0 + by1) / 2)},
                "components": [{"type": "SpriteRenderer", "sprite": "@Image/Prop/GroundFill", "sortingLayerName": "Ground",
                                "sortingOrder": -1, "drawMode": "Tiled", "size": [r(bx1 - bx0), r(by1 - by0)],
                                "color": "#3b2a1eff"}]}
    out = [back, node] if backdrop else [node]
    g = RIM_GAP
    top = surface(y1) + g
    edges = {"top": [[x0 - g, top], [x1 + g, top]], "bottom": [[x0 - g, y0 - g], [x1 + g, y0 - g]],
             "left": [[x0 - g, y0 - g], [x0 - g, top]], "right": [[x1 + g, y0 - g], [x1 + g, top]]}
    for side in rim:
        a, b = edges[side]
        out.append({"name": f"{name}_Rim_{side.capitalize()}", "tag": "GroundOutline", "layer": "Ground",
                    "components": [{"type": "EdgeCollider2D", "points": [[r(a[0]), r(a[1])], [r(b[0]), r(b[1])]],
                                    "isTrigger": True}, {"type": "GroundOutline"}]})
    return out


def person(name, x, floor=GROUND_TOP, princess=False):
    kind = "Princess_01" if princess else "Person_01"
    return {"prefab": f"Prefab/Person/{kind}", "name": name, "transform": {"position": pos(x, floor + SOLE)}}


def hand(name, x, y):
    """A hand pickup: a fist that flies through it catches the first person it touches and
    carries it home (it shows again after every return while launches remain)."""
    return {"prefab": "Prefab/Weapon/Pickup_Hand", "name": name, "transform": {"position": pos(x, y)}}


def drill(name, x, y):
    """A drill pickup: a fist that flies through it digs through ground and everything solid
    until it meets an enemy, a bomb, a shield, a wall, a person or the player (once a stage)."""
    return {"prefab": "Prefab/Weapon/Pickup_Drill", "name": name, "transform": {"position": pos(x, y)}}


def ground_picture(stage_node, picture):
    """The stage's ground picture (Image/Ground/<picture>), put on its breakable ground at load."""
    stage_node["components"][0]["groundBgName"] = picture
    return stage_node


def floor_wall():
    """A wall under the screen's bottom edge: a drill goes through the ground and everything
    solid, and one aimed downwards must still end its flight somewhere."""
    return {"name": "StageWall_B", "tag": "StageWall", "layer": "Ground", "transform": {"position": pos(0, -9.9)},
            "components": [{"type": "BoxCollider2D", "size": [12, 0.6], "friction": 0.3}, {"type": "StageWall"}]}
