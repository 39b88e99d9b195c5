#!/usr/bin/env python3
"""Writes the stage world's prefab files and animation clips (Python 3, standard library only).

    python3 tools/make-prefabs/make_prefabs.py            # everything
    python3 tools/make-prefabs/make_prefabs.py --check    # exit 1 when a file would change

Output, under assets/:
    Prefab/Character/Player_01..09    the playable characters (ragdoll parts, arm pivot, faces)
    Prefab/Punch/Punch_01..09         the fists shown in the hand; Drill_01 (the drill in the hand)
    Prefab/Weapon/Punch_01..09        the launched fists; Head_01..09 (launched heads);
                                      Rocket_01; Glove and Drill (loaded on a fist); Pickup_Glove
    Prefab/Enemy/Enemy_01..03         plain, armoured (3 hit points) and alien enemies;
                                      Enemy_01_ShieldL and Enemy_01_ShieldR
    Prefab/Effect/*                   one file per effect type the stage world creates
    Prefab/Prop/*                     bomb, side walls, ground, platform and loose structure pieces
    Prefab/AudioSource                the pooled audio player
    Prefab/Base/*, Prefab/Character/Visitor/*   the home base room (prefabs_base.py)
    Anim/*                            the characters' and effects' clips
and tools/make-prefabs/main_scene_fragments.json: the effect, sound and face lists of the
start scene's managers (for tools/make-scene).

Geometry follows the art's rig (tools/make-art/README.md): 100 pixels a world unit, a
character's origin at the hip centre, head centre 1.31 above it, soles 0.68 below. Fists
and weapons point up (+y), so a rotation of zero points where they fly; the arm of a
character hangs from a pivot at the shoulder that is turned by 180 degrees at rest, so that
the aiming rotation (degrees from straight up) points it straight where the fist goes.

The output is deterministic. Edit this script, not the files it writes.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the modules
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
NOTE = "Written by tools/make-prefabs/make_prefabs.py; edit the script, not this file."

# ---- characters --------------------------------------------------------------------------

# Arm-line colour (the forearm's colour) and the neutral face of each playable character.
PLAYERS = {
    1: ("#f6c9a2", "Smile_01"), 2: ("#dca06e", "Smile_01"), 3: ("#f6c9a2", "Smile_01"),
    4: ("#f6c9a2", "Smile_02"), 5: ("#a46b43", "Smile_01"), 6: ("#dca06e", "Smile_02"),
    7: ("#f6c9a2", "B_Clear_01"), 8: ("#f6c9a2", "Smile_02"), 9: ("#b9c3d1", "B_Clear_02"),
}
ENEMIES = {
    # name: (neutral face, maxHP, isAlien)
    "Enemy_01": ("Angry_01", 0, False),
    "Enemy_02": ("Angry_02", 3, False),
    "Enemy_03": ("SmileAlien_01", 0, True),
}

HIP_TO_HEAD = 1.31
SHOULDER = (0.26, 0.73)
HIP = 0.12
SORT = "Character"

# Draw order of a figure, back to front.
ORDER = {"back_arm": 0, "leg": 1, "torso": 2, "head": 3, "scare": 4, "pupil": 5, "arm": 6, "fist": 7,
         "shield": 8, "line": 5, "weapon": 8}


def sprite(path, order, layer=SORT, **extra):
    c = {"type": "SpriteRenderer", "sprite": "@Image/" + path, "sortingLayerName": layer, "sortingOrder": order}
    c.update(extra)
    return c


PART_MASS = 1.0  # every ragdoll part: the blast forces (about 500 N over one 0.02 s step) are tuned to it


def part_body():
    # Frozen until death: the character's code turns simulation on at death.
    return {"type": "Rigidbody2D", "simulated": False, "isKinematic": True, "mass": PART_MASS, "angularDrag": 2}


def hinge(connected, anchor=(0, 0), limits=None):
    h = {"type": "HingeJoint2D", "connectedBody": connected, "anchor": list(anchor)}
    if limits:
        h["useLimits"] = True
        h["limits"] = {"min": limits[0], "max": limits[1]}
    return h


def box(size, offset=(0, 0), **extra):
    c = {"type": "BoxCollider2D", "size": list(size), "offset": list(offset), "enabled": False, "friction": 0.6}
    c.update(extra)
    return c


def node(name, pos=None, rot=None, scale=None, components=None, children=None, **extra):
    n = {"name": name}
    n.update(extra)
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos] + ([0] if len(pos) == 2 else [])
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = list(scale)
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def head_mesh(kind, head_image, face, face_name, renderer="MeshRenderer", order=ORDER["head"]):
    return {"type": renderer, "size": [1, 1], "sortingLayerName": SORT, "sortingOrder": order,
            "materials": [{"name": kind + "_Head", "texture": "@Image/" + head_image},
                          {"name": face_name, "texture": "@Image/Face/" + face}]}


def legs_and_torso(folder, who, root):
    torso = root + "/Torso"
    return [
        node("Leg_L", pos=(-HIP, 0), components=[
            sprite(f"{folder}/{who}_Leg", ORDER["leg"]), part_body(),
            box((0.26, 0.72), (0, -0.32)), hinge("#" + torso, (0, 0), (-40, 40))]),
        node("Leg_R", pos=(HIP, 0), components=[
            sprite(f"{folder}/{who}_Leg", ORDER["leg"]), part_body(),
            box((0.26, 0.72), (0, -0.32)), hinge("#" + torso, (0, 0), (-40, 40))]),
        node("Torso", pos=(0, 0), components=[
            sprite(f"{folder}/{who}_Torso", ORDER["torso"]), part_body(), box((0.72, 0.95), (0, 0.45))]),
    ]


def root_body():
    return [{"type": "Rigidbody2D", "mass": 1, "freezeRotation": True},
            {"type": "CapsuleCollider2D", "size": [0.8, 2.45], "offset": [0, 0.55], "friction": 0.6}]


def player(n):
    who = f"Player_{n:02d}"
    line_colour, face = PLAYERS[n]
    char = "Char"
    torso = f"#{char}/Torso"
    parts = legs_and_torso("Char", who, char)
    parts.insert(0, node("ArmBack", pos=(-SHOULDER[0], SHOULDER[1]), components=[
        sprite(f"Char/{who}_ForeArm", ORDER["back_arm"]), part_body(),
        box((0.22, 0.62), (0, -0.28)), hinge(torso, (0, 0))]))
    parts.append(node("Head", pos=(0, HIP_TO_HEAD), components=[
        head_mesh(who, f"Char/{who}_Head", face, "Face"), part_body(),
        {"type": "CircleCollider2D", "radius": 0.45, "enabled": False, "friction": 0.6},
        hinge(torso, (0, -0.44), (-30, 30))]))
    # The front arm: its pivot points the arm along +y, turned 180 degrees at rest (hanging).
    parts.append(node("ArmPivot", pos=SHOULDER, rot=[0, 0, 180], components=[
        part_body(), box((0.24, 0.8), (0, 0.33)), hinge(torso, (0, 0))], children=[
        node("ArmSprite", rot=[0, 0, 180], components=[sprite(f"Char/{who}_Arm", ORDER["arm"])]),
        node("Wrist", pos=(0, 0.665)),
        node("Hand", pos=(0, 0.865), children=[node("TrPunch", tag="TrPunch")]),
    ]))
    states = [{"name": "Idle", "clip": "@Anim/Player_Idle"},
              {"name": "Clear", "clip": "@Anim/Player_Clear"},
              {"name": "Fail", "clip": "@Anim/Player_Fail"},
              {"name": "Walk", "clip": "@Anim/Player_Walk"}]  # in the home base (prefabs_base.py)
    return node(who, tag="Player", layer="Character", components=root_body() + [
        {"type": "Animator", "states": states, "defaultState": "Idle"},
        {"type": "Player", "rotateArm": f"#{char}/ArmPivot", "rotateHead": f"#{char}/Head",
         "launchPos": f"#{char}/ArmPivot/Hand", "body": f"#{char}/Torso", "leftWrist": f"#{char}/ArmPivot/Wrist",
         "launchHead": f"@Prefab/Weapon/Head_{n:02d}", "charObj": f"#{char}", "headObj": f"#{char}/Head",
         "ch3D": True, "rotateZ": True},
    ], children=[node(char, children=parts)], **{"//": NOTE})


def enemy(name):
    face, max_hp, alien = ENEMIES[name]
    rag = "Ragdoll"
    torso = f"#{rag}/Torso"
    arm = f"Enemy/{name}_Arm"
    parts = legs_and_torso("Enemy", name, rag)
    parts.insert(0, node("Arm_B", pos=(-SHOULDER[0], SHOULDER[1]), components=[
        sprite(arm, ORDER["back_arm"]), part_body(), box((0.24, 0.8), (0, -0.33)), hinge(torso, (0, 0))]))
    eyes = [node(f"Eye_{side}", pos=(x, 0), children=[
        node("Pupil", pos=(0.05, 0), components=[sprite("Enemy/Pupil", ORDER["pupil"])])])
        for side, x in (("L", -0.16), ("R", 0.16))]
    parts.append(node("Head", pos=(0, HIP_TO_HEAD), components=[
        head_mesh(name, f"Enemy/{name}_Head", face, "Face_facial", renderer="SkinnedMeshRenderer"), part_body(),
        {"type": "CircleCollider2D", "radius": 0.45, "enabled": False, "friction": 0.6},
        hinge(torso, (0, -0.44), (-30, 30))], children=[
        # The eyes turn by minus their angle to the fist (Enemy::SetScareFacialRotate); the
        # mirrored holder makes that a turn towards it on screen.
        node("ScareFacial", pos=(0, 0.02), components=[sprite("Enemy/ScareEyes", ORDER["scare"])], children=[
            node("Eyes", scale=(1, -1, 1), children=eyes)])]))
    parts.append(node("Arm_F", pos=SHOULDER, components=[
        sprite(arm, ORDER["arm"]), part_body(), box((0.24, 0.8), (0, -0.33)), hinge(torso, (0, 0))]))
    shields = []
    for side, x in (("L", -0.75), ("R", 0.75)):
        shields.append(node(f"Shield_{side}", pos=(x, 0.45), components=[sprite(f"Enemy/Shield_{side}", ORDER["shield"])]))
        shields.append(node(f"Shield_{side}_Collider", pos=(x, 0.45), components=[
            # Taller than the picture: the shield also guards the head.
            {"type": "BoxCollider2D", "size": [0.45, 2.4], "offset": [0, 0.2], "isTrigger": True}, {"type": "Shield"}]))
    states = [{"name": "Idle", "clip": "@Anim/Enemy_Idle"}] + \
             [{"name": f"Dance{i}", "clip": f"@Anim/Enemy_Dance{i}"} for i in range(1, 5)] + \
             [{"name": s, "clip": f"@Anim/Enemy_{s}"} for s in ("Scare", "ShieldL", "ShieldR", "Angry")]
    enemy_fields = {"type": "Enemy", "charObj": f"#{rag}", "maxHP": max_hp, "dieCheckVelocity": 0.1,
                    "shieldR": "#Shield_R", "shieldL": "#Shield_L", "shieldR_Collider": "#Shield_R_Collider",
                    "shieldL_Collider": "#Shield_L_Collider", "isAlien": alien,
                    "scareFacial": f"#{rag}/Head/ScareFacial",
                    "scareFacialEyes": [f"#{rag}/Head/ScareFacial/Eyes/Eye_L", f"#{rag}/Head/ScareFacial/Eyes/Eye_R"]}
    # The animator comes first: its OnEnable must not override the state the enemy picks.
    return node(name, tag="Enemy", layer="Character", components=root_body() + [
        {"type": "Animator", "states": states}, enemy_fields],
        children=[node(rag, children=parts)] + shields, **{"//": NOTE})


def shielded(base, side):
    return {"//": NOTE, "prefab": f"Prefab/Enemy/{base}", "name": f"{base}_Shield{side}",
            "components": [{"type": "Enemy", "isShield": True, "shieldDirection": "Left" if side == "L" else "Right"}]}


# ---- fists and weapons --------------------------------------------------------------------

def in_hand(name, image, order=ORDER["fist"]):
    return node(name, layer="Character", components=[sprite(image, order)], **{"//": NOTE})


def trail(colour="#ffffffaa"):
    return node("Trail", components=[{
        "type": "ParticleSystem", "looping": True, "duration": 1, "startLifetime": 0.3, "startSpeed": 0,
        "startSize": [0.12, 0.2], "startColor": colour, "simulationSpace": "World", "maxParticles": 60,
        "texture": "@Image/Effect/Puff", "sortingLayerName": SORT, "sortingOrder": ORDER["line"] - 1,
        "emission": {"rateOverTime": 40}, "shape": {"shapeType": "Circle", "radius": 0.05},
        "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": "#ffffffcc"}, {"time": 1, "color": "#ffffff00"}]},
        "sizeOverLifetime": {"enabled": True, "startFactor": 1, "endFactor": 0.3}}])


def arm_line(colour, width=0.22, name="Arm"):
    return node(name, components=[{
        "type": "LineRenderer", "startWidth": width, "endWidth": width, "numCornerVertices": 4, "numCapVertices": 4,
        "useWorldSpace": True, "material": {"name": "ArmLine", "color": colour},
        "sortingLayerName": SORT, "sortingOrder": ORDER["line"]}])


def weapon_body(collider):
    return [{"type": "Rigidbody2D", "gravityScale": 0, "mass": 0.5, "freezeRotation": True,
             "collisionDetectionMode": "Continuous"}, collider]


# A caught person hangs head first from the hand, its head against the fist.
CATCH = [0, 2.05, 0]


def drill_stamp():
    """Digs the tunnel of a drill fist; off until the fist becomes one (after MissileMovement,
    so it cuts where the fist has just moved)."""
    return {"type": "RepeatStamp", "shape": "Circle", "size": [0.9, 0.9], "enabled": False}


def launched_fist(n):
    name = f"Punch_{n:02d}"
    return node(name, tag="Punch", layer="Punch", components=weapon_body(
        {"type": "CircleCollider2D", "radius": 0.28, "isTrigger": True}) + [
        {"type": "MissileMovement", "launchObj": "#Visual", "lineRenderer": "#Arm", "particleSystem": "#Trail",
         "speed": 12, "backSpeed": 30, "weaponType": "Punch"},
        {"type": "Punch", "punch": "#Visual/Fist", "catchPosition": CATCH}, drill_stamp()], children=[
        node("Visual", children=[node("Fist", components=[sprite(f"Punch/{name}", ORDER["weapon"])])]),
        arm_line(PLAYERS[1][0]), trail()], **{"//": NOTE})


def launched_head(n):
    who = f"Player_{n:02d}"
    colour, face = PLAYERS[n]
    return node(f"Head_{n:02d}", tag="Punch", layer="Punch", components=weapon_body(
        {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": True}) + [
        {"type": "MissileMovement", "launchObj": "#Visual", "lineRenderer": "#Neck", "particleSystem": "#Trail",
         "meshRenderer": "#Visual/Head", "speed": 12, "backSpeed": 30, "weaponType": "Punch"},
        {"type": "Punch", "punch": "#Visual/Head", "catchPosition": CATCH}, drill_stamp()], children=[
        node("Visual", children=[node("Head", components=[
            head_mesh(who, f"Char/{who}_Head", face, "Face", order=ORDER["weapon"])])]),
        arm_line(colour, 0.16, "Neck"), trail()], **{"//": NOTE})


def rocket():
    return node("Rocket_01", tag="Missile", layer="Punch", components=weapon_body(
        {"type": "CapsuleCollider2D", "size": [0.36, 0.85], "isTrigger": True}) + [
        {"type": "MissileMovement", "launchObj": "#Visual", "lineRenderer": "#Smoke", "particleSystem": "#Trail",
         "speed": 10, "backSpeed": 30, "weaponType": "Punch"},
        {"type": "Missile"}, {"type": "DestructibleSpawner", "spawnObject": "@Prefab/Prop/GroundChunk"}], children=[
        node("Visual", children=[node("Rocket", components=[sprite("Punch/Rocket_01", ORDER["weapon"])])]),
        arm_line("#d9dde6", 0.1, "Smoke"), trail("#ffd27acc")], **{"//": NOTE})


def glove_pickup():
    return node("Pickup_Glove", components=[
        {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": True},
        {"type": "Weapon", "weaponType": "Glove", "loadWeapon": "@Prefab/Weapon/Glove", "colliderScale": 0.45},
        {"type": "Animation", "clip": "@Anim/Pickup_Bob", "playAutomatically": True}], children=[
        node("Icon", components=[sprite("Punch/Glove_01", 4, layer="Default")])], **{"//": NOTE})


# ---- effects -------------------------------------------------------------------------------

def burst(name, texture, count, speed, lifetime, size, colour, gravity=0, order=2, fade=True):
    ps = {"type": "ParticleSystem", "looping": False, "duration": 0.1, "playOnAwake": True,
          "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "startColor": colour,
          "gravityModifier": gravity, "simulationSpace": "World", "maxParticles": count,
          "texture": "@Image/Effect/" + texture, "sortingLayerName": "Effect", "sortingOrder": order,
          "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
          "shape": {"shapeType": "Circle", "radius": 0.1, "arc": 360}}
    if fade:
        ps["colorOverLifetime"] = {"enabled": True, "keys": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}]}
        ps["sizeOverLifetime"] = {"enabled": True, "startFactor": 1, "endFactor": 0.4}
    return node(name, components=[ps])


def flash_sprite(name, texture, colour, clip, scale, order):
    return node(name, scale=(scale, scale, 1), components=[
        sprite("Effect/" + texture, order, layer="Effect", color=colour),
        {"type": "Animation", "clip": "@Anim/" + clip, "playAutomatically": True}])


def blast(name, colour, scale, collider, explosion=None, duration_parts=None, destroy_after=None, hole=0,
          hole_on_enable=False):
    """`hole`: the diameter of the hole it cuts into breakable ground (the fist or the rocket
    asks for it when it goes off; with `hole_on_enable` the blast cuts it itself)."""
    comps = []
    if explosion is not None:
        # A kinematic body, not a bare (static) collider: Box2D never lets a static shape
        # that appears wake the sleeping bodies it overlaps, so a blast next to a character
        # standing still would touch nothing. A new kinematic body starts awake.
        comps.append({"type": "Rigidbody2D", "bodyType": "Kinematic"})
        comps.append({"type": "CircleCollider2D", "radius": collider, "enabled": False})
        comps.append(dict({"type": "Explosion"}, **explosion))
    comps.append({"type": "Effect", "m_effectScale": [1, 1, 1], "m_colliderOffTime": 0.1 if explosion is not None else 0})
    if hole:
        comps.append({"type": "ExplosionStamp", "shape": "Circle", "size": [hole, hole], "stampOnEnable": hole_on_enable})
    if destroy_after:
        comps.append({"type": "DestroyTime", "waitTime": destroy_after})
    children = [
        flash_sprite("Flash", "Flash", colour, "Effect_Flash", scale, 3),
        flash_sprite("Ring", "Ring", "#ffffffff", "Effect_Ring", scale, 4),
        burst("Sparks", "Spark", int(14 * scale), [3 * scale, 6 * scale], [0.25, 0.45], [0.12, 0.26], colour),
        burst("Smoke", "Puff", int(6 * scale), [0.6, 1.6], [0.4, 0.7], [0.4 * scale, 0.7 * scale], "#fff4e0cc", order=1),
    ]
    if duration_parts:
        children += duration_parts
    n = node(name, layer="Effect", components=comps, children=children, **{"//": NOTE})
    if explosion is not None:
        n["tag"] = "Explosion"
    return n


def punch_blast(name, colour, scale, collider, force, hole, damage=1):
    return blast(name, colour, scale, collider, explosion={
        "damage": damage, "addForce": force, "addForceStruct": force, "explosionRadius": 3, "upliftModifier": 0.5,
        "punchExplosion": True}, hole=hole)


def effects():
    return {
        "PunchExplosion": punch_blast("PunchExplosion", "#ffd95e", 1.0, 0.7, 400, 1.2),
        "HeadExplosion": punch_blast("HeadExplosion", "#ffb36b", 1.0, 0.75, 400, 1.3),
        # The glove picked up in flight is worth the detour: its blast reaches further and a
        # single one knocks out armour.
        "GloveExplosion": punch_blast("GloveExplosion", "#ff7a5e", 1.7, 1.3, 500, 1.6, damage=3),
        "MissileExplosion": blast("MissileExplosion", "#ff9a3d", 1.4, 0.9, explosion={
            "damage": 1, "addForce": 450, "addForceStruct": 450, "explosionRadius": 3.5, "upliftModifier": 0.5,
            "punchExplosion": False}, hole=1.8),
        # Instantiated by the bomb itself (not pooled): it removes itself.
        "BombExplosion": blast("BombExplosion", "#ff6a2b", 2.0, 1.6, explosion={
            "damage": 1, "addForce": 500, "addForceStruct": 500, "explosionRadius": 4, "upliftModifier": 1,
            "punchExplosion": False}, destroy_after=1.5, hole=2.8, hole_on_enable=True, duration_parts=[
            burst("Debris", "Debris", 12, [4, 8], [0.5, 0.9], [0.15, 0.3], "#7b5537ff", gravity=1.5, order=2)]),
        "ShieldExplosion": blast("ShieldExplosion", "#9fd6ff", 0.8, 0),
        "DieWater": node("DieWater", layer="Effect", components=[{"type": "Effect", "m_effectScale": [1, 1, 1]}], children=[
            burst("Drops", "Drop", 18, [2, 4.5], [0.5, 0.8], [0.12, 0.22], "#6cc6f0ff", gravity=1.2),
            flash_sprite("Ring", "Ring", "#bfe8ffff", "Effect_Ring", 0.8, 4)], **{"//": NOTE}),
    }


# ---- props -----------------------------------------------------------------------------------

def prop(name, image, collider, mass=None, friction=0.5, bounciness=0, size=None, tag=None, extra=None,
         layer="Structure", sort_layer="Default", order=0):
    coll = dict(collider)
    coll["friction"] = friction
    if bounciness:
        coll["bounciness"] = bounciness
    comps = []
    if mass is not None:
        comps.append({"type": "Rigidbody2D", "mass": mass, "angularDrag": 0.5})
    comps.append(coll)
    spr = sprite("Prop/" + image, order, layer=sort_layer)
    if size:
        spr["drawMode"] = "Tiled"
        spr["size"] = list(size)
    comps.append(spr)
    if extra:
        comps += extra
    n = node(name, layer=layer, components=comps, **{"//": NOTE})
    if tag:
        n["tag"] = tag
    return n


def wall(side):
    x = -5.7 if side == "L" else 5.7
    return node(f"StageWall_{side}", tag="StageWall", layer="Ground", pos=(x, 0), components=[
        {"type": "BoxCollider2D", "size": [0.6, 40], "friction": 0.3},
        sprite("Prop/Wall", 0, layer="Ground", drawMode="Tiled", size=[0.6, 20]),
        {"type": "StageWall"}], **{"//": NOTE})


def props():
    return {
        "Bomb": prop("Bomb", "Bomb", {"type": "CircleCollider2D", "radius": 0.36}, mass=1.0, friction=0.6, tag="Bomb",
                     extra=[{"type": "Bomb", "explosion": "@Prefab/Effect/BombExplosion"}]),
        "StageWall_L": wall("L"),
        "StageWall_R": wall("R"),
        "Ground": prop("Ground", "GroundTile", {"type": "BoxCollider2D", "size": [10.8, 2]}, friction=0.7,
                       size=(10.8, 2), layer="Ground", sort_layer="Ground"),
        "Platform": prop("Platform", "Platform", {"type": "BoxCollider2D", "size": [3, 0.4]}, friction=0.7,
                         layer="Ground", sort_layer="Ground"),
        "Crate": prop("Crate", "Crate", {"type": "BoxCollider2D", "size": [1, 1]}, mass=1.0, friction=0.6),
        "Plank": prop("Plank", "Plank", {"type": "BoxCollider2D", "size": [4, 0.4]}, mass=0.8, friction=0.5),
        "Stone": prop("Stone", "Stone", {"type": "BoxCollider2D", "size": [0.96, 0.96]}, mass=3.0, friction=0.8),
        "Barrel": prop("Barrel", "Barrel", {"type": "BoxCollider2D", "size": [0.66, 0.88]}, mass=1.5, friction=0.5),
        "Ball": prop("Ball", "Ball", {"type": "CircleCollider2D", "radius": 0.3}, mass=0.4, friction=0.3, bounciness=0.5),
    }


def audio_source():
    return node("AudioSource", components=[
        {"type": "AudioSource", "playOnAwake": False, "loop": False},
        {"type": "SoundPlay", "audioSource": "#"}], **{"//": NOTE})


# ---- animation clips -------------------------------------------------------------------------

def track(path, prop_name, keys):
    return {"path": path, "property": prop_name, "keys": keys}


def clip(name, length, wrap, tracks, events=None):
    c = {"name": name, "length": length, "wrapMode": wrap, "tracks": tracks}
    if events:
        c["events"] = events
    return c


def rest_arm(path, rest):
    return lambda keys: track(path, "localEulerAngles.z", [[t, rest + v] for t, v in keys])


def clips():
    out = {}
    # Player: tracks below the character's root ("Char/...").
    front = rest_arm("Char/ArmPivot", 180)
    back = rest_arm("Char/ArmBack", 0)
    # The stage never plays the idle (the animator is off until the clear or the fail); the
    # home base does, after a walk, so it puts the limbs the walk swings back to rest.
    out["Player_Idle"] = clip("Player_Idle", 1.6, "Loop", [
        track("Char", "localPosition.y", [[0, 0], [0.8, 0.03], [1.6, 0]]),
        track("Char/Leg_L", "localEulerAngles.z", [[0, 0]]), track("Char/Leg_R", "localEulerAngles.z", [[0, 0]]),
        front([[0, 0]]), back([[0, 0]]), track("Char/Head", "localEulerAngles.z", [[0, 0]])])
    out["Player_Clear"] = clip("Player_Clear", 0.6, "Loop", [
        track("Char", "localPosition.y", [[0, 0], [0.3, 0.35], [0.6, 0]]),
        front([[0, -150], [0.3, -165], [0.6, -150]]),
        back([[0, 150], [0.3, 165], [0.6, 150]]),
        track("Char/Head", "localEulerAngles.z", [[0, 0], [0.3, 6], [0.6, 0]])])
    out["Player_Fail"] = clip("Player_Fail", 0.5, "ClampForever", [
        track("Char", "localPosition.y", [[0, 0], [0.5, -0.12]]),
        track("Char/Head", "localEulerAngles.z", [[0, 0], [0.5, -14]]),
        front([[0, 0], [0.5, 12]]),
        back([[0, 0], [0.5, -12]])])
    # Enemies: tracks below the enemy's root ("Ragdoll/...").
    arm_f = rest_arm("Ragdoll/Arm_F", 0)
    arm_b = rest_arm("Ragdoll/Arm_B", 0)
    out["Enemy_Idle"] = clip("Enemy_Idle", 1.2, "Loop", [
        track("Ragdoll", "localPosition.y", [[0, 0], [0.6, 0.025], [1.2, 0]])])
    out["Enemy_Dance1"] = clip("Enemy_Dance1", 0.6, "Loop", [
        track("Ragdoll", "localPosition.y", [[0, 0], [0.15, 0.12], [0.3, 0], [0.45, 0.12], [0.6, 0]]),
        arm_f([[0, 120], [0.3, 160], [0.6, 120]]), arm_b([[0, -160], [0.3, -120], [0.6, -160]])])
    out["Enemy_Dance2"] = clip("Enemy_Dance2", 0.8, "Loop", [
        track("Ragdoll", "localEulerAngles.z", [[0, -8], [0.4, 8], [0.8, -8]]),
        arm_f([[0, 40], [0.4, -40], [0.8, 40]]), arm_b([[0, 40], [0.4, -40], [0.8, 40]])])
    out["Enemy_Dance3"] = clip("Enemy_Dance3", 0.5, "Loop", [
        arm_f([[0, 150], [0.25, 175], [0.5, 150]]), arm_b([[0, -150], [0.25, -175], [0.5, -150]]),
        track("Ragdoll/Head", "localEulerAngles.z", [[0, -10], [0.25, 10], [0.5, -10]])])
    out["Enemy_Dance4"] = clip("Enemy_Dance4", 0.7, "Loop", [
        track("Ragdoll", "localPosition.y", [[0, 0], [0.35, 0.2], [0.7, 0]]),
        track("Ragdoll/Leg_L", "localEulerAngles.z", [[0, 0], [0.35, -25], [0.7, 0]]),
        track("Ragdoll/Leg_R", "localEulerAngles.z", [[0, 0], [0.35, 25], [0.7, 0]]),
        arm_f([[0, 60], [0.35, 100], [0.7, 60]]), arm_b([[0, -60], [0.35, -100], [0.7, -60]])])
    out["Enemy_Scare"] = clip("Enemy_Scare", 0.2, "Loop", [
        track("Ragdoll", "localPosition.x", [[0, -0.025], [0.1, 0.025], [0.2, -0.025]]),
        arm_f([[0, 165]]), arm_b([[0, -165]])])
    out["Enemy_ShieldL"] = clip("Enemy_ShieldL", 1.0, "Loop", [
        track("Ragdoll", "localPosition.y", [[0, -0.05], [0.5, -0.03], [1.0, -0.05]]),
        arm_b([[0, -75]]), arm_f([[0, -60]])])
    out["Enemy_ShieldR"] = clip("Enemy_ShieldR", 1.0, "Loop", [
        track("Ragdoll", "localPosition.y", [[0, -0.05], [0.5, -0.03], [1.0, -0.05]]),
        arm_f([[0, 75]]), arm_b([[0, 60]])])
    out["Enemy_Angry"] = clip("Enemy_Angry", 0.4, "Loop", [
        track("Ragdoll", "localPosition.y", [[0, 0], [0.1, 0.1], [0.2, 0], [0.4, 0]]),
        arm_f([[0, 30], [0.2, 60], [0.4, 30]]), arm_b([[0, -30], [0.2, -60], [0.4, -30]])])
    # Effects: a flash that swells and fades, a ring that widens and fades.
    out["Effect_Flash"] = clip("Effect_Flash", 0.22, "Once", [
        track("", "localScale.x", [[0, 0.4], [0.22, 1.5]]), track("", "localScale.y", [[0, 0.4], [0.22, 1.5]]),
        track("", "color.a", [[0, 1], [0.22, 0]])])
    out["Effect_Ring"] = clip("Effect_Ring", 0.32, "Once", [
        track("", "localScale.x", [[0, 0.3], [0.32, 1.9]]), track("", "localScale.y", [[0, 0.3], [0.32, 1.9]]),
        track("", "color.a", [[0, 1], [0.32, 0]])])
    out["Pickup_Bob"] = clip("Pickup_Bob", 1.4, "Loop", [
        track("Icon", "localPosition.y", [[0, 0], [0.7, 0.12], [1.4, 0]]),
        track("Icon", "localEulerAngles.z", [[0, -6], [0.7, 6], [1.4, -6]])])
    return out


# ---- the managers' lists for the start scene ------------------------------------------------------

# Arm-line colours of Enemy_02 and the persons are not needed here: only playable characters
# launch. The scene generator (tools/make-scene) keeps these components once they are in
# assets/Scene/Main.json.
def scene_fragments():
    effect_durations = [("PunchExplosion", 1.0), ("MissileExplosion", 1.2), ("ShieldExplosion", 0.8),
                        ("HeadExplosion", 1.0), ("GloveExplosion", 1.2), ("DieWater", 1.5)]
    effects = {"type": "EffectManager", "m_effectList": [
        {"effectType": name, "template": f"@Prefab/Effect/{name}", "duration": d} for name, d in effect_durations]}
    sounds = {"type": "SoundManager", "soundDatas": [
        {"soundType": t, "audioClip": f"@Sound/{t}", "volume": v, "autoStop": one_shot}
        for t, v, one_shot in (("Button", 1.0, True), ("DieEnemy", 1.0, True), ("WeaponDrill", 0.8, False),
                               ("Win", 1.0, True), ("Fail", 1.0, True), ("Rolling", 0.8, False))]}

    def faces(*names):
        return [f"@Image/Face/{n}" for n in names]

    resources = {"type": "ResourceManager",
                 "punchLineRendererM": [{"name": f"ArmLine_{n:02d}", "color": PLAYERS[n][0]} for n in sorted(PLAYERS)],
                 "facial_Smile": faces("Smile_01", "Smile_02"), "facial_Angry": faces("Angry_01", "Angry_02"),
                 "facial_Die": faces("Die_01", "Die_02"), "facial_Launch": faces("Launch_01", "Launch_02"),
                 "facial_Scare": faces("Scare_01", "Scare_02"),
                 "facial_SmilePrincess": faces("SmilePrincess_01"), "facial_CryPrincess": faces("CryPrincess_01"),
                 "facial_SmileAlien": faces("SmileAlien_01"), "facial_ScareAlien": faces("ScareAlien_01"),
                 "facial_DieAlien": faces("DieAlien_01"),
                 "B_Type_Ids": [7, 9],
                 "facial_B_Clear": faces("B_Clear_01", "B_Clear_02"), "facial_B_Fail": faces("B_Fail_01", "B_Fail_02"),
                 "facial_B_Idle": faces("B_Idle_01", "B_Idle_02"), "facial_B_Attack": faces("B_Attack_01", "B_Attack_02")}
    stage = {"type": "StageManager", "scareMinDistance": 3.0}
    return {"//": "Components for the Managers of assets/Scene/Main.json. " + NOTE,
            "EffectManager": effects, "SoundManager": sounds, "ResourceManager": resources, "StageManager": stage}


# ---- output ------------------------------------------------------------------------------------

def files():
    out = {}
    for n in PLAYERS:
        out[f"Prefab/Character/Player_{n:02d}"] = player(n)
        out[f"Prefab/Punch/Punch_{n:02d}"] = in_hand(f"Punch_{n:02d}", f"Punch/Punch_{n:02d}")
        out[f"Prefab/Weapon/Punch_{n:02d}"] = launched_fist(n)
        out[f"Prefab/Weapon/Head_{n:02d}"] = launched_head(n)
    out["Prefab/Punch/Drill_01"] = in_hand("Drill_01", "Punch/Drill_01")
    out["Prefab/Weapon/Glove"] = in_hand("Glove", "Punch/Glove_01", ORDER["weapon"])
    out["Prefab/Weapon/Rocket_01"] = rocket()
    out["Prefab/Weapon/Pickup_Glove"] = glove_pickup()
    for name in ENEMIES:
        out[f"Prefab/Enemy/{name}"] = enemy(name)
    out["Prefab/Enemy/Enemy_01_ShieldL"] = shielded("Enemy_01", "L")
    out["Prefab/Enemy/Enemy_01_ShieldR"] = shielded("Enemy_01", "R")
    for name, e in effects().items():
        out[f"Prefab/Effect/{name}"] = e
    for name, p in props().items():
        out[f"Prefab/Prop/{name}"] = p
    out["Prefab/AudioSource"] = audio_source()
    for name, c in clips().items():
        out[f"Anim/{name}"] = c
    import prefabs_rescue
    out.update(prefabs_rescue.files())
    import prefabs_switches
    out.update(prefabs_switches.files())
    import prefabs_liquid
    out.update(prefabs_liquid.files())
    import prefabs_base
    out.update(prefabs_base.files())
    return out


def main():
    check = "--check" in sys.argv[1:]
    changed = []
    outputs = {os.path.join(ASSETS, rel + ".json"): (rel, data) for rel, data in files().items()}
    fragments = os.path.join(os.path.dirname(os.path.abspath(__file__)), "main_scene_fragments.json")
    outputs[fragments] = ("tools/make-prefabs/main_scene_fragments", scene_fragments())
    for path, (rel, data) in sorted(outputs.items()):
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
