#!/usr/bin/env python3
"""Writes the missions and daily-challenge dialogs, their HUD panels and the
three score-board panels as templates (run from anywhere; the files land
beside this script and in ../boards/).

Layout is on the 480x800 portrait reference. The dialogs fill the screen
with a dimmed backdrop so a tap outside the frame lands on nothing else; the
HUD panels sit under the score in the top-right corner, one above the other,
small enough to leave the road readable.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
BOARDS = os.path.join(os.path.dirname(HERE), "boards")

FRAME = "#1E3A5F"
FRAME_EDGE = "#F2C230"
WHITE = "#FFFFFF"
DIM = "#000000A0"
ROW = "#FFFFFF"
INK = "#14253A"


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def centred(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def text(value, size, font="A:EN", align=4, color=WHITE, wrap=True):
    return {"type": "UiText", "text": value, "font": font, "fontSize": size, "alignment": align,
            "color": color, "wrap": wrap}


def picture(color=WHITE, sprite=None, raycast=False):
    p = {"type": "UiPicture", "color": color, "raycastTarget": raycast}
    if sprite:
        p["sprite"] = sprite
    return p


def node(name, components, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = components
    if children:
        n["children"] = children
    return n


def button(name, pos, size, color, operation, label, label_size=22):
    return node(name, [centred(pos, size), picture(color, raycast=True),
                       {"type": "UiButton", "onClick": [{"target": ".", "operation": operation}]}],
                [node("Text", [rect((0, 0), (1, 1)), text(label, label_size)])])


def dialog(root_name, controller, content_children, extra_fields):
    frame_children = [
        node("Edge", [rect((0, 0), (1, 1), size=(8, 8)), picture(FRAME_EDGE)]),
        node("Back", [rect((0, 0), (1, 1)), picture(FRAME)]),
        node("Title", [centred((0, 195), (360, 50)), text("", 34)]),
        node("Info", [centred((0, 145), (360, 36)), text("", 22, font="B:EN")]),
        node("Content", [centred((0, 55), (360, 130))], content_children, active=False),
        node("NoContent", [centred((0, 55), (360, 60)), text("", 26)]),
        node("Note", [centred((0, -70), (360, 110)), text("", 15, font="B:EN")]),
        button("ButtonApplyCancel", (0, -170), (200, 58), "#4CAF50", "ButtonApplyCancelClick", ""),
        button("ButtonClose", (170, 200), (48, 48), "#E53935", "ButtonCloseClick", "X", 26),
    ]
    # The buttons call the dialog's operations on the template's root.
    for child in frame_children:
        for comp in child["components"]:
            if comp["type"] == "UiButton":
                comp["onClick"][0]["target"] = "."
    box = node("MessageBox", [rect((0, 0), (1, 1)), picture(DIM, raycast=True),
                              {"type": "UiDialog"}],
               [node("Frame", [centred((0, 0), (420, 480))], frame_children)], active=False)
    fields = {
        "type": controller,
        "messageBox": "MessageBox",
        "parentContent": "MessageBox/Frame/Content",
        "imageButApplyCancel": "MessageBox/Frame/ButtonApplyCancel",
        "colorApply": "#4CAF50",
        "colorCancel": "#E53935",
        "requestTime": 0.1,
        "maxTime": 10,
        "textTitle": "MessageBox/Frame/Title",
        "textInfo": "MessageBox/Frame/Info",
        "textNote": "MessageBox/Frame/Note",
        "textNoContent": "MessageBox/Frame/NoContent",
        "textApplyCancel": "MessageBox/Frame/ButtonApplyCancel/Text",
    }
    fields.update(extra_fields)
    return node(root_name, [rect((0, 0), (1, 1)), fields], [box])


def missions_dialog():
    content = [
        node("IconRequire", [centred((-110, 10), (90, 90)), picture()]),
        node("NumRequire", [centred((-110, -55), (120, 30)), text("", 24)]),
        node("Arrow", [centred((0, 10), (60, 40)), text(">", 36, color=FRAME_EDGE)]),
        node("IconResult", [centred((110, 10), (90, 90)), picture()]),
        node("NumResult", [centred((110, -55), (120, 30)), text("", 24)]),
    ]
    extra = {
        "iconRequire": "MessageBox/Frame/Content/IconRequire",
        "numRequire": "MessageBox/Frame/Content/NumRequire",
        "iconResult": "MessageBox/Frame/Content/IconResult",
        "numResult": "MessageBox/Frame/Content/NumResult",
    }
    return dialog("MissionsDialog", "MissionsController", content, extra)


def challenge_dialog():
    content = [node("ValueText", [centred((0, 0), (360, 80)), text("", 48, color=FRAME_EDGE)])]
    return dialog("ChallengeDialog", "ChallengeController", content,
                  {"textValueText": "MessageBox/Frame/Content/ValueText"})


def hud_panel_back():
    return node("Back", [rect((0, 0), (1, 1)), picture("#00000070")])


def missions_panel():
    # Named as the HUD's refresh looks them up: "IconMissions" and the inner
    # "TextMissions" of the outer one.
    return node("PanelMissions", [rect((1, 1), (1, 1), (-10, -150), (150, 52), (1, 1)),
                                  {"type": "RecordHudPanel", "kind": 0}],
                [hud_panel_back(),
                 node("IconMissions", [rect((0, 0.5), (0, 0.5), (8, 0), (40, 40), (0, 0.5)),
                                       picture()]),
                 node("TextMissions", [rect((0, 0), (1, 1), (26, 0), (-60, 0))],
                      [node("TextMissions", [rect((0, 0), (1, 1)), text("0/0", 26, wrap=False)])])])


def challenge_panel():
    # One "Text" element per letter, side by side; the refresh copies the
    # first for the others.
    return node("PanelChallenge", [rect((1, 1), (1, 1), (-10, -210), (220, 52), (1, 1)),
                                   {"type": "RecordHudPanel", "kind": 1}],
                [hud_panel_back(),
                 node("Content", [rect((0, 0), (1, 1)),
                                  {"type": "UiHorizontalLayout", "spacing": 2, "childAlignment": 4,
                                   "padding": [6, 6, 4, 4]}],
                      [node("Text", [rect((0.5, 0.5), (0.5, 0.5), size=(26, 44)),
                                     text("", 32, color="#00284A", wrap=False)])])])


def board(name, loader):
    row = node("Item", [rect((0, 1), (1, 1), size=(0, 56), pivot=(0.5, 1)), picture(ROW)],
               [node("Index", [rect((0, 0), (0, 1), (6, 0), (44, 0), (0, 0.5)),
                               text("1", 22, color=INK)]),
                node("Avatar", [rect((0, 0.5), (0, 0.5), (54, 0), (44, 44), (0, 0.5)), picture()]),
                node("Name", [rect((0, 0), (1, 1), (106, 0), (-206, 0), (0, 0.5)),
                              text("", 20, font="B:EN", align=3, color=INK, wrap=False)]),
                node("Score", [rect((1, 0), (1, 1), (-8, 0), (100, 0), (1, 0.5)),
                               text("", 20, align=5, color=INK, wrap=False)])])
    # Thirty rows are taller than any tab: the rows scroll inside the panel,
    # which catches the drag (a clear picture) and clips them (a mask).
    return node(name, [rect((0, 0), (1, 1)), picture("#00000000", raycast=True), {"type": "UiMask"},
                       {"type": "UiScrollView", "content": "Content", "horizontal": False,
                        "vertical": True},
                       {"type": loader, "content": "Content", "panelLoading": "Loading",
                        "textLoading": "Loading/Text"}],
                [node("Content", [rect((0, 1), (1, 1), pivot=(0.5, 1)),
                                  {"type": "UiVerticalLayout", "spacing": 2,
                                   "childControlWidth": True, "childForceExpandWidth": True,
                                   "fitContent": True}],
                      [row]),
                 node("Loading", [rect((0, 0), (1, 1))],
                      [node("Text", [rect((0.5, 0.5), (0.5, 0.5), size=(300, 50)),
                                     text("Loading", 26, align=3, wrap=False)])])])


def write(folder, name, tree):
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    os.makedirs(BOARDS, exist_ok=True)
    write(HERE, "missions_dialog", missions_dialog())
    write(HERE, "challenge_dialog", challenge_dialog())
    write(HERE, "missions_panel", missions_panel())
    write(HERE, "challenge_panel", challenge_panel())
    write(BOARDS, "country", board("BoardCountry", "LoadImageCountry"))
    write(BOARDS, "world", board("BoardWorld", "LoadImageWorld"))
    write(BOARDS, "race", board("BoardRace", "LoadImageMultiplayer"))
