"""Prefabs of rescue and digging (imported by make_prefabs.py): the persons to rescue, the
hand and drill pickups and what they load onto the fist, breakable ground and the piece a
rocket leaves behind, and the persons' clips.

    Prefab/Person/Person_01, Princess_01    persons (ragdoll parts, faces, help label)
    Prefab/Weapon/Hand, Prefab/Weapon/Drill the loaded hand; the drill with its digging dust
    Prefab/Weapon/Pickup_Hand, Pickup_Drill pickups lying in a stage
    Prefab/Prop/BreakableGround             ground cut by blasts and drills (10.8 x 4, tiled)
    Prefab/Prop/GroundChunk                 a 1 x 1 loose lump of it (the rocket's spawn)
    Anim/Person_*                           Help, Help2, Idle, Clear, Hug
"""
import make_prefabs as mp

PERSONS = {
    # name: (neutral face, is a princess)
    "Person_01": ("Scare_01", False),
    "Princess_01": ("CryPrincess_01", True),
}

# How far above the hip the help label floats (the head's top is at 1.78).
HELP_LABEL = 2.35


def person(name):
    face, princess = PERSONS[name]
    rag = "Ragdoll"
    torso = f"#{rag}/Torso"
    arm = f"Person/{name}_Arm"
    parts = mp.legs_and_torso("Person", name, rag)
    parts.insert(0, mp.node("Arm_B", pos=(-mp.SHOULDER[0], mp.SHOULDER[1]), components=[
        mp.sprite(arm, mp.ORDER["back_arm"]), mp.part_body(), mp.box((0.24, 0.8), (0, -0.33)), mp.hinge(torso, (0, 0))]))
    parts.append(mp.node("Head", pos=(0, mp.HIP_TO_HEAD), components=[
        mp.head_mesh(name, f"Person/{name}_Head", face, "Face_facial", renderer="SkinnedMeshRenderer"), mp.part_body(),
        {"type": "CircleCollider2D", "radius": 0.45, "enabled": False, "friction": 0.6},
        mp.hinge(torso, (0, -0.44), (-30, 30))]))
    parts.append(mp.node("Arm_F", pos=mp.SHOULDER, components=[
        mp.sprite(arm, mp.ORDER["arm"]), mp.part_body(), mp.box((0.24, 0.8), (0, -0.33)), mp.hinge(torso, (0, 0))]))
    states = [{"name": s, "clip": f"@Anim/Person_{s}"} for s in ("Help", "Help2", "Idle", "Clear", "Hug")]
    help_label = mp.node("HelpText", pos=(0, HELP_LABEL), components=[
        {"type": "LocalizeUIText", "textType": "Text_Bubble", "keyword": "Help"}])
    fields = {"type": "Person", "charObj": f"#{rag}", "tr_effectBlood": torso, "dieCheckVelocity": 0.1,
              "helpText": "#HelpText", "isPrincess": princess}
    # The animator comes first: the person picks its state when it wakes.
    return mp.node(name, tag="Person", layer="Character", components=mp.root_body() + [
        {"type": "Animator", "states": states}, fields],
        children=[mp.node(rag, children=parts), help_label], **{"//": mp.NOTE})


def clips():
    out = {}
    arm_f = mp.rest_arm("Ragdoll/Arm_F", 0)
    arm_b = mp.rest_arm("Ragdoll/Arm_B", 0)
    # Waving both arms over the head, hopping a little.
    out["Person_Help"] = mp.clip("Person_Help", 0.7, "Loop", [
        mp.track("Ragdoll", "localPosition.y", [[0, 0], [0.35, 0.08], [0.7, 0]]),
        arm_f([[0, 150], [0.35, 195], [0.7, 150]]), arm_b([[0, -150], [0.35, -195], [0.7, -150]]),
        mp.track("Ragdoll/Head", "localEulerAngles.z", [[0, -6], [0.35, 6], [0.7, -6]])])
    # The princess: one hand at her mouth, the other waving, swaying.
    out["Person_Help2"] = mp.clip("Person_Help2", 1.0, "Loop", [
        mp.track("Ragdoll", "localEulerAngles.z", [[0, -3], [0.5, 3], [1.0, -3]]),
        arm_f([[0, 140], [0.25, 175], [0.5, 140], [0.75, 175], [1.0, 140]]), arm_b([[0, -120]]),
        mp.track("Ragdoll/Head", "localEulerAngles.z", [[0, 4], [0.5, -4], [1.0, 4]])])
    out["Person_Idle"] = mp.clip("Person_Idle", 1.2, "Loop", [
        mp.track("Ragdoll", "localPosition.y", [[0, 0], [0.6, 0.025], [1.2, 0]]),
        arm_f([[0, 8]]), arm_b([[0, -8]])])
    out["Person_Clear"] = mp.clip("Person_Clear", 0.6, "Loop", [
        mp.track("Ragdoll", "localPosition.y", [[0, 0], [0.3, 0.3], [0.6, 0]]),
        arm_f([[0, 160], [0.3, 175], [0.6, 160]]), arm_b([[0, -160], [0.3, -175], [0.6, -160]])])
    # A hug: both arms forward, towards the player on her left.
    out["Person_Hug"] = mp.clip("Person_Hug", 0.8, "Loop", [
        mp.track("Ragdoll", "localPosition.y", [[0, 0], [0.4, 0.06], [0.8, 0]]),
        arm_f([[0, -80], [0.4, -95], [0.8, -80]]), arm_b([[0, -70], [0.4, -85], [0.8, -70]]),
        mp.track("Ragdoll/Head", "localEulerAngles.z", [[0, 8]])])
    return out


def dust(name, colour, texture, rate, size, speed, gravity, order):
    return mp.node(name, components=[{
        "type": "ParticleSystem", "looping": True, "duration": 1, "playOnAwake": True,
        "startLifetime": [0.25, 0.45], "startSpeed": speed, "startSize": size, "startColor": colour,
        "gravityModifier": gravity, "simulationSpace": "World", "maxParticles": 80,
        "texture": "@Image/Effect/" + texture, "sortingLayerName": "Effect", "sortingOrder": order,
        "emission": {"rateOverTime": rate}, "shape": {"shapeType": "Circle", "radius": 0.3, "arc": 360},
        "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}]},
        "sizeOverLifetime": {"enabled": True, "startFactor": 1, "endFactor": 0.4}}])


def drill_weapon():
    """The drill loaded onto the fist: its picture and the dust thrown up while it digs."""
    return mp.node("Drill", layer="Character", components=[
        mp.sprite("Punch/Drill_01", mp.ORDER["weapon"]), {"type": "Drill", "effect": "#Dust"}], children=[
        mp.node("Dust", pos=(0, 0.3), children=[
            dust("Clods", "#7b5537ff", "Debris", 70, [0.08, 0.18], [1.5, 3.5], 1.2, 3),
            dust("Puffs", "#c9a27acc", "Puff", 30, [0.25, 0.45], [0.4, 1.2], 0, 2)])], **{"//": mp.NOTE})


def pickup(name, kind, icon, load):
    return mp.node(name, components=[
        {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": True},
        {"type": "Weapon", "weaponType": kind, "loadWeapon": f"@Prefab/Weapon/{load}"},
        {"type": "Animation", "clip": "@Anim/Pickup_Bob", "playAutomatically": True}], children=[
        mp.node("Icon", components=[mp.sprite(icon, 4, layer="Default")])], **{"//": mp.NOTE})


def breakable(name, size, body=None, anchor="Sides"):
    comps = []
    if body:
        comps.append(body)
    comps += [{"type": "SpriteRenderer", "sprite": "@Image/Ground/Ground_01", "sortingLayerName": "Ground",
               "sortingOrder": 0, "drawMode": "Tiled", "size": list(size)},
              {"type": "DestructibleSprite", "cellSize": 4, "anchor": anchor, "friction": 0.7}]
    return mp.node(name, tag="Ground", layer="Ground", components=comps, **{"//": mp.NOTE})


def files():
    out = {}
    for name in PERSONS:
        out[f"Prefab/Person/{name}"] = person(name)
    out["Prefab/Weapon/Hand"] = mp.in_hand("Hand", "Punch/Hand_01", mp.ORDER["weapon"])
    out["Prefab/Weapon/Drill"] = drill_weapon()
    out["Prefab/Weapon/Pickup_Hand"] = pickup("Pickup_Hand", "Hand", "Punch/Hand_01", "Hand")
    out["Prefab/Weapon/Pickup_Drill"] = pickup("Pickup_Drill", "Drill", "Punch/Drill_01", "Drill")
    out["Prefab/Prop/BreakableGround"] = breakable("BreakableGround", (10.8, 4))
    out["Prefab/Prop/GroundChunk"] = breakable("GroundChunk", (1, 1), {"type": "Rigidbody2D", "useAutoMass": True},
                                              anchor="Largest")
    for name, c in clips().items():
        out[f"Anim/{name}"] = c
    return out
