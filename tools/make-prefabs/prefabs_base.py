"""The home base room and what stands in it (imported by make_prefabs.py).

    Prefab/Base/BaseRoom                the room: floor, two walls with a door, windows and the
                                        punch rack, the furniture slots, the walk areas, the
                                        visitors' arrival point, confetti, and the camera on its rig
    Prefab/Base/MainObject/MainObject_01..06   sofa, TV cabinet, bookshelf, punching bag,
                                        arcade cabinet, table-tennis table
    Prefab/Base/SubObject/SubObject_01..06     plant, lamp, rug, poster, stool, trophy
    Prefab/Base/Shadow                  the soft shadow put under everyone walking in the room
    Prefab/Character/Visitor/Visitor_01..05    the visitors (rigs like the players', walking)
    Anim/Player_Walk, Anim/Base_ItemPop the walk of characters and visitors; a new item's pop

Room units: the floor is 30 x 30 (x and z from 0 to 30), the walls 12 high, along z = 30 and
x = 30; the room's camera looks down the diagonal from the open corner (turned 45 degrees about
the up axis, 30 degrees down), so the two walls are the far ones. Pictures that stand in the
room face that camera (BILLBOARD); what lies on the floor or hangs on a wall is a quad in that
plane. Everything is on the "BaseRoom" layer, which only the room's camera draws. Standing
things sort as groups by where they stand (SortingGroup), floor, walls and what is on them are
drawn first ("Background").

Characters stand 2 times their stage size (CH_SCALE). A figure faces the camera, so its root
(the hip) is held HIP above the floor for its feet to meet the floor point under it: the walk
areas and the arrival point are at that height.
"""
import math

import make_prefabs as mp

NOTE = "Written by tools/make-prefabs/prefabs_base.py (through make_prefabs.py); edit the script."
LAYER = "BaseRoom"
L = 30.0          # floor side
WALL_H = 12.0
CH_SCALE = 2.0
SOLE = 0.68       # hip to soles of a rig, in rig units
PITCH, YAW = 30.0, 45.0
BILLBOARD = [PITCH, YAW, 0]
# The furniture pictures are drawn at 40 pixels a room unit (the pictures' files say 100).
PIC = [2.5, 2.5, 1]
HIP = round(SOLE * CH_SCALE / math.cos(math.radians(PITCH)), 3)
CAM_UP = (math.sin(math.radians(YAW)) * math.sin(math.radians(PITCH)), math.cos(math.radians(PITCH)),
          math.cos(math.radians(YAW)) * math.sin(math.radians(PITCH)))
CAM_FORWARD = (math.sin(math.radians(YAW)) * math.cos(math.radians(PITCH)), -math.sin(math.radians(PITCH)),
               math.cos(math.radians(YAW)) * math.cos(math.radians(PITCH)))
CAMERA = {"distance": 80.0, "size": 39.0, "minZoom": 16.0, "maxZoom": 42.0,
          "rig": [15.0, 1.5, 15.0], "borders": (6.0, 24.0, 6.0, 24.0)}

MAIN_NAMES = {1: "Sofa", 2: "TV", 3: "Bookshelf", 4: "PunchingBag", 5: "Arcade", 6: "TableTennis"}
# Slot positions (the object's middle on the floor).
MAIN_SLOTS = {1: (14.0, 28.4), 2: (28.9, 13.0), 3: (4.5, 29.2), 4: (8.0, 13.0), 5: (23.5, 28.8), 6: (18.5, 16.5)}
SUB_SLOTS = {1: (1.6, 28.4), 2: (28.3, 28.3), 3: (14.0, 21.0), 4: (14.0, 29.97), 5: (23.2, 16.6), 6: (4.0, 21.5)}
# The existing front-view pictures (200 px, centred): how far their foot lies below the middle
# (picture units) and the scale they stand at.
SUB_STANDING = {1: (0.86, 1.7), 2: (0.93, 2.0), 5: (0.84, 1.3), 6: (0.86, 1.0)}
DOOR = {"z": 5.5, "width": 5.0, "height": 7.0}
VISITOR_POINT = (27.6, DOOR["z"])
# Walk areas: (x0, z0, x1, z1) of floor kept clear of the furniture.
AREAS = [(3.0, 2.5, 28.0, 9.5), (3.0, 9.5, 6.0, 25.0), (10.5, 9.5, 15.5, 25.5), (23.0, 18.5, 26.5, 25.5),
         (16.0, 10.0, 22.0, 14.0)]
VISITOR_FACES = {"Visitor_01": "Smile_01", "Visitor_02": "Smile_02", "Visitor_03": "Smile_01",
                 "Visitor_04": "SmileAlien_01", "Visitor_05": "Smile_02"}


def r4(v):
    return [round(x, 4) for x in v]


def n(name, pos=None, rot=None, scale=None, components=None, children=None, **extra):
    """A node of the room's layer."""
    return mp.node(name, pos=pos, rot=rot, scale=scale, components=components, children=children, layer=LAYER,
                   **extra)


def quad(texture, size, pivot=(0, 0), layer="Background", order=0, color=None):
    m = {"name": texture.split("/")[-1], "texture": "@Image/" + texture}
    if color:
        m["color"] = color
    return {"type": "MeshRenderer", "size": list(size), "pivot": list(pivot), "sortingLayerName": layer,
            "sortingOrder": order, "material": m}


def plain(size, color, pivot=(0, 0), order=0):
    return {"type": "MeshRenderer", "size": list(size), "pivot": list(pivot), "sortingLayerName": "Background",
            "sortingOrder": order, "material": {"name": "Plain", "color": color}}


def picture(path, order=0, layer="Default", color=None):
    c = {"type": "SpriteRenderer", "sprite": "@Image/" + path, "sortingLayerName": layer, "sortingOrder": order}
    if color:
        c["color"] = color
    return c


def up(distance):
    """A point `distance` up the camera's up axis (where a billboard's middle goes)."""
    return r4([CAM_UP[0] * distance, CAM_UP[1] * distance, CAM_UP[2] * distance])


def group(order=0):
    return {"type": "SortingGroup", "sortingLayerName": "Default", "sortingOrder": order}


def shadow_node(radius, name="Shadow", y=0.02, order=-10):
    return n(name, pos=(0, y, 0), rot=[90, 0, 0], scale=[radius * 2, radius * 2, 1],
             components=[picture("Base/Shadow", order, "Character")])


# ---- furniture ----------------------------------------------------------------------------

def main_object(i):
    name = f"MainObject_{i:02d}"
    return n(name, components=[group()], children=[
        n("Picture", rot=BILLBOARD, scale=PIC, components=[picture(f"MainObject/{name}", 0)])], **{"//": NOTE})


def standing_sub(i):
    name = f"SubObject_{i:02d}"
    foot, scale = SUB_STANDING[i]
    children = [shadow_node(0.5 * scale, order=-1)]
    lift = 0.0
    if i == 6:  # the trophy stands on its pedestal
        children.append(n("Pedestal", rot=BILLBOARD, scale=PIC, components=[picture("Base/Pedestal", 0)]))
        lift = 1.4
    middle = up(foot * scale)
    middle[1] = round(middle[1] + lift, 4)
    children.append(n("Picture", pos=middle, rot=BILLBOARD, scale=[scale, scale, 1],
                      components=[picture(f"SubObject/{name}", 1)]))
    return n(name, components=[group()], children=children, **{"//": NOTE})


def sub_object(i):
    name = f"SubObject_{i:02d}"
    if i == 3:  # the rug lies on the floor
        return n(name, children=[n("Rug", pos=(0, 0.02, 0), rot=[90, 0, 0],
                                   components=[quad("Base/Rug", (6, 4), (0.5, 0.5), order=3)])], **{"//": NOTE})
    if i == 4:  # the poster hangs on the back wall
        return n(name, children=[n("Poster", pos=(0, 8.2, -0.02),
                                   components=[quad(f"SubObject/{name}", (3.4, 3.4), (0.5, 0.5), order=4)])],
                 **{"//": NOTE})
    return standing_sub(i)


def shadow():
    return n("Shadow", rot=[90, 0, 0], components=[picture("Base/Shadow", -10, "Character")], **{"//": NOTE})


# ---- visitors -----------------------------------------------------------------------------

def visitor(name):
    folder = "Visitor"
    ordr = mp.ORDER
    parts = [
        n("ArmBack", pos=(-mp.SHOULDER[0], mp.SHOULDER[1]), components=[mp.sprite(f"{folder}/{name}_ForeArm",
                                                                                   ordr["back_arm"])]),
        n("Leg_L", pos=(-mp.HIP, 0), components=[mp.sprite(f"{folder}/{name}_Leg", ordr["leg"])]),
        n("Leg_R", pos=(mp.HIP, 0), components=[mp.sprite(f"{folder}/{name}_Leg", ordr["leg"])]),
        n("Torso", components=[mp.sprite(f"{folder}/{name}_Torso", ordr["torso"])]),
        n("Head", pos=(0, mp.HIP_TO_HEAD), components=[
            mp.head_mesh(name, f"{folder}/{name}_Head", VISITOR_FACES[name], "Face")]),
        n("ArmPivot", pos=mp.SHOULDER, rot=[0, 0, 180], children=[
            n("ArmSprite", rot=[0, 0, 180], components=[mp.sprite(f"{folder}/{name}_Arm", ordr["arm"])])]),
    ]
    states = [{"name": "Idle", "clip": "@Anim/Player_Idle"}, {"name": "Walk", "clip": "@Anim/Player_Walk"}]
    return n(name, components=[
        {"type": "Animator", "states": states, "defaultState": "Idle"},
        group(),
        {"type": "BaseCharacter", "speed": 4},
    ], children=[n("Char", children=parts)], **{"//": NOTE})


# ---- the room -------------------------------------------------------------------------------

def surfaces():
    t = 0.5  # wall thickness
    return [
        n("Floor", rot=[90, 0, 0], components=[quad("Base/Floor", (L, L), order=0)]),
        n("FloorEdge_Left", pos=(0, -1, 0), rot=[0, -90, 0], components=[quad("Base/FloorEdge", (L, 1), order=0)]),
        n("FloorEdge_Right", pos=(0, -1, 0), components=[quad("Base/FloorEdge", (L + t, 1), order=0)]),
        n("Wall_Back", pos=(0, 0, L), components=[quad("Base/Wall", (L, WALL_H), order=1)]),
        n("Wall_Right", pos=(L, 0, 0), rot=[0, -90, 0], components=[quad("Base/Wall", (L, WALL_H), order=1)]),
        n("WallTop_Back", pos=(0, WALL_H, L), rot=[90, 0, 0], components=[plain((L + t, t), "#fff6e6", order=1)]),
        n("WallTop_Right", pos=(L + t, WALL_H, 0), rot=[90, -90, 0],
          components=[plain((L + t, t), "#fff6e6", order=1)]),
        n("WallEnd_Back", pos=(0, 0, L), rot=[0, -90, 0], components=[plain((t, WALL_H), "#d9cdb8", order=1)]),
        n("WallEnd_Right", pos=(L, 0, 0), components=[plain((t, WALL_H), "#c8bba5", order=1)]),
        n("Window_Back", pos=(MAIN_SLOTS[5][0], 8.6, L - 0.03),
          components=[quad("Base/Window", (4.2, 2.8), (0.5, 0.5), order=2)]),
        n("Window_Right", pos=(L - 0.03, 7.9, MAIN_SLOTS[2][1]), rot=[0, -90, 0],
          components=[quad("Base/Window", (4.2, 2.8), (0.5, 0.5), order=2)]),
        n("PunchRack", pos=(L - 0.03, 1.5, 19.0), rot=[0, -90, 0],
          components=[quad("Base/PunchRack", (10, 9), order=2)]),
    ]


def door():
    w, h, z = DOOR["width"], DOOR["height"], DOOR["z"]
    half = w / 2
    leaf = lambda name, x: n(name, pos=(x, 0, 0), components=[quad("Base/DoorLeaf", (half, h), order=4)])
    return [
        n("DoorFrame", pos=(L - 0.04, 0, z - half), rot=[0, -90, 0], components=[quad("Base/DoorFrame", (w, h), order=3)]),
        n("Door", pos=(L - 0.08, 0, z), rot=[0, -90, 0], components=[{
            "type": "BaseDoor", "doorSpped": 5, "leftDoor": "#Room/Door/Left", "rightDoor": "#Room/Door/Right",
            "closeLeftDoorPosition": [-half, 0, 0], "openLeftDoorPosition": [-half - 2.2, 0, 0],
            "closeRightDoorPosition": [0, 0, 0], "openRightDoorPosition": [2.2, 0, 0],
            "watched": "#Characters", "triggerSize": [w, 6, 6]}],
          children=[leaf("Left", -half), leaf("Right", 0)]),
    ]


def effect_burst():
    """Stars and puffs where a new item appears."""
    def burst(name, tex, count, color, size, speed):
        return n(name, components=[{
            "type": "ParticleSystem", "looping": False, "duration": 0.3, "playOnAwake": True,
            "startLifetime": [0.5, 0.9], "startSpeed": speed, "startSize": size, "startColor": color,
            "gravityModifier": 0.2, "simulationSpace": "World", "maxParticles": count, "texture": "@Image/" + tex,
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
            "shape": {"shapeType": "Sphere", "radius": 1.5},
            "sizeOverLifetime": {"enabled": True, "startFactor": 1, "endFactor": 0.2},
            "sortingLayerName": "Effect", "sortingOrder": 1}])
    return n("Effect", pos=(0, 1.5, 0), active=False, children=[
        burst("Puffs", "Effect/Puff", 14, "#ffffffdd", [1.0, 1.8], [2, 4]),
        burst("Stars", "Effect/Star", 18, "#ffe591ff", [0.5, 0.9], [4, 8])])


def furniture_slot(kind, i, x, z):
    name = f"{kind}_{i:02d}"
    path = f"{'MainObjects' if kind == 'Main' else 'SubObjects'}/{name}"  # references start at the room
    item = n("Item", components=[{"type": "Animation", "clip": "@Anim/Base_ItemPop", "clips": ["@Anim/Base_ItemPop"],
                                  "playAutomatically": False}])
    children = [item, effect_burst()]
    comp = {"type": "BaseMainItem" if kind == "Main" else "BaseItem", "itemTransform": f"#{path}/Item",
            "createEffect": f"#{path}/Effect"}
    if kind == "Main":
        children.insert(0, n("Construction", children=[
            n("Spot", pos=(0, 0.01, 0), rot=BILLBOARD, scale=PIC,
              components=[picture("Base/Construction", 2, "Background")]),
            n("Ghost", rot=BILLBOARD, scale=PIC, components=[picture(f"MainObject/MainObject_{i:02d}", 0, "Default",
                                                          [0.75, 0.85, 1.0, 0.3])]),
        ]))
        comp["construction"] = f"#{path}/Construction"
    return n(name, pos=(x, 0, z), components=[comp], children=children)


# The punch rack on the right wall: three rows of three, left to right from the top.
def punch_stands():
    out = []
    zs = [20.93, 23.9, 26.87]
    ys = [8.75, 6.1, 3.45]
    for k in range(9):
        name = f"Punch_{k + 1:02d}"
        out.append(n(name, pos=(L - 0.6, ys[k // 3], zs[k % 3]), components=[
            group(), {"type": "BaseObject", "itemTransform": f"#PunchObjects/{name}/Item"}], children=[
            n("Item", rot=BILLBOARD, scale=[3, 3, 1])]))
    return out


def areas():
    out = []
    for k, (x0, z0, x1, z1) in enumerate(AREAS):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        out.append(n(f"Area_{k + 1}", pos=(cx, HIP - 0.2, cz), components=[{
            "type": "WalkDestination", "edge01": [x0 - cx, 0, z0 - cz], "edge02": [x1 - cx, 0, z1 - cz],
            "extentRatio": 1}]))
    return out


def confetti():
    def colour(name, c):
        return n(name, components=[{
            "type": "ParticleSystem", "looping": False, "duration": 0.4, "playOnAwake": False,
            "startLifetime": [1.6, 2.6], "startSpeed": [5, 11], "startSize": [0.35, 0.6], "startColor": c,
            "gravityModifier": 0.6, "simulationSpace": "World", "maxParticles": 30,
            "texture": "@Image/Base/Confetti",
            "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 30}]},
            "shape": {"shapeType": "Sphere", "radius": 1.0},
            "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": "#ffffffff"},
                                                            {"time": 0.8, "color": "#ffffffff"},
                                                            {"time": 1, "color": "#ffffff00"}]},
            "sortingLayerName": "Effect", "sortingOrder": 3}])
    return n("Confetti", active=False, components=[{
        "type": "ParticleSystem", "looping": False, "duration": 0.1, "playOnAwake": False, "maxParticles": 1,
        "emission": {"enabled": False}, "sortingLayerName": "Effect"}],
        children=[colour("Red", "#e5483dff"), colour("Yellow", "#f7c948ff"), colour("Teal", "#2fb3a6ff")])


def room():
    mains = [furniture_slot("Main", i, *MAIN_SLOTS[i]) for i in sorted(MAIN_SLOTS)]
    subs = [furniture_slot("Sub", i, *SUB_SLOTS[i]) for i in sorted(SUB_SLOTS)]
    dist = CAMERA["distance"]
    cam_pos = r4([-CAM_FORWARD[0] * dist, -CAM_FORWARD[1] * dist, -CAM_FORWARD[2] * dist])
    bx0, bx1, bz0, bz1 = CAMERA["borders"]
    comp = {"type": "BaseRoom", "minBorderX": bx0, "maxBorderX": bx1, "minBorderZ": bz0, "maxBorderZ": bz1,
            "minZoom": CAMERA["minZoom"], "maxZoom": CAMERA["maxZoom"], "baseRoomCamera": "#CameraRig/Camera",
            "mainObjects": [f"#MainObjects/Main_{i:02d}" for i in sorted(MAIN_SLOTS)],
            "subObjects": [f"#SubObjects/Sub_{i:02d}" for i in sorted(SUB_SLOTS)],
            "punchObjects": [f"#PunchObjects/Punch_{k:02d}" for k in range(1, 10)],
            "visitorTransform": "#VisitorPoint", "characterTransform": "#Characters",
            "areas": [f"#Areas/Area_{k + 1}" for k in range(len(AREAS))],
            "confettiParticle": "#Confetti", "wheelZoomStep": 2}
    return n("BaseRoom", components=[comp], children=[
        n("CameraRig", pos=CAMERA["rig"], children=[
            n("Camera", pos=cam_pos, rot=BILLBOARD, components=[{
                "type": "Camera", "orthographicSize": CAMERA["size"], "nearClipPlane": 1, "farClipPlane": 300,
                "depth": 1, "clearFlags": "SolidColor", "backgroundColor": "#3c4760", "cullingMask": [LAYER]}])]),
        n("Room", children=surfaces() + door()),
        n("MainObjects", children=mains),
        n("SubObjects", children=[s for s in subs]),
        n("PunchObjects", children=punch_stands()),
        n("Areas", children=areas()),
        n("VisitorPoint", pos=(VISITOR_POINT[0], HIP, VISITOR_POINT[1]), rot=[0, 180, 0]),
        n("Characters", scale=[CH_SCALE, CH_SCALE, CH_SCALE]),
        confetti(),
    ], **{"//": NOTE})


# ---- clips ------------------------------------------------------------------------------------

def clips():
    track = mp.track
    back = mp.rest_arm("Char/ArmBack", 0)
    front = mp.rest_arm("Char/ArmPivot", 180)
    walk = mp.clip("Player_Walk", 0.6, "Loop", [
        track("Char", "localPosition.y", [[0, 0], [0.15, 0.07], [0.3, 0], [0.45, 0.07], [0.6, 0]]),
        track("Char/Leg_L", "localEulerAngles.z", [[0, -24], [0.3, 24], [0.6, -24]]),
        track("Char/Leg_R", "localEulerAngles.z", [[0, 24], [0.3, -24], [0.6, 24]]),
        back([[0, 22], [0.3, -22], [0.6, 22]]),
        front([[0, -18], [0.3, 18], [0.6, -18]]),
        track("Char/Head", "localEulerAngles.z", [[0, 3], [0.3, -3], [0.6, 3]]),
    ])
    pop = mp.clip("Base_ItemPop", 0.4, "Once", [
        track("", f"localScale.{a}", [[0, 0.0], [0.25, 1.15], [0.4, 1.0]]) for a in "xyz"])
    return {"Anim/Player_Walk": walk, "Anim/Base_ItemPop": pop}


def files():
    out = {"Prefab/Base/BaseRoom": room(), "Prefab/Base/Shadow": shadow()}
    for i in MAIN_NAMES:
        out[f"Prefab/Base/MainObject/MainObject_{i:02d}"] = main_object(i)
    for i in range(1, 7):
        out[f"Prefab/Base/SubObject/SubObject_{i:02d}"] = sub_object(i)
    for name in VISITOR_FACES:
        out[f"Prefab/Character/Visitor/{name}"] = visitor(name)
    out.update(clips())
    return out
