#!/usr/bin/env python3
"""Writes the social network's screens and dialogs beside this script: the
local-account login, the share card, the invitation list, the main page's
share and invite dialogs and the friends board. Each screen is a dimmed
full-screen shield with a card in the middle, on the 480x800 reference, and
opens and closes as every dialog does (UiDialog). Run it again after
changing a value here."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from ui_json import rect, stretch, write_json  # noqa: E402

CARD = "#1D3F86"
ROW = "#2C58B0"
TEXT = "#FFFFFF"
VALUE = "#FFD54A"
SHIELD = "#0A1430C0"
GREEN = "#3FAE4A"
GREY = "#5B6B85"
RED = "#D9483B"
# The network's built-in portraits, in the order the account keeps them.
PORTRAITS = ["#E8734A", "#4AA3E8", "#7BC96F", "#B57BE0", "#F2C230", "#E05A8A"]


def text(name, value, size, pos, box, align=4, color=TEXT, font="A:EN", wrap=False):
    return {"name": name, "components": [
        rect(pos=pos, size=box),
        {"type": "UiText", "text": value, "font": font, "fontSize": size, "alignment": align,
         "color": color, "wrap": wrap, "raycastTarget": False}]}


def button(name, pos, size, op, label, color=ROW, label_size=22, target="."):
    kids = [text("Label", label, label_size, (0, 0), (size[0] - 12, size[1] - 8))] if label is not None else []
    comps = [rect(pos=pos, size=size), {"type": "UiPicture", "color": color}]
    click = {"type": "UiButton", "normalColor": "#FFFFFF", "pressedColor": "#C8D4FF"}
    if op:
        click["onClick"] = [{"target": target, "operation": op}]
    comps.append(click)
    return {"name": name, "components": comps, "children": kids}


def shield_box(name, card_w, card_h, kids, screen):
    panel = {"name": "Panel", "components": [rect(size=(card_w, card_h)), {"type": "UiPicture", "color": CARD}],
             "children": kids}
    return {"name": name, "active": False,
            "components": [stretch(), {"type": "UiPicture", "color": SHIELD, "raycastTarget": True},
                           {"type": "UiDialog"}, screen],
            "children": [panel]}


def login():
    w, h = 440, 570
    top = h / 2
    kids = [text("Title", "LOCAL ACCOUNT", 30, (0, top - 40), (w - 40, 56))]
    kids.append(text("NameLabel", "First name", 20, (0, top - 92), (w - 60, 30), 3, font="B:EN"))
    kids.append({"name": "NameField", "components": [
        rect(pos=(0, top - 134), size=(w - 60, 46)), {"type": "UiPicture", "color": "#0E2350"},
        {"type": "UiInputField", "textComponent": "Panel/NameField/Text",
         "placeholder": "Panel/NameField/Placeholder", "characterLimit": 20}],
        "children": [text("Text", "", 22, (0, 0), (w - 84, 40), 3, font="B:EN"),
                     text("Placeholder", "...", 22, (0, 0), (w - 84, 40), 3, "#8FA3C8", font="B:EN")]})
    kids.append(text("PortraitLabel", "Portrait", 20, (0, top - 184), (w - 60, 30), 3, font="B:EN"))
    side, gap = 56, 10
    row_w = len(PORTRAITS) * side + (len(PORTRAITS) - 1) * gap
    portraits = []
    for i, colour in enumerate(PORTRAITS):
        x = -row_w / 2 + side / 2 + i * (side + gap)
        portraits.append({"name": "Portrait%d" % i, "components": [
            rect(pos=(x, 0), size=(side, side)), {"type": "UiPicture", "color": "#FFFFFF00"},
            {"type": "UiButton", "normalColor": "#FFFFFF", "pressedColor": "#C8D4FF"}],
            "children": [
                {"name": "Frame", "components": [stretch(), {"type": "UiPicture", "color": "#FFFFFF00",
                                                             "raycastTarget": False}]},
                {"name": "Face", "components": [stretch((-8, -8)), {"type": "UiPicture", "color": colour,
                                                                    "raycastTarget": False}]},
                text("Number", str(i + 1), 20, (0, 0), (side - 10, side - 10))]})
    kids.append({"name": "Portraits", "components": [rect(pos=(0, top - 236), size=(row_w, side))],
                 "children": portraits})
    lines = []
    for i in range(3):
        lines.append(text("Line%d" % i, "", 18, (0, -i * 62), (w - 60, 58), 3, font="B:EN", wrap=True))
    kids.append({"name": "Permissions", "components": [rect(pos=(0, top - 310), size=(w - 60, 10))],
                 "children": lines})
    kids.append(button("Close", (-w / 4 + 10, -h / 2 + 46), (170, 56), "ButtonCloseClick", "Cancel", GREY))
    kids.append(button("Accept", (w / 4 - 10, -h / 2 + 46), (170, 56), "ButtonAcceptClick", "ACCEPT", GREEN))
    p = "Panel/"
    screen = {"type": "SocialLoginScreen", "textTitle": p + "Title", "textName": p + "NameLabel",
              "textPortrait": p + "PortraitLabel", "textAccept": p + "Accept/Label",
              "textClose": p + "Close/Label", "nameField": p + "NameField",
              "portraits": [p + "Portraits/Portrait%d" % i for i in range(len(PORTRAITS))],
              "permissionLines": [p + "Permissions/Line%d" % i for i in range(3)]}
    return shield_box("SocialLoginBox", w, h, kids, screen)


def share():
    w, h = 440, 600
    top = h / 2
    card_h = 330
    card = {"name": "Card", "components": [rect(pos=(0, top - 80 - card_h / 2), size=(w - 40, card_h)),
                                           {"type": "UiPicture", "color": "#F4F6FB"}],
            "children": [
                {"name": "Icon", "components": [rect((0.5, 1), (0.5, 1), (0, -74), (112, 112)),
                                                {"type": "UiPicture", "color": "#FFFFFF", "raycastTarget": False}]},
                {"name": "CardTitle", "components": [rect((0, 1), (1, 1), (0, -152), (-24, 40)),
                                                     {"type": "UiText", "text": "Metro Dash", "font": "A:EN",
                                                      "fontSize": 26, "alignment": 4, "color": "#14253A",
                                                      "raycastTarget": False}]},
                {"name": "CardDescription", "components": [rect((0, 1), (1, 1), (0, -222), (-30, 96)),
                                                           {"type": "UiText", "text": "", "font": "B:EN",
                                                            "fontSize": 18, "alignment": 4, "color": "#2A3A55",
                                                            "wrap": True, "raycastTarget": False}]},
                {"name": "CardLink", "components": [rect((0, 0), (1, 0), (0, 22), (-24, 30)),
                                                    {"type": "UiText", "text": "", "font": "B:EN",
                                                     "fontSize": 14, "alignment": 4, "color": "#3A6FD1",
                                                     "raycastTarget": False}]}]}
    kids = [text("Title", "SHARE", 30, (0, top - 40), (w - 120, 56)), card,
            button("SavePicture", (-w / 4 + 10, -h / 2 + 112), (180, 54), "ButtonSavePictureClick",
                   "Save picture", ROW, 20),
            button("CopyLink", (w / 4 - 10, -h / 2 + 112), (180, 54), "ButtonCopyLinkClick", "Copy link", ROW, 20),
            text("Status", "", 18, (0, -h / 2 + 66), (w - 40, 30), 4, VALUE, "B:EN"),
            button("Close", (0, -h / 2 + 28), (170, 44), "ButtonCloseClick", "X", RED, 24)]
    p = "Panel/"
    screen = {"type": "SocialShareScreen", "textTitle": p + "Title", "cardTitle": p + "Card/CardTitle",
              "cardDescription": p + "Card/CardDescription", "cardLink": p + "Card/CardLink",
              "cardIcon": p + "Card/Icon", "textSave": p + "SavePicture/Label",
              "textCopy": p + "CopyLink/Label", "textStatus": p + "Status"}
    return shield_box("SocialShareBox", w, h, kids, screen)


def invite():
    w, h = 440, 680
    top = h / 2
    item = {"name": "Item", "components": [
        rect((0, 1), (1, 1), (0, 0), (0, 50), (0.5, 1)), {"type": "UiPicture", "color": ROW},
        {"type": "UiButton", "normalColor": "#FFFFFF", "pressedColor": "#C8D4FF"}],
        "children": [
            {"name": "Tick", "components": [rect((0, 0.5), (0, 0.5), (28, 0), (30, 30)),
                                            {"type": "UiPicture", "color": "#FFFFFF", "raycastTarget": False}],
             "children": [{"name": "Mark", "active": False, "components": [
                 stretch((-12, -12)), {"type": "UiPicture", "color": "#FFFFFF", "raycastTarget": False}]}]},
            {"name": "Name", "components": [rect((0, 0), (1, 1), (30, 0), (-90, 0)),
                                            {"type": "UiText", "text": "", "font": "B:EN", "fontSize": 20,
                                             "alignment": 3, "color": TEXT, "raycastTarget": False}]}]}
    scroll = {"name": "List", "components": [
        rect(pos=(0, -10), size=(w - 40, h - 250)), {"type": "UiPicture", "color": "#14306A", "raycastTarget": True},
        {"type": "UiMask"}, {"type": "UiScrollView", "content": "Panel/List/Content", "horizontal": False, "vertical": True}],
        "children": [
            {"name": "Content", "components": [
                rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                {"type": "UiVerticalLayout", "spacing": 4, "childControlWidth": True,
                 "childForceExpandWidth": True, "fitContent": True}],
             "children": [item]},
            text("Empty", "", 20, (0, 0), (w - 80, 60), 4, "#C8D4FF", "B:EN", True)]}
    kids = [text("Title", "INVITE FRIENDS", 28, (0, top - 38), (w - 40, 50)),
            text("Message", "", 18, (0, top - 86), (w - 50, 44), 4, VALUE, "B:EN", True),
            scroll,
            button("Cancel", (-w / 4 + 10, -h / 2 + 46), (170, 56), "ButtonCancelClick", "Cancel", GREY),
            button("Send", (w / 4 - 10, -h / 2 + 46), (170, 56), "ButtonSendClick", "SEND", GREEN)]
    p = "Panel/"
    screen = {"type": "SocialInviteScreen", "textTitle": p + "Title", "textMessage": p + "Message",
              "textSend": p + "Send/Label", "textCancel": p + "Cancel/Label", "textEmpty": p + "List/Empty",
              "content": p + "List/Content", "buttonSend": p + "Send"}
    return shield_box("SocialInviteBox", w, h, kids, screen)


def offer_dialog(name, component, op, title, note, caption, colour):
    w, h = 400, 360
    kids = [text("Title", title, 34, (0, h / 2 - 44), (w - 110, 56)),
            {"name": "Badge", "components": [rect(pos=(0, 62), size=(70, 70)),
                                             {"type": "UiPicture", "color": colour, "raycastTarget": False}]},
            text("Note", note, 19, (0, -28), (w - 40, 100), 4, font="B:EN", wrap=True),
            button("Apply", (0, -h / 2 + 50), (240, 60), op, caption, GREEN, 24),
            button("Close", (w / 2 - 30, h / 2 - 30), (44, 44), "ButtonCloseClick", "X", RED, 24)]
    p = "Panel/"
    screen = {"type": component, "textTitle": p + "Title", "textNote": p + "Note",
              "textButton": p + "Apply/Label"}
    return shield_box(name, w, h, kids, screen)


def friends_board():
    item = {"name": "Item", "components": [rect((0, 1), (1, 1), (0, 0), (0, 56), (0.5, 1)),
                                           {"type": "UiPicture", "color": "#FFFFFF", "raycastTarget": False}],
            "children": [
                {"name": "Index", "components": [rect((0, 0), (0, 1), (6, 0), (44, 0), (0, 0.5)),
                                                 {"type": "UiText", "text": "1", "font": "A:EN", "fontSize": 22,
                                                  "alignment": 4, "color": "#14253A"}]},
                {"name": "Avatar", "components": [rect((0, 0.5), (0, 0.5), (54, 0), (44, 44), (0, 0.5)),
                                                  {"type": "UiPicture", "color": "#FFFFFF", "raycastTarget": False}]},
                {"name": "Name", "components": [rect((0, 0), (1, 1), (106, 0), (-206, 0), (0, 0.5)),
                                                {"type": "UiText", "text": "", "font": "B:EN", "fontSize": 20,
                                                 "alignment": 3, "color": "#14253A"}]},
                {"name": "Score", "components": [rect((1, 0), (1, 1), (-8, 0), (100, 0), (1, 0.5)),
                                                 {"type": "UiText", "text": "", "font": "A:EN", "fontSize": 20,
                                                  "alignment": 5, "color": "#14253A"}]}]}
    return {"name": "BoardFriend", "components": [
        stretch(), {"type": "UiPicture", "color": "#00000000", "raycastTarget": True}, {"type": "UiMask"},
        {"type": "UiScrollView", "content": "Content", "horizontal": False, "vertical": True}],
        "children": [{"name": "Content", "components": [
            rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
            {"type": "UiVerticalLayout", "spacing": 2, "childControlWidth": True, "childForceExpandWidth": True,
             "fitContent": True}], "children": [item]}]}


def write(name, tree):
    write_json(os.path.join(HERE, name), tree)


write("login.json", login())
write("share.json", share())
write("invite.json", invite())
write("share_dialog.json", offer_dialog("ShareFBBox", "MessageShareFB", "ButtonShareClick", "SHARE",
                                        "", "SHARE NOW", "#F2C230"))
write("invite_dialog.json", offer_dialog("InviteFBBox", "MessageInviteFB", "ButtonInviteClick", "INVITE",
                                         "", "INVITE NOW", "#4AA3E8"))
write("friends_board.json", friends_board())
