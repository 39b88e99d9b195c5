"""Building blocks of switch, mechanism, fire and liquid stages (imported by
stages_mode1_group6.py, stages_mode2_group3.py and stages_mode4_group3.py).

Switches (Prefab/Switch/*) fire once when struck: a button by a punch or a blast against it, a
lever when the fist (or a rocket, an enemy, a limp body) passes through it. What they do is
their type, on their targets (nodes of the stage, by name):
    "Ani"                  the targets' clips play: a door slides up, a hatch slides aside;
                           they run back `off_wait` seconds later (3 by default)
    "Move"                 the targets' Transitions begin (a platform moves)
    "Destory"              the targets are removed
    "Bomb"                 the target bombs go off
    "JointDisconnect"      the targets' hinges let go
    "RigBodyTypeDynamic"   the targets fall (a trap platform)
A motor (Prefab/Switch/Motor) starts turning when punched, away from the side it was struck on.
A launcher (Prefab/Switch/Launcher) fired by an Ani switch sends its rocket off straight.

Liquid (Prefab/Liquid/Liquid with Water_Drop children) is a pool of drops, 0.2 across, laid out
here on a square lattice in a box that holds them exactly, so the stage starts at rest: a box's
inside must be a whole number of drops wide. Any drop that reaches an enemy, a person or the
player drowns them; six drops put out a fire (Prefab/Prop/Fire), which burns persons who touch
it. Still water (Prefab/Prop/Water) drowns whoever falls in.
"""
from stagekit import pos, r

DROP = 0.2            # a drop's width (Water_Drop: a circle of radius 0.1)
DOOR_H = 3.0          # Prefab/Switch/Door: 0.6 wide, rises by 2.8
HATCH_W = 3.0         # Prefab/Switch/Hatch: 3 wide, 0.3 thick, slides right by 3
HATCH_T = 0.3
BUTTON_H = 0.3        # a button's height over the surface it sits on


def _targets(names):
    return [f"#{n}" for n in names]


def _effects(own, name, targets, sound):
    """The switch's own sound at itself, and `sound` at each target."""
    out = [{"template": f"@Prefab/Effect/{own}", "transform": f"#{name}"}]
    if sound:
        out += [{"template": f"@Prefab/Effect/{sound}", "transform": f"#{t}"} for t in targets]
    return out


def button(name, x, y, kind="Ani", targets=(), rot=0, off_wait=None, sound=None, **extra):
    """A push button standing on (x, y) (its bottom middle), turned by `rot` degrees (90: on a
    wall facing left, -90: facing right, 180: under a ceiling)."""
    c = {"type": "Switch", "m_switchType": kind, "m_targets": _targets(targets),
         "m_switchEffects": _effects("Switch_Click", name, targets, sound)}
    if off_wait is not None:
        c["switchOffWaitTime"] = off_wait
    c.update(extra)
    node = {"prefab": "Prefab/Switch/Button", "name": name, "transform": {"position": pos(x, y)}, "components": [c]}
    if rot:
        node["transform"]["rotation"] = [0, 0, rot]
    return node


def lever(name, x, y, kind="Ani", targets=(), off_wait=None, sound=None, **extra):
    """A lever standing on (x, y): the fist flies through the unit above it and flips it."""
    c = {"type": "Switch", "m_switchType": kind, "m_targets": _targets(targets),
         "m_switchEffects": _effects("Sound_Lever", name, targets, sound)}
    if off_wait is not None:
        c["switchOffWaitTime"] = off_wait
    c.update(extra)
    return {"prefab": "Prefab/Switch/Lever", "name": name, "transform": {"position": pos(x, y)}, "components": [c]}


def door(name, x, bottom):
    """A steel door 0.6 wide and 3 high standing on `bottom`; opened, it rises by 2.8."""
    return {"prefab": "Prefab/Switch/Door", "name": name, "transform": {"position": pos(x, bottom)}}


def hatch(name, x0, top):
    """A steel hatch from x0 to x0 + 3 with its top at `top`; opened, it slides right by 3 (keep
    that way free, or behind a wall)."""
    return {"prefab": "Prefab/Switch/Hatch", "name": name, "transform": {"position": pos(x0 + HATCH_W / 2, top - HATCH_T / 2)}}


def trap_platform(name, x, top):
    """A 3 x 0.4 platform held in the air until a RigBodyTypeDynamic switch lets it fall."""
    return {"prefab": "Prefab/Switch/TrapPlatform", "name": name, "transform": {"position": pos(x, top - 0.2)}}


def moving_platform(name, x, top, offset, time=1.2):
    """A 3 x 0.4 platform that a Move switch sends by `offset` (dx, dy) over `time` seconds."""
    return {"prefab": "Prefab/Switch/Platform", "name": name, "transform": {"position": pos(x, top - 0.2)},
            "components": [{"type": "Transition", "moves": [
                {"offset": [r(offset[0]), r(offset[1]), 0], "time": time, "ease": "InOutSine"}]}]}


def motor(name, x, y, speed=None, rot=0):
    """A 3.6 long bar turning about (x, y) once punched (degrees a second; left of the hub the
    punch turns it clockwise)."""
    node = {"prefab": "Prefab/Switch/Motor", "name": name, "transform": {"position": pos(x, y)}}
    if rot:
        node["transform"]["rotation"] = [0, 0, rot]
    if speed is not None:
        node["components"] = [{"type": "HingeJoint2D", "motor": {"motorSpeed": speed, "maxMotorTorque": 4000}}]
    return node


def launcher(name, x, y, rot=0):
    """A rocket launcher standing on (x, y) (its foot's bottom middle), turned by `rot` degrees
    (0: the rocket flies up, 90: left, -90: right). Fire it with an Ani switch naming it (a long
    `off_wait`: switched off, the tube would take back a rocket still in flight). The rocket
    flies straight at 10 a second and blows up at the first solid thing it meets: what it
    touches dies, a bomb goes off, and its blast reaches about 0.9 round."""
    node = {"prefab": "Prefab/Switch/Launcher", "name": name, "transform": {"position": pos(x, y)}}
    if rot:
        node["transform"]["rotation"] = [0, 0, rot]
    return node


def fire(name, x, bottom, hp=None):
    """A fire on a log pile standing on `bottom`, its flames 1.2 wide and about 1.2 high."""
    node = {"prefab": "Prefab/Prop/Fire", "name": name, "transform": {"position": pos(x, bottom)}}
    if hp is not None:
        node["components"] = [{"type": "Fire", "maxHp": hp}]
    return node


def water(name, x0, x1, bottom, top):
    """Still water filling x0..x1 from `bottom` to `top`."""
    w, h = x1 - x0, top - bottom
    return {"prefab": "Prefab/Prop/Water", "name": name, "transform": {"position": pos((x0 + x1) / 2, top)},
            "components": [{"type": "BoxCollider2D", "size": [r(w), r(h)], "offset": [0, r(-h / 2)]}],
            "overrides": [
                {"path": "Body", "transform": {"position": pos(0, -h / 2)},
                 "components": [{"type": "SpriteRenderer", "size": [r(w), r(h)]}]},
                {"path": "Top", "components": [{"type": "SpriteRenderer", "size": [r(w), 0.16]}]}]}


# The surface of a pool reaches a little past its drops (about 0.2 at rest: the field of a
# drop's neighbours adds up beyond it), so the pieces that hold still liquid are drawn in front
# of it: the liquid's edge goes behind its tank's brick and steel instead of over them. The
# liquid itself stays in front of the characters (it is drawn at order -10 of "Effect").
IN_FRONT = -5        # brick and steel that hold liquid, and what hides an opened slab
SLAB_IN_FRONT = -6   # a hatch's, door's or trap platform's slab: still behind the brick it slides into


def _front_sprites(node, order):
    for c in node.get("components", []):
        if c.get("type") == "SpriteRenderer":
            c["sortingLayerName"] = "Effect"
            c["sortingOrder"] = order
    for child in node.get("children", []):
        _front_sprites(child, order)


def in_front(node):
    """Draws a block or ledge of the stage (stagekit's block, ledge) in front of the liquid, or
    the slab of a hatch, door or trap platform placed here."""
    sprite = {"type": "SpriteRenderer", "sortingLayerName": "Effect", "sortingOrder": SLAB_IN_FRONT}
    prefab = node.get("prefab", "")
    if prefab in ("Prefab/Switch/Hatch", "Prefab/Switch/Door"):
        node.setdefault("overrides", []).append({"path": "Slab", "components": [sprite]})
    elif prefab == "Prefab/Switch/TrapPlatform":
        node.setdefault("components", []).append(sprite)
    else:
        assert "prefab" not in node, node["name"]
        _front_sprites(node, IN_FRONT)
    return node


def lattice(x0, x1, bottom, rows):
    """Drop centres filling x0..x1 (a whole number of drops wide) in `rows` rows from `bottom`."""
    cols = int(round((x1 - x0) / DROP))
    assert abs(cols * DROP - (x1 - x0)) < 1e-6, (x0, x1)
    return [(x0 + DROP / 2 + DROP * i, bottom + DROP / 2 + DROP * j) for j in range(rows) for i in range(cols)]


def liquid(name, drops, y_min=-5.0, height=10.8, columns=80):
    """A stage's liquid: drops at the given centres and the surface over them, which draws
    liquid between y_min and y_min + height (the grid's cells stay 10.8 / columns wide)."""
    gs = 10.8 / columns
    rows = int(round(height / gs))
    items = [{"prefab": "Prefab/Liquid/Water_Drop", "name": f"Drop_{i + 1}", "transform": {"position": pos(x, y)}}
             for i, (x, y) in enumerate(drops)]
    return {"prefab": "Prefab/Liquid/Liquid", "name": name, "overrides": [
        {"path": "Items", "children": items},
        {"path": "Surface", "components": [{"type": "MetaballRenderer", "bounds": [-5.4, r(y_min), 10.8, r(rows * gs)],
                                            "gridResolution": [columns, rows]}]}]}
