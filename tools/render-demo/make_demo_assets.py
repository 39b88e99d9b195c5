#!/usr/bin/env python3
"""Draws the pictures of the render demo and writes its stage file.

Writes assets/Image/Demo/*.png, assets/Material/Demo/Head_Base.json and
assets/Prefab/Stage/Mode_Test/Demo_Render.json (the long arm line is generated here, so
edit the stage through this script). Standard library only; run from anywhere:

    python3 tools/render-demo/make_demo_assets.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def write_png(path, w, h, px):
    """px: function (x, y) -> (r, g, b, a) in 0..255, y from the top."""
    rows = []
    for y in range(h):
        row = bytearray(b"\x00")
        for x in range(w):
            r, g, b, a = px(x, y)
            row += bytes((clamp8(r), clamp8(g), clamp8(b), clamp8(a)))
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def clamp8(v):
    return max(0, min(255, int(round(v))))


def smooth(edge, d, soft=1.0):
    """1 inside (d < edge), 0 outside, a pixel-wide ramp between."""
    return max(0.0, min(1.0, (edge - d) / soft + 0.5))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def over(top, bottom):
    """Straight-alpha 'top over bottom'."""
    ta, ba = top[3] / 255.0, bottom[3] / 255.0
    oa = ta + ba * (1 - ta)
    if oa <= 0:
        return (0, 0, 0, 0)
    rgb = [(top[i] * ta + bottom[i] * ba * (1 - ta)) / oa for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], oa * 255)


def crate(x, y):
    edge = min(x, y, 63 - x, 63 - y)
    wood = (176, 120, 64, 255)
    dark = (110, 70, 35, 255)
    if edge < 5:
        return dark
    plank = (x + y) % 21 < 2 or abs(x - y) < 2 or abs(x + y - 63) < 2
    grain = 10 * math.sin(y * 0.7 + math.sin(x * 0.3) * 2)
    c = dark if plank else (wood[0] + grain, wood[1] + grain * 0.6, wood[2], 255)
    return c


STAR = [((31.5 + (30 if k % 2 == 0 else 12.5) * math.sin(k * math.pi / 5)),
         (34.0 - (30 if k % 2 == 0 else 12.5) * math.cos(k * math.pi / 5))) for k in range(10)]


def inside(poly, x, y):
    """Even-odd test of a point against a polygon."""
    hit = False
    for i in range(len(poly)):
        (x0, y0), (x1, y1) = poly[i], poly[i - 1]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def coverage(poly, x, y, n=4):
    """Share of a pixel inside the polygon, from n x n samples."""
    return sum(inside(poly, x + (i + 0.5) / n, y + (j + 0.5) / n) for i in range(n) for j in range(n)) / (n * n)


def star(x, y):
    a = coverage(STAR, x, y)
    if a <= 0:
        return (0, 0, 0, 0)
    # Lighter towards the middle, an orange rim.
    d = math.hypot(x + 0.5 - 31.5, y + 0.5 - 34.0) / 30.0
    col = mix((255, 236, 90, 255), (240, 130, 20, 255), min(1.0, d * 1.2))
    return (col[0], col[1], col[2], 255 * a)


def head(x, y):
    d = math.hypot(x - 63.5, y - 63.5)
    skin = (255, 214, 170, 255)
    rim = (150, 95, 60, 255)
    a = smooth(60, d)
    col = mix(rim, skin, smooth(56, d))
    shade = 1 - 0.12 * max(0.0, (y - 64) / 64)
    return (col[0] * shade, col[1] * shade, col[2] * shade, 255 * a)


def face(angry):
    def px(x, y):
        c = (0, 0, 0, 0)
        for ex in (44, 84):
            d = math.hypot((x - ex) / 7.0, (y - 56) / 10.0)
            c = over((30, 25, 25, 255 * smooth(1.0, d, 0.15)), c)
            d2 = math.hypot(x - ex + 2, y - 52)
            c = over((255, 255, 255, 255 * smooth(2.5, d2)), c)
            if angry:
                # Brows slanting down to the middle.
                t = (x - ex) * (1 if ex < 64 else -1)
                by = 38 + t * 0.35
                if abs(x - ex) < 13:
                    c = over((60, 30, 20, 255 * smooth(2.5, abs(y - by))), c)
            else:
                d3 = math.hypot(x - ex, y - 76)
                c = over((255, 120, 120, 110 * smooth(9, d3)), c)
        # Mouth: an arc, up for a smile, down for anger.
        mx = x - 64
        if abs(mx) < 22:
            curve = (mx / 22.0) ** 2
            my = 88 - 10 * curve if not angry else 82 + 9 * curve
            c = over((170, 40, 40, 255 * smooth(3.0, abs(y - my))), c)
        return c
    return px


def tile(x, y):
    mortar = (120, 110, 100, 255)
    brick = (186, 84, 60, 255)
    row = y // 16
    off = 0 if row % 2 == 0 else 16
    if y % 16 < 2 or (x + off) % 32 < 2:
        return mortar
    v = 12 * math.sin(x * 1.3 + y * 0.7)
    return (brick[0] + v, brick[1] + v * 0.5, brick[2], 255)


def spark(x, y):
    d = math.hypot(x - 15.5, y - 15.5) / 16.0
    a = max(0.0, 1 - d) ** 1.5
    return (255, 255, 255, 255 * a)


def arm(x, y):
    # v runs across the line: darker edges, light middle.
    t = abs(y - 7.5) / 8.0
    col = mix((255, 220, 180, 255), (170, 110, 70, 255), t ** 2)
    return col


def stage():
    arm_points = []
    n = 1500
    for i in range(n):
        t = i / (n - 1)
        a = t * math.pi * 6
        r = 0.6 + 2.6 * t
        arm_points.append([round(-2.4 + r * math.cos(a), 3), round(-2.2 + r * math.sin(a) * 0.8, 3), 0])
    children = [
        {"name": "Ground", "layer": "Ground", "transform": {"position": [0, -8.6, 0]},
         "components": [{"type": "SpriteRenderer", "sprite": "@Image/Demo/Tile", "drawMode": "Tiled",
                         "size": [10.8, 2], "sortingLayerName": "Ground"}]},
        {"name": "Crates", "children": [
            {"name": "Crate_%d" % i, "transform": {"position": [-4.2 + i * 1.0, -7.1, 0], "rotation": [0, 0, (i - 1) * 8]},
             "components": [{"type": "SpriteRenderer", "sprite": "@Image/Demo/Crate", "sortingOrder": i}]}
            for i in range(3)]},
        {"name": "Stars", "children": [
            {"name": "Star_%d" % i, "transform": {"position": [2.0 + (i % 3) * 1.1, 7.4 - (i // 3) * 1.0, 0],
                                                     "scale": [0.7 + 0.1 * i, 0.7 + 0.1 * i, 1]},
             "components": [{"type": "SpriteRenderer", "sprite": "@Image/Demo/Star",
                             "color": [1, 1, 1, 1 - 0.12 * i], "flipX": i % 2 == 1}]}
            for i in range(6)]},
        {"name": "Head_Smile", "layer": "Character", "transform": {"position": [-2.6, 4.6, 0]},
         "components": [{"type": "MeshRenderer", "size": [2.4, 2.4], "sortingLayerName": "Character",
                         "materials": ["@Material/Demo/Head_Base",
                                       {"name": "Face_facial", "texture": "@Image/Demo/Face_Smile"}]}]},
        {"name": "Head_Angry", "layer": "Character", "transform": {"position": [0.2, 4.6, 0], "rotation": [0, 0, -12]},
         "components": [{"type": "SkinnedMeshRenderer", "size": [2.4, 2.4], "sortingLayerName": "Character",
                         "materials": ["@Material/Demo/Head_Base",
                                       {"name": "Face_facial", "texture": "@Image/Demo/Face_Angry",
                                        "color": [1, 0.85, 0.85, 1]}]}]},
        {"name": "Arm", "components": [{"type": "LineRenderer", "sortingLayerName": "Character", "sortingOrder": -1,
                                        "startWidth": 0.12, "endWidth": 0.4, "numCornerVertices": 2,
                                        "numCapVertices": 4, "startColor": [1, 1, 1, 1], "endColor": [1, 0.8, 0.8, 1],
                                        "material": {"name": "Arm", "texture": "@Image/Demo/Arm"},
                                        "positions": "@@POINTS@@"}]},
        {"name": "Fountain", "transform": {"position": [3.2, -7.4, 0], "rotation": [-90, 0, 0]},
         "components": [{"type": "ParticleSystem", "sortingLayerName": "Effect", "duration": 2, "looping": True,
                         "startLifetime": [1.2, 1.8], "startSpeed": [6, 8], "startSize": [0.2, 0.45],
                         "startColor": [1, 0.9, 0.4, 1], "gravityModifier": 0.6, "simulationSpace": "World",
                         "maxParticles": 400, "texture": "@Image/Demo/Spark",
                         "emission": {"rateOverTime": 120, "bursts": [{"time": 0, "count": 40}]},
                         "shape": {"shapeType": "Cone", "angle": 18, "radius": 0.3},
                         "colorOverLifetime": {"enabled": True, "keys": [
                             {"time": 0, "color": [1, 1, 0.6, 1]}, {"time": 0.5, "color": [1, 0.5, 0.2, 0.9]},
                             {"time": 1, "color": [0.8, 0.1, 0.1, 0]}]},
                         "sizeOverLifetime": {"enabled": True, "endFactor": 0.3}}]},
        {"name": "Title", "transform": {"position": [0, 8.6, 0]},
         "components": [{"type": "TextMesh", "text": "渲染演示 Render Demo", "fontSize": 72, "characterSize": 1,
                         "anchor": "MiddleCenter", "color": [1, 1, 1, 1], "outlineWidth": 3,
                         "outlineColor": [0.1, 0.15, 0.35, 1], "sortingLayerName": "UI"}]},
        {"name": "Caption", "transform": {"position": [-5.0, 2.4, 0]},
         "components": [{"type": "TextMesh", "text": "精灵 sprites · 网格 mesh\n线条 line · 粒子 particles",
                         "fontSize": 44, "anchor": "UpperLeft", "alignment": "Left", "color": [0.1, 0.1, 0.2, 1],
                         "sortingLayerName": "Foreground"}]},
    ]
    return arm_points, {"name": "Demo_Render",
            "//": "Written by tools/render-demo/make_demo_assets.py; edit the script, not this file.",
            "children": children}


def dump(v, depth=0):
    """JSON with two-space indents, short lists of numbers on one line."""
    pad, inner = "  " * depth, "  " * (depth + 1)
    if isinstance(v, dict):
        items = [inner + json.dumps(k, ensure_ascii=False) + ": " + dump(x, depth + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v) or all(isinstance(x, list) and len(x) <= 4 for x in v):
            return json.dumps(v, ensure_ascii=False, separators=(", ", ": ") if len(v) < 8 else (",", ":"))
        return "[\n" + ",\n".join(inner + dump(x, depth + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def main():
    img = os.path.join(ASSETS, "Image", "Demo")
    write_png(os.path.join(img, "Crate.png"), 64, 64, crate)
    write_png(os.path.join(img, "Star.png"), 64, 64, star)
    write_png(os.path.join(img, "Head.png"), 128, 128, head)
    write_png(os.path.join(img, "Face_Smile.png"), 128, 128, face(False))
    write_png(os.path.join(img, "Face_Angry.png"), 128, 128, face(True))
    write_png(os.path.join(img, "Tile.png"), 32, 32, tile)
    write_png(os.path.join(img, "Spark.png"), 32, 32, spark)
    write_png(os.path.join(img, "Arm.png"), 16, 16, arm)
    mat = os.path.join(ASSETS, "Material", "Demo")
    os.makedirs(mat, exist_ok=True)
    with open(os.path.join(mat, "Head_Base.json"), "w") as f:
        json.dump({"name": "Head_Base", "texture": "@Image/Demo/Head", "color": [1, 1, 1, 1]}, f, indent=2)
        f.write("\n")
    st = os.path.join(ASSETS, "Prefab", "Stage", "Mode_Test")
    os.makedirs(st, exist_ok=True)
    with open(os.path.join(st, "Demo_Render.json"), "w") as f:
        points, tree = stage()
        # One line for the points, so the file stays small and readable.
        text = dump(tree).replace('"@@POINTS@@"', json.dumps(points, separators=(",", ":")))
        f.write(text + "\n")


if __name__ == "__main__":
    main()
