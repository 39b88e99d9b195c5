"""Node helpers shared by the start scene's screen modules: rectangles, images, labels,
buttons and bound calls, written as the scene file's JSON nodes.

A screen module (screens_*.py beside this file) imports these and returns its nodes and the
manager fields that point at them; make_main_scene.py puts the pieces together.
"""

INK = "#1d2433"
WHITE = "#ffffff"
GOLD = "#f6c445"
DIM = [0.06, 0.08, 0.12, 0.72]

def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(left=0, bottom=0, right=0, top=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "offsetMin": [left, bottom], "offsetMax": [-right, -top]}


def node(name, transform=None, components=None, children=None, active=None, tag=None, layer=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    n["transform"] = transform or rect()
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(sprite=None, color=WHITE, sliced=False, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = "@Image/" + sprite
    if sliced:
        c["imageType"] = "Sliced"
    c.update(extra)
    return c


def text(value="", size=48, color=WHITE, align="MiddleCenter", outline=0, bold=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "horizontalOverflow": "Wrap", "verticalOverflow": "Overflow", "raycastTarget": False}
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = INK
    if bold:
        c["fontStyle"] = "Bold"
    return c


def label(name, key=None, value="", size=48, color=WHITE, align="MiddleCenter", outline=3, transform=None,
          bold=True, active=None):
    comps = [text(value, size, color, align, outline, bold)]
    if key:
        comps.append({"type": "TesselLocalizeText", "textComponent": "#.", "keyword": key})
    return node(name, transform or stretch(), comps, active=active)


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button_node(name, transform, sprite, calls, children=None, active=None, color=WHITE, sliced=True):
    return node(name, transform, [image(sprite, color, sliced=sliced, raycast=True),
                                  {"type": "Button", "onClick": calls}], children, active=active)


def icon(name, sprite, size=(96, 96), pos=(0, 0), anchor=(0.5, 0.5), active=None, color=WHITE):
    return node(name, rect(anchor, size, pos), [image(sprite, color)], active=active)


def scroll_list(owner, layout):
    """The lists of the lobby's panels: under a header 170 units high, a vertical list that
    flings and springs back, its content sized by `layout` (a layout group) as cells are added.
    `owner` is the scene path of the panel the list goes under."""
    content = node("Content", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                               "sizeDelta": [0, 100], "anchoredPosition": [0, 0]}, [
        layout, {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])
    return node("List", stretch(0, 0, 0, 170), [
        image(None, [1, 1, 1, 0], raycast=True), {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": f"#{owner}/List/Content", "horizontal": False, "vertical": True,
         "movementType": "Elastic", "elasticity": 0.12, "inertia": True, "decelerationRate": 0.135,
         "scrollSensitivity": 60}], [content])


# How far full-screen layers (dims, the lobby's bars) reach past the safe area: it leaves a
# notched phone's strips outside it, and a layer that stopped there left them bare.
BLEED = 400


def dimmed(name, components, children, color=DIM, **kw):
    """A full-screen layer (popup, result) whose dim takes every tap, drawn under `children`,
    over the whole screen even beyond the safe area."""
    dim = node("Dim", stretch(-BLEED, -BLEED, -BLEED, -BLEED), [image(None, color, raycast=True)])
    return node(name, stretch(), components, [dim] + list(children), **kw)
