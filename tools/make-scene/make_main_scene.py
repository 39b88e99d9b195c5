#!/usr/bin/env python3
"""Writes assets/Scene/Main.json, the start scene: managers with their tuning values,
cameras, the overlay canvas with every screen (loading, lobby, in-stage HUD, result
panels, exit panel, tip line), the pools' templates and the stage root.

The scene is data; this script keeps its many screen nodes consistent (anchors, pictures,
bound buttons, references by path). Edit the values here and run it again:

    python3 tools/make-scene/make_main_scene.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Scene", "Main.json")

from scenekit import *  # noqa: F401,F403  (node helpers and colours)
import screens_base
import screens_popups
import screens_result
import screens_shop
from screens_lobby import lobby  # noqa: E402
from screens_notices import canvas_notice  # noqa: E402


PLAY = "#Canvas/Safe/Play:UIPlay"
PLAY_PATH = "Canvas/Safe/Play"


# ---- the in-stage screen ---------------------------------------------------------------------

def launch_counter():
    slots = []
    for i in range(5):
        slots.append(node(f"Slot{i + 1}", rect((0, 0.5), (64, 64), (52 + i * 70, 0)), [image("UI/Launch_Slot")],
                          [icon("Fist", "UI/Icon_Fist", (60, 60))]))
    return node("MissileBg", rect((0.5, 1), (235, 90), (0, -70), pivot=(0.5, 1)),
                [image("UI/Panel_Dark", [1, 1, 1, 0.85], sliced=True)], slots)


def top_bar():
    return [
        button_node("Exit", rect((0, 1), (120, 120), (90, -90)), "UI/Circle_Button",
                    [call(PLAY, "PlayExit_OnClick")], [icon("Icon", "UI/Icon_Home", (80, 80))], sliced=False),
        launch_counter(),
        node("StageNo", rect((0.5, 1), (400, 60), (0, -190)), [], [
            label("Title", "Stage", size=40, transform=rect((0.5, 0.5), (200, 60), (-50, 0))),
            label("No", None, "1", size=48, color=GOLD, transform=rect((0.5, 0.5), (120, 60), (70, 0))),
        ]),
        button_node("Replay", rect((1, 1), (120, 120), (-90, -90)), "UI/Circle_Button",
                    [call(PLAY, "RePlayStage_OnClick")], [icon("Icon", "UI/Icon_Replay", (80, 80))], sliced=False),
        button_node("Skip", rect((1, 1), (120, 120), (-90, -230)), "UI/Circle_Button",
                    [call(PLAY, "SkipStage_OnClick")],
                    [icon("Icon", "UI/Icon_Skip", (76, 76)),
                     icon("Video", "UI/Icon_Video", (56, 56), (40, -40))], sliced=False),
    ]


def joystick():
    return node("Joystick", rect((0, 0), (1080, 760), (0, 0), pivot=(0, 0)),
                [image(None, [1, 1, 1, 0], raycast=True),
                 {"type": "LaunchJoystick", "background": "#./Background", "handle": "#./Background/Handle",
                  "handleRange": 1.0, "deadZone": 0.05}],
                [node("Background", rect((0, 0), (300, 300), (540, 480)), [image("UI/Joystick_Bg")],
                      [node("Handle", rect((0.5, 0.5), (140, 140)), [image("UI/Joystick_Handle")])])])


def in_game_text_templates():
    plain = node("InGameText", rect((0.5, 0.5), (400, 80)),
                 [text("", 40, WHITE, "MiddleCenter", 3, True),
                  {"type": "TesselLocalizeText", "textComponent": "#."}], active=False)
    bubble = node("InGameTextBubble", rect((0.5, 0.5), (320, 150)),
                  [image("UI/Bubble", sliced=True), {"type": "TesselLocalizeText", "textComponent": "#./Text"}],
                  [node("Text", stretch(16, 36, 16, 12), [text("", 38, INK, "MiddleCenter", 0, True)])], active=False)
    return node("Templates", rect(), [], [plain, bubble], active=False)


def play_screen():
    p = PLAY_PATH
    bar = top_bar()
    children = [
        joystick(),
        node("Finger", rect((0, 0), (120, 140), (640, 420)), [image("UI/Finger")], active=False),
        label("JoystickText", "DragToLaunch", size=42, transform=rect((0.5, 0), (900, 80), (0, 200)), active=False),
        screens_result.item_slot(),
        node("InGameTexts", stretch(), []),
        in_game_text_templates(),
    ]
    # The home button is drawn over the result panels (the way back to the lobby from a fail
    # or a clear), under the popups that come after them.
    results = screens_result.play_nodes()
    exit_button, hud = bar[0], bar[1:]
    assert exit_button["name"] == "Exit"
    children += hud + results[:2] + [exit_button] + results[2:] + [screens_base.unlock_popup(), screens_shop.skin_offer()]
    comp = dict({
        "type": "UIPlay",
        "image_MissileBg": f"#{p}/MissileBg",
        "m_missiles": [f"#{p}/MissileBg/Slot{i}" for i in range(1, 6)],
        "m_imgMissiles": [f"#{p}/MissileBg/Slot{i}/Fist" for i in range(1, 6)],
        "m_joystick": f"#{p}/Joystick",
        "m_fingerTutorial": f"#{p}/Finger",
        "m_joystickText": f"#{p}/JoystickText",
        "trInGameText": f"#{p}/InGameTexts",
        "item_InGameText": f"#{p}/Templates/InGameText",
        "item_InGameTextBubble": f"#{p}/Templates/InGameTextBubble",
        "uiButtonSkipStage": f"#{p}/Skip",
        "uiButtonSkipStageVideoImage": f"#{p}/Skip/Video",
        "uiButtonRePlayStage": f"#{p}/Replay",
        "uiSkin": f"#{p}/SkinOffer",
    }, **screens_result.play_refs(), **screens_base.play_refs())
    return node("Play", stretch(), [comp], children, active=False)


# ---- gold counter, loading screen (the lobby is in screens_lobby.py) -------------------------------------------------------

def gold_counter():
    return node("Gold", rect((1, 1), (340, 96), (-200, -110)), [image("UI/Panel_Dark", [1, 1, 1, 0.9], sliced=True)], [
        icon("Coin", "UI/Icon_Gold", (80, 80), (-120, 0)),
        node("Value", rect((0.5, 0.5), (220, 80), (30, 0)),
             [text("0", 48, GOLD, "MiddleCenter", 3, True), {"type": "RollingNumber"}]),
    ])


def loading():
    curtain = node("Curtain", stretch(), [image("UI/Loading_Bg", raycast=True)], [
        node("Logo", rect((0.5, 0.5), (800, 300), (0, 180)), [image("UI/Logo")]),
        label("Title", None, "FISTLINE", size=120, color=GOLD, outline=6, transform=rect((0.5, 0.5), (1000, 180), (0, -60))),
    ])
    return node("Loading", stretch(), [
        {"type": "Animation", "clip": "@Anim/UI_Loading_02", "clips": ["@Anim/UI_Loading_01", "@Anim/UI_Loading_02"],
         "playAutomatically": False},
        {"type": "AniEndEvent", "eventType": "StageLoading"}], [curtain])


def pools():
    hp = node("HpItem", rect((0.5, 0.5), (120, 20)), [image("UI/Hp_Bg", sliced=True), {"type": "Item_Hp", "m_slider": "#./Fill", "m_offset": 1.3}],
              [node("Fill", stretch(2, 2, 2, 2), [image("UI/Hp_Fill", "#e5483d", imageType="Filled", fillMethod="Horizontal")])],
              active=False)
    drop = node("DropItem", rect((0.5, 0.5), (64, 64)), [{"type": "Item_Drop", "m_gold": "#./Coin"}],
                [node("Coin", rect((0.5, 0.5), (64, 64)), [image("Effect/Coin")])], active=False)
    return [node("Items", stretch(), []), node("PoolTemplates", rect(), [], [hp, drop], active=False)]


def exit_panel():
    return dimmed("ExitPanel", [{"type": "ExitPanelScript"},
                                         {"type": "UIBackKey", "closeButton": "#Canvas/ExitPanel/bg/cancel"}], [
        node("bg", rect((0.5, 0.5), (820, 640)), [image("UI/Panel", sliced=True)], [
            label("Title", "Exit_Title", size=64, color=INK, outline=0, transform=rect((0.5, 1), (700, 100), (0, -90))),
            label("Desc", "Exit_Desc", size=44, color=INK, outline=0, bold=False, transform=rect((0.5, 0.5), (700, 160), (0, 40))),
            button_node("sure", rect((0.5, 0), (320, 130), (-180, 110)), "UI/Button_Red", [],
                        [label("Title", "Exit_Sure", size=48)]),
            button_node("cancel", rect((0.5, 0), (320, 130), (180, 110)), "UI/Button_Green", [],
                        [label("Title", "Exit_Cancel", size=48)]),
        ]),
    ], active=False)


def tip():
    return node("Tip", rect((0.5, 0.5), (900, 110), (0, 300)), [image("UI/Tip_Bg", sliced=True)],
                [node("Text", stretch(20, 0, 20, 0), [text("", 40, WHITE, "MiddleCenter", 0, True)])], active=False)


def debug_buttons():
    """The debug controls (debug mode only): stage steps, then the toggles whose labels the
    screen manager keeps ("Ads On"/"Ads Off", "Test Mode On"/"Test Mode Off"), the overlay
    switch, the mediation debugger and the reset of owned items."""
    uim = "#Managers/UIManager:UIManager"
    rows = [("Prev", "<", "DebugPrevStage_OnClick", 48), ("Next", ">", "DebugNextStage_OnClick", 48),
            ("TestMode", "Test Mode Off", "TestModeOnOff_OnClick", 26), ("Ads", "Ads Off", "AdsOnOff_OnClick", 26),
            ("UI", "UI", "UIOnOff", 30), ("Mediation", "Mediation", "ShowMediationDebugger_OnClick", 26),
            ("Reset", "Reset", "ResetData_OnClick", 30)]
    buttons = [button_node(name, rect((0.5, 1), (180, 80), (0, -50 - i * 90)), "UI/Button_Grey", [call(uim, handler)],
                           [label("T", None, text, size=size)]) for i, (name, text, handler, size) in enumerate(rows)]
    # Down the left edge under the home button, clear of the drill slot.
    return node("Debug", rect((0, 1), (200, 40 + 90 * len(rows)), (110, -170), pivot=(0.5, 1)), [], buttons + [
        label("Info", None, "", size=28, align="UpperLeft", outline=2, bold=False,
              transform=rect((0, 0), (420, 100), (0, -10), pivot=(0, 1))),
    ], active=False)


def mini_video_slot():
    x, y, w, h = screens_result.MINI_VIDEO_SLOT  # top-left origin, design pixels
    return node("MainSlot", rect((0, 1), (w, h), (x, -y), pivot=(0, 1)), [image(None, [1, 1, 1, 0.0])], active=False)


def canvas():
    safe = node("Safe", stretch(), [{"type": "SafeArea"}],
                [play_screen(),
                 screens_popups.wire_lobby(lobby(screens_shop.inventory_refs(), [screens_shop.inventory()])),
                 screens_base.base_screen(), screens_popups.popup_layer(), screens_shop.shop_layer(), gold_counter()]
                + pools())
    return node("Canvas", stretch(), [
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "#UI Camera", "planeDistance": 10},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "screenMatchMode": "Expand"}], [
        safe, debug_buttons(), loading(), exit_panel(), screens_popups.notice_layer(), tip(),
        mini_video_slot(),
        node("BottomSlot", rect((0.5, 0), (1080, 320), (0, 160)), [image(None, [1, 1, 1, 0.0])], active=False),
    ], layer="UI")


def canvas_ads():
    return node("CanvasAds", stretch(), [
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 100},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "screenMatchMode": "Expand"}], [], layer="UI")


# ---- cameras and managers --------------------------------------------------------------------

def cameras():
    main = {"name": "Main Camera", "tag": "MainCamera",
            "transform": {"position": [0, 0, -10]},
            "components": [
                {"type": "Camera", "orthographicSize": 9.6, "depth": 0, "clearFlags": "SolidColor",
                 "backgroundColor": "#bfe3f5", "cullingMask": ["Default", "TransparentFX", "Water", "Ground", "Character",
                                                                "Ragdoll", "Punch", "Effect", "Liquid", "Structure"]},
                {"type": "CameraZoomInOut", "inOutTime": 1.2, "orthographicSizeIn": 5.0, "orthographicSizeOut": 9.6,
                 "zoomInWaitTime": 1.0, "moveTime": 0.8, "animationCurve": {"preset": "EaseInOut", "timeStart": 0,
                                                                             "valueStart": 0, "timeEnd": 1, "valueEnd": 1}},
                {"type": "CameraShake", "amount": 0.12, "amountBomb": 0.35, "duration": 0.25},
                {"type": "AspectUtility", "x": 9, "y": 16},
                {"type": "AudioListener"}]}
    ui = {"name": "UI Camera", "transform": {"position": [0, 0, -100]},
          "components": [{"type": "Camera", "orthographicSize": 9.6, "depth": 10, "clearFlags": "Depth",
                          "cullingMask": ["UI"]}]}
    return [main, ui]


def managers(extra):
    c = "#Canvas"
    p = f"{c}/Safe/Play"
    ui = {"type": "UIManager",
          "m_uiCamera": "#UI Camera",
          "m_uiCanvas": c,
          "m_uiCanvasAds": "#CanvasAds",
          "m_itemTransform": f"{c}/Safe/Items",
          "m_hpItem": f"{c}/Safe/PoolTemplates/HpItem",
          "m_dropItem": f"{c}/Safe/PoolTemplates/DropItem",
          "m_trGold": f"{c}/Safe/Gold/Coin",
          "m_uiPlay": p,
          "m_uiLobby": f"{c}/Safe/Lobby",
          "m_gold": f"{c}/Safe/Gold",
          "m_stageLoading": f"{c}/Loading",
          "uiTextManager": "#Managers/UIManager",
          "m_debugBtns": [f"{c}/Debug"],
          "text_AdsOnOff": f"{c}/Debug/Ads/T", "text_TestModeOnOff": f"{c}/Debug/TestMode/T",
          "m_joystickRoot": f"{p}/Joystick"}
    ui.update(screens_popups.manager_refs())
    ui.update(screens_base.manager_refs())
    ui.update(screens_shop.manager_refs())
    texts = dict({"type": "UITextManager",
                  "m_gold": f"{c}/Safe/Gold/Value",
                  "m_stageNo": f"{p}/StageNo/No",
                  "m_interTime": f"{c}/Debug/Info"}, **screens_result.text_refs())
    stage = {"type": "StageManager", "tr_Stage": "#Stage",
             "scareMinDistance": 3.0, "checkClearWaitTime": [1.0, 1.0, 1.0, 1.0], "getGoldAmount": [10, 20, 30],
             "modeUnLockClearStageNo": [10, 10, 0, 10], "modeFreeUnLockClearStageNo": [20, 20, 0, 20],
             "stageNoZoomInOut": 3, "showStepClearRewardPopup_A": 3, "showStepClearRewardPopup_B": 4,
             "showStepExitVisitRoomPopup_A": 5, "showStepExitVisitRoomPopup_B": 3,
             "playModeNo": 0, "playStageNo": 0, "testModeStageCount": 3}
    children = [
        {"name": "LoadingManager", "components": [{"type": "LoadingManager"}]},
        {"name": "GameManager", "components": [{"type": "GameManager", "isChina": True, "isInApp": True, "launchHead": False}]},
        {"name": "TableManager", "components": [{"type": "TableManager"}]},
        {"name": "UserDataManager", "components": [{"type": "UserDataManager"}]},
        {"name": "StageManager", "components": [dict(stage, **{k: v for k, v in extra.get("StageManager", {}).items() if k != "type"})]},
        {"name": "UIManager", "components": [ui, texts]},
        {"name": "EffectManager", "components": [extra.get("EffectManager", {"type": "EffectManager"})]},
        {"name": "SoundManager", "components": [extra.get("SoundManager", {"type": "SoundManager"})]},
        {"name": "ResourceManager", "components": [extra.get("ResourceManager", {"type": "ResourceManager"})]},
        {"name": "BaseRoomManager", "components": [{"type": "BaseRoomManager", "unlockLv": 20, "unlockRvRewardGold": 300,
                                                     "visitorPopupInterval_A": 5, "visitorPopupInterval_B": 3}]},
        {"name": "ModeManager", "components": [{"type": "ModeManager", "challengeModeInfo": {
            "unlockClearMode": 1, "unlockClearStage": 10, "rewardType": ["Ch", "Punch", "Ch"], "rewardId": [5, 5, 7]}}]},
    ] + screens_shop.managers()
    return {"name": "Managers", "children": children}


def services(old):
    """The publisher integration's objects; its screen parts live under the canvas."""
    s = json.loads(json.dumps(old))
    for child in s["children"]:
        if child["name"] == "KavoManager":
            for comp in child["components"]:
                if comp["type"] == "KavoManager":
                    comp["m_tip"] = "#Canvas/Tip"
                    comp["m_exitPanel"] = "#Canvas/ExitPanel"
                    comp["m_mainHT"] = "#Canvas/MainSlot"
                    comp["m_bottomHT"] = "#Canvas/BottomSlot"
                    comp["mainSlot"] = list(screens_result.MINI_VIDEO_SLOT)
                    comp["m_bGM"] = "#Services/KavoManager:AudioSource"
            # The background music: off until the publisher object finds the sound on.
            child["components"] = [x for x in child["components"] if x["type"] != "AudioSource"] + [
                {"type": "AudioSource", "clip": "@Sound/BGM", "loop": True, "playOnAwake": True, "volume": 0.6,
                 "enabled": False}]
            child.pop("children", None)
    return s


def resolve(n, path):
    """Turns "#." (the node itself) and "#./child/path" into scene paths."""
    here = path + "/" + n["name"] if path else n["name"]

    def fix(v):
        if isinstance(v, str) and (v == "#." or v.startswith("#./")):
            return "#" + here + v[2:]
        if isinstance(v, list):
            return [fix(x) for x in v]
        if isinstance(v, dict):
            return {k: fix(x) for k, x in v.items()}
        return v

    n["components"] = [fix(c) for c in n.get("components", [])] if "components" in n else None
    if n["components"] is None:
        del n["components"]
    for c in n.get("children", []):
        resolve(c, here)


def main():
    old = json.load(open(OUT, encoding="utf-8"))
    old_services = next(o for o in old["objects"] if o["name"] == "Services")
    # The effect and sound lists and the face sets come from the prefab generator.
    fragments = os.path.join(ROOT, "tools", "make-prefabs", "main_scene_fragments.json")
    extra = {k: v for k, v in json.load(open(fragments, encoding="utf-8")).items() if not k.startswith("//")}
    scene = {"objects": [managers(extra), services(old_services)] + cameras() + [canvas(), canvas_ads(), canvas_notice(),
                                                                                   {"name": "Stage"}]}
    for o in scene["objects"]:
        resolve(o, "")
    screens_result.write_clips(dict(screens_popups.clips(), **screens_base.clips()))
    screens_base.write_prefabs()
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
