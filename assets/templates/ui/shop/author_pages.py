#!/usr/bin/env python3
"""Writes the menu pages of the store and the collection: the shop page
(ui/shop/shop_page.json), the two free-reward dialogs (ui/shop/free_rewards.json)
and the collection page (ui/collection/collection_page.json). The pages share one
look: a dark page, a bar of totals on top, the tabs, the content and a bar of
buttons at the bottom. Vertical bands are fractions of the screen so that a
camera's viewport (the collection page's model) lines up with the hole left for
it on any window shape. Run it from anywhere; it rewrites the files."""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
UI = os.path.dirname(HERE)

PAGE = "#101C33"
BAR = "#1B2B4D"
ROW = "#24385F"
ROW_DARK = "#1E3052"
GOLD = "#FFC83D"
KEY = "#7FD3FF"
GREEN = "#3FB66B"
RED = "#E0452B"
WHITE = "#FFFFFF"
SOFT = "#C8D2E6"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def picture(color, **extra):
    c = {"type": "UiPicture", "color": color}
    c.update(extra)
    return c


def text(value="", size=18, align=4, color=WHITE, font="sans-bold", wrap=True):
    return {"type": "UiText", "text": value, "font": font, "fontSize": size, "alignment": align,
            "color": color, "wrap": wrap, "raycastTarget": False}


def obj(name, *components, children=None, active=None):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def button(name, r, color, label, calls, label_name="Text", size=18, extra=None):
    comps = [r, picture(color), {"type": "UiButton", "onClick": [{"target": t, "operation": op}
                                                                  for t, op in calls]}]
    if extra:
        comps.append(extra)
    return obj(name, *comps, children=[
        obj(label_name, rect((0, 0), (1, 1), size=(-8, -4)), text(label, size))])


def top_bar(page):
    """Coins, keys and the best score (with its count-up)."""
    return obj("TopBar", rect((0, 0.9), (1, 1)), picture(BAR), children=[
        obj("CoinIcon", rect((0, 0.5), (0, 0.5), (26, 12), (24, 24)), picture(GOLD)),
        obj("Coin", rect((0, 0.5), (0, 0.5), (100, 12), (110, 30)), text("0", 20, 3, GOLD)),
        obj("KeyIcon", rect((0, 0.5), (0, 0.5), (26, -20), (24, 24)), picture(KEY)),
        obj("Key", rect((0, 0.5), (0, 0.5), (100, -20), (110, 30)), text("0", 20, 3, KEY)),
        obj("HighScore", rect((1, 0.5), (1, 0.5), (-90, 0), (160, 40)), text("0", 26, 5, WHITE),
            {"type": "EffectUpScore", "timeEffect": 30}),
    ])


def bottom_bar(page):
    """Home, the leaderboards and play, each calling the page."""
    return obj("BottomBar", rect((0, 0), (1, 0.1)), picture(BAR), children=[
        button("Home", rect((0, 0.5), (0, 0.5), (60, 0), (96, 52)), ROW, "«",
               [(page, "ButtonGoHomeClick")], size=26),
        button("Rank", rect((0, 0.5), (0, 0.5), (170, 0), (96, 52)), ROW, "★",
               [(page, "ButtonRankClick")], size=26),
        button("Play", rect((1, 0.5), (1, 0.5), (-100, 0), (170, 56)), GREEN, "PLAY",
               [(page, "ButtonPlayClick")], size=24),
    ])


# ---------------------------------------------------------------- shop page
SINGLE = [  # code, name field, note field, colour of the item's icon
    (2, "textHoverboard", "textHoverboardNote", "#3E8EDE"),
    (3, "textChestBox", "textChestBoxNote", "#B07A3C"),
    (4, "textHeadStart", "textHeadStartNote", "#E0452B"),
    (5, "textScoreBooster", "textScoreBoosterNote", "#8E5BD6"),
]
UPGRADES = [  # code, name field, note field, colour
    (0, "textJetpack", "textJetpackNote", "#E88B2E"),
    (1, "textSuperSneaker", "textSuperSneakerNote", "#3FB66B"),
    (2, "textMagnet", "textMagnetNote", "#D93B5C"),
    (3, "textMultiplier", "textMultiplierNote", "#F2C230"),
    (4, "textHoverbike", "textHoverbikeNote", "#3EC1D3"),
    (5, "textHoverboardU", "textHoverboardUNote", "#3E8EDE"),
]
PAGE_CAM = "MainCamera"


def single_row(i, code, color):
    row = f"PanelBuyItem/List/Viewport/Content/Row{i}"
    down = {"type": "ButtonDownItem", "listItems": "PanelBuyItem/List/Viewport/Content",
            "minHeightItem": 84, "maxHeightItem": 150, "timeRun": 10,
            "objParent": "PanelBuyItem/List/Viewport/Content",
            "myScrollrect": "PanelBuyItem/List", "objNote": f"{row}/AllElements/Note"}
    return obj(f"Row{i}", rect((0, 1), (0, 1), size=(452, 84)), picture(ROW if i % 2 == 0 else ROW_DARK),
               {"type": "BuyItemController", "codeItem": code, "textTotal": f"{row}/AllElements/Status"},
               children=[obj("AllElements", rect((0, 0), (1, 1)), children=[
                   obj("Icon", rect((0, 1), (0, 1), (40, -42), (56, 56)), picture(color)),
                   obj("Name", rect((0, 1), (1, 1), (40, -22), (-150, 28)), text("", 18, 3)),
                   obj("Status", rect((0, 1), (1, 1), (40, -50), (-150, 24)), text("", 14, 3, SOFT, "sans")),
                   obj("CoinIcon", rect((0, 1), (0, 1), (84, -72), (14, 14)), picture(GOLD)),
                   obj("Cost", rect((0, 1), (0, 1), (146, -72), (90, 20)), text("", 15, 3, GOLD)),
                   button("ButBuy", rect((1, 1), (1, 1), (-62, -30), (96, 42)), GREEN, "BUY",
                          [(f"{row}/AllElements/ButBuy", "ButtonClick")],
                          extra={"type": "ButtonBuyItem", "codeItem": code,
                                 "textCost": f"{row}/AllElements/Cost",
                                 "textNote": f"{row}/AllElements/Status", "textCoin": "TopBar/Coin",
                                 "colorNotCoin": RED}),
                   button("ButDown", rect((1, 1), (1, 1), (-62, -68), (40, 26)), BAR, "+",
                          [(f"{row}/AllElements/ButDown", "ButtonClick")], size=16, extra=down),
                   obj("Note", rect((0, 1), (1, 1), (0, -118), (-40, 56)), text("", 13, 0, SOFT, "sans"),
                       active=False),
               ])])


def upgrade_row(i, code, color):
    row = f"PanelUpgrades/List/Viewport/Content/Row{i}"
    return obj(f"Row{i}", rect((0, 1), (0, 1), size=(452, 92)), picture(ROW if i % 2 == 0 else ROW_DARK),
               {"type": "UpgradesController", "codeItem": code,
                "progressBox": f"{row}/AllElements/Progress/Fill",
                "textCost": f"{row}/AllElements/Cost", "textNote": f"{row}/AllElements/Message"},
               children=[obj("AllElements", rect((0, 0), (1, 1)), children=[
                   obj("Icon", rect((0, 1), (0, 1), (40, -46), (56, 56)), picture(color)),
                   obj("Name", rect((0, 1), (1, 1), (40, -18), (-150, 26)), text("", 17, 3)),
                   obj("Note", rect((0, 1), (1, 1), (40, -42), (-150, 22)), text("", 12, 3, SOFT, "sans")),
                   obj("Progress", rect((0, 1), (0, 1), (190, -70), (230, 14)), picture("#0C1426"), children=[
                       obj("Fill", rect((0, 0), (1, 1)), picture(GOLD, fillMethod=1, fillAmount=0))]),
                   obj("Message", rect((0, 1), (0, 1), (190, -70), (250, 22)), text("", 15, 4, WHITE)),
                   obj("CoinIcon", rect((1, 1), (1, 1), (-100, -74), (14, 14)), picture(GOLD)),
                   obj("Cost", rect((1, 1), (1, 1), (-50, -74), (80, 20)), text("", 15, 3, GOLD)),
                   button("ButBuy", rect((1, 1), (1, 1), (-62, -32), (96, 42)), GREEN, "BUY",
                          [(f"{row}/AllElements/ButBuy", "ButtonClick")],
                          extra={"type": "ButtonUpgradesItem", "codeItem": code,
                                 "progressBox": f"{row}/AllElements/Progress",
                                 "textCost": f"{row}/AllElements/Cost",
                                 "textNote": f"{row}/AllElements/Message", "textCoin": "TopBar/Coin",
                                 "colorError": RED}),
               ])])


def list_view(rows, spacing):
    return obj("List", rect((0, 0), (1, 1), (0, -24), (-20, -56)), picture("#00000000"),
               {"type": "UiScrollView", "content": "Viewport/Content", "viewport": "Viewport",
                "horizontal": False, "vertical": True},
               children=[obj("Viewport", rect((0, 0), (1, 1)), children=[
                   obj("Content", rect((0, 1), (1, 1), pivot=(0.5, 1)),
                       {"type": "UiVerticalLayout", "spacing": spacing, "childAlignment": 1,
                        "fitContent": True}, children=rows)])])


def fix_list_paths(lst, panel):
    """The scroll view's own references are paths from the page root."""
    sv = lst["components"][2]
    sv["content"] = f"{panel}/List/Viewport/Content"
    sv["viewport"] = f"{panel}/List/Viewport"
    return lst


def shop_page():
    page = PAGE_CAM
    buy_rows = [single_row(i, code, color) for i, (code, _, _, color) in enumerate(SINGLE)]
    up_rows = [upgrade_row(i, code, color) for i, (code, _, _, color) in enumerate(UPGRADES)]
    fields = {"type": "PageShopItems", "container": ".", "textKey": "TopBar/Key",
              "textCoin": "TopBar/Coin", "textHighScore": "TopBar/HighScore",
              "panelBuyItem": "PanelBuyItem", "panelUpgrades": "PanelUpgrades",
              "textBuyItemA": "Tabs/TabBuyItems/Text", "textBuyItemB": "PanelBuyItem/Title",
              "textUpgradeA": "Tabs/TabUpgrades/Text", "textUpgradeB": "PanelUpgrades/Title",
              "textSingleUse": "PanelBuyItem/SingleUse", "textPlay": "BottomBar/Play/Text",
              "textBuy": [f"PanelBuyItem/List/Viewport/Content/Row{i}/AllElements/ButBuy/Text"
                          for i in range(len(SINGLE))] +
                         [f"PanelUpgrades/List/Viewport/Content/Row{i}/AllElements/ButBuy/Text"
                          for i in range(len(UPGRADES))],
              "listSingleItems": [f"PanelBuyItem/List/Viewport/Content/Row{i}" for i in range(len(SINGLE))]}
    for i, (_, name, note, _) in enumerate(SINGLE):
        fields[name] = f"PanelBuyItem/List/Viewport/Content/Row{i}/AllElements/Name"
        fields[note] = f"PanelBuyItem/List/Viewport/Content/Row{i}/AllElements/Note"
    for i, (_, name, note, _) in enumerate(UPGRADES):
        fields[name] = f"PanelUpgrades/List/Viewport/Content/Row{i}/AllElements/Name"
        fields[note] = f"PanelUpgrades/List/Viewport/Content/Row{i}/AllElements/Note"
    return obj("ShopItems", rect((0, 0), (1, 1)), {"type": "UiCanvas", "sortOrder": 20}, picture(PAGE),
               children=[
                   obj(PAGE_CAM, fields),
                   top_bar(page),
                   obj("Tabs", rect((0, 0.82), (1, 0.9)), children=[
                       button("TabBuyItems", rect((0, 0), (0.5, 1), size=(-12, -10)), ROW, "BUY ITEMS",
                              [(page, "ButtonBuyItemClick")], size=18),
                       button("TabUpgrades", rect((0.5, 0), (1, 1), size=(-12, -10)), ROW, "UPGRADES",
                              [(page, "ButtonUpgradesClick")], size=18)]),
                   obj("PanelBuyItem", rect((0, 0.1), (1, 0.82)), children=[
                       obj("Title", rect((0, 1), (1, 1), (0, -14), (-20, 26)), text("", 16, 4, GOLD)),
                       obj("SingleUse", rect((0, 1), (1, 1), (0, -40), (-20, 22)), text("", 14, 4, SOFT)),
                       fix_list_paths(list_view(buy_rows, 8), "PanelBuyItem")]),
                   obj("PanelUpgrades", rect((0, 0.1), (1, 0.82)), children=[
                       obj("Title", rect((0, 1), (1, 1), (0, -14), (-20, 26)), text("", 16, 4, GOLD)),
                       fix_list_paths(list_view(up_rows, 6), "PanelUpgrades")], active=False),
                   bottom_bar(page),
               ])


# ----------------------------------------------------------- free rewards
def reward_box(name, kind, color):
    box = f"{name}"
    return obj(name, rect((0, 0), (1, 1)), picture("#000000B0"), {"type": "UiDialog"},
               {"type": kind, "runProgress": f"{box}/Panel/Bar/Fill", "messageBox": box,
                "textTitle": f"{box}/Panel/Title", "textInfo": f"{box}/Panel/Info",
                "textStatus": f"{box}/Panel/ButView/Status"},
               children=[obj("Panel", rect((0.5, 0.5), (0.5, 0.5), size=(400, 340)), picture(BAR), children=[
                   obj("Icon", rect((0.5, 1), (0.5, 1), (0, -52), (64, 64)), picture(color)),
                   obj("Title", rect((0, 1), (1, 1), (0, -110), (-30, 36)), text("", 24, 4, GOLD)),
                   obj("Info", rect((0, 1), (1, 1), (0, -160), (-40, 56)), text("", 15, 4, WHITE, "sans")),
                   obj("Bar", rect((0.5, 0), (0.5, 0), (0, 128), (300, 18)), picture("#0C1426"), children=[
                       obj("Fill", rect((0, 0), (1, 1)), picture(GREEN, fillMethod=1, fillAmount=0))]),
                   button("ButView", rect((0.5, 0), (0.5, 0), (0, 72), (200, 52)), GREEN, "",
                          [(box, "ButtonViewAdsClick")], label_name="Status", size=20),
                   button("ButClose", rect((1, 1), (1, 1), (-26, -26), (40, 40)), RED, "X",
                          [(box, "ButtonCloseClick")], size=20),
               ])], active=False)


def free_rewards():
    return obj("FreeRewards", rect((0, 0), (1, 1)), {"type": "UiCanvas", "sortOrder": 40}, children=[
        reward_box("GetKeysBox", "CooldownKey", KEY),
        reward_box("GetSkisBox", "CooldownSkis", "#3E8EDE"),
    ])


# -------------------------------------------------------- collection page
HOLE = (0.375, 0.82)  # the band the page's camera draws the model into


def collection_item(panel, kind_message):
    return obj("Item", rect((0, 0.5), (0, 0.5), size=(104, 96)), picture(ROW),
               {"type": "UiButton", "onClick": [{"target": f"{panel}/Item", "operation": "ButtonClick"}]},
               {"type": "ChangeImageClick", "nameMessage": kind_message, "colorFontButton": "#FFC83DFF",
                "colorOriginButton": "#24385FFF"},
               children=[
                   obj("Badge", rect((1, 1), (1, 1), (-14, -14), (20, 20)), picture(RED)),
                   obj("Name", rect((0, 0), (1, 1), size=(-8, -8)), text("", 14, 4, WHITE)),
               ], active=False)


def collection_panel(name, tab, value_field, note_field, coin_op, kind_message):
    p = name
    # The tab's title hangs above the panel, at the top of the model's band.
    top = (HOLE[1] - 0.1) / (HOLE[0] - 0.1)
    return obj(name, rect((0, 0.1), (1, HOLE[0])), picture(PAGE), children=[
        obj("Title", rect((0, top), (1, top), (0, -18), (-20, 28)), text("", 14, 4, SOFT)),
        obj("Note", rect((0, 0.42), (0.6, 1), (8, -2), (-16, -4)), dict(text("", 11, 0, SOFT, "sans"), lineSpacing=0.92)),
        button("ButValue", rect((0.6, 0.55), (1, 0.95), size=(-16, -8)), GOLD, "",
               [("MainCamera", coin_op)], label_name="Value", size=22),
        obj("Sale", rect((1, 1), (1, 1), (-20, -10), (18, 18)), picture(RED)),
        obj("Row", rect((0, 0), (1, 0.42), size=(-8, -6)), picture("#0C1426"),
            {"type": "UiScrollView", "content": f"{p}/Row/Viewport/Content", "viewport": f"{p}/Row/Viewport",
             "horizontal": True, "vertical": False},
            children=[obj("Viewport", rect((0, 0), (1, 1)), children=[
                obj("Content", rect((0, 0), (0, 1), pivot=(0, 0.5)),
                    {"type": "UiHorizontalLayout", "spacing": 8, "childAlignment": 3, "fitContent": True,
                     "padding": [8, 8, 6, 6]})])]),
        collection_item(name, kind_message),
    ])


def collection_page():
    cam = {"type": "Camera", "fieldOfView": 38, "nearClip": 0.3, "farClip": 30, "depth": 5,
           "cullingLayers": ["KVT-Hero"], "clear": "color", "backgroundColor": "#2A4170",
           "viewport": [0, HOLE[0], 1, HOLE[1] - HOLE[0]], "curved": False, "fog": False}
    page = {"type": "PageConstructHero", "container": ".", "textKey": "TopBar/Key",
            "textCoin": "TopBar/Coin", "textHighScore": "TopBar/HighScore",
            "panelBuyHero": "PanelBuyHero", "panelBuySkis": "PanelBuySkis",
            "textValueHero": "PanelBuyHero/ButValue/Value", "textValueSkis": "PanelBuySkis/ButValue/Value",
            "textNoteHero": "PanelBuyHero/Note", "textNoteSkis": "PanelBuySkis/Note",
            "contentHero": "PanelBuyHero/Row/Viewport/Content",
            "contentSkis": "PanelBuySkis/Row/Viewport/Content",
            "itemTempHero": "PanelBuyHero/Item", "itemTempSkis": "PanelBuySkis/Item",
            "showParent": "Stage",
            "pointShowHero": [0, 0, 0], "scaleShowHero": [1, 1, 1],
            "pointShowSkis": [0, -0.15, 0.8], "scaleShowSkis": [1, 1, 1],
            # Thumbnails are kept out of every view: the row shows the names.
            "pointShowThumHero": [0, -1000, 0], "scaleShowThumHero": [0.2, 0.2, 0.2],
            "pointShowThumSkis": [0, -1000, 0], "scaleShowThumSkis": [0.2, 0.2, 0.2],
            "colorError": RED,
            "valueScrollHero": [-112 * i for i in range(7)],
            "valueScrollSkis": [-112 * i for i in range(10)],
            "iconHeroSale": "PanelBuyHero/Sale", "iconSkisSale": "PanelBuySkis/Sale",
            "textCharactersA": "Tabs/TabHero/Text", "textCharactersB": "PanelBuyHero/Title",
            "textHoverboardA": "Tabs/TabSkis/Text", "textHoverboardB": "PanelBuySkis/Title",
            "textPlay": "BottomBar/Play/Text"}
    return obj("HeroConstruct", rect((0, 0), (1, 1)), {"type": "UiCanvas", "sortOrder": 20}, children=[
        dict(obj("MainCamera", cam, page, {"type": "SoundPlayer"}), position=[0, -498.6, -6.2],
             rotation=[4, 0, 0]),
        # The large model stands here, far under the track, where only the
        # page's camera looks.
        {"name": "Stage", "position": [0, -500, 0], "layer": "KVT-Hero"},
        top_bar(PAGE_CAM),
        obj("Tabs", rect((0, HOLE[1]), (1, 0.9)), picture(PAGE), children=[
            button("TabHero", rect((0, 0), (0.5, 1), size=(-12, -10)), ROW, "CHARACTERS",
                   [(PAGE_CAM, "ButtonBuyHeroClick")], size=17),
            button("TabSkis", rect((0.5, 0), (1, 1), size=(-12, -10)), ROW, "HOVERBOARD",
                   [(PAGE_CAM, "ButtonBuySkisClick")], size=17)]),
        collection_panel("PanelBuyHero", "TabHero", "textValueHero", "textNoteHero", "ButtonCoinHeroClick",
                         "ButtonHeroClick"),
        dict(collection_panel("PanelBuySkis", "TabSkis", "textValueSkis", "textNoteSkis",
                              "ButtonCoinSkisClick", "ButtonSkisClick"), active=False),
        bottom_bar(PAGE_CAM),
    ])


def write(path, root):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(root, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write(os.path.join(HERE, "shop_page.json"), shop_page())
    write(os.path.join(HERE, "free_rewards.json"), free_rewards())
    write(os.path.join(UI, "collection", "collection_page.json"), collection_page())
