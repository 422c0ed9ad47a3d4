#!/usr/bin/env python3
"""Writes record_canvas.json beside this script: the canvas that holds the
record bar (REC/PAUSE, STOP, PLAY CLIP, SHARE VIDEO on the left, RATE on the
right), the rate dialog, the clip viewer and the clip's sharing screen. The
dialogs are dimmed full-screen shields with a card in the middle, on the
480x800 reference, like the settings dialogs. Run it again after changing a
value here."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from ui_json import rect, stretch, write_json  # noqa: E402

CARD = "#1D3F86"
BUTTON = "#2C58B0"
ACCENT = "#3A7BD5"
GOLD = "#F2A623"
RED = "#D9483B"
TEXT = "#FFFFFF"
SHIELD = "#0A1430B0"
BAR = "#1D3F86E0"

# The bar starts below the run's pause button and rival panel (top-left,
# 136 reference pixels deep) so it covers neither, in the menu or a run.
BAR_TOP = -146
BAR_W, BAR_H, BAR_GAP = 132, 40, 6


def text(name, value, size, pos, box, align=4, color=TEXT, font="A:EN", wrap=False):
    ui = {"type": "UiText", "text": value, "font": font, "fontSize": size, "alignment": align,
          "color": color, "raycastTarget": False}
    if wrap:
        ui["wrap"] = True
    return {"name": name, "components": [rect(pos=pos, size=box), ui]}


def button(name, op, children, color=BUTTON, target=".", rt=None, active=True):
    node = {"name": name, "components": [
        rt or rect(),
        {"type": "UiPicture", "color": color},
        {"type": "UiButton", "normalColor": "#FFFFFF", "pressedColor": "#C8D4FF",
         "onClick": [{"target": target, "operation": op}]}],
        "children": children}
    if not active:
        node["active"] = False
    return node


def bar_button(name, op, label_name, label, color=BUTTON, icon=False, right=False):
    # The left column's buttons are placed by its layout, which closes the
    # gap a hidden one leaves; RATE stands alone on the right.
    rt = (rect((1, 1), (1, 1), (-12, BAR_TOP), (BAR_W, BAR_H), (1, 1)) if right
          else rect(size=(BAR_W, BAR_H)))
    label_pos, label_box = ((10, 0), (BAR_W - 28, BAR_H - 4)) if icon else ((0, 0), (BAR_W - 10, BAR_H - 4))
    kids = [text(label_name, label, 16, label_pos, label_box)]
    if icon:
        kids.insert(0, {"name": "Icon", "components": [
            rect(pos=(-BAR_W / 2 + 16, 0), size=(14, 14)),
            {"type": "UiPicture", "color": "#FFFFFF", "raycastTarget": False}]})
    return button(name, op, kids, color=color, rt=rt, active=False)


def close_button(op, card_w, card_h, target):
    return button("ButtonClose", op, [text("X", "X", 26, (0, 0), (44, 44))], color=RED, target=target,
                  rt=rect(pos=(card_w / 2 - 30, card_h / 2 - 30), size=(44, 44)))


def shield(name, component, card):
    return {"name": name, "active": False,
            "components": [stretch(), {"type": "UiPicture", "color": SHIELD}, {"type": "UiDialog"},
                           component],
            "children": [card]}


def rate_box():
    w, h = 420, 330
    card = {"name": "Panel", "components": [rect(size=(w, h)), {"type": "UiPicture", "color": CARD}],
            "children": [
                text("Title", "REVIEW", 32, (0, h / 2 - 50), (w - 120, 60)),
                {"name": "Stars", "components": [rect(pos=(0, 40), size=(220, 16)),
                                                 {"type": "UiPicture", "color": GOLD,
                                                  "raycastTarget": False}]},
                text("Note", "Rate and review.", 22, (0, -10), (w - 60, 80), font="B:EN", wrap=True),
                button("ButtonRate", "ButtonRateClick",
                       [text("TextButton", "RATE", 24, (0, 0), (236, 52))], color=GOLD, target="RateBox",
                       rt=rect(pos=(0, -h / 2 + 56), size=(240, 60))),
                close_button("ButtonCloseClick", w, h, "RateBox")]}
    return shield("RateBox", {"type": "MessageRate", "textTitle": "RateBox/Panel/Title",
                              "textNote": "RateBox/Panel/Note",
                              "textButton": "RateBox/Panel/ButtonRate/TextButton"}, card)


def player_box():
    w, h = 440, 700
    # The clip is half the window; a portrait window's clip fits 300x500.
    card = {"name": "Panel", "components": [rect(size=(w, h)), {"type": "UiPicture", "color": CARD}],
            "children": [
                text("Title", "YOUR RUN", 30, (0, h / 2 - 40), (w - 120, 56)),
                {"name": "Screen", "components": [rect(pos=(0, 30), size=(320, 520)),
                                                  {"type": "UiPicture", "color": "#000000",
                                                   "raycastTarget": False}],
                 "children": [{"name": "Picture", "components": [
                     rect((0, 0), (1, 1), (0, 0), (-8, -8)),
                     {"type": "UiPicture", "color": "#FFFFFF", "preserveAspect": True,
                      "raycastTarget": False}]}]},
                {"name": "Progress", "components": [rect(pos=(0, -244), size=(320, 10)),
                                                    {"type": "UiPicture", "color": "#0E2350",
                                                     "raycastTarget": False}],
                 "children": [{"name": "Fill", "components": [
                     stretch(), {"type": "UiPicture", "color": GOLD, "fillMethod": 1,
                                 "fillAmount": 0, "raycastTarget": False}]}]},
                button("ButtonReplay", "ButtonReplayClick",
                       [text("TextReplay", "REPLAY", 20, (0, 0), (176, 48))], color=ACCENT, target="PlayerBox",
                       rt=rect(pos=(-95, -h / 2 + 44), size=(180, 52))),
                button("ButtonDone", "ButtonCloseClick",
                       [text("TextClose", "CLOSE", 20, (0, 0), (176, 48))], color=RED, target="PlayerBox",
                       rt=rect(pos=(95, -h / 2 + 44), size=(180, 52))),
                close_button("ButtonCloseClick", w, h, "PlayerBox")]}
    p = "PlayerBox/Panel/"
    return shield("PlayerBox", {"type": "RecordPlayer", "picture": p + "Screen/Picture",
                                "progress": p + "Progress/Fill", "textTitle": p + "Title",
                                "textButtonReplay": p + "ButtonReplay/TextReplay",
                                "textButtonClose": p + "ButtonDone/TextClose"}, card)


def share_box():
    w, h = 440, 420
    card = {"name": "Panel", "components": [rect(size=(w, h)), {"type": "UiPicture", "color": CARD}],
            "children": [
                text("Title", "SHARE VIDEO", 30, (0, h / 2 - 44), (w - 120, 56)),
                text("Note", "Your clip is saved on this computer:", 20, (0, 90), (w - 50, 60),
                     font="B:EN", wrap=True),
                {"name": "PathBack", "components": [rect(pos=(0, 10), size=(w - 40, 90)),
                                                    {"type": "UiPicture", "color": "#0E2350",
                                                     "raycastTarget": False}],
                 "children": [text("Path", "recordings/clip.avi", 15, (0, 0), (w - 60, 84),
                                   font="B:EN", wrap=True, color="#FFE082")]},
                button("ButtonCopy", "ButtonCopyPathClick",
                       [text("TextCopy", "COPY PATH", 20, (0, 0), (256, 48))], color=GOLD, target="ShareBox",
                       rt=rect(pos=(0, -90), size=(260, 54))),
                button("ButtonDone", "ButtonCloseClick",
                       [text("TextClose", "CLOSE", 20, (0, 0), (176, 44))], color=RED, target="ShareBox",
                       rt=rect(pos=(0, -h / 2 + 40), size=(180, 48))),
                close_button("ButtonCloseClick", w, h, "ShareBox")]}
    p = "ShareBox/Panel/"
    return shield("ShareBox", {"type": "RecordShare", "textTitle": p + "Title", "textNote": p + "Note",
                               "textPath": p + "PathBack/Path", "textButtonCopy": p + "ButtonCopy/TextCopy",
                               "textButtonClose": p + "ButtonDone/TextClose"}, card)


def record_canvas():
    column = {"name": "Column", "components": [
        rect((0, 1), (0, 1), (12, BAR_TOP), (BAR_W, 4 * (BAR_H + BAR_GAP)), (0, 1)),
        {"type": "UiVerticalLayout", "spacing": BAR_GAP, "childControlWidth": False,
         "childControlHeight": False, "childAlignment": 0}],
        "children": [
            bar_button("ButtonRecord", "ButtonRecordClick", "TextRecord", "REC", icon=True),
            bar_button("ButtonStop", "ButtonStopClick", "TextStop", "STOP"),
            bar_button("ButtonPlayClip", "ButtonPlayClick", "TextPlay", "PLAY CLIP", color=ACCENT),
            bar_button("ButtonShareClip", "ButtonShareClick", "TextShare", "SHARE VIDEO", color=ACCENT)]}
    bar = {"name": "RecordBar", "components": [stretch()], "children": [
        column, bar_button("ButtonRate", "ButtonRateClick", "TextRate", "RATE", color=GOLD, right=True)]}
    b = "RecordBar/Column/"
    return {"name": "RecordCanvas",
            "components": [stretch(), {"type": "UiCanvas", "sortOrder": 12},
                           {"type": "RecordMenu", "rateBox": "RateBox", "playerBox": "PlayerBox",
                            "shareBox": "ShareBox", "buttonRecord": b + "ButtonRecord",
                            "buttonStop": b + "ButtonStop", "buttonPlay": b + "ButtonPlayClip",
                            "buttonShare": b + "ButtonShareClip", "buttonRate": "RecordBar/ButtonRate",
                            "imgRecordIcon": b + "ButtonRecord/Icon",
                            "textRecord": b + "ButtonRecord/TextRecord",
                            "textStop": b + "ButtonStop/TextStop",
                            "textPlay": b + "ButtonPlayClip/TextPlay",
                            "textShare": b + "ButtonShareClip/TextShare",
                            "textRate": "RecordBar/ButtonRate/TextRate"}],
            "children": [bar, rate_box(), player_box(), share_box()]}


write_json(os.path.join(HERE, "record_canvas.json"), record_canvas())
