"""The lobby of the start scene: the mode list with the challenge panel, the stage list with
its group and stage cell templates, the debug list of test stages, the challenge popup, the
top buttons and the bottom bar.

Everything sits under Canvas/Safe/Lobby (UILobby). The tabs of screens that are not in the
game yet carry a "Soon" lock mark (SOON); the inventory and the shop come from
screens_shop.py (`lobby(panels, extra)` takes their references and nodes). The characters
and punches tabs carry the new-item badges (UIManager's m_getChNoti, m_getHammerNoti); the
shop tab shows only where purchases are on, and the row of tabs closes up around it.
"""
from scenekit import *  # noqa: F401,F403

L = "Canvas/Safe/Lobby"
LOBBY = f"#{L}:UILobby"
MODES = f"{L}/Modes"
STAGE_MODE = f"#{MODES}:UIStageMode"
CHALLENGE = f"{MODES}/Challenge"
GROUPS = f"{L}/StageGroups"
STAGE_GROUPS = f"#{GROUPS}:UIStageGroupPopup"
TESTS = f"{L}/TestStages"
POPUP = f"{L}/ChallengePopup"

TOP = 190      # the top bar's height (gold counter, settings)
TABS_H = 230   # the bottom bar's tabs
BANNER = 150   # the banner ad's strip at the bottom of the screen, kept clear of buttons
BOTTOM = TABS_H + BANNER
CARD = (940, 300)
CARD_GAP = 26
PANEL_BLUE = "#eef3fb"

# Mode number, its title key and the picture on its card.
MODE_CARDS = [(1, "Mode_1", "Punch/PunchIcon_01"), (2, "Mode_2", "Punch/PunchIcon_04"), (4, "Mode_4", "UI/Mode_Rescue")]


def back_key(close):
    # The phone's back key taps this close button while the panel is the top one open.
    return {"type": "UIBackKey", "closeButton": close}


def left_label(name, key, value, size, color, pos, width, height=80, outline=0, align="MiddleLeft"):
    return label(name, key, value, size=size, color=color, outline=outline, align=align,
                 transform=rect((0.5, 0.5), (width, height), pos))


def value_label(name, value, size, color, pos, width, height=70, align="MiddleCenter", outline=3):
    return node(name, rect((0.5, 0.5), (width, height), pos), [text(value, size, color, align, outline, True)])


def gauge(name, pos, width, height=40):
    return node(name, rect((0.5, 0.5), (width, height), pos), [image("UI/Gauge_Bg", sliced=True)], [
        node("Fill", stretch(3, 3, 3, 3), [image("UI/Gauge_Fill", imageType="Filled", fillMethod="Horizontal",
                                                 fillOrigin=0, fillAmount=0)]),
    ])


# ---- the mode list -------------------------------------------------------------------------------

def card_pos(i):
    return rect((0.5, 1), CARD, (0, -20 - i * (CARD[1] + CARD_GAP)), pivot=(0.5, 1))


def mode_lock(mode, key):
    children = [
        icon("Lock", "UI/Icon_Lock", (150, 150), (-330, 0)),
        left_label("Title", key, "", 58, WHITE, (70, 92), 560, outline=3),
        left_label("Status", "Locked", "", 36, GOLD, (70, 36), 560, outline=2),
        left_label("Hint", "UnlockHint", "", 32, "#c9d2e3", (70, -14), 560),
    ]
    if mode in (2, 4):
        children.append(button_node("Unlock", rect((0.5, 0.5), (380, 110), (200, -82)), "UI/Button_Yellow",
                                    [call(STAGE_MODE, "UnLockMode_OnClick", mode)],
                                    [icon("Video", "UI/Icon_Video", (72, 72), (-120, 0)),
                                     label("Title", "Unlock", size=46, transform=rect((0.5, 0.5), (220, 80), (40, 0)))]))
    return node("Lock", stretch(), [image("UI/Panel_Dark", sliced=True, raycast=True)], children)


def mode_card(i, mode, key, picture):
    return node(f"Mode{mode}", card_pos(i), [image("UI/Panel", sliced=True)], [
        icon("Icon", picture, (220, 220), (-330, 0)),
        left_label("Title", key, "", 58, INK, (70, 92), 560),
        icon("Star", "UI/Star_Small_On", (60, 60), (-190, 18)),
        node("Stars", rect((0.5, 0.5), (170, 70), (-70, 18)), [], [
            node("Value", stretch(), [text("0/0", 44, INK, "MiddleLeft", 0, True)])]),
        gauge("Gauge", (240, 18), 380),
        button_node("Stages", rect((0.5, 0.5), (300, 116), (-50, -82)), "UI/Button_Blue",
                    [call(STAGE_MODE, "ModeStage_OnClick", mode)], [label("Title", "StageList", size=44)]),
        button_node("Play", rect((0.5, 0.5), (330, 116), (280, -82)), "UI/Button_Green",
                    [call(STAGE_MODE, "ModePlay_OnClick", mode)], [
                        label("Title", "Play", size=46, transform=rect((0.5, 0.5), (300, 60), (0, 16))),
                        node("Next", rect((0.5, 0.5), (300, 40), (0, -30)), [], [
                            label("Stage", "Stage", size=28, align="MiddleRight", outline=2,
                                  transform=rect((0.5, 0.5), (140, 40), (-44, 0))),
                            node("No", rect((0.5, 0.5), (100, 40), (82, 0)), [text("1", 30, GOLD, "MiddleLeft", 2, True)]),
                        ]),
                    ]),
        mode_lock(mode, key),
    ])


def challenge_card(i):
    c = CHALLENGE
    comp = {"type": "UIChallengeMode",
            "image_Reward": f"#{c}/Reward", "image_RewardLocked": f"#{c}/Locked/Reward",
            "image_RewardGauge": f"#{c}/Gauge/Fill", "text_RewardGauge": f"#{c}/Share",
            "locked": f"#{c}/Locked", "uiChallengeModePopup": f"#{POPUP}"}
    locked = node("Locked", stretch(), [image("UI/Panel_Dark", sliced=True, raycast=True)], [
        icon("Reward", "ChallengeReward/Player_14", (220, 220), (320, 0), color=[1, 1, 1, 0.45]),
        icon("Lock", "UI/Icon_Lock", (130, 130), (-340, 10)),
        left_label("Title", "Mode_3", "", 58, WHITE, (-20, 92), 420, outline=3),
        left_label("Status", "Locked", "", 36, GOLD, (-20, 36), 420, outline=2),
        button_node("Unlock", rect((0.5, 0.5), (380, 110), (-50, -80)), "UI/Button_Yellow",
                    [call(f"#{c}:UIChallengeMode", "UnLockModeAds_OnClick")],
                    [icon("Video", "UI/Icon_Video", (72, 72), (-120, 0)),
                     label("Title", "Unlock", size=46, transform=rect((0.5, 0.5), (220, 80), (40, 0)))]),
    ], active=False)
    return node("Challenge", card_pos(i), [
        image("UI/Panel", "#fff1c9", sliced=True, raycast=True),
        {"type": "Button", "onClick": [call(f"#{c}:UIChallengeMode", "Play_OnClick")]}, comp], [
        icon("Icon", "UI/Trophy", (210, 210), (-335, 0)),
        left_label("Title", "Mode_3", "", 58, INK, (-20, 92), 420),
        left_label("Hint", "ChallengeHint", "", 32, "#6b5a2e", (-20, 36), 420),
        gauge("Gauge", (-10, -60), 420, 56),
        value_label("Share", "0%", 38, WHITE, (-10, -60), 200),
        icon("Reward", "ChallengeReward/Player_14", (230, 230), (320, 0)),
        locked,
    ])


def mode_list():
    cards = [mode_card(i, m, k, p) for i, (m, k, p) in enumerate(MODE_CARDS)]
    comp = {"type": "UIStageMode",
            "image_Gauge_1": f"#{MODES}/Mode1/Gauge/Fill", "image_Gauge_2": f"#{MODES}/Mode2/Gauge/Fill",
            "image_Gauge_4": f"#{MODES}/Mode4/Gauge/Fill",
            "text_StarCount_1": f"#{MODES}/Mode1/Stars/Value", "text_StarCount_2": f"#{MODES}/Mode2/Stars/Value",
            "text_StarCount_4": f"#{MODES}/Mode4/Stars/Value",
            "text_NextStage_1": f"#{MODES}/Mode1/Play/Next/No", "text_NextStage_2": f"#{MODES}/Mode2/Play/Next/No",
            "text_NextStage_4": f"#{MODES}/Mode4/Play/Next/No",
            "text_Mode_Titles": [f"#{MODES}/Mode1/Title", f"#{MODES}/Mode2/Title", f"#{CHALLENGE}/Title",
                                 f"#{MODES}/Mode4/Title"],
            "modeLocks": [f"#{MODES}/Mode1/Lock", f"#{MODES}/Mode2/Lock", f"#{CHALLENGE}/Locked", f"#{MODES}/Mode4/Lock"],
            "uiChallengeMode": f"#{CHALLENGE}",
            "mode2Btn": f"#{MODES}/Mode2/Lock/Unlock", "mode4Btn": f"#{MODES}/Mode4/Lock/Unlock",
            "mode2VideoIcon": f"#{MODES}/Mode2/Lock/Unlock/Video", "mode4VideoIcon": f"#{MODES}/Mode4/Lock/Unlock/Video"}
    # On a phone with a notch the cards get less height than they need: they shrink, from the
    # top down, instead of sliding under the bottom bar.
    area = stretch(0, BOTTOM, 0, TOP)
    area["pivot"] = [0.5, 1]
    needed = 20 + 4 * CARD[1] + 3 * CARD_GAP + 10
    return node("Modes", area, [comp, {"type": "ScaleToFit", "contentHeight": needed}], cards + [challenge_card(len(cards))])


# ---- the stage list ------------------------------------------------------------------------------

def stage_cell_template():
    t = f"{GROUPS}/Templates/Stage"
    comp = {"type": "Item_Stage", "stageOn": f"#{t}/On", "stageOff": f"#{t}/Off",
            "text_StageNo": f"#{t}/On/No", "text_StageNoOff": f"#{t}/Off/No", "image_SelectBg": f"#{t}/On/Stars"}
    return node("Stage", rect((0.5, 0.5), (160, 190)), [
        image(None, [1, 1, 1, 0], raycast=True), {"type": "Button", "onClick": [call(f"#{t}:Item_Stage", "StageItem_OnClick")]},
        comp], [
        node("On", stretch(), [], [
            node("Cell", rect((0.5, 1), (160, 160), (0, 0), pivot=(0.5, 1)), [image("UI/StageCell_On", sliced=True)]),
            node("No", rect((0.5, 1), (160, 110), (0, -20), pivot=(0.5, 1)), [text("1", 66, WHITE, "MiddleCenter", 4, True)]),
            node("Stars", rect((0.5, 0), (150, 60), (0, 0), pivot=(0.5, 0)), [image("StageSelect_0")]),
        ]),
        node("Off", stretch(), [], [
            node("Cell", rect((0.5, 1), (160, 160), (0, 0), pivot=(0.5, 1)), [image("UI/StageCell_Off", sliced=True)]),
            node("No", rect((0.5, 1), (160, 110), (0, -14), pivot=(0.5, 1)), [text("1", 56, "#eef1f6", "MiddleCenter", 3, True)]),
            icon("Lock", "UI/Icon_Lock", (64, 64), (0, -48)),
        ], active=False),
    ], active=False)


def group_cell_template():
    t = f"{GROUPS}/Templates/Group"
    comp = {"type": "Item_Group", "image_Bg": f"#{t}/Banner", "tr_content": f"#{t}/Stages",
            "item_Stage": f"#{GROUPS}/Templates/Stage", "text_GroupNo": f"#{t}/Banner/Badge/No"}
    return node("Group", rect((0.5, 1), (940, 560), pivot=(0.5, 1)), [
        image("UI/Panel", sliced=True),
        {"type": "VerticalLayoutGroup", "padding": {"left": 20, "right": 20, "top": 20, "bottom": 30}, "spacing": 24,
         "childAlignment": "UpperCenter"},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}, comp], [
        node("Banner", rect((0.5, 1), (900, 300), pivot=(0.5, 1)), [image("GroupUIBG/Group_Default")], [
            node("Badge", rect((0, 1), (120, 120), (80, -76)), [image("UI/Circle_Button", GOLD)], [
                node("No", stretch(), [text("1", 60, WHITE, "MiddleCenter", 4, True)])]),
        ]),
        node("Stages", rect((0.5, 1), (900, 190), pivot=(0.5, 1)), [
            {"type": "GridLayoutGroup", "cellSize": [160, 190], "spacing": [25, 22], "constraint": "FixedColumnCount",
             "constraintCount": 5, "childAlignment": "UpperLeft"},
            {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
    ], active=False)


def coming_soon_template():
    return node("ComingSoon", rect((0.5, 1), (940, 340), pivot=(0.5, 1)), [image("UI/Panel", sliced=True)], [
        node("Banner", rect((0.5, 0.5), (900, 300)), [image("GroupUIBG/Group_ComingSoon")]),
        label("Title", "ComingSoon", size=50, transform=rect((0.5, 0.5), (860, 90), (0, -100))),
    ], active=False)


def stage_list():
    g = GROUPS
    comp = {"type": "UIStageGroupPopup", "text_Title": f"#{g}/Header/Title", "text_StageCount": f"#{g}/Header/Count/Value",
            "text_StarCount": f"#{g}/Header/Stars/Value", "tr_content": f"#{g}/List/Content",
            "item_Group": f"#{g}/Templates/Group", "item_ComingSoon": f"#{g}/Templates/ComingSoon",
            "scrollRect": f"#{g}/List"}
    header = node("Header", rect((0.5, 1), (1040, 150), (0, -10), pivot=(0.5, 1)),
                  [image("UI/Panel_Dark", [1, 1, 1, 0.92], sliced=True)], [
        button_node("Back", rect((0, 0.5), (116, 116), (80, 0)), "UI/Circle_Button",
                    [call(STAGE_GROUPS, "Close_OnClick")], [icon("Icon", "UI/Icon_Back", (76, 76))], sliced=False),
        node("Title", rect((0.5, 0.5), (420, 90), (-130, 0)), [text("", 56, WHITE, "MiddleCenter", 3, True)]),
        node("Count", rect((0.5, 0.5), (200, 80), (200, 0)), [], [
            icon("Icon", "UI/Icon_Flag", (64, 64), (-64, 0)),
            node("Value", rect((0.5, 0.5), (140, 70), (40, 0)), [text("0/0", 40, WHITE, "MiddleLeft", 3, True)])]),
        node("Stars", rect((0.5, 0.5), (180, 80), (400, 0)), [], [
            icon("Icon", "UI/Star_Small_On", (60, 60), (-56, 0)),
            node("Value", rect((0.5, 0.5), (120, 70), (40, 0)), [text("0", 40, GOLD, "MiddleLeft", 3, True)])]),
    ])
    scroll = scroll_list(g, {"type": "VerticalLayoutGroup", "padding": {"left": 0, "right": 0, "top": 10, "bottom": 40},
                             "spacing": 30, "childAlignment": "UpperCenter"})
    templates = node("Templates", rect(), [], [group_cell_template(), stage_cell_template(), coming_soon_template()],
                     active=False)
    return node("StageGroups", stretch(0, BOTTOM, 0, TOP), [comp, back_key(f"#{g}/Header/Back")], [header, scroll, templates],
                active=False)


# ---- the debug list of test stages -------------------------------------------------------------------

def test_list():
    t = TESTS
    comp = {"type": "UIStageTestPopup", "tr_content": f"#{t}/Panel/Content", "item_TestStage": f"#{t}/Templates/TestStage"}
    cell = node("TestStage", rect((0.5, 0.5), (180, 160)), [
        image("UI/Button_Grey", sliced=True, raycast=True),
        {"type": "Button", "onClick": [call(f"#{t}/Templates/TestStage:Item_TestStage", "StageItem_OnClick")]},
        {"type": "Item_TestStage", "text_StageNo": f"#{t}/Templates/TestStage/No"}], [
        label("T", None, "T", size=30, transform=rect((0.5, 1), (160, 40), (0, -30))),
        node("No", rect((0.5, 0.5), (160, 90), (0, -14)), [text("1", 60, WHITE, "MiddleCenter", 4, True)]),
    ], active=False)
    panel = node("Panel", rect((0.5, 0.5), (900, 1000), (0, 0)), [image("UI/Panel", sliced=True)], [
        label("Title", "TestStages", size=60, color=INK, outline=0, transform=rect((0.5, 1), (700, 100), (0, -80))),
        button_node("Close", rect((1, 1), (110, 110), (-70, -70)), "UI/Circle_Button",
                    [call(f"#{t}:UIStageTestPopup", "Close_OnClick")], [icon("Icon", "UI/Icon_Close", (70, 70))],
                    sliced=False),
        node("Content", stretch(60, 60, 60, 170), [
            {"type": "GridLayoutGroup", "cellSize": [180, 160], "spacing": [20, 20], "constraint": "FixedColumnCount",
             "constraintCount": 4, "childAlignment": "UpperCenter"}]),
    ])
    return dimmed("TestStages", [comp, back_key(f"#{t}/Panel/Close")],
                [panel, node("Templates", rect(), [], [cell], active=False)], active=False)


# ---- the challenge popup -------------------------------------------------------------------------------

def challenge_cell_template():
    t = f"{POPUP}/Templates/ChallengeStage"
    me = f"#{t}:Item_ChallengeStage"
    comp = {"type": "Item_ChallengeStage", "text_No": f"#{t}/No/Value", "complete": f"#{t}/Complete",
            "doubleBtn": f"#{t}/Skip", "videoIcon": f"#{t}/Skip/Video"}
    return node("ChallengeStage", rect((0.5, 1), (880, 140), pivot=(0.5, 1)), [image("UI/Panel", PANEL_BLUE, sliced=True), comp], [
        node("No", rect((0, 0.5), (104, 104), (80, 0)), [image("UI/Circle_Button", "#4a90e2")], [
            node("Value", stretch(), [text("1", 54, WHITE, "MiddleCenter", 4, True)])]),
        left_label("Title", "Stage", "", 44, INK, (-200, 0), 200),
        button_node("Play", rect((0.5, 0.5), (250, 110), (60, 0)), "UI/Button_Green",
                    [call(me, "Play_OnClick")], [label("Title", "ChallengePlay", size=46)]),
        button_node("Skip", rect((0.5, 0.5), (250, 110), (310, 0)), "UI/Button_Yellow",
                    [call(me, "SkipAds_OnClick")],
                    [icon("Video", "UI/Icon_Video", (64, 64), (-70, 0)),
                     label("Title", "Skip", size=42, transform=rect((0.5, 0.5), (140, 70), (40, 0)))]),
        node("Complete", stretch(), [image("UI/Panel", [0.30, 0.69, 0.35, 0.92], sliced=True, raycast=True),
                                     {"type": "Button", "onClick": [call(me, "Complete_OnClick")]}], [
            icon("Check", "UI/Icon_Check", (96, 96), (-80, 0)),
            label("Title", "Cleared", size=50, align="MiddleLeft", transform=rect((0.5, 0.5), (300, 80), (110, 0))),
        ], active=False),
    ], active=False)


def challenge_popup():
    p = POPUP
    me = f"#{p}:UIChallengeModePopup"
    comp = {"type": "UIChallengeModePopup", "image_Reward": f"#{p}/Panel/Reward", "image_RewardNext": f"#{p}/Panel/Next/Reward",
            "image_RewardGauge": f"#{p}/Panel/Gauge/Bar/Fill", "text_RewardGauge": f"#{p}/Panel/Gauge/Share",
            "rewardGauge": f"#{p}/Panel/Gauge", "btn_GetReward": f"#{p}/Panel/GetReward", "tr_content": f"#{p}/Panel/Content",
            "item_ChallengeStage": f"#{p}/Templates/ChallengeStage", "getRewardEffect": f"#{p}/Panel/Effect"}
    # Kept clear of the gold counter above it and the banner below, shrinking on a notched phone.
    fit = {"type": "ScaleToFit", "fitParent": True, "reserveTop": TOP - 20, "reserveBottom": BANNER - 20, "offsetY": 0}
    panel = node("Panel", rect((0.5, 0.5), (960, 1580), (0, -10)), [image("UI/Panel", sliced=True), fit], [
        label("Title", "Mode_3", size=76, color=GOLD, outline=5, transform=rect((0.5, 1), (700, 110), (0, -80))),
        button_node("Close", rect((1, 1), (110, 110), (-70, -70)), "UI/Circle_Button", [call(me, "Close_OnClick")],
                    [icon("Icon", "UI/Icon_Close", (70, 70))], sliced=False),
        node("Effect", rect((0.5, 1), (460, 460), (-60, -370)), [image("UI/Reward_Rays")], active=False),
        node("Reward", rect((0.5, 1), (300, 300), (-60, -370)), [image("ChallengeReward/Player_14")]),
        label("Prize", "Prize", size=40, color=INK, outline=0, transform=rect((0.5, 1), (300, 60), (-60, -550))),
        node("Next", rect((0.5, 1), (200, 240), (310, -390)), [], [
            label("Title", "NextPrize", size=32, color="#5d6478", outline=0, transform=rect((0.5, 1), (240, 50), (0, -25))),
            node("Reward", rect((0.5, 0.5), (150, 150), (0, -20)), [image("ChallengeReward/Missile_08", [1, 1, 1, 0.85])]),
        ]),
        node("Gauge", rect((0.5, 1), (760, 90), (0, -650)), [], [
            node("Bar", rect((0.5, 0.5), (600, 50), (-70, 0)), [image("UI/Gauge_Bg", sliced=True)], [
                node("Fill", stretch(4, 4, 4, 4), [image("UI/Gauge_Fill", imageType="Filled", fillMethod="Horizontal",
                                                         fillAmount=0)])]),
            node("Share", rect((0.5, 0.5), (140, 80), (310, 0)), [text("0%", 48, GOLD, "MiddleCenter", 3, True)]),
        ]),
        button_node("GetReward", rect((0.5, 1), (520, 130), (0, -650)), "UI/Button_Yellow", [call(me, "RewardGet_OnClick")],
                    [label("Title", "GetReward", size=52)], active=False),
        node("Content", rect((0.5, 1), (880, 780), (0, -740), pivot=(0.5, 1)), [
            {"type": "VerticalLayoutGroup", "spacing": 16, "childAlignment": "UpperCenter"}]),
    ])
    return dimmed("ChallengePopup", [comp, back_key(f"#{p}/Panel/Close")],
                [panel, node("Templates", rect(), [], [challenge_cell_template()], active=False)], active=False)


# ---- the bars ------------------------------------------------------------------------------------------

# Tab name, its label key, icon, handler; the first four have a highlight (ModeType 1..4).
TABS = [("Mode", "Lobby", "UI/Icon_Play", "Mode_OnClick"),
        ("Characters", "Character", "UI/Icon_Character", "InventoryCh_OnClick"),
        ("Punches", "Punch", "UI/Icon_Fist", "InventoryPunch_OnClick"),
        ("HomeBase", "HomeBase", "UI/Icon_Home", "BaseRoom_OnClick"),
        ("Shop", "Shop", "UI/Icon_Shop", "Shop_OnClick")]
SOON = ()  # tabs whose screens come later
NOTI = ("Characters", "Punches")  # tabs with a new-item badge


def tab(i, name, key, picture, handler):
    children = []
    if i < 4:
        children.append(node("Selected", rect((0.5, 0.5), (200, 186), (0, 4)), [image("UI/Tab_Selected", sliced=True)],
                             active=False))
    children += [icon("Icon", picture, (112, 112), (0, 26)),
                 label("Title", key, size=34, outline=3, transform=rect((0.5, 0.5), (210, 50), (0, -62)))]
    if name in SOON:
        children.append(icon("Soon", "UI/Icon_Lock", (60, 60), (52, 60)))
    if name in NOTI:
        children.append(node("Noti", rect((0.5, 0.5), (96, 52), (60, 74)), [image("UI/Badge_New", sliced=True)], [
            label("Title", "New", size=28, outline=2, transform=stretch(4, 4, 4, 4))], active=False))
    if name == "HomeBase":
        children.append(node("Lock", stretch(), [
            image(None, [1, 1, 1, 0], raycast=True), {"type": "Button", "onClick": [call(LOBBY, "OnClickBase")]}], [
            node("Cover", rect((0.5, 0.5), (136, 136), (0, 26)), [image("UI/Panel_Dark", [1, 1, 1, 0.85], sliced=True)]),
            icon("Icon", "UI/Icon_Lock", (84, 84), (0, 26)),
            icon("Video", "UI/Icon_Video", (56, 56), (58, -14)),
        ]))
    return node(name, rect((0.5, 0.5), (216, 210), (-432 + i * 216, 0)), [
        image(None, [1, 1, 1, 0], raycast=True), {"type": "Button", "onClick": [call(LOBBY, handler)]}], children)


def bottom_bar():
    # The bar reaches down to the screen's edge, past the safe area's too (a notched phone's
    # strip); its tabs stay above the banner's strip. Its background spans the screen's width,
    # also on a screen wider than the layout's 9:16.
    area = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
            "sizeDelta": [0, BOTTOM + BLEED], "anchoredPosition": [0, -BLEED]}
    return node("BottomBar", area,
                [image("UI/Bottom_Bar", sliced=True, raycast=True)],
                [node("Tabs", rect((0.5, 1), (1080, TABS_H), (0, 0), pivot=(0.5, 1)),
                      [{"type": "HorizontalLayoutGroup", "childAlignment": "MiddleCenter"}],
                      [tab(i, *t) for i, t in enumerate(TABS)])])


def top_bar():
    return node("TopBar", rect((0.5, 1), (1080, TOP), (0, 0), pivot=(0.5, 1)), [], [
        button_node("Settings", rect((0, 1), (120, 120), (90, -95)), "UI/Circle_Button", [call(LOBBY, "OpenSetting_OnClick")],
                    [icon("Icon", "UI/Icon_Settings", (80, 80))], sliced=False),
        button_node("RemoveAds", rect((0, 1), (120, 120), (230, -95)), "UI/Circle_Button", [call(LOBBY, "Shop_OnClick")],
                    [icon("Icon", "UI/Icon_NoAds", (84, 84))], sliced=False, active=False),
        button_node("Money", rect((1, 1), (120, 100), (-450, -110)), "UI/Button_Yellow", [call(LOBBY, "OnClickMoney")],
                    [icon("Icon", "UI/Icon_Gold", (70, 70), (-8, 4)), icon("Video", "UI/Icon_Video", (46, 46), (36, -30))],
                    active=False),
        button_node("TestMode", rect((0, 1), (200, 90), (370, -95)), "UI/Button_Grey", [call(LOBBY, "TestMode_OnClick")],
                    [label("Title", None, "TEST", size=40)], active=False),
    ])


def lobby(panels=None, extra=None):
    """`panels`: references of UILobby to screens made by other modules, such as
    {"uiPopupSetting": "#Canvas/Settings", "uiInventoryPopup": "#Canvas/Safe/Lobby/Inventory"};
    `extra`: their nodes that live in the lobby, drawn over the stage list and under the bars."""
    comp = {"type": "UILobby", "uiStageMode": f"#{MODES}", "uiStageGroupPopup": f"#{GROUPS}",
            "uiStageTestPopup": f"#{TESTS}",
            "modeTypeSelected": [f"#{L}/BottomBar/Tabs/{t[0]}/Selected" for t in TABS[:4]],
            "baseRoomUnlock": f"#{L}/BottomBar/Tabs/HomeBase/Lock",
            "baseVideoImage": f"#{L}/BottomBar/Tabs/HomeBase/Lock/Video",
            "removeAds": f"#{L}/TopBar/RemoveAds", "btn_TestMode": f"#{L}/TopBar/TestMode",
            "moneyBtn": f"#{L}/TopBar/Money"}
    comp.update(panels or {})
    return node("Lobby", stretch(), [comp], [
        # The sky carries on above the safe area (a notched phone's strip) with its strip picture.
        node("Bg", stretch(), [image("Bg/Sky_01", raycast=True)], [
            node("Top", rect((0, 1), (0, 256), (0, 0), pivot=(0.5, 0), anchor_max=(1, 1)), [image("Bg/Sky_01_Top")])]),
        mode_list(), stage_list()] + list(extra or []) + [bottom_bar(), top_bar(), test_list(), challenge_popup(),
    ], active=False)
