#!/usr/bin/env python3
"""Writes the settings dialog and the language list (settings.json and
language_list.json beside this script). Both are panels of the main page:
a dimmed full-screen shield with a card in the middle, on the 480x800
reference. Run it again after changing a value here."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from ui_json import rect, stretch, write_json  # noqa: E402

CARD = "#1D3F86"
ROW = "#2C58B0"
ROW_PRESSED = "#3C6CD0"
VALUE = "#FFD54A"
TEXT = "#FFFFFF"
SHIELD = "#0A1430B0"

# Layout of the settings card: a title band, then rows of ROW_H with GAP
# between them, then the two wide buttons. Tall enough for the longest
# captions (Russian, Vietnamese) on one line at these sizes.
CARD_W, CARD_H = 440, 690
ROW_W, ROW_H, GAP = 400, 50, 8
TITLE_H = 70


def text(name, value, size, pos, box, align=4, color=TEXT, font="A:EN"):
    return {"name": name, "components": [
        rect(pos=pos, size=box),
        {"type": "UiText", "text": value, "font": font, "fontSize": size, "alignment": align,
         "color": color, "raycastTarget": False}]}


def button(name, pos, size, op, children, color=ROW, target="."):
    return {"name": name, "components": [
        rect(pos=pos, size=size),
        {"type": "UiPicture", "color": color},
        {"type": "UiButton", "normalColor": "#FFFFFF", "pressedColor": "#C8D4FF",
         "onClick": [{"target": target, "operation": op}]}],
        "children": children}


def row_y(i):
    top = CARD_H / 2 - TITLE_H - ROW_H / 2
    return top - i * (ROW_H + GAP)


def setting_row(i, name, caption, value_name, op, caption_ref, extra=None, caption_size=20):
    caption_w = ROW_W * 0.62
    value_w = ROW_W - caption_w - 24
    kids = [text(caption_ref, caption, caption_size, (-ROW_W / 2 + 12 + caption_w / 2, 0),
                 (caption_w, ROW_H - 4), 3),
            text(value_name, "ON", 20, (ROW_W / 2 - 12 - value_w / 2, 0), (value_w, ROW_H - 8), 5, VALUE)]
    if extra:
        kids.extend(extra)
    if op is None:  # shown, not changed here
        return {"name": name, "components": [rect(pos=(0, row_y(i)), size=(ROW_W, ROW_H)),
                                             {"type": "UiPicture", "color": "#254C9C"}],
                "children": kids}
    return button(name, (0, row_y(i)), (ROW_W, ROW_H), op, kids, target=".")


def settings():
    rows = [
        setting_row(0, "RowLanguage", "Language", "ValueLanguage", "ButtonLanguageClick", "TextLanguage",
                    [{"name": "Flag", "components": [rect(pos=(ROW_W / 2 - 110, 0), size=(40, 26)),
                                                     {"type": "UiPicture", "color": "#FFFFFF",
                                                      "raycastTarget": False}]}]),
        setting_row(1, "RowMusic", "Background music", "ValueMusic", "ButtonVolumeBGClick", "TextMusic"),
        setting_row(2, "RowSounds", "Game sounds", "ValueSounds", "ButtonVolumeATClick", "TextSounds"),
        setting_row(3, "RowEffects", "Effects", "ValueEffects", "ButtonReducedEffects", "TextEffects"),
        setting_row(4, "RowSky", "Sky effects", "ValueSky", None, "TextSky"),
        # Its caption has a second line (the restart it needs) in every language.
        setting_row(6, "RowRivals", "Rivals", "ValueRivals", "ButtonCountryEnemy", "TextRivals",
                    caption_size=16),
        setting_row(7, "RowCurved", "Curved world", "ValueCurved", "ButtonCurvedWorld", "TextCurved"),
    ]
    sensitivity = {"name": "RowSensitivity", "components": [
        rect(pos=(0, row_y(5)), size=(ROW_W, ROW_H)), {"type": "UiPicture", "color": "#254C9C"}],
        "children": [
            text("TextSensitivity", "Sensitivity", 20, (-ROW_W / 2 + 12 + 80, 0), (160, ROW_H - 8), 3),
            {"name": "Slider", "components": [
                rect(pos=(ROW_W / 2 - 12 - 100, 0), size=(200, 22)),
                {"type": "UiPicture", "color": "#0E2350"},
                {"type": "UiSlider", "minValue": 0, "maxValue": 1, "value": 0.6,
                 "fillRect": "Panel/RowSensitivity/Slider/Fill",
                 "handleRect": "Panel/RowSensitivity/Slider/Handle",
                 "onValueChanged": [{"target": ".", "operation": "SliderSensitivity"}]}],
             "children": [
                 {"name": "Fill", "components": [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                                 {"type": "UiPicture", "color": VALUE,
                                                  "raycastTarget": False}]},
                 {"name": "Handle", "components": [rect(size=(22, 34)),
                                                   {"type": "UiPicture", "color": "#FFFFFF",
                                                    "raycastTarget": False}]}]}]}
    bottom = row_y(8) - 10
    wide = [
        button("ButtonPrivacy", (0, bottom), (ROW_W, ROW_H), "ButtonPrivacyPolicy",
               [text("TextPrivacy", "Privacy policy", 20, (0, 0), (ROW_W - 20, ROW_H - 8))],
               color="#3A7BD5", target="."),
        button("ButtonQuit", (0, bottom - ROW_H - GAP), (ROW_W, ROW_H), "ButtonQuitGame",
               [text("TextQuit", "Quit game", 20, (0, 0), (ROW_W - 20, ROW_H - 8))],
               color="#D9483B", target="."),
    ]
    close = button("ButtonClose", (CARD_W / 2 - 30, CARD_H / 2 - 30), (44, 44), "ButtonCloseMessage",
                   [text("X", "X", 26, (0, 0), (44, 44))], color="#D9483B", target=".")
    panel = {"name": "Panel", "components": [rect(size=(CARD_W, CARD_H)), {"type": "UiPicture", "color": CARD}],
             "children": [text("Title", "SETTINGS", 32, (0, CARD_H / 2 - TITLE_H / 2), (CARD_W - 120, TITLE_H))]
             + rows + [sensitivity] + wide + [close]}
    p = "Panel/"
    return {
        "name": "SettingsBox", "active": False,
        "components": [
            stretch(), {"type": "UiPicture", "color": SHIELD}, {"type": "UiDialog"},
            {"type": "MessageSetting",
             "valueLanguage": p + "RowLanguage/ValueLanguage", "valueVolumeBG": p + "RowMusic/ValueMusic",
             "valueVolumeAT": p + "RowSounds/ValueSounds", "valueReducedEffect": p + "RowEffects/ValueEffects",
             "valueSkyEffect": p + "RowSky/ValueSky", "valueCountryEnemy": p + "RowRivals/ValueRivals",
             "valueCurvedWorld": p + "RowCurved/ValueCurved", "iconFlag": p + "RowLanguage/Flag",
             "sliderSensitivity": p + "RowSensitivity/Slider",
             "textTitle": p + "Title", "textLanguage": p + "RowLanguage/TextLanguage",
             "textBGMusic": p + "RowMusic/TextMusic", "textAGMusic": p + "RowSounds/TextSounds",
             "textLevelEffect": p + "RowEffects/TextEffects", "textSkyEffect": p + "RowSky/TextSky",
             "textSensitivity": p + "RowSensitivity/TextSensitivity",
             "textCompetitor": p + "RowRivals/TextRivals", "textCurvedWorld": p + "RowCurved/TextCurved",
             "textButtonPrivacyPolicy": p + "ButtonPrivacy/TextPrivacy",
             "textButtonQuitGame": p + "ButtonQuit/TextQuit"}],
        "children": [panel]}


LIST_W, LIST_H, ITEM_H = 380, 690, 50


def language_list():
    item = {"name": "Item", "components": [
        rect(size=(LIST_W - 40, ITEM_H)), {"type": "UiPicture", "color": ROW},
        {"type": "UiButton", "normalColor": "#FFFFFF", "pressedColor": "#C8D4FF",
         "onClick": [{"target": "Panel/Content/Item", "operation": "ClickButton"}]},
        {"type": "ButtonLanguage"}],
        "children": [
            {"name": "Avatar", "components": [rect(pos=(-(LIST_W - 40) / 2 + 40, 0), size=(48, 32)),
                                              {"type": "UiPicture", "color": "#FFFFFF",
                                               "raycastTarget": False}]},
            text("Name", "English", 22, (30, 0), (LIST_W - 140, ITEM_H - 6), 3)]}
    content = {"name": "Content", "components": [
        rect((0.5, 1), (0.5, 1), (0, -80), (LIST_W - 40, LIST_H - 100), (0.5, 1)),
        {"type": "UiVerticalLayout", "spacing": 4, "childControlWidth": False,
         "childControlHeight": False, "childAlignment": 1}],
        "children": [item]}
    close = button("ButtonClose", (LIST_W / 2 - 30, LIST_H / 2 - 30), (44, 44), "CloseListLanguage",
                   [text("X", "X", 26, (0, 0), (44, 44))], color="#D9483B", target=".")
    panel = {"name": "Panel", "components": [rect(size=(LIST_W, LIST_H)), {"type": "UiPicture", "color": CARD}],
             "children": [text("Title", "Language", 30, (0, LIST_H / 2 - 40), (LIST_W - 120, 60)), content, close]}
    return {"name": "LanguageListBox", "active": False,
            "components": [stretch(), {"type": "UiPicture", "color": SHIELD}, {"type": "UiDialog"},
                           {"type": "MessageListLanguage", "contentList": "Panel/Content",
                            "textTitle": "Panel/Title"}],
            "children": [panel]}


def write(name, tree):
    write_json(os.path.join(HERE, name), tree)


write("settings.json", settings())
write("language_list.json", language_list())
