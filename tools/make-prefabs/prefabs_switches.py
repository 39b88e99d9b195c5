"""Prefabs of switches and mechanisms (imported by make_prefabs.py): what the fist sets off and
what that moves, and their clips and click sounds.

    Prefab/Switch/Button        a push button that a punch (or a blast) strikes solidly; its cap
                                sinks and turns green while it is on
    Prefab/Switch/Lever         a lever the fist flies through (a trigger): it flips over
    Prefab/Switch/Door          a steel door (3 high) that slides up into the ceiling (a target)
    Prefab/Switch/Hatch         a steel hatch (3 wide) that slides aside (a target)
    Prefab/Switch/Platform      a platform (3 wide) moved by its Transition (a Move target)
    Prefab/Switch/TrapPlatform  a striped platform held still until a switch lets it fall
    Prefab/Switch/Motor         a bar on a motor hub: a punch starts it, turning away from the
                                side it was struck on
    Prefab/Switch/Launcher      a rocket in its tube: a switch (Ani) sends it off along the tube's
                                up axis; it blows up at the first solid thing it meets
    Prefab/Effect/Switch_Click, Sound_Lever, Sound_Door, Sound_Motor, Sound_Launch   a sound (and a
                                spark) where a switch's effect list puts it
    Anim/Button_Press, Lever_Flip, Door_Open, Hatch_Open, Launcher_Fire

A switch's targets and type are set in the stage file, as an override of the nested prefab's
Switch component ("m_targets": ["#Door_1"] names an object of the stage).
"""
import make_prefabs as mp

RED = [0.898, 0.282, 0.239, 1]
GREEN = [0.298, 0.690, 0.353, 1]

# Sizes (world units).
DOOR = (0.6, 3.0)      # a door's slab; it rises by its own height less a lip
HATCH = (3.0, 0.3)     # a hatch's slab; it slides by its own length
DOOR_RISE = 2.8
DOOR_TIME = 0.8
HATCH_TIME = 0.6


def sound(name, clip, life=1.5, spark=False):
    children = []
    if spark:
        children.append(mp.node("Sparks", components=[{
            "type": "ParticleSystem", "looping": False, "duration": 0.2, "playOnAwake": True,
            "startLifetime": [0.15, 0.3], "startSpeed": [1.5, 3], "startSize": [0.08, 0.16],
            "startColor": "#ffe591ff", "gravityModifier": 0.5, "simulationSpace": "World", "maxParticles": 20,
            "texture": "@Image/Effect/Spark", "sortingLayerName": "Effect", "sortingOrder": 2,
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 8}]},
            "shape": {"shapeType": "Circle", "radius": 0.1, "arc": 360}}]))
    return mp.node(name, layer="Effect", components=[
        {"type": "AudioSource", "clip": f"@Sound/{clip}", "playOnAwake": True, "loop": False},
        {"type": "DestroyTime", "waitTime": life}], children=children, **{"//": mp.NOTE})


def switch_fields(effect, **extra):
    f = {"type": "Switch", "m_switchType": "Ani", "switchOffWaitTime": 3,
         "m_switchEffects": [{"template": f"@Prefab/Effect/{effect}", "transform": "#"}]}
    f.update(extra)
    return f


def button():
    """Sits on a surface (its origin at the bottom middle; turn it to sit on a wall)."""
    return mp.node("Button", layer="Ground", components=[
        {"type": "BoxCollider2D", "size": [0.72, 0.3], "offset": [0, 0.15], "friction": 0.6},
        switch_fields("Switch_Click"),
        {"type": "Animation", "clip": "@Anim/Button_Press", "playAutomatically": False}], children=[
        mp.node("Cap", pos=(0, 0.1), components=[mp.sprite("Mech/Button_Cap", 1, layer="Ground", color=RED)]),
        mp.node("Base", components=[mp.sprite("Mech/Button_Base", 2, layer="Ground")])], **{"//": mp.NOTE})


def lever():
    """Stands on a surface; the fist flies through its trigger and flips it."""
    return mp.node("Lever", layer="Ground", components=[
        {"type": "BoxCollider2D", "size": [0.9, 1.0], "offset": [0, 0.5], "isTrigger": True},
        switch_fields("Sound_Lever"),
        {"type": "Animation", "clip": "@Anim/Lever_Flip", "playAutomatically": False}], children=[
        mp.node("Handle", pos=(0, 0.12), rot=[0, 0, 35], components=[mp.sprite("Mech/Lever_Handle", 1, layer="Ground")]),
        mp.node("Base", components=[mp.sprite("Mech/Lever_Base", 2, layer="Ground")])], **{"//": mp.NOTE})


def slab(size, picture):
    return [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": list(size), "friction": 0.7},
            {"type": "SpriteRenderer", "sprite": f"@Image/Mech/{picture}", "sortingLayerName": "Ground",
             "sortingOrder": 0, "drawMode": "Tiled", "size": list(size)}]


def door():
    """Its origin at the bottom middle of the closed door. Opening it (Ani) raises the slab by
    2.8; switched off, it comes down again from wherever it stands."""
    return mp.node("Door", layer="Ground", components=[
        {"type": "Animation", "clip": "@Anim/Door_Open", "playAutomatically": False},
        {"type": "SwitchTargetAnim"}], children=[
        mp.node("Slab", pos=(0, DOOR[1] / 2), layer="Ground", components=slab(DOOR, "Door"))], **{"//": mp.NOTE})


def hatch():
    """Its origin at the middle of the closed hatch; opening it slides the slab right by its length."""
    return mp.node("Hatch", layer="Ground", components=[
        {"type": "Animation", "clip": "@Anim/Hatch_Open", "playAutomatically": False},
        {"type": "SwitchTargetAnim"}], children=[
        mp.node("Slab", layer="Ground", components=slab(HATCH, "Hatch"))], **{"//": mp.NOTE})


def platform():
    """A 3 x 0.4 platform that a Move switch sends along its Transition (the stage sets the move)."""
    return mp.node("Platform", layer="Ground", components=[
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [3, 0.4], "friction": 0.7},
        mp.sprite("Prop/Platform", 1, layer="Ground"),
        {"type": "Transition", "playOnEnable": False,
         "moves": [{"offset": [0, -2, 0], "time": 1.2, "ease": "InOutSine"}]}], **{"//": mp.NOTE})


def trap_platform():
    """A 3 x 0.4 platform held in place (kinematic) until a RigBodyTypeDynamic switch drops it."""
    return mp.node("TrapPlatform", layer="Structure", components=[
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2, "angularDrag": 0.5},
        {"type": "BoxCollider2D", "size": [3, 0.4], "friction": 0.7},
        mp.sprite("Mech/TrapPlatform", 1, layer="Default"),
        {"type": "Struct", "isCollisionPunch": False}], **{"//": mp.NOTE})


def motor():
    """A 3.6 long bar turning about its middle on a motor hub fixed to the world. Still until
    punched: a punch left of the hub turns it clockwise, one right of it counter-clockwise."""
    return mp.node("Motor", layer="Structure", components=[
        {"type": "Rigidbody2D", "mass": 2, "angularDrag": 0.5, "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [3.6, 0.3], "friction": 0.6},
        mp.sprite("Mech/Motor_Bar", 1, layer="Default"),
        {"type": "HingeJoint2D", "anchor": [0, 0], "useMotor": False,
         "motor": {"motorSpeed": 120, "maxMotorTorque": 4000}},
        {"type": "Switch", "m_switchType": "HingeUseMotor", "isUseSwitchOn": True, "m_targets": ["#"],
         "m_switchEffects": [{"template": "@Prefab/Effect/Sound_Motor", "transform": "#"}]},
        {"type": "Struct", "isCollisionPunch": True}], children=[
        mp.node("Hub", components=[mp.sprite("Mech/Motor_Hub", 2, layer="Default")])], **{"//": mp.NOTE})


def launcher():
    """Its origin at the bottom middle of the tube's foot, the rocket pointing along its up axis.
    Firing it (Ani) wakes the rocket, which flies straight and, having blown up, is pulled back
    into the tube like a fist; a stage's rocket is none of the player's launches."""
    rocket = {"prefab": "Prefab/Weapon/Rocket_01", "name": "Rocket", "active": False,
              "transform": {"position": [0, 0.55, 0]},
              "components": [{"type": "MissileMovement", "isLaunch": True, "fromStage": True}]}
    return mp.node("Launcher", layer="Ground", components=[
        {"type": "Animation", "clip": "@Anim/Launcher_Fire", "playAutomatically": False},
        {"type": "SwitchTargetAnim"}], children=[
        # In front of the rocket, which leaves from inside it.
        mp.node("Tube", components=[mp.sprite("Mech/Launcher", 9, layer="Character")]),
        rocket], **{"//": mp.NOTE})


def clips():
    out = {}
    out["Button_Press"] = mp.clip("Button_Press", 0.15, "ClampForever", [
        mp.track("Cap", "localPosition.y", [[0, 0.1], [0.15, 0.02]]),
        mp.track("Cap", "color.r", [[0, RED[0]], [0.15, GREEN[0]]]),
        mp.track("Cap", "color.g", [[0, RED[1]], [0.15, GREEN[1]]]),
        mp.track("Cap", "color.b", [[0, RED[2]], [0.15, GREEN[2]]])])
    out["Lever_Flip"] = mp.clip("Lever_Flip", 0.2, "ClampForever", [
        mp.track("Handle", "localEulerAngles.z", [[0, 35], [0.2, -35]])])
    linear = "Linear"
    out["Door_Open"] = mp.clip("Door_Open", DOOR_TIME, "ClampForever", [
        mp.track("Slab", "localPosition.y", {"keys": [[0, DOOR[1] / 2], [DOOR_TIME, DOOR[1] / 2 + DOOR_RISE]],
                                             "tangents": linear})])
    out["Hatch_Open"] = mp.clip("Hatch_Open", HATCH_TIME, "ClampForever", [
        mp.track("Slab", "localPosition.x", {"keys": [[0, 0], [HATCH_TIME, HATCH[0]]], "tangents": linear})])
    out["Launcher_Fire"] = mp.clip("Launcher_Fire", 0.1, "ClampForever", [
        mp.track("Rocket", "active", {"keys": [[0, 0], [0.02, 1]], "tangents": linear})])
    return out


def files():
    out = {
        "Prefab/Switch/Button": button(),
        "Prefab/Switch/Lever": lever(),
        "Prefab/Switch/Door": door(),
        "Prefab/Switch/Hatch": hatch(),
        "Prefab/Switch/Platform": platform(),
        "Prefab/Switch/TrapPlatform": trap_platform(),
        "Prefab/Switch/Motor": motor(),
        "Prefab/Switch/Launcher": launcher(),
        "Prefab/Effect/Switch_Click": sound("Switch_Click", "SwitchClick", spark=True),
        "Prefab/Effect/Sound_Lever": sound("Sound_Lever", "Lever"),
        "Prefab/Effect/Sound_Door": sound("Sound_Door", "DoorSlide"),
        "Prefab/Effect/Sound_Motor": sound("Sound_Motor", "Motor", life=2.0),
        "Prefab/Effect/Sound_Launch": sound("Sound_Launch", "Launch"),
    }
    for name, c in clips().items():
        out[f"Anim/{name}"] = c
    return out
