"""Prefabs of fire, water and liquid (imported by make_prefabs.py).

    Prefab/Liquid/Water_Drop    one liquid particle: a small frictionless body with a solid circle
                                (it flows and piles) and a wider trigger ring (what the characters
                                feel: it drowns them), tagged "Metaball_liquid"
    Prefab/Liquid/Liquid        a stage's liquid: `Items` holds the drops (the stage adds them) and
                                `Surface` (a MetaballRenderer) draws them as one mesh
    Prefab/Prop/Fire            a fire on a log pile (a trigger tagged "Fire"): six drops put it out
    Prefab/Prop/Water           still water (a trigger with Water): whoever falls in drowns; the
                                stage sets its size
    Prefab/Effect/Sound_Splash  a splash sound where a switch's effect list puts it
"""
import make_prefabs as mp

DROP_R = 0.1       # the solid circle
DROP_RING = 0.17   # the trigger ring
BALL_R = 0.22      # the surface's radius per drop: neighbours 0.2 apart merge
WATER = [0.42, 0.78, 0.94, 0.82]


def drop():
    return mp.node("Water_Drop", tag="Metaball_liquid", layer="Liquid", components=[
        {"type": "Rigidbody2D", "mass": 0.05, "angularDrag": 0.5},
        {"type": "CircleCollider2D", "radius": DROP_R, "friction": 0, "bounciness": 0},
        {"type": "CircleCollider2D", "radius": DROP_RING, "isTrigger": True},
        mp.sprite("Effect/Drop", 5, layer="Default")], **{"//": mp.NOTE})


def liquid():
    """At the stage's origin: the surface, and beside it `Items`, where the stage puts the
    drops (not under the surface, which moves by `align` once). The stage sets the surface's
    `bounds` (where the liquid can go: x min, y min, width, height) and `gridResolution` so
    that the cells stay about 0.135 wide."""
    gs = 10.8 / 80
    # A hundred small bodies falling at once make the time of impact search most of a step;
    # nothing in a stage is thin enough for a drop to pass through without it.
    return mp.node("Liquid", components=[{"type": "Physics2DSettings", "continuousPhysics": False}], children=[
        mp.node("Surface", layer="Liquid", components=[
            {"type": "MeshFilter"},
            {"type": "MeshRenderer", "sortingLayerName": "Effect", "sortingOrder": -10,
             "material": {"name": "Liquid", "color": WATER}},
            {"type": "MetaballRenderer", "items": "#Items", "bounds": [-5.4, -5.0, 10.8, 10.8],
             "gridResolution": [80, 80], "radius": BALL_R, "sampleX": 1,
             "align": [round(gs / 2, 4), round(-gs / 2, 4), 0]}]),
        mp.node("Items")], **{"//": mp.NOTE})


def flames():
    return {"type": "ParticleSystem", "looping": True, "duration": 1, "playOnAwake": True,
            "startLifetime": [0.45, 0.8], "startSpeed": [0.8, 1.6], "startSize": [0.35, 0.6],
            "startColor": "#ffb347ff", "gravityModifier": -0.15, "simulationSpace": "World", "maxParticles": 60,
            "texture": "@Image/Effect/Flame", "sortingLayerName": "Effect", "sortingOrder": 1,
            "emission": {"rateOverTime": 40}, "shape": {"shapeType": "Cone", "angle": 12, "radius": 0.4},
            "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": "#fff2a8ff"},
                                                             {"time": 0.5, "color": "#ff8a3dee"},
                                                             {"time": 1, "color": "#e5483d00"}]},
            "sizeOverLifetime": {"enabled": True, "startFactor": 1, "endFactor": 0.3}}


def embers():
    return {"type": "ParticleSystem", "looping": True, "duration": 1, "playOnAwake": True,
            "startLifetime": [0.6, 1.1], "startSpeed": [1.0, 2.2], "startSize": [0.06, 0.12],
            "startColor": "#ffd95eff", "gravityModifier": -0.05, "simulationSpace": "World", "maxParticles": 30,
            "texture": "@Image/Effect/Spark", "sortingLayerName": "Effect", "sortingOrder": 2,
            "emission": {"rateOverTime": 12}, "shape": {"shapeType": "Cone", "angle": 25, "radius": 0.35},
            "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": "#ffffffff"},
                                                             {"time": 1, "color": "#ffffff00"}]}}


def smoke():
    return {"type": "ParticleSystem", "looping": False, "duration": 1.5, "playOnAwake": True,
            "startLifetime": [1.0, 1.6], "startSpeed": [0.4, 0.9], "startSize": [0.4, 0.7],
            "startColor": "#d9dde5cc", "gravityModifier": -0.05, "simulationSpace": "World", "maxParticles": 40,
            "texture": "@Image/Effect/Puff", "sortingLayerName": "Effect", "sortingOrder": 1,
            "emission": {"rateOverTime": 18, "bursts": [{"time": 0, "count": 10}]},
            "shape": {"shapeType": "Cone", "angle": 18, "radius": 0.4},
            "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": "#ffffffff"},
                                                             {"time": 1, "color": "#ffffff00"}]},
            "sizeOverLifetime": {"enabled": True, "startFactor": 0.7, "endFactor": 1.6}}


def fire():
    """Its origin at the bottom middle of the log pile; the flames reach about 1.2 above it."""
    up = [-90, 0, 0]  # the particles' cones spray along their local +z: turned upwards
    return mp.node("Fire", tag="Fire", components=[
        {"type": "BoxCollider2D", "size": [1.2, 1.1], "offset": [0, 0.6], "isTrigger": True},
        {"type": "Fire", "fireOnEffect": "#Flames", "fireOffEffect": "#Smoke", "maxHp": 6, "decreaseHpValue": 1}], children=[
        mp.node("Logs", pos=(0, 0.15), components=[mp.sprite("Prop/Logs", 3, layer="Default")]),
        mp.node("Flames", pos=(0, 0.2), rot=up, children=[
            mp.node("Fire", components=[flames()]), mp.node("Embers", components=[embers()])]),
        mp.node("Smoke", pos=(0, 0.3), rot=up, active=False, components=[
            smoke(), {"type": "AudioSource", "clip": "@Sound/Extinguish", "playOnAwake": True, "loop": False}])],
        **{"//": mp.NOTE})


def water():
    """Still water whose top edge is at its origin; 4 x 1.5 until the stage sets its size
    (stagekit.water sets the collider, both pictures and their places)."""
    w, h = 4, 1.5
    return mp.node("Water", layer="Water", components=[
        {"type": "BoxCollider2D", "size": [w, h], "offset": [0, -h / 2], "isTrigger": True},
        {"type": "Water"}], children=[
        mp.node("Body", pos=(0, -h / 2), components=[
            {"type": "SpriteRenderer", "sprite": "@Image/Prop/WaterFill", "sortingLayerName": "Foreground",
             "sortingOrder": 0, "drawMode": "Tiled", "size": [w, h]}]),
        mp.node("Top", pos=(0, -0.08), components=[
            {"type": "SpriteRenderer", "sprite": "@Image/Prop/WaterTop", "sortingLayerName": "Foreground",
             "sortingOrder": 1, "drawMode": "Tiled", "size": [w, 0.16]}])], **{"//": mp.NOTE})


def files():
    import prefabs_switches
    return {
        "Prefab/Liquid/Water_Drop": drop(),
        "Prefab/Liquid/Liquid": liquid(),
        "Prefab/Prop/Fire": fire(),
        "Prefab/Prop/Water": water(),
        "Prefab/Effect/Sound_Splash": prefabs_switches.sound("Sound_Splash", "Splash"),
    }
