#!/usr/bin/env python3
"""Writes the stage files of mode 1 (group 1) and the test list (Python 3, standard library only).

    python3 tools/stage-check/make_stages.py            # every stage
    python3 tools/stage-check/make_stages.py --check    # exit 1 when a file would change

Output, under assets/Prefab/Stage/:
    Mode_1/Group_1/Stage_1..10    the first ten stages of mode 1
    Mode_Test/Stage_1..3          the debug test list

Each stage is laid out here in world units (the camera sees x -5.4..5.4, y -9.6..9.6; the HUD
covers y > 7.3 and the joystick the bottom quarter, so the ground's top is at y = -4.8 and
play stays between). Pieces are placed on the surface they rest on, so that everything is at
rest when the stage starts. After a change run the stage checker:

    ./build/tools/stage-check/stage-check --stage Mode_1/Group_1/Stage_3 --verbose

The output is deterministic. Edit this script, not the files it writes.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
STAGES = os.path.join(ROOT, "assets", "Prefab", "Stage")
NOTE = "Written by tools/stage-check/make_stages.py; edit the script, not this file."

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


def mode1_stage1():
    """Tutorial: one enemy behind a wall. Launch up, then pull the fist down onto him."""
    return stage("Stage_1", "Sky_01", [
        player(-3.6),
        block("Wall", 1.6, GROUND_TOP, 2.2, -0.8),
        enemy("Enemy_1", 4.4),
    ])


def mode1_stage2():
    """Under the ledge: a ledge shelters the enemy from above and a wall from the left; the fist
    goes over the wall and dives through the gap between them."""
    return stage("Stage_2", "Sky_02", [
        player(-3.6),
        block("Wall", 1.0, GROUND_TOP, 1.6, -0.8),
        ledge("Ledge", 3.0, 5.4, -1.2),
        enemy("Enemy_1", 3.6),
    ])


def mode1_stage3():
    """High and low: one enemy stands on a high shelf behind a parapet of crates, one on the
    ground behind a low wall."""
    return stage("Stage_3", "Sky_01", [
        player(-3.6),
        block("LowWall", 0.8, GROUND_TOP, 1.4, -2.3),
        ledge("Shelf", 2.0, 5.4, 2.0, rows=2),
        crate("Crate_1", 2.5, 2.0),
        crate("Crate_2", 2.5, 3.0),
        enemy("Enemy_Top", 4.3, 2.0),
        enemy("Enemy_Low", 3.9),
    ])


def mode1_stage4():
    """Around the pillar: two enemies and a bomb between them behind a tall pillar; the fist
    goes over the pillar and comes back down onto the bomb."""
    return stage("Stage_4", "Sky_02", [
        player(-3.6),
        block("Pillar", -0.3, GROUND_TOP, 0.3, 3.2),
        enemy("Enemy_1", 1.7),
        bomb("Bomb", 3.0, GROUND_TOP),
        enemy("Enemy_2", 4.3),
    ])


def mode1_stage5():
    """Shield: the enemy's shield faces the door of its shelter; the fist flies over the roof and
    comes down at its unguarded back."""
    return stage("Stage_5", "Sky_01", [
        player(-4.2),
        ledge("Roof", 0.0, 2.8, -0.8),
        block("Lintel", 0.0, -2.7, 0.6, -1.2),
        enemy("Enemy_Shield", 2.4, kind="Enemy_01_ShieldL"),
    ])


def mode1_stage6():
    """Armour: the armoured enemy takes three hits. He waits in a bunker between two bombs; a
    dive through the gap beside the roof sets them off one after the other."""
    return stage("Stage_6", "Sky_02", [
        player(-3.6),
        block("Wall", 0.2, GROUND_TOP, 0.8, 0.2),
        ledge("Roof", 2.6, 5.4, -0.5, rows=2),
        bomb("Bomb_1", 2.2, GROUND_TOP),
        enemy("Enemy_Armour", 3.1, kind="Enemy_02"),
        bomb("Bomb_2", 4.0, GROUND_TOP),
        crate("Crate_1", 4.8, -0.5),
        crate("Crate_2", 4.8, 0.5),
    ])


def mode1_stage7():
    """The window: a tall wall with a window; one enemy under a roof behind it, an alien on the
    roof. Through the window for both: bent down under the roof for the first, levelled out
    over the roof for the alien."""
    return stage("Stage_7", "Sky_01", [
        player(-3.6),
        block("Wall_Low", 0.0, GROUND_TOP, 0.6, -0.8),
        block("Wall_High", 0.0, 0.4, 0.6, 4.4),
        ledge("Roof", 2.4, 5.4, -0.5, rows=2),
        enemy("Enemy_1", 3.4),
        enemy("Enemy_Alien", 4.5, -0.5, kind="Enemy_03"),
    ])


def mode1_stage8():
    """Two storeys: two shielded enemies in a two-storey shelter, both shields towards the
    player; each is reached from behind, the lower one down the gap by the side wall."""
    return stage("Stage_8", "Sky_02", [
        player(-3.6),
        ledge("Roof_Low", 1.0, 4.0, -0.8, rows=2),
        block("Lintel_Low", 1.0, -3.1, 1.6, -1.6),
        enemy("Enemy_Low", 3.2, kind="Enemy_01_ShieldL"),
        ledge("Roof_High", 0.6, 3.0, 3.4, rows=2),
        block("Lintel_High", 0.6, 1.1, 1.2, 2.6),
        enemy("Enemy_High", 2.3, -0.8, kind="Enemy_01_ShieldL"),
    ])


def mode1_stage9():
    """Chimney: three enemies and two bombs share a closed room; the only way in is down its
    chimney onto the first bomb. An alien keeps watch on the roof."""
    return stage("Stage_9", "Sky_01", [
        player(-4.6),
        block("Room_Wall", -1.6, GROUND_TOP, -1.0, -1.3),
        ledge("Roof_L", -1.6, 0.8, -0.5, rows=2),
        ledge("Roof_R", 2.0, 5.4, -0.5, rows=2),
        enemy("Enemy_1", 0.0),
        bomb("Bomb_1", 1.4, GROUND_TOP),
        enemy("Enemy_2", 2.3),
        bomb("Bomb_2", 3.2, GROUND_TOP),
        enemy("Enemy_3", 4.4),
        ball("Ball", 2.6, -0.5),
        enemy("Enemy_Alien", 4.0, -0.5, kind="Enemy_03"),
        barrel("Barrel", 4.95, -0.5),
    ])


def mode1_stage10():
    """Finale: behind a tower, a bunker holds an armoured boss between two bombs and two more
    enemies; down its chimney one punch sets off the lot. A shielded guard on the shelf above
    turns a fist that comes at him from the tower's side; a bomb waits behind him."""
    return stage("Stage_10", "Sky_02", [
        player(-4.6),
        block("Tower", -1.6, GROUND_TOP, -1.0, 2.2),
        ledge("Roof_A", -1.0, 1.4, -0.8, rows=2),
        ledge("Roof_B", 2.6, 5.4, -0.8, rows=2),
        enemy("Enemy_1", 0.6),
        bomb("Bomb_1", 2.0, GROUND_TOP),
        enemy("Enemy_Boss", 2.85, kind="Enemy_02"),
        bomb("Bomb_2", 3.7, GROUND_TOP),
        enemy("Enemy_3", 4.6),
        crate("Crate_1", 4.8, -0.8),
        stone("Stone", 3.9, -0.8),
        ledge("Shelf", 1.6, 5.4, 3.0, rows=2),
        enemy("Enemy_Guard", 3.0, 3.0, kind="Enemy_01_ShieldL"),
        bomb("Bomb_3", 4.7, 3.0),
    ])


# ---- the test list --------------------------------------------------------------------------

def test_stage1():
    """Shooting range: enemies in the open at several heights and distances, and one of each
    loose piece to knock about."""
    return stage("Stage_1", "Sky_01", [
        player(-4.2),
        enemy("Enemy_Near", -1.8),
        platform("Platform_1", 1.2, -1.5),
        enemy("Enemy_Mid", 1.2, -1.5),
        platform("Platform_2", 3.6, 2.0),
        enemy("Enemy_High", 3.6, 2.0),
        enemy("Enemy_Far", 4.2),
        platform("Platform_3", -2.8, 1.0),
        crate("Crate", -3.6, 1.0),
        stone("Stone", -2.6, 1.0),
        ball("Ball", -1.7, 1.0),
        plank("Plank", 1.2, 4.4),
        barrel("Barrel", 0.0, 4.8),
        platform("Platform_4", 1.2, 4.4),
    ], missiles=5)


def test_stage2():
    """Bomb chain: a row of bombs on a shelf links three enemies; one punch sets off all."""
    return stage("Stage_2", "Sky_02", [
        player(-3.6),
        ledge("Shelf", -1.6, 5.4, -1.2, rows=2),
        bomb("Bomb_1", -1.2, -1.2),
        enemy("Enemy_1", -0.3, -1.2),
        bomb("Bomb_2", 0.6, -1.2),
        bomb("Bomb_3", 2.4, -1.2),
        enemy("Enemy_2", 3.3, -1.2),
        bomb("Bomb_4", 4.2, -1.2),
        enemy("Enemy_3", 3.0),
    ])


def test_stage3():
    """Shielded row: shielded enemies on steps, all guarding the player's side."""
    return stage("Stage_3", "Sky_01", [
        player(-4.2),
        enemy("Enemy_1", -1.4, kind="Enemy_01_ShieldL"),
        block("Step_1", 0.6, GROUND_TOP, 2.4, -3.3),
        enemy("Enemy_2", 1.5, -3.3, kind="Enemy_01_ShieldL"),
        block("Step_2", 2.4, GROUND_TOP, 5.4, -1.8),
        enemy("Enemy_3", 4.2, -1.8, kind="Enemy_01_ShieldL"),
    ], missiles=5)


def files():
    out = {}
    mode1 = [mode1_stage1, mode1_stage2, mode1_stage3, mode1_stage4, mode1_stage5,
             mode1_stage6, mode1_stage7, mode1_stage8, mode1_stage9, mode1_stage10]
    for n, make in enumerate(mode1, 1):
        out[f"Mode_1/Group_1/Stage_{n}"] = make()
    for n, make in enumerate([test_stage1, test_stage2, test_stage3], 1):
        out[f"Mode_Test/Stage_{n}"] = make()
    return out


def main():
    check = "--check" in sys.argv[1:]
    changed = []
    for rel, data in sorted(files().items()):
        path = os.path.join(STAGES, rel + ".json")
        text = json.dumps(data, indent=2) + "\n"
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        changed.append(rel)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for rel in changed:
        print(("would change " if check else "wrote ") + rel)
    return 1 if check and changed else 0


if __name__ == "__main__":
    sys.exit(main())
