"""The home base's screens: the base screen over the room (exit, title, the row of sub object
offers, the next-level button, the visitor's invitation), the buy cell that floats over a main
object's slot (written to assets/Prefab/UI/Item_BaseObjectBuy.json), the one-time unlock popup
shown over a result, and their clip.

make_main_scene.py puts `base_screen()` under Canvas/Safe (below the popups and the gold
counter), `unlock_popup()` under the in-stage screen, merges `manager_refs()` into UIManager
and `play_refs()` into UIPlay, and calls `write_prefabs()`.
"""
import json
import os

from scenekit import *  # noqa: F401,F403

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BASE = "Canvas/Safe/BaseRoom"
PLAY = "Canvas/Safe/Play"
ME = f"#{BASE}:UIBaseRoom"
INVITE = f"#{BASE}/Invite:UIInviteCharacterPopup"
UNLOCK = f"#{PLAY}/BaseUnlock:UIBaseUnlockPopup"
SUB_CELLS = 3
DESCRIPTIONS = 3
NOTE = "Written by tools/make-scene/screens_base.py; edit the script, not this file."


def b(rel):
    return f"#{BASE}/{rel}"


def ribbon(key, width, y):
    return node("Ribbon", rect((0.5, 1), (width, 150), (0, y)), [image("UI/Ribbon", sliced=True)], [
        label("Title", key, size=54, outline=4, transform=stretch(100, 40, 100, 20))])


def coin_amount(name, pos, size=44, width=200, value="0"):
    return node(name, rect((0.5, 0.5), (width, 70), pos), [], [
        icon("Coin", "UI/Icon_Gold", (56, 56), (-width / 2 + 30, 0)),
        node("Value", rect((0.5, 0.5), (width - 60, 70), (30, 0)), [text(value, size, WHITE, "MiddleCenter", 3, True)]),
    ])


# ---- the base screen ------------------------------------------------------------------------------

def sub_cell(j):
    name = f"Sub{j + 1}"
    me = f"#{BASE}/Bottom/Cells/{name}:Item_BaseSubObject"
    cell = f"{BASE}/Bottom/Cells/{name}"
    buy = [call(me, "BuyGold_OnClick")]
    return node(name, rect((0.5, 0.5), (230, 270), (-380 + j * 250, -10)), [
        {"type": "Item_BaseSubObject", "item": f"#{cell}/Picture", "price": f"#{cell}/Price/Value",
         "itemEnable": [f"#{cell}/Buy"], "itemDisable": [f"#{cell}/BuyOff", f"#{cell}/Dim"]}], [
        node("Plate", rect((0.5, 1), (210, 190), (0, -95)), [image("UI/Panel_Dark", [1, 1, 1, 0.25], sliced=True)]),
        node("Picture", rect((0.5, 1), (170, 170), (0, -95)), [image("SubObject/SubObject_01", preserveAspect=True)]),
        node("Dim", rect((0.5, 1), (210, 190), (0, -95)), [image("UI/Panel_Dark", [1, 1, 1, 0.45], sliced=True)],
             active=False),
        button_node("Buy", rect((0.5, 0), (220, 84), (0, 42)), "UI/Button_Yellow", buy),
        button_node("BuyOff", rect((0.5, 0), (220, 84), (0, 42)), "UI/Button_Grey", buy, active=False),
        coin_amount("Price", (0, -80), 42, 190),
    ])


def invite_popup():
    """Low on the screen: the room's camera holds the visitor at the door in the middle above it."""
    base = "Invite/Panel"
    descs = [label(f"Desc{k + 1}", f"Invite_Desc_{k + 1}", size=38, color=INK, outline=0, bold=False, align="MiddleLeft",
                   transform=rect((0.5, 0.5), (560, 130), (120, 115)), active=k == 0) for k in range(DESCRIPTIONS)]
    children = [
        ribbon("Invite_Title", 720, 40),
        node("Shine", rect((0.5, 0.5), (300, 300), (-285, 90)), [image("UI/Shine", [1, 1, 1, 0.7])]),
        node("Visitor", rect((0.5, 0.5), (190, 253), (-285, 90)), [image("Visitor/Visitor_01", preserveAspect=True)]),
    ] + descs + [
        node("Reward", rect((0.5, 0.5), (540, 76), (120, 0)), [image("UI/Panel_Dark", [1, 1, 1, 0.85], sliced=True)], [
            label("Title", "Invite_Reward", size=34, outline=0, transform=rect((0.5, 0.5), (240, 70), (-130, 0))),
            coin_amount("Gold", (120, 0), 42, 220),
        ]),
        button_node("Invite", rect((0.5, 0.5), (560, 130), (-110, -150)), "UI/Button_Yellow",
                    [call(INVITE, "InviteCharacter_OnClick")],
                    [icon("Video", "UI/Icon_Video", (76, 76), (-200, 0)),
                     label("Title", "Invite_Button", size=48, transform=rect((0.5, 0.5), (400, 100), (40, 0)))]),
        button_node("Later", rect((0.5, 0.5), (250, 130), (300, -150)), "UI/Button_Grey", [call(INVITE, "Close_OnClick")],
                    [label("Title", "Invite_Later", size=40)]),
    ]
    comp = {"type": "UIInviteCharacterPopup", "descriptions": [b(f"{base}/Desc{k + 1}") for k in range(DESCRIPTIONS)],
            "inviteCharacter": b(f"{base}/Visitor"), "rewardGold": b(f"{base}/Reward/Gold/Value"),
            "doubleBtn": b(f"{base}/Invite"), "videoIcon": b(f"{base}/Invite/Video")}
    return dimmed("Invite", [comp, {"type": "UIBackKey", "closeButton": b(f"{base}/Later")}],
                  [node("Panel", rect((0.5, 0), (960, 560), (0, 190), pivot=(0.5, 0)), [image("UI/Panel", sliced=True)],
                        children)],
                  color=[0.06, 0.08, 0.12, 0.35], active=False)


def base_screen():
    comp = {"type": "UIBaseRoom", "mainObjectTransform": b("MainObjects"),
            "item_baseSubObjects": [b(f"Bottom/Cells/Sub{j + 1}") for j in range(SUB_CELLS)],
            "uiInviteCharacterPopup": b("Invite"), "subObjectsDone": b("Bottom/Done")}
    bottom = node("Bottom", rect((0.5, 0), (1060, 430), (0, 160), pivot=(0.5, 0)),
                  [image("UI/Panel", [1, 1, 1, 0.94], sliced=True)], [
        label("Title", "Base_Decor", size=40, color=INK, outline=0, align="MiddleLeft",
              transform=rect((0, 1), (500, 70), (290, -50))),
        node("Cells", stretch(0, 0, 0, 60), [], [sub_cell(j) for j in range(SUB_CELLS)]),
        node("Done", rect((0.5, 0.5), (700, 200), (-150, -20)), [], [
            icon("Star", "UI/Star_On", (140, 140), (-260, 0)),
            label("Title", "Base_AllBought", size=44, color=INK, outline=0, transform=rect((0.5, 0.5), (520, 160), (80, 0)))],
             active=False),
        button_node("NextLevel", rect((1, 0.5), (250, 300), (-150, -25)), "UI/Button_Green", [call(ME, "NextLevel_OnClick")],
                    [icon("Icon", "UI/Icon_Play", (110, 110), (0, 50)),
                     label("Title", "Base_NextLevel", size=42, transform=rect((0.5, 0.5), (230, 110), (0, -70)))]),
    ])
    # The phone's back key leaves the room as the home button does (an open invitation first).
    return node("BaseRoom", stretch(), [comp, {"type": "UIBackKey", "closeButton": b("Exit")}], [
        node("MainObjects", stretch(), []),
        button_node("Exit", rect((0, 1), (120, 120), (90, -110)), "UI/Circle_Button", [call(ME, "BaseRoomExit_OnClick")],
                    [icon("Icon", "UI/Icon_Home", (80, 80))], sliced=False),
        node("Title", rect((0.5, 1), (520, 150), (0, -250)), [image("UI/Ribbon", sliced=True)], [
            label("Title", "HomeBase", size=54, outline=4, transform=stretch(100, 40, 100, 20))]),
        bottom,
        invite_popup(),
    ], active=False)


# ---- the main object's buy cell (a prefab) ---------------------------------------------------------

def main_cell():
    """The cell's nodes, with references from its own root ("#Gold/Price")."""
    buy = [call("#:Item_BaseMainObject", "Buy_OnClick")]
    tip = node("Tip", rect((0.5, 0.5), (30, 30), (0, -44)), [image("UI/Icon_Play")])
    tip["transform"]["rotation"] = [0, 0, -90]  # the play triangle, pointing down at the slot
    return node("Item_BaseObjectBuy", rect((0.5, 0.5), (170, 72)), [
        {"type": "Item_BaseMainObject", "buyGold": "#Gold", "buyAds": "#Ads", "price": "#Gold/Price",
         "offset": [0, 120], "itemEnable": "#Enable", "itemDisable": "#Disable", "videoIcon": "#Ads/Video"}], [
        tip,
        button_node("Gold", rect((0.5, 0.5), (170, 72)), "UI/Button_Yellow", buy, [
            icon("Coin", "UI/Icon_Gold", (46, 46), (-54, 2)),
            node("Price", rect((0.5, 0.5), (116, 60), (22, 2)), [text("0", 34, WHITE, "MiddleCenter", 3, True)])]),
        button_node("Ads", rect((0.5, 0.5), (170, 72)), "UI/Button_Green", buy, [
            icon("Video", "UI/Icon_Video", (52, 52), (-50, 2)),
            label("Title", "Base_Free", size=32, transform=rect((0.5, 0.5), (110, 60), (24, 2)))], active=False),
        # Affordable: a green plus at the corner; too dear: greyed, with a lock (the tap still
        # reaches the button, which says so).
        node("Enable", rect((0.5, 0.5), (48, 48), (80, 32)), [], [icon("Plus", "UI/Icon_Plus", (48, 48))]),
        node("Disable", rect((0.5, 0.5), (170, 72)), [image("UI/Panel_Dark", [1, 1, 1, 0.55], sliced=True)], [
            icon("Lock", "UI/Icon_Lock", (44, 44), (80, 32))], active=False),
    ])


def with_layer(n, layer="UI"):
    n["layer"] = layer
    for c in n.get("children", []):
        with_layer(c, layer)
    return n


def resolve_local(n, here=""):
    """Turns "#." (the node itself) and "#./child" into paths from the prefab's root."""
    def fix(v):
        if isinstance(v, str) and (v == "#." or v.startswith("#./")):
            rest = v[3:] if v.startswith("#./") else ""
            return "#" + "/".join(x for x in (here, rest) if x)
        if isinstance(v, list):
            return [fix(x) for x in v]
        if isinstance(v, dict):
            return {k: fix(x) for k, x in v.items()}
        return v

    if "components" in n:
        n["components"] = [fix(c) for c in n["components"]]
    for c in n.get("children", []):
        resolve_local(c, (here + "/" if here else "") + c["name"])
    return n


def write_prefabs():
    cell = resolve_local(with_layer(main_cell()))
    cell["//"] = NOTE
    path = os.path.join(ROOT, "assets", "Prefab", "UI", "Item_BaseObjectBuy.json")
    text_ = json.dumps(cell, ensure_ascii=False, indent=1) + "\n"
    old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
    if old != text_:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text_)


# ---- the unlock popup (over a result) ---------------------------------------------------------------

def unlock_popup():
    base = f"{PLAY}/BaseUnlock/Panel"
    children = [
        ribbon("BaseUnlock_Title", 760, 40),
        node("Shine", rect((0.5, 0.5), (460, 460), (0, 200)), [image("UI/Shine", [1, 1, 1, 0.7])]),
        node("Picture", rect((0.5, 0.5), (360, 300), (0, 200)), [image("UI/Base_Unlock")]),
        label("Desc", "BaseUnlock_Desc", size=42, color=INK, outline=0, bold=False,
              transform=rect((0.5, 0.5), (720, 130), (0, -40))),
        node("Bonus", rect((0.5, 0.5), (520, 80), (0, -140)), [image("UI/Panel_Dark", [1, 1, 1, 0.85], sliced=True)], [
            label("Title", "BaseUnlock_Bonus", size=36, outline=0, transform=rect((0.5, 0.5), (240, 70), (-120, 0))),
            coin_amount("Gold", (120, 0), 44, 220),
        ]),
        button_node("Play", rect((0.5, 0.5), (600, 150), (0, -280)), "UI/Button_Yellow",
                    [call(UNLOCK, "PlayUnLockMode_OnClick")],
                    [icon("Video", "UI/Icon_Video", (80, 80), (-210, 0)),
                     label("Title", "BaseUnlock_Play", size=48, transform=rect((0.5, 0.5), (420, 100), (40, 0)))]),
        button_node("Later", rect((0.5, 0.5), (340, 100), (0, -420)), "UI/Button_Grey", [call(UNLOCK, "Close_OnClick")],
                    [label("Title", "Later", size=40)]),
    ]
    comp = {"type": "UIBaseUnlockPopup", "rewardGold": f"#{base}/Bonus/Gold/Value", "doubleBtn": f"#{base}/Play",
            "videoIcon": f"#{base}/Play/Video"}
    anim = {"type": "Animation", "clip": "@Anim/UI_BaseUnlock_Open", "clips": ["@Anim/UI_BaseUnlock_Open"],
            "playAutomatically": True}
    return dimmed("BaseUnlock", [comp, anim,
                                          {"type": "UIBackKey", "closeButton": f"#{base}/Later"}],
                [node("Panel", rect((0.5, 0.5), (880, 1080), (0, 20)), [image("UI/Panel", sliced=True)], children)],
                active=False)


def clips():
    return {
        # The panel pops up; at its end the popup shows the gold its video pays.
        "UI_BaseUnlock_Open": {
            "name": "UI_BaseUnlock_Open", "length": 0.3, "wrapMode": "Once",
            "tracks": [{"path": "Panel", "property": "localScale.x", "keys": [[0, 0.6], [0.2, 1.05], [0.3, 1.0]]},
                       {"path": "Panel", "property": "localScale.y", "keys": [[0, 0.6], [0.2, 1.05], [0.3, 1.0]]}],
            "events": [{"time": 0.3, "method": "EndEvent", "arg": 0}]},
    }


def manager_refs():
    return {"m_uiBaseRoom": f"#{BASE}"}


def play_refs():
    return {"uiBaseUnlockPopup": f"#{PLAY}/BaseUnlock"}
