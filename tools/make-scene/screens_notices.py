"""The notices above every screen: the damaged-data screen and the save notice.

They live on a canvas of their own, drawn over the ads canvas, so nothing can hide them.
Their words stand in both languages at once: the string table is read after the design
tables, and may be what is damaged.
"""
from scenekit import *  # noqa: F401,F403

NOTICES = "#CanvasNotice:UINotices"
ERROR_RED = "#c0392b"
GREY = "#6b7280"


def data_error():
    panel = node("Panel", rect((0.5, 0.5), (920, 980)), [image("UI/Panel", sliced=True)], [
        node("Title", rect((0.5, 1), (820, 110), (0, -100)), [text("游戏数据已损坏", 64, ERROR_RED, bold=True)]),
        node("Body", rect((0.5, 1), (820, 140), (0, -240)),
             [text("游戏的安装文件不完整，无法继续。\n请卸载后重新安装游戏。", 44, INK)]),
        node("TitleEn", rect((0.5, 1), (820, 90), (0, -400)), [text("The game's data is damaged", 52, ERROR_RED, bold=True)]),
        node("BodyEn", rect((0.5, 1), (820, 140), (0, -520)),
             [text("Some of its files are missing or broken.\nPlease reinstall the game.", 38, INK)]),
        node("Detail", rect((0.5, 0), (820, 90), (0, 230)), [text("", 28, GREY)]),
        button_node("Quit", rect((0.5, 0), (360, 130), (0, 110)), "UI/Button_Red", [call(NOTICES, "Quit_OnClick")],
                    [label("Title", None, "退出 Quit", size=48)]),
    ])
    # The back key quits here, like the only button: anything it opened would lie hidden under
    # this screen.
    return node("DataError", stretch(), [image(None, [0.06, 0.08, 0.12, 0.92], raycast=True),
                                         {"type": "UIBackKey", "closeButton": "#CanvasNotice/DataError/Panel/Quit"}],
                [panel], active=False)


def save_notice():
    return node("SaveNotice", rect((0.5, 1), (960, 130), (0, -420)),
                [image("UI/Tip_Bg", [0.75, 0.16, 0.12, 0.92], sliced=True)], [
        node("Text", stretch(30, 10, 30, 10),
             [text("无法保存进度，请检查存储空间\nProgress cannot be saved: check the free storage", 38, WHITE, bold=True)]),
    ], active=False)


def canvas_notice():
    return node("CanvasNotice", stretch(), [
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 200},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
         "screenMatchMode": "Expand"},
        {"type": "UINotices", "m_dataError": "#./DataError", "m_dataErrorDetail": "#./DataError/Panel/Detail",
         "m_saveNotice": "#./SaveNotice"}], [data_error(), save_notice()], layer="UI")
