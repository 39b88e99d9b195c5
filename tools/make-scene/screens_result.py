"""The result flow of the in-stage screen: the clear panel in its two layouts, the fail
panel, the clear reward panel (reward bar), the four mode-unlock popups, the group-clear
popup, the rating popup, and the drill slot of the item bar with its refill popup; plus
the animation clips these play.

make_main_scene.py puts the nodes under the in-stage screen (PLAY_PATH) and merges
`play_refs()` into its UIPlay component. Paths in references are scene paths.
"""
import json
import os

from scenekit import *  # noqa: F401,F403

PLAY_PATH = "Canvas/Safe/Play"
PLAY = f"#{PLAY_PATH}:UIPlay"
UIM = "#Managers/UIManager:UIManager"

# The embedded mini-video slot of the result screens (design pixels, top-left origin):
# under the result panels, so that no result button lies beneath it.
MINI_VIDEO_SLOT = [100, 1440, 880, 440]

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def p(rel):
    return f"#{PLAY_PATH}/{rel}"


def back_key(close_path):
    """The phone's back key taps `close_path` (a button) while this popup is on top."""
    return {"type": "UIBackKey", "closeButton": close_path}


def dim_popup(name, panel_size, panel_pos, children, components=None, close=None, active=False):
    """A popup over the screen: a dim that takes every tap, and a panel."""
    comps = list(components or [])
    if close:
        comps.append(back_key(close))
    panel = node("Panel", rect((0.5, 0.5), panel_size, panel_pos), [image("UI/Panel", sliced=True)], children)
    return dimmed(name, comps, [panel], active=active)


def ribbon(key, width=760, y=30):
    return node("Ribbon", rect((0.5, 1), (width, 150), (0, y)), [image("UI/Ribbon", sliced=True)], [
        label("Title", key, size=56, outline=4, transform=stretch(110, 40, 110, 20))])


def gold_offer(prefix):
    """The inside of a multiply-gold button: what is paid, with its multiplier."""
    return [icon("Video", "UI/Icon_Video", (76, 76), (-215, 0)),
            label("Get", "GetGold", size=44, transform=rect((0.5, 0.5), (120, 70), (-120, 0))),
            node("Amount", rect((0.5, 0.5), (170, 70), (10, 0)), [text("0", 50, WHITE, "MiddleRight", 3, True)]),
            icon("Coin", "UI/Icon_Gold", (60, 60), (130, 0)),
            node("Times", rect((0.5, 0.5), (90, 60), (210, 0)), [text("X5", 40, GOLD, "MiddleCenter", 3, True)])]


# ---- result panels -------------------------------------------------------------------------

def result_clear():
    stars = []
    for i, x in enumerate((-220, 0, 220)):
        y = 40 if i == 1 else 0
        stars.append(node(f"Star{i + 1}", rect((0.5, 0.5), (180, 180), (x, y)), [image("UI/Star_Off")],
                          [node("On", rect((0.5, 0.5), (180, 180)), [image("UI/Star_On")], active=False)]))
    gold = node("Gold", rect((0.5, 0.5), (420, 90), (0, 60)), [image("UI/Panel_Dark", sliced=True)], [
        icon("Coin", "UI/Icon_Gold", (72, 72), (-140, 0)),
        node("Value", rect((0.5, 0.5), (260, 80), (40, 0)),
             [text("0", 56, GOLD, "MiddleCenter", 3, True), {"type": "RollingNumber"}]),
        node("Next", rect((0.5, 0.5), (260, 80), (40, 0)), [text("0", 56, GOLD, "MiddleCenter", 3, True)],
             active=False),
    ])
    add_gold_old = button_node("AddGoldOld", rect((0.5, 0.5), (600, 150), (0, -110)), "UI/Button_Yellow",
                               [call(PLAY, "ClearAddGoldReward_OnClick")], gold_offer("Old"), active=False)
    next_old = node("NextOld", rect((0.5, 0.5), (600, 150), (0, -300)), [], [
        button_node("Next", rect((0.5, 0.5), (380, 140), (-90, 0)), "UI/Button_Green",
                    [call(PLAY, "NextStage_OnClick")], [label("Title", "Next", size=52)]),
    ], active=False)
    retry_old = node("RetryOld", rect((0.5, 0.5), (600, 150), (0, -300)), [], [
        button_node("Retry", rect((0.5, 0.5), (150, 140), (200, 0)), "UI/Button_Blue",
                    [call(PLAY, "RetryStage_OnClick", 0)], [icon("Icon", "UI/Icon_Replay", (84, 84))]),
    ], active=False)
    gauge_marks = []
    for i, v in enumerate((2, 3, 5, 3, 2)):
        gauge_marks.append(node(f"Mark{i}", rect((0.5, 0.5), (100, 60), (-240 + i * 120, 0)),
                                [text(f"X{v}", 36, WHITE, "MiddleCenter", 3, True)]))
    add_gold_new = node("AddGoldNew", rect((0.5, 0.5), (640, 330), (0, -150)), [], [
        node("Gauge", rect((0.5, 0.5), (620, 80), (0, 90)), [
            image("UI/Gauge"),
            {"type": "Animation", "clip": "@Anim/UI_Gauge", "clips": ["@Anim/UI_Gauge"], "playAutomatically": False},
            {"type": "AniEndEvent", "eventType": "ResultClear"}],
            gauge_marks + [node("Needle", rect((0.5, 0.5), (12, 96), (-240, 0)), [image(None, INK)],
                                [node("Tip", rect((0.5, 1), (30, 14), (0, 4)), [image(None, INK)])])]),
        button_node("AddGold", rect((0.5, 0.5), (600, 150), (0, -60)), "UI/Button_Yellow",
                    [call(PLAY, "ClearAddGoldReward_OnClick")], gold_offer("New"), active=False),
    ], active=False)
    retry_new = node("RetryNew", rect((0.5, 0.5), (150, 140), (-250, -390)), [], [
        button_node("Retry", rect((0.5, 0.5), (150, 140)), "UI/Button_Blue",
                    [call(PLAY, "RetryStage_OnClick", 0)], [icon("Icon", "UI/Icon_Replay", (84, 84))])], active=False)
    next_new = button_node("NextNew", rect((0.5, 0.5), (380, 130), (90, -390)), "UI/Button_Grey",
                           [call(PLAY, "NextStage_OnClick")], [label("Title", "NoThanks", size=44)], active=False)
    cont = button_node("Continue", rect((0.5, 0.5), (420, 140), (0, -390)), "UI/Button_Green",
                       [call(PLAY, "NextStage_OnClick")], [label("Title", "Continue", size=50)], active=False)
    panel = node("Panel", rect((0.5, 0.5), (900, 1040), (0, 80)), [image("UI/Panel", sliced=True)], [
        label("Title", "Clear", size=96, color=GOLD, outline=5, transform=rect((0.5, 1), (800, 140), (0, -100))),
        node("Stars", rect((0.5, 1), (800, 260), (0, -290)), [], stars),
        gold, add_gold_old, next_old, retry_old, add_gold_new, retry_new, next_new, cont,
    ])
    return dimmed("ResultClear", [], [panel], active=False)


def result_fail():
    panel = node("Panel", rect((0.5, 0.5), (860, 900), (0, 40)), [image("UI/Panel", sliced=True)], [
        label("Title", "Fail", size=96, color="#e5483d", outline=5, transform=rect((0.5, 1), (800, 140), (0, -130))),
        label("Desc", "Fail_Desc", size=42, color=INK, outline=0, bold=False,
              transform=rect((0.5, 1), (760, 100), (0, -260))),
        button_node("Retry", rect((0.5, 0.5), (480, 150), (0, -40)), "UI/Button_Green",
                    [call(PLAY, "RetryStage_OnClick", 1)],
                    [icon("Icon", "UI/Icon_Replay", (80, 80), (-160, 0)),
                     label("Title", "Retry", size=52, transform=rect((0.5, 0.5), (300, 100), (40, 0)))]),
        button_node("Skip", rect((0.5, 0.5), (480, 150), (0, -230)), "UI/Button_Yellow",
                    [call(PLAY, "SkipStage_OnClick")],
                    [icon("Video", "UI/Icon_Video", (80, 80), (-160, 0)),
                     label("Title", "Skip", size=52, transform=rect((0.5, 0.5), (300, 100), (40, 0)))],
                    active=False),
    ])
    return dimmed("ResultFail", [], [panel], active=False)


# ---- the clear reward panel ----------------------------------------------------------------

STEP_MARKERS = 4  # at least the longer of the two bar lengths


def reward_panel():
    r = "RewardInfo/Panel"
    item = node("Item", rect((0.5, 0.5), (560, 560), (0, 140)), [], [
        node("Shine", rect((0.5, 0.5), (560, 560)), [image("UI/Shine")]),
        node("Ch", rect((0.5, 0.5), (360, 480)), [], [
            node("Image", rect((0.5, 0.5), (360, 480)), [image("Character/Player_01", imageType="Filled",
                                                               fillMethod="Vertical", fillOrigin=0)]),
            node("Bg", rect((0.5, 0.5), (360, 480)), [image("Character/Player_Silhouette")]),
            label("Kind", "NewCharacter", size=48, color=INK, outline=0, transform=rect((0.5, 1), (500, 70), (0, 50))),
        ], active=False),
        node("Punch", rect((0.5, 0.5), (400, 400)), [], [
            node("Image", rect((0.5, 0.5), (400, 400)), [image("Punch/Missile_01", imageType="Filled",
                                                               fillMethod="Vertical", fillOrigin=0)]),
            node("Bg", rect((0.5, 0.5), (400, 400)), [image("Punch/PunchIcon_Silhouette")]),
            label("Kind", "NewPunch", size=48, color=INK, outline=0, transform=rect((0.5, 1), (500, 70), (0, 90))),
        ], active=False),
        node("BaseSub", rect((0.5, 0.5), (400, 400)), [], [
            node("Image", rect((0.5, 0.5), (400, 400)), [image("SubObject/SubObject_01")]),
            node("Bg", rect((0.5, 0.5), (400, 400)), [image("SubObject/SubObject_Silhouette")]),
            label("Kind", "NewFurniture", size=48, color=INK, outline=0, transform=rect((0.5, 1), (500, 70), (0, 90))),
        ], active=False),
    ])
    steps = []
    for i in range(STEP_MARKERS):
        steps.append(node(f"Step{i + 1}", rect((0.5, 0.5), (96, 96)), [
            image("UI/Step_On"),
            {"type": "Animation", "clip": "@Anim/UI_Step_Pop", "clips": ["@Anim/UI_Step_Pop"],
             "playAutomatically": False}], active=False))
    steps_row = node("Steps", rect((0.5, 0.5), (560, 110), (0, -210)), [
        image("UI/Panel_Dark", sliced=True),
        {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter"}], steps)
    children = [
        ribbon("RewardTitle", 780, 40),
        item,
        label("Bar", "RewardBar", size=36, color=INK, outline=0, bold=False,
              transform=rect((0.5, 0.5), (560, 50), (0, -135))),
        steps_row,
        button_node("Get", rect((0.5, 0.5), (600, 150), (0, -360)), "UI/Button_Yellow",
                    [call(f"#{PLAY_PATH}/RewardInfo:UIClearRewardInfo", "GetAds_OnClick")],
                    [icon("Video", "UI/Icon_Video", (80, 80), (-200, 0)),
                     label("Title", "ClaimByVideo", size=50, transform=rect((0.5, 0.5), (380, 100), (40, 0)))],
                    active=False),
        button_node("NoThanks", rect((0.5, 0.5), (360, 100), (0, -500)), "UI/Button_Grey",
                    [call(f"#{PLAY_PATH}/RewardInfo:UIClearRewardInfo", "NoThanks_OnClick")],
                    [label("Title", "NoThanks", size=40)]),
    ]
    comp = {"type": "UIClearRewardInfo",
            "m_Ani": p("RewardInfo"),
            "m_Ch": p(f"{r}/Item/Ch"), "m_Punch": p(f"{r}/Item/Punch"), "m_BaseSubItem": p(f"{r}/Item/BaseSub"),
            "image_Ch": p(f"{r}/Item/Ch/Image"), "image_ChBg": p(f"{r}/Item/Ch/Bg"),
            "image_Punch": p(f"{r}/Item/Punch/Image"), "image_PunchBg": p(f"{r}/Item/Punch/Bg"),
            "image_BaseSubItem": p(f"{r}/Item/BaseSub/Image"), "image_BaseSubItemBg": p(f"{r}/Item/BaseSub/Bg"),
            "m_Steps": [p(f"{r}/Steps/Step{i + 1}") for i in range(STEP_MARKERS)],
            "doubleBtn": p(f"{r}/Get"), "videoIcon": p(f"{r}/Get/Video")}
    anim = {"type": "Animation", "clip": "@Anim/UI_Result_NewCharacter_Get_01",
            "clips": ["@Anim/UI_Result_NewCharacter_Get_01"], "playAutomatically": False}
    return dim_popup("RewardInfo", (900, 1200), (0, 40), children, [comp, anim], close=p(f"{r}/NoThanks"))


# ---- the mode-unlock and group-clear popups ------------------------------------------------

def unlock_popup(name, cls, title, desc, picture, pic_size, by_ad):
    base = f"{name}/Panel"
    target = f"#{PLAY_PATH}/{name}:{cls}"
    children = [
        ribbon(title, 760, 40),
        node("Picture", rect((0.5, 0.5), pic_size, (0, 190)), [image(picture)]),
        label("Desc", desc, size=42, color=INK, outline=0, bold=False, transform=rect((0.5, 0.5), (720, 130), (0, -40))),
    ]
    comp = {"type": cls}
    if by_ad:
        children += [
            node("Bonus", rect((0.5, 0.5), (400, 70), (0, -130)), [], [
                icon("Coin", "UI/Icon_Gold", (60, 60), (-110, 0)),
                label("Text", "ModeUnlock_Bonus", size=40, color=INK, outline=0, transform=rect((0.5, 0.5), (300, 70), (40, 0)))]),
            button_node("Play", rect((0.5, 0.5), (600, 150), (0, -260)), "UI/Button_Yellow",
                        [call(target, "PlayUnLockMode_OnClick")],
                        [icon("Video", "UI/Icon_Video", (80, 80), (-210, 0)),
                         label("Title", "ModeUnlock_Play", size=48, transform=rect((0.5, 0.5), (420, 100), (40, 0)))],
                        active=False),
        ]
        comp.update({"doubleBtn": p(f"{base}/Play"), "videoIcon": p(f"{base}/Play/Video")})
    else:
        children += [
            button_node("Play", rect((0.5, 0.5), (520, 150), (0, -230)), "UI/Button_Green",
                        [call(target, "PlayFreeUnLockMode_OnClick")], [label("Title", "Play", size=56)]),
        ]
    children.append(button_node("Later", rect((0.5, 0.5), (340, 100), (0, -400)), "UI/Button_Grey",
                                [call(target, "Close_OnClick")], [label("Title", "Later", size=40)]))
    return dim_popup(name, (880, 1060), (0, 20), children, [comp], close=p(f"{base}/Later"))


def group_clear_popup():
    base = "GroupClear/Panel"
    target = f"#{PLAY_PATH}/GroupClear:UIGroupClearPopup"
    children = [
        ribbon("GroupClear_Title", 760, 40),
        node("Current", rect((0.5, 0.5), (720, 240), (0, 250)), [image("GroupUIBG/Group_01")], [
            node("Done", rect((1, 0), (120, 120), (-40, 40)), [image("UI/Circle_Button")],
                 [icon("Check", "UI/Icon_Check", (84, 84))])]),
        label("NextTitle", "GroupClear_Next", size=44, color=INK, outline=0, transform=rect((0.5, 0.5), (700, 70), (0, 80))),
        node("Next", rect((0.5, 0.5), (720, 240), (0, -80)), [image("GroupUIBG/Group_02")], [
            node("ComingSoon", stretch(), [image(None, [0.1, 0.12, 0.18, 0.55])],
                 [label("Text", "ComingSoon", size=60, color=GOLD, outline=4)], active=False)]),
        button_node("StageList", rect((0.5, 0.5), (340, 130), (-185, -330)), "UI/Button_Blue",
                    [call(target, "Mode_OnClick")], [label("Title", "StageList", size=44)]),
        button_node("Continue", rect((0.5, 0.5), (340, 130), (185, -330)), "UI/Button_Green",
                    [call(target, "Close_OnClick")], [label("Title", "Continue", size=48)]),
    ]
    comp = {"type": "UIGroupClearPopup", "image_Current": p(f"{base}/Current"), "image_Next": p(f"{base}/Next"),
            "commingSoon": p(f"{base}/Next/ComingSoon")}
    return dim_popup("GroupClear", (880, 980), (0, 20), children, [comp], close=p(f"{base}/Continue"))


# ---- rating popup --------------------------------------------------------------------------

def rate_popup():
    base = "RatePopup/Panel"
    target = f"#{PLAY_PATH}/RatePopup:UIRatePopup"
    stars = []
    for i in range(5):
        stars.append(button_node(f"Star{i + 1}", rect((0.5, 0.5), (120, 120), (-260 + i * 130, 0)), "UI/Star_Off",
                                 [call(target, "RateSelect_OnClick", i + 1)],
                                 [node("On", rect((0.5, 0.5), (120, 120)), [image("UI/Star_On")], active=False)],
                                 sliced=False))
    rate = node("Rate", stretch(), [], [
        label("Title", "Rate_Title", size=56, color=INK, outline=0, transform=rect((0.5, 1), (740, 90), (0, -110))),
        label("Desc", "Rate_Desc", size=40, color=INK, outline=0, bold=False, transform=rect((0.5, 1), (740, 80), (0, -200))),
        node("Stars", rect((0.5, 0.5), (700, 140), (0, 20)), [], stars),
        button_node("RateOn", rect((0.5, 0.5), (420, 140), (0, -190)), "UI/Button_Green",
                    [call(target, "Rate_OnClick")], [label("Title", "Rate", size=52)], active=False),
        node("RateOff", rect((0.5, 0.5), (420, 140), (0, -190)), [image("UI/Button_Grey", sliced=True)],
             [label("Title", "Rate", size=52)]),
    ])
    thanks = node("Thanks", stretch(), [], [
        icon("Heart", "UI/Star_On", (200, 200), (0, 80)),
        label("Text", "Rate_Thanks", size=52, color=INK, outline=0, transform=rect((0.5, 0.5), (740, 100), (0, -110))),
    ], active=False)
    close = button_node("Close", rect((1, 1), (110, 110), (-20, -20)), "UI/Circle_Button", [call(target, "Close_OnClick")],
                        [icon("Icon", "UI/Icon_Close", (64, 64))], sliced=False)
    comp = {"type": "UIRatePopup", "rates": [p(f"{base}/Rate/Stars/Star{i + 1}/On") for i in range(5)],
            "btn_Rate": p(f"{base}/Rate/RateOn"), "btn_Rate_Dis": p(f"{base}/Rate/RateOff"),
            "rate": p(f"{base}/Rate"), "thanks": p(f"{base}/Thanks"),
            "storeUrl": "market://details?id={0}", "packageId": "com.fistline.game"}
    return dim_popup("RatePopup", (860, 760), (0, 40), [rate, thanks, close], [comp], close=p(f"{base}/Close"))


# ---- the drill slot and its refill popup --------------------------------------------------

def item_slot():
    """The item bar's drill slot, above the joystick's area (which takes taps)."""
    target = f"#{PLAY_PATH}/Item:UIItem"
    comps = [image("UI/Circle_Button", raycast=True),
             {"type": "Button", "onClick": [call(target, "ItemDrill_OnClick")]},
             {"type": "UIItem", "text_Count": p("Item/Count/Text"), "m_count": p("Item/Count"), "m_add": p("Item/Add"),
              "m_notice": p("Item/Notice"), "m_unlimited": p("Item/Unlimited"), "uiItemPopup": p("ItemPopup")}]
    # Placed from the screen's middle, as the stage is: on a phone taller than 9:16 it keeps its
    # place beside the stage instead of coming down over the player.
    return node("Item", rect((0, 0.5), (150, 150), (110, 860 - 960)), comps, [
        icon("Drill", "Punch/Drill_01", (64, 96), (0, 4)),
        node("Count", rect((1, 0), (64, 64), (-10, 10)), [image("UI/Badge")], [
            node("Text", stretch(), [text("2", 36, WHITE, "MiddleCenter", 2, True)])]),
        icon("Add", "UI/Icon_Plus", (56, 56), (-10, 10), anchor=(1, 0), active=False),
        icon("Unlimited", "UI/Icon_Infinity", (64, 64), (-10, 10), anchor=(1, 0), active=False),
        node("Notice", rect((1, 0.5), (300, 130), (170, 20)), [image("UI/Bubble", sliced=True)], [
            label("Text", "Drill_Try", size=36, color=INK, outline=0, transform=stretch(16, 34, 16, 10))], active=False),
    ])


def item_popup():
    base = "ItemPopup/Panel"
    target = f"#{PLAY_PATH}/ItemPopup:UIItemPopup"
    children = [
        ribbon("Drill_PopupTitle", 700, 40),
        node("Picture", rect((0.5, 0.5), (160, 240), (0, 140)), [image("Punch/Drill_01")]),
        label("Desc", "Drill_PopupDesc", size=42, color=INK, outline=0, bold=False,
              transform=rect((0.5, 0.5), (680, 110), (0, -40))),
        button_node("Refill", rect((0.5, 0.5), (560, 150), (0, -170)), "UI/Button_Yellow",
                    [call(target, "DrillAds_OnClick")],
                    [icon("Video", "UI/Icon_Video", (80, 80), (-190, 0)),
                     label("Title", "Drill_Refill", size=50, transform=rect((0.5, 0.5), (360, 100), (40, 0)))],
                    active=False),
        button_node("Later", rect((0.5, 0.5), (320, 100), (0, -310)), "UI/Button_Grey",
                    [call(target, "Close_OnClick")], [label("Title", "Later", size=40)]),
    ]
    comp = {"type": "UIItemPopup", "doubleBtn": p(f"{base}/Refill"), "videoIcon": p(f"{base}/Refill/Video"),
            "uiItem": p("Item")}
    return dim_popup("ItemPopup", (800, 820), (0, 60), children, [comp], close=p(f"{base}/Later"))


# ---- what the in-stage screen gets -------------------------------------------------------

def play_nodes():
    """Nodes under the in-stage screen, drawn over its HUD in this order."""
    return [result_clear(), result_fail(),
            reward_panel(),
            unlock_popup("ModeUnLock", "UIModeUnLockPopup", "ModeUnlock_Title", "ModeUnlock_Desc",
                         "UI/Mode_Unlock", (360, 300), True),
            unlock_popup("ModePrincessUnLock", "UIModePrincessUnLockPopup", "Princess_Title", "Princess_Desc",
                         "Character/Princess_01", (270, 360), True),
            unlock_popup("ModeFreeUnLock", "UIModeFreeUnLockPopup", "ModeFree_Title", "ModeFree_Desc",
                         "UI/Mode_Unlock", (360, 300), False),
            unlock_popup("ModeFreePrincessUnLock", "UIModeFreePrincessUnLockPopup", "PrincessFree_Title",
                         "PrincessFree_Desc", "Character/Princess_01", (270, 360), False),
            group_clear_popup(), rate_popup(), item_popup()]


def play_refs():
    return {
        "m_gameResultClear": p("ResultClear"),
        "m_gameResultFail": p("ResultFail"),
        "m_gameResultStar": [p(f"ResultClear/Panel/Stars/Star{i}/On") for i in (1, 2, 3)],
        "m_Item": p("Item"),
        "uiItem": p("Item"),
        "uiButtonSkipStageResult": p("ResultFail/Panel/Skip"),
        "uiButtonSkipStageResultVideoImage": p("ResultFail/Panel/Skip/Video"),
        "uiButtonClearAddGold": p("ResultClear/Panel/AddGoldNew/AddGold"),
        "uiButtonClearAddGold_Old": p("ResultClear/Panel/AddGoldOld"),
        "uiButtonClearAddGold_OldVideoImage": p("ResultClear/Panel/AddGoldOld/Video"),
        "uiClearAddGoldType_New": p("ResultClear/Panel/AddGoldNew"),
        "uiClearAddGoldType_NewVideoImage": p("ResultClear/Panel/AddGoldNew/AddGold/Video"),
        "uiClearRetryType_Old": p("ResultClear/Panel/RetryOld"),
        "uiClearRetryType_New": p("ResultClear/Panel/RetryNew"),
        "uiClearNextType_Old": p("ResultClear/Panel/NextOld"),
        "uiButtonNext": p("ResultClear/Panel/NextNew"),
        "uiButtonContinue": p("ResultClear/Panel/Continue"),
        "aniGauge": p("ResultClear/Panel/AddGoldNew/Gauge"),
        "uiRatePopup": p("RatePopup"),
        "m_uiClearRewardInfo": p("RewardInfo"),
        "uiGroupClearPopup": p("GroupClear"),
        "uiModeUnLockPopup": p("ModeUnLock"),
        "uiModeFreeUnLockPopup": p("ModeFreeUnLock"),
        "uiModePrincessUnLockPopup": p("ModePrincessUnLock"),
        "uiModeFreePrincessUnLockPopup": p("ModeFreePrincessUnLock"),
        "uiItemPopup": p("ItemPopup"),
    }


def text_refs():
    """UITextManager's labels on the result panel."""
    return {
        "m_clearGold": p("ResultClear/Panel/Gold/Value"),
        "m_clearGoldNext": p("ResultClear/Panel/Gold/Next"),
        "m_clearAddGold": p("ResultClear/Panel/AddGoldNew/AddGold/Amount"),
        "m_clearAddGold_Old": p("ResultClear/Panel/AddGoldOld/Amount"),
        "m_clearAddGoldDoubleValue": p("ResultClear/Panel/AddGoldNew/AddGold/Times"),
        "m_clearAddGoldDoubleValue_Old": p("ResultClear/Panel/AddGoldOld/Times"),
    }


# ---- clips -------------------------------------------------------------------------------

def clips():
    pop = [[0, 0.2], [0.25, 1.25], [0.4, 1.0]]
    return {
        # The won item grows out of the shine; at the end the real picture replaces the cover.
        "UI_Result_NewCharacter_Get_01": {
            "name": "UI_Result_NewCharacter_Get_01", "length": 0.9, "wrapMode": "Once",
            "tracks": [
                {"path": "Panel/Item", "property": "localScale.x", "keys": [[0, 0.2], [0.45, 1.15], [0.6, 1.0]]},
                {"path": "Panel/Item", "property": "localScale.y", "keys": [[0, 0.2], [0.45, 1.15], [0.6, 1.0]]},
                {"path": "Panel/Item/Shine", "property": "localEulerAngles.z", "keys": [[0, 0], [0.9, 60]]},
            ],
            "events": [{"time": 0.7, "method": "EndEvent", "arg": 0}]},
        "UI_Step_Pop": {
            "name": "UI_Step_Pop", "length": 0.4, "wrapMode": "Once",
            "tracks": [{"path": "", "property": "localScale.x", "keys": pop},
                       {"path": "", "property": "localScale.y", "keys": pop}]},
    }


def write_clips(extra=None):
    """Writes the clips of this module (and `extra`) under assets/Anim; returns the paths written."""
    written = []
    for name, clip in dict(clips(), **(extra or {})).items():
        path = os.path.join(ROOT, "assets", "Anim", name + ".json")
        text_ = json.dumps(clip, indent=2) + "\n"
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text_:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text_)
        written.append(path)
    return written
