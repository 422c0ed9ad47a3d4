#!/usr/bin/env python3
"""Writes the race lobby (lobby.json: the room list with its row "Item", the
name fields, create and quick join, and the race board tab) and the room
dialog (room.json: the two players, kick and start for the host, leave),
beside this script. Both are dialogs of the race manager's canvas: a dimmed
full-screen shield with a card in the middle, on the 480x800 reference.
Captions name rows of the text table (RaceCaption), so they follow the
language; the lobby's own messages are fixed English texts. Run it again
after changing a value here."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from ui_json import rect, stretch, write_json  # noqa: E402

CARD = "#1D3F86"
BAND = "#254C9C"
ROW = "#2C58B0"
FIELD = "#0E2350"
LIST = "#132C63"
ACCENT = "#FFD54A"
TEXT = "#FFFFFF"
HINT = "#8FA3CC"
GO = "#2E9A48"
BLUE = "#3A7BD5"
RED = "#D9483B"
SHIELD = "#0A1430B0"

# The lobby card: title band, the two tabs, then the room panel (name fields,
# the two action buttons, the list of at most 10 rows).
CARD_W, CARD_H = 440, 720
INNER_W = 400
ROW_H, ROW_GAP = 32, 4
LIST_H = 10 * ROW_H + 9 * ROW_GAP + 16


def label(name, value, size, pos, box, align=4, color=TEXT, caption=None, font="A:EN"):
    comps = [rect(pos=pos, size=box),
             {"type": "UiText", "text": value, "font": font, "fontSize": size, "alignment": align,
              "color": color, "raycastTarget": False}]
    if caption:
        comps.append({"type": "RaceCaption", "list": caption})
    return {"name": name, "components": comps}


def button(name, pos, size, op, children, color=ROW, target=".", status=False):
    comps = [rect(pos=pos, size=size), {"type": "UiPicture", "color": color},
             {"type": "UiButton", "normalColor": "#FFFFFF", "pressedColor": "#C8D4FF",
              "onClick": [{"target": target, "operation": op}]}]
    if status:
        # Enabled and disabled looks; the logic switches them (ButtonStatus).
        comps.append({"type": "ButtonStatus", "background": status, "text": status + "/Label",
                      "enableColorBackground": color, "enableColorText": TEXT,
                      "disableColorBackground": "#4A5878", "disableColorText": "#9AA6BF"})
    return {"name": name, "components": comps, "children": children}


def caption_button(name, pos, size, op, caption, english, color, target=".", status=False, font=20):
    return button(name, pos, size, op, [label("Label", english, font, (0, 0), (size[0] - 12, size[1] - 6),
                                              caption=caption)],
                  color=color, target=target, status=status)


def close_button(pos, op):
    return button("ButtonClose", pos, (44, 44), op, [label("X", "X", 26, (0, 0), (44, 44))], color=RED)


def input_field(name, pos, size, path, limit):
    return {"name": name, "components": [
        rect(pos=pos, size=size), {"type": "UiPicture", "color": FIELD},
        {"type": "UiInputField", "textComponent": path + "/Text", "placeholder": path + "/Placeholder",
         "characterLimit": limit}],
        "children": [
            label("Text", "", 20, (0, 0), (size[0] - 20, size[1] - 6), 3),
            label("Placeholder", "Type a name", 20, (0, 0), (size[0] - 20, size[1] - 6), 3, HINT,
                  caption="raceTypeName", font="B:EN")]}


def lobby():
    top = CARD_H / 2
    p = "Panel/"
    net = p + "PanelNetwork/"
    # Rows of the room panel, from its top down.
    label_w, field_w = 130, INNER_W - 130 - 10
    y_play, y_room, y_buttons = top - 150, top - 200, top - 256
    list_top = top - 292
    field_x = -INNER_W / 2 + label_w + 10 + field_w / 2
    label_x = -INNER_W / 2 + label_w / 2

    item = {"name": "Item", "components": [
        rect(size=(INNER_W - 16, ROW_H)), {"type": "UiPicture", "color": ROW},
        {"type": "UiButton", "normalColor": "#FFFFFF", "pressedColor": "#C8D4FF",
         "onClick": [{"target": net + "ListFrame/List/Item", "operation": "ClickButton"}]},
        {"type": "ButtonRoom", "networkManagerBox": "."}],
        "children": [
            label("Name", "Room1", 18, (-40, 0), (INNER_W - 120, ROW_H - 4), 3),
            label("Member", "1/2", 18, ((INNER_W - 16) / 2 - 36, 0), (60, ROW_H - 4), 4, ACCENT)]}
    room_list = {"name": "List", "components": [
        rect((0.5, 1), (0.5, 1), (0, -8), (INNER_W - 16, LIST_H - 16), (0.5, 1)),
        {"type": "UiVerticalLayout", "spacing": ROW_GAP, "childControlWidth": False,
         "childControlHeight": False, "childAlignment": 1}],
        "children": [item]}
    frame = {"name": "ListFrame", "components": [
        rect((0.5, 1), (0.5, 1), (0, list_top - top), (INNER_W, LIST_H), (0.5, 1)),
        {"type": "UiPicture", "color": LIST}],
        "children": [room_list,
                     label("Loading", "Loading", 22, (0, 0), (INNER_W - 40, 40), 4, HINT,
                           caption="topLoading")]}
    network = {"name": "PanelNetwork", "components": [stretch()], "children": [
        label("LabelPlay", "YOUR NAME", 18, (label_x, y_play), (label_w, 40), 3, caption="raceYourName"),
        input_field("InputPlay", (field_x, y_play), (field_w, 40), net + "InputPlay", 20),
        label("LabelRoom", "ROOM NAME", 18, (label_x, y_room), (label_w, 40), 3, caption="raceRoomName"),
        input_field("InputRoom", (field_x, y_room), (field_w, 40), net + "InputRoom", 32),
        caption_button("ButtonCreate", (-INNER_W / 4 - 3, y_buttons), (INNER_W / 2 - 6, 46),
                       "ButtonCreateRoom", "raceCreate", "CREATE", GO),
        caption_button("ButtonQuickJoin", (INNER_W / 4 + 3, y_buttons), (INNER_W / 2 - 6, 46),
                       "ButtonJoinRandom", "raceQuickJoin", "QUICK JOIN", BLUE),
        frame]}
    ranking = {"name": "PanelRanking", "active": False, "components": [stretch()], "children": [
        {"name": "Board", "components": [
            rect((0.5, 1), (0.5, 1), (0, -150), (INNER_W, CARD_H - 180), (0.5, 1))],
         "children": [dict({"template": "ui/boards/race", "name": "BoardRace"})]},
        label("Loading", "Loading", 22, (0, 0), (INNER_W - 40, 40), 4, HINT, caption="topLoading")]}
    tabs = [caption_button("TabRooms", (-INNER_W / 4 - 3, top - 100), (INNER_W / 2 - 6, 44),
                           "ButtonNetwork", "raceTabRooms", "ROOMS", BAND),
            caption_button("TabRanking", (INNER_W / 4 + 3, top - 100), (INNER_W / 2 - 6, 44),
                           "ButtonRanking", "raceTabRanking", "RANKING", BAND)]
    quick = {"name": "QuickMessage", "active": False, "components": [
        rect(pos=(0, -CARD_H / 2 + 60), size=(INNER_W, 80)), {"type": "UiPicture", "color": "#0A1430E8"}],
        "children": [label("Text", "", 18, (0, 0), (INNER_W - 24, 72), 4, ACCENT, font="B:EN")]}
    panel = {"name": "Panel", "components": [rect(size=(CARD_W, CARD_H)), {"type": "UiPicture", "color": CARD}],
             "children": [label("Title", "RACE ROOMS", 30, (0, top - 40), (CARD_W - 120, 60),
                                caption="raceTitleRooms")]
             + tabs + [network, ranking, quick, close_button((CARD_W / 2 - 30, top - 30), "ButtonCloseBox")]}
    return {
        "name": "NetworkBox", "active": False,
        "components": [
            stretch(), {"type": "UiPicture", "color": SHIELD}, {"type": "UiDialog"},
            {"type": "MessageNetwork", "panelNetwork": p + "PanelNetwork", "panelRanking": p + "PanelRanking",
             "contentFullA": net + "ListFrame/List", "loadingTextA": net + "ListFrame/Loading",
             "contentFullB": p + "PanelRanking/Board", "loadingTextB": p + "PanelRanking/Loading",
             "inputNamePlay": net + "InputPlay", "inputNameRoom": net + "InputRoom",
             "contentListRoom": net + "ListFrame/List", "quickMessageBox": p + "QuickMessage",
             "textContentMessage": p + "QuickMessage/Text"}],
        "children": [panel]}


ROOM_W, ROOM_H = 400, 360


def room():
    top = ROOM_H / 2
    p = "Panel/"
    versus = {"name": "Versus", "components": [rect(pos=(0, top - 150), size=(ROOM_W - 40, 120)),
                                               {"type": "UiPicture", "color": BAND}],
              "children": [
                  label("Self", "", 22, (0, 36), (ROOM_W - 80, 36), 4, HINT),
                  label("Vs", "VS", 22, (0, 4), (80, 30), 4, ACCENT),
                  label("Competitor", "COMPETITOR", 26, (0, -32), (ROOM_W - 80, 44))]}
    half = (ROOM_W - 40) / 2 - 5
    buttons = [
        caption_button("ButtonKick", (-half / 2 - 5, top - 250), (half, 50), "ButtonKick", "raceKick", "KICK",
                       RED, status=p + "ButtonKick"),
        caption_button("ButtonStart", (half / 2 + 5, top - 250), (half, 50), "ButtonStart", "raceStart",
                       "START", GO, status=p + "ButtonStart"),
        caption_button("ButtonLeave", (0, top - 312), (ROOM_W - 40, 46), "ButtonClose", "raceLeave", "LEAVE",
                       BLUE),
    ]
    panel = {"name": "Panel", "components": [rect(size=(ROOM_W, ROOM_H)), {"type": "UiPicture", "color": CARD}],
             "children": [label("Title", "Room (1/2)", 26, (0, top - 40), (ROOM_W - 40, 56))] + [versus] + buttons}
    return {
        "name": "RoomBox", "active": False,
        "components": [
            stretch(), {"type": "UiPicture", "color": SHIELD}, {"type": "UiDialog"},
            {"type": "MessageRoom", "textTitleMessage": p + "Title", "nameCompetitor": p + "Versus/Competitor",
             "nameSelf": p + "Versus/Self",
             "butKick": p + "ButtonKick", "butStart": p + "ButtonStart"}],
        "children": [panel]}


def write(name, tree):
    write_json(os.path.join(HERE, name), tree)


write("lobby.json", lobby())
write("room.json", room())
