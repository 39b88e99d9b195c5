"""The collection screens of the start scene: the lobby's inventory (character and punch
tabs, a grid of cells made from two templates), the shop popup (the two store products and
the debug test item) and the in-stage skin offer.

make_main_scene.py puts `inventory()` into the lobby (between its stage list and its bars,
`lobby(panels=inventory_refs(), extra=[inventory()])`), `shop_layer()` under Canvas/Safe
above the popups, `skin_offer()` under the in-stage screen, and merges `manager_refs()` into
UIManager and `managers()` into the managers.
"""
from scenekit import *  # noqa: F401,F403

LOBBY_PATH = "Canvas/Safe/Lobby"
INV_PATH = f"{LOBBY_PATH}/Inventory"
INV = f"#{INV_PATH}:UIInventoryPopup"
SHOP_PATH = "Canvas/Safe/Shop"
SHOP = f"#{SHOP_PATH}:UIShopPopup"
SKIN_PATH = "Canvas/Safe/Play/SkinOffer"
SKIN = f"#{SKIN_PATH}:SkinPanel"

TOP = 190          # the lobby's top bar
BOTTOM = 230 + 150  # the lobby's tabs and the banner strip under them
CELL = (316, 368)
GREEN_INK = "#1f5d2a"

# Colours the inventory's tab buttons hold: the open tab and the other one.
TAB_SELECTED = [1.0, 0.86, 0.36, 1.0]
TAB_DISABLED = [0.62, 0.67, 0.76, 1.0]


# ---- the inventory -----------------------------------------------------------------------------

def cell_template(name, kind, picture, picture_size, picture_pos):
    """A cell of the grid: the three backgrounds, the silhouette under the picture, the two
    price buttons and the new-item badge. The whole cell equips; the buttons buy."""
    me = f"#{INV_PATH}/Templates/{name}:{kind}"
    base = f"#{INV_PATH}/Templates/{name}"
    comp = {"type": kind, "image_Item": f"{base}/Picture", "image_Silhouette": f"{base}/Silhouette",
            "btn_Gold": f"{base}/Gold", "text_Price": f"{base}/Gold/Price", "btn_Ads": f"{base}/Ads",
            "videoIcon": f"{base}/Ads/Video", "bg_Selected": f"{base}/BgSelected",
            "bg_Available": f"{base}/BgAvailable", "bg_Unavailable": f"{base}/BgUnavailable", "noti": f"{base}/New"}
    price_rect = rect((0.5, 0), (270, 92), (0, 60))
    children = [
        node("BgAvailable", stretch(), [image("UI/Cell_Available", sliced=True)]),
        node("BgSelected", stretch(), [image("UI/Cell_Selected", sliced=True)], [
            icon("Check", "UI/Icon_Check", (72, 72), (46, -46), anchor=(0, 1)),
            label("Title", "Equipped", size=40, color=GREEN_INK, outline=0, transform=rect((0.5, 0), (280, 70), (0, 60))),
        ], active=False),
        node("BgUnavailable", stretch(), [image("UI/Cell_Unavailable", sliced=True)], active=False),
        node("Silhouette", rect((0.5, 0.5), picture_size, picture_pos), [image(picture, preserveAspect=True)]),
        node("Picture", rect((0.5, 0.5), picture_size, picture_pos), [image(picture, preserveAspect=True)]),
        button_node("Gold", price_rect, "UI/Button_Yellow", [call(me, "BuyGold_OnClick")], [
            icon("Coin", "UI/Icon_Gold", (62, 62), (-84, 2)),
            node("Price", rect((0.5, 0.5), (170, 70), (36, 0)), [text("0", 44, WHITE, "MiddleCenter", 3, True)]),
        ], active=False),
        button_node("Ads", price_rect, "UI/Button_Green", [call(me, "BuyAds_OnClick")], [
            icon("Video", "UI/Icon_Video", (66, 66), (-84, 0)),
            label("Title", "Free", size=42, transform=rect((0.5, 0.5), (170, 70), (36, 0))),
        ], active=False),
        node("New", rect((1, 1), (112, 60), (-62, -34)), [image("UI/Badge_New", sliced=True)], [
            label("Title", "New", size=32, outline=2, transform=stretch(4, 4, 4, 4))], active=False),
    ]
    return node(name, rect((0.5, 0.5), CELL), [image(None, [1, 1, 1, 0], raycast=True), comp,
                                              {"type": "Button", "transition": "None",
                                               "onClick": [call(me, "Select_OnClick")]}], children)


def tab_button(name, key, icon_name, x, method):
    return node(name, rect((0.5, 0.5), (340, 116), (x, 0)), [
        image("UI/Panel", TAB_SELECTED, sliced=True, raycast=True),
        {"type": "Button", "transition": "None", "onClick": [call(INV, method)],
         "colors": {"selectedColor": TAB_SELECTED, "disabledColor": TAB_DISABLED}}], [
        icon("Icon", icon_name, (76, 76), (-110, 0), color=INK),
        label("Title", key, size=46, color=INK, outline=0, transform=rect((0.5, 0.5), (220, 80), (40, 0))),
        node("New", rect((1, 1), (100, 56), (-30, -10)), [image("UI/Badge_New", sliced=True)], [
            label("Title", "New", size=30, outline=2, transform=stretch(4, 4, 4, 4))], active=False),
    ])


def inventory():
    p = INV_PATH
    comp = {"type": "UIInventoryPopup", "tr_content": f"#{p}/List/Content",
            "item_Character": f"#{p}/Templates/Character", "item_Punch": f"#{p}/Templates/Punch",
            "btn_TabCh": f"#{p}/Header/TabCh", "btn_TabPunch": f"#{p}/Header/TabPunch",
            "noti_TabCh": f"#{p}/Header/TabCh/New", "noti_TabPunch": f"#{p}/Header/TabPunch/New"}
    header = node("Header", rect((0.5, 1), (1040, 150), (0, -10), pivot=(0.5, 1)),
                  [image("UI/Panel_Dark", [1, 1, 1, 0.92], sliced=True)], [
        button_node("Back", rect((0, 0.5), (116, 116), (80, 0)), "UI/Circle_Button", [call(INV, "Close_OnClick")],
                    [icon("Icon", "UI/Icon_Back", (76, 76))], sliced=False),
        tab_button("TabCh", "Character", "UI/Icon_Character", -20, "TabCh_OnClick"),
        tab_button("TabPunch", "Punch", "UI/Icon_Fist", 340, "TabPunch_OnClick"),
    ])
    scroll = scroll_list(p, {"type": "GridLayoutGroup", "cellSize": list(CELL), "spacing": [22, 22],
                             "constraint": "FixedColumnCount", "constraintCount": 3, "childAlignment": "UpperCenter",
                             "padding": {"left": 0, "right": 0, "top": 8, "bottom": 30}})
    templates = node("Templates", rect(), [], [
        cell_template("Character", "Item_Character", "Character/Player_01", (204, 262), (0, 44)),
        cell_template("Punch", "Item_Punch", "Punch/PunchIcon_01", (220, 220), (0, 50)),
    ], active=False)
    return node("Inventory", stretch(0, BOTTOM, 0, TOP),
                [comp, {"type": "UIBackKey", "closeButton": f"#{p}/Header/Back"}],
                [header, scroll, templates], active=False)


def inventory_refs():
    return {"uiInventoryPopup": f"#{INV_PATH}", "shopBtn": f"#{LOBBY_PATH}/BottomBar/Tabs/Shop"}


# ---- the shop -------------------------------------------------------------------------------------

def product_row(name, y, picture, title_key, desc_key, price_ref, buy_method, bought_name):
    return node(name, rect((0.5, 1), (820, 380), (0, y), pivot=(0.5, 1)),
                [image("UI/Panel_Dark", [1, 1, 1, 0.12], sliced=True)], [
        icon("Picture", picture, (260, 260), (160, 0), anchor=(0, 0.5)),
        label("Title", title_key, size=50, color=INK, outline=0, align="MiddleLeft",
              transform=rect((0, 1), (500, 80), (560, -70))),
        label("Desc", desc_key, size=34, color="#4a5366", outline=0, bold=False, align="UpperLeft",
              transform=rect((0, 1), (500, 120), (560, -170))),
        button_node("Buy", rect((0, 0), (330, 110), (475, 80)), "UI/Button_Yellow", [call(SHOP, buy_method)], [
            node("Price", stretch(10, 0, 10, 0), [text(price_ref, 46, WHITE, "MiddleCenter", 3, True)])]),
        node(bought_name, rect((0, 0), (330, 110), (475, 80)), [], [
            icon("Check", "UI/Icon_Check", (84, 84), (-100, 0)),
            label("Title", "Bought", size=46, color=GREEN_INK, outline=0, transform=rect((0.5, 0.5), (200, 80), (40, 0)))],
            active=False),
    ])


def shop_popup():
    b = f"{SHOP_PATH}/Panel"
    comp = {"type": "UIShopPopup", "text_BundlePrice": f"#{b}/Bundle/Buy/Price",
            "text_RemoveAdsPrice": f"#{b}/NoAds/Buy/Price", "text_TestPrice": f"#{b}/Test/Buy/Price",
            "m_BuyCompleteBundle": f"#{b}/Bundle/Bought", "m_BuyCompleteNoAds": f"#{b}/NoAds/Bought",
            "m_testItem": f"#{b}/Test", "btn_Bundle": f"#{b}/Bundle/Buy", "btn_RemoveAds": f"#{b}/NoAds/Buy"}
    test = node("Test", rect((0.5, 1), (820, 120), (0, -945), pivot=(0.5, 1)),
                [image("UI/Panel_Dark", [1, 1, 1, 0.12], sliced=True)], [
        label("Title", "TestItem", size=38, color=INK, outline=0, align="MiddleLeft",
              transform=rect((0, 0.5), (460, 80), (260, 0))),
        button_node("Buy", rect((1, 0.5), (260, 100), (-150, 0)), "UI/Button_Grey", [call(SHOP, "TestItemBuy_OnClick")], [
            node("Price", stretch(10, 0, 10, 0), [text("", 40, WHITE, "MiddleCenter", 3, True)])]),
    ], active=False)
    children = [
        node("Ribbon", rect((0.5, 1), (700, 150), (0, 40)), [image("UI/Ribbon", sliced=True)], [
            label("Title", "Shop", size=56, outline=4, transform=stretch(110, 40, 110, 20))]),
        button_node("Close", rect((1, 1), (110, 110), (-10, -10)), "UI/Circle_Button", [call(SHOP, "Close_OnClick")],
                    [icon("Icon", "UI/Icon_Close", (64, 64))], sliced=False),
        product_row("Bundle", -140, "UI/Shop_Bundle", "Bundle_Title", "Bundle_Desc", "", "AllBundleBuy_OnClick", "Bought"),
        product_row("NoAds", -545, "UI/Shop_NoAds", "NoAds_Title", "NoAds_Desc", "", "RemoveAdsBuy_OnClick", "Bought"),
        test,
    ]
    return dimmed("Shop", [comp,
                                    {"type": "UIBackKey", "closeButton": f"#{b}/Close"}],
                [node("Panel", rect((0.5, 0.5), (900, 1090), (0, -20)), [image("UI/Panel", sliced=True)], children)],
                active=False)


def shop_layer():
    return shop_popup()


# ---- the skin offer --------------------------------------------------------------------------------

def skin_offer():
    b = f"{SKIN_PATH}/Panel"
    comp = {"type": "SkinPanel", "icon": f"#{b}/Item/Icon", "get": f"#{b}/Get", "no": f"#{b}/No",
            "videoImg": f"#{b}/Get/Video"}
    children = [
        node("Ribbon", rect((0.5, 1), (720, 150), (0, 40)), [image("UI/Ribbon", sliced=True)], [
            label("Title", "Skin_Title", size=56, outline=4, transform=stretch(110, 40, 110, 20))]),
        node("Item", rect((0.5, 0.5), (520, 520), (0, 150)), [], [
            node("Burst", rect((0.5, 0.5), (520, 520)), [image("UI/Skin_Burst")]),
            node("Icon", rect((0.5, 0.5), (340, 360)), [image("Punch/PunchIcon_04", preserveAspect=True)]),
        ]),
        label("Desc", "Skin_Desc", size=42, color=INK, outline=0, bold=False,
              transform=rect((0.5, 0.5), (700, 90), (0, -160))),
        button_node("Get", rect((0.5, 0.5), (520, 150), (0, -290)), "UI/Button_Yellow", [call(SKIN, "OnClickGet")], [
            icon("Video", "UI/Icon_Video", (80, 80), (-170, 0)),
            label("Title", "Take", size=52, transform=rect((0.5, 0.5), (300, 100), (40, 0)))]),
        button_node("No", rect((0.5, 0.5), (320, 100), (0, -430)), "UI/Button_Grey", [call(SKIN, "OnClickNo")],
                    [label("Title", "NoThanks", size=40)], active=False),
    ]
    return dimmed("SkinOffer", [comp,
                                         {"type": "UIBackKey", "closeButton": f"#{b}/No"}],
                [node("Panel", rect((0.5, 0.5), (800, 1040), (0, 40)), [image("UI/Panel", sliced=True)], children)],
                active=False)


# ---- what the managers get ----------------------------------------------------------------------

def manager_refs():
    tabs = f"#{LOBBY_PATH}/BottomBar/Tabs"
    return {"m_uiShopPopup": f"#{SHOP_PATH}", "m_getChNoti": f"{tabs}/Characters/Noti",
            "m_getHammerNoti": f"{tabs}/Punches/Noti"}


def managers():
    return [{"name": "InAppManager", "components": [{"type": "InAppManager"}]}]
