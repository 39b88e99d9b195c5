"""The screen-wide popups: settings, the money panel, the ads test popup (debug) and the
error notices; plus the notices' clip.

make_main_scene.py puts `popup_layer()` under Canvas/Safe below the gold counter (so the
counter stays visible over them), `notice_layer()` on top of everything, and merges
`manager_refs()` into UIManager; `wire_lobby` gives the lobby its settings popup (the money
panel is the screen manager's `m_moneyObj`).
"""
from scenekit import *  # noqa: F401,F403

POPUPS = "Canvas/Safe/Popups"
NOTICES = "Canvas/Notices"
UIM = "#Managers/UIManager:UIManager"

# The publisher's pages opened by the settings popup's social buttons (settings of the game).
SOCIAL_URLS = {
    "url_Twitter": "https://social.fistline.example/feed",
    "url_Instagram": "https://social.fistline.example/photos",
    "url_Facebook": "https://social.fistline.example/community",
    "url_Youtube": "https://social.fistline.example/videos",
    "url_Marlo": "https://www.fistline.example/",
}


def q(rel):
    return f"#{POPUPS}/{rel}"


def panel_popup(name, size, pos, children, comps, close):
    return dimmed(name, comps + [{"type": "UIBackKey", "closeButton": close}],
                [node("Panel", rect((0.5, 0.5), size, pos), [image("UI/Panel", sliced=True)], children)], active=False)


def ribbon(key, width=760, y=40, calls=None):
    comps = [image("UI/Ribbon", sliced=True, raycast=bool(calls))]
    if calls:
        comps.append({"type": "Button", "onClick": calls, "transition": "None"})
    return node("Ribbon", rect((0.5, 1), (width, 150), (0, y)), comps,
                [label("Title", key, size=56, outline=4, transform=stretch(110, 40, 110, 20))])


def close_x(calls):
    return button_node("Close", rect((1, 1), (110, 110), (-10, -10)), "UI/Circle_Button", calls,
                       [icon("Icon", "UI/Icon_Close", (64, 64))], sliced=False)


# ---- settings ------------------------------------------------------------------------------

def switch_row(name, key, icon_name, y, method):
    target = f"{q('Settings')}:UISettingPopup"
    return node(name, rect((0.5, 1), (700, 120), (0, y)), [image("UI/Panel_Dark", [1, 1, 1, 0.12], sliced=True)], [
        icon("Icon", icon_name, (80, 80), (60, 0), anchor=(0, 0.5)),
        label("Title", key, size=48, color=INK, outline=0, align="MiddleLeft", transform=rect((0, 0.5), (360, 90), (300, 0))),
        button_node("Box", rect((1, 0.5), (96, 96), (-70, 0)), "UI/Check_Box", [call(target, method)],
                    [icon("Check", "UI/Icon_Check", (84, 84))], sliced=False),
    ])


def settings_popup():
    base = "Settings/Panel"
    target = f"{q('Settings')}:UISettingPopup"
    socials = []
    for i, (method, pic) in enumerate((("Twitter_OnClick", "Chat"), ("Instagram_OnClick", "Camera"),
                                       ("Facebook_OnClick", "People"), ("Youtube_OnClick", "Movie"),
                                       ("Marlo_OnClick", "Globe"))):
        socials.append(button_node(method.split("_")[0], rect((0.5, 0.5), (110, 110), (-260 + i * 130, 0)),
                                   "UI/Circle_Button", [call(target, method)], [icon("Icon", "UI/Icon_" + pic, (76, 76))],
                                   sliced=False))
    children = [
        ribbon("Settings", 700, 40, [call(target, "Title_OnClick")]),
        close_x([call(target, "Close_OnClick"), call(UIM, "SetDebug")]),
        switch_row("Sound", "Sound", "UI/Icon_Sound_On", -170, "Sound_OnClick"),
        switch_row("Vibrate", "Vibration", "UI/Icon_Vibration", -310, "Vibrate_OnClick"),
        button_node("Agreement", rect((0.5, 1), (330, 110), (-180, -460)), "UI/Button_Blue", [],
                    [label("Title", "UserAgreement", size=38)]),
        button_node("Privacy", rect((0.5, 1), (330, 110), (180, -460)), "UI/Button_Blue", [],
                    [label("Title", "PrivacyPolicy", size=38)]),
        button_node("MoreGames", rect((0.5, 1), (330, 110), (-180, -590)), "UI/Button_Green", [],
                    [label("Title", "MoreGames", size=38)], active=False),
        button_node("Restore", rect((0.5, 1), (330, 110), (180, -590)), "UI/Button_Grey", [],
                    [label("Title", "Restore", size=38)], active=False),
        label("Follow", "FollowUs", size=40, color=INK, outline=0, transform=rect((0.5, 1), (700, 70), (0, -700))),
        node("Social", rect((0.5, 1), (700, 130), (0, -800)), [], socials),
        label("Email", None, "", size=34, color=INK, outline=0, bold=False,
              transform=rect((0.5, 0), (760, 60), (0, 120)), active=False),
        label("OppoNotice", "AgeNotice", size=32, color=INK, outline=0, bold=False,
              transform=rect((0.5, 0), (760, 60), (0, 60)), active=False),
    ]
    comp = dict({"type": "UISettingPopup",
                 "check_Sound": q(f"{base}/Sound/Box/Check"), "check_Vibrate": q(f"{base}/Vibrate/Box/Check"),
                 "restore": q(f"{base}/Restore"), "ys": q(f"{base}/Privacy"), "xy": q(f"{base}/Agreement"),
                 "moreGameBtn": q(f"{base}/MoreGames"), "vivo": q(f"{base}/Email"), "oppo": q(f"{base}/OppoNotice")},
                **SOCIAL_URLS)
    return panel_popup("Settings", (860, 1060), (0, 0), children, [comp], q(f"{base}/Close"))


# ---- money panel -------------------------------------------------------------------------

def money_panel():
    base = "Money/Panel"
    target = f"{q('Money')}:MoneyPanel"
    children = [
        ribbon("Money_Title", 700, 40),
        node("Coins", rect((0.5, 0.5), (400, 300), (0, 120)), [image("UI/Shine", [1, 1, 1, 0.8])], [
            icon("Coin1", "UI/Icon_Gold", (170, 170), (-70, -10)),
            icon("Coin2", "UI/Icon_Gold", (150, 150), (80, 30)),
            icon("Coin3", "UI/Icon_Gold", (130, 130), (20, -70))]),
        label("Desc", "Money_Desc", size=44, color=INK, outline=0, bold=False, transform=rect((0.5, 0.5), (680, 100), (0, -90))),
        button_node("Get", rect((0.5, 0.5), (560, 150), (0, -230)), "UI/Button_Yellow", [call(target, "OnClickGet")],
                    [icon("Video", "UI/Icon_Video", (80, 80), (-190, 0)),
                     label("Title", "Money_Get", size=50, transform=rect((0.5, 0.5), (360, 100), (40, 0)))]),
        close_x([call(target, "OnClickNo")]) | {"active": False},
    ]
    comp = {"type": "MoneyPanel", "no": q(f"{base}/Close"), "videoImg": q(f"{base}/Get/Video"),
            "rewardGold": 300, "closeDelay": 2.0}
    return panel_popup("Money", (800, 820), (0, 40), children, [comp], q(f"{base}/Close"))


# ---- ads test popup (debug) -----------------------------------------------------------------

def ads_test_popup():
    base = "AdsTest/Panel"
    target = f"{q('AdsTest')}:UIAdsTestPopup"
    children = [
        ribbon("AdsTest_Title", 640, 40),
        label("Desc", "AdsTest_Desc", size=42, color=INK, outline=0, bold=False, transform=rect((0.5, 0.5), (640, 160), (0, 30))),
        button_node("Ok", rect((0.5, 0.5), (360, 130), (0, -170)), "UI/Button_Green", [call(target, "Ok_OnClick")],
                    [label("Title", "Ok", size=52)]),
    ]
    return panel_popup("AdsTest", (760, 600), (0, 0), children, [{"type": "UIAdsTestPopup"}], q(f"{base}/Ok"))


# ---- error notices ---------------------------------------------------------------------------

ERROR_KEYS = ["Error_Ads", "Error_Internet", "Error_Gold", "Error_Restore"]  # by ErrorType value


def notice_layer():
    notices = []
    for key in ERROR_KEYS:
        name = key.split("_")[1]
        notices.append(node(name, rect((0.5, 0.5), (820, 120), (0, 200)), [
            {"type": "Animation", "clip": "@Anim/UI_ErrorPopup_01", "clips": ["@Anim/UI_ErrorPopup_01"],
             "playAutomatically": False}], [
            node("Bg", stretch(), [image("UI/Tip_Bg", sliced=True)]),
            icon("Icon", "UI/Icon_Gold" if name == "Gold" else "UI/Icon_Video", (72, 72), (70, 0), anchor=(0, 0.5)),
            label("Text", key, size=44, transform=stretch(130, 0, 30, 0)),
        ], active=False))
    return node("Notices", stretch(), [{"type": "UIErrorPopup", "errors": [f"#{NOTICES}/{k.split('_')[1]}" for k in ERROR_KEYS]}],
                notices)


def popup_layer():
    return node("Popups", stretch(), [], [settings_popup(), money_panel(), ads_test_popup()])


def wire_lobby(lobby_node):
    """The lobby's settings button opens this settings popup."""
    for comp in lobby_node.get("components", []):
        if comp.get("type") == "UILobby":
            comp.setdefault("uiPopupSetting", q("Settings"))
    return lobby_node


def manager_refs():
    return {"m_uiErrorPopup": f"#{NOTICES}", "m_uiAdsTestPopup": q("AdsTest"), "m_moneyObj": q("Money")}


def clips():
    return {
        # Pops up, rises a little, stays a moment, and takes itself off.
        "UI_ErrorPopup_01": {
            "name": "UI_ErrorPopup_01", "length": 1.6, "wrapMode": "Once",
            "tracks": [
                {"path": "", "property": "localScale.x", "keys": [[0, 0.6], [0.15, 1.08], [0.25, 1.0]]},
                {"path": "", "property": "localScale.y", "keys": [[0, 0.6], [0.15, 1.08], [0.25, 1.0]]},
                {"path": "", "property": "localPosition.y", "keys": [[0, 160], [0.25, 200], [1.5, 240]]},
                {"path": "", "property": "active", "keys": [[0, 1], [1.55, 1], [1.6, 0]]},
            ],
            "events": []},
    }
