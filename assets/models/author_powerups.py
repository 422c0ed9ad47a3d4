#!/usr/bin/env python3
"""Authors the power-up models the runner wears and the run's HUD pieces.

Writes, below assets/:
  models/powerups/*              one primitive model per power-up part
  templates/powerups/* the worn models: sneakers (left, right),
                                  coin magnet, jetpack, hoverbike, each fitted
                                  to every body code on the shared skeleton
  templates/ui/hud/*              the countdown panels (left and right
                                  column), the "+N" effect and the run HUD

Every character shares one skeleton (author_rigs.py), so one fitting per
body code serves all of them. Colours are loud on purpose: each power-up
must read at a glance on a runner seen from behind at speed.

Run it after changing anything here:  python3 assets/models/author_powerups.py
"""
import json
import os

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BODIES = ["N01", "N02", "N03", "N04", "N05", "N06", "N07"]


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def box(size, pos, color, rot=None, material=None, bevel=None):
    p = {"shape": "bevelBox" if bevel else "box", "size": size, "position": pos, "color": color}
    if bevel:
        p["bevel"] = bevel
    if rot:
        p["rotation"] = rot
    if material:
        p["material"] = material
    return p


def cyl(radius, height, pos, color, rot=None, material=None, segments=12):
    p = {"shape": "cylinder", "radius": radius, "height": height, "position": pos,
         "color": color, "segments": segments}
    if rot:
        p["rotation"] = rot
    if material:
        p["material"] = material
    return p


def cone(radius, top, height, pos, color, rot=None, material=None):
    p = {"shape": "cone", "radius": radius, "radiusTop": top, "height": height, "position": pos,
         "color": color, "segments": 12}
    if rot:
        p["rotation"] = rot
    if material:
        p["material"] = material
    return p


# ---------------------------------------------------------------- models
def shoe(side):
    s = -1 if side == "left" else 1
    return {"parts": [
        # a chunky boot round the foot, its sole glowing, a wing at the heel
        box([0.24, 0.2, 0.42], [0, -0.02, 0.07], "#22E06A", bevel=0.05),
        box([0.26, 0.06, 0.46], [0, -0.13, 0.07], "#B6FF3A", material="glow"),
        box([0.04, 0.22, 0.2], [s * 0.14, 0.06, -0.08], "#F4F4F4", rot=[0, 0, s * -20]),
    ]}


MAGNET = {"parts": [
    # a red horseshoe held forward, its poles silver
    box([0.1, 0.42, 0.12], [-0.13, -0.12, 0.12], "#E53935"),
    box([0.1, 0.42, 0.12], [0.13, -0.12, 0.12], "#E53935"),
    box([0.36, 0.1, 0.12], [0, 0.1, 0.12], "#E53935"),
    box([0.1, 0.1, 0.13], [-0.13, -0.36, 0.12], "#ECEFF1", material="gold"),
    box([0.1, 0.1, 0.13], [0.13, -0.36, 0.12], "#ECEFF1", material="gold"),
]}

ROCKET = {"parts": [
    # two tanks on a harness with flames below
    box([0.5, 0.5, 0.14], [0, -0.18, 0.02], "#37474F", bevel=0.03),
    cyl(0.13, 0.62, [-0.17, -0.2, -0.14], "#FF8F00"),
    cyl(0.13, 0.62, [0.17, -0.2, -0.14], "#FF8F00"),
    cone(0.13, 0.0, 0.2, [-0.17, 0.2, -0.14], "#FFD54F"),
    cone(0.13, 0.0, 0.2, [0.17, 0.2, -0.14], "#FFD54F"),
    cone(0.11, 0.02, 0.42, [-0.17, -0.72, -0.14], "#FF5722", rot=[180, 0, 0], material="glow"),
    cone(0.11, 0.02, 0.42, [0.17, -0.72, -0.14], "#FF5722", rot=[180, 0, 0], material="glow"),
]}

CABLE = {"parts": [
    # a hoverbike the runner stands astride: a long hull, a nose and two
    # glowing pads underneath
    box([0.62, 0.26, 1.9], [0, 0.34, 0.05], "#1E88E5", bevel=0.08),
    box([0.5, 0.16, 0.6], [0, 0.55, -0.4], "#0D47A1", bevel=0.05),
    cone(0.3, 0.08, 0.5, [0, 0.34, 1.2], "#90CAF9", rot=[90, 0, 0]),
    box([0.7, 0.04, 0.5], [0, 0.18, 0.6], "#40C4FF", material="glow"),
    box([0.7, 0.04, 0.5], [0, 0.18, -0.55], "#40C4FF", material="glow"),
    cyl(0.03, 0.8, [0, 0.9, 0.7], "#CFD8DC", rot=[-20, 0, 0]),
    box([0.7, 0.06, 0.06], [0, 1.28, 0.84], "#CFD8DC"),
]}


def fitting(bone, point, angle, scale):
    return [{"codeBody": b, "nameBoneAdd": bone, "localPoint": list(point),
             "localAngle": list(angle), "localScale": [scale] * 3} for b in BODIES]


def worn(name, model, bone, point=(0, 0, 0), angle=(0, 0, 0), extra=None, scale=1):
    comps = [{"type": "ItemAddHero", "setupItem": fitting(bone, point, angle, scale)},
             {"type": "MeshRenderer", "model": "powerups/" + model}]
    comps += extra or []
    return {"name": name, "components": comps}


def author_models():
    write("models/powerups/shoe_left.json", shoe("left"))
    write("models/powerups/shoe_right.json", shoe("right"))
    write("models/powerups/magnet.json", MAGNET)
    write("models/powerups/rocket.json", ROCKET)
    write("models/powerups/cable.json", CABLE)
    # The sneakers fetch the coins the runner jumps over; the coin magnet
    # draws every revealed coin near the runner to its hand.
    sneaker_pull = [{"type": "MagnetController", "typeMagnet": 1, "radiusMagnet": 6,
                     "speedMove": 1.2, "radiusEnd": 0.8}]
    write("templates/powerups/shoe_left.json",
          worn("ShoeLeft", "shoe_left", "FootL", extra=sneaker_pull, scale=1.4))
    write("templates/powerups/shoe_right.json", worn("ShoeRight", "shoe_right", "FootR", scale=1.4))
    write("templates/powerups/magnet.json",
          worn("Magnet", "magnet", "HandR", (0, -0.05, 0.05), (-60, 0, 0),
               [{"type": "MagnetController", "typeMagnet": 0, "radiusMagnet": 14,
                 "speedMove": 1.2, "radiusEnd": 0.8}], scale=1.9))
    write("templates/powerups/rocket.json", worn("Rocket", "rocket", "Back", (0, 0, -0.12)))
    write("templates/powerups/cable.json", worn("Cable", "cable", "Board"))


# ---------------------------------------------------------------- HUD
def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def text(value, size, color, align=4, font="sans-bold"):
    return {"type": "UiText", "text": value, "font": font, "fontSize": size, "alignment": align,
            "color": color, "raycastTarget": False}


def picture(color, fill=None):
    p = {"type": "UiPicture", "sprite": "solid:" + color, "raycastTarget": False}
    if fill is not None:
        p.update({"fillMethod": 1, "fillAmount": fill, "fillOrigin": 0})
    return p


def panel(side):
    left = side == "left"
    anchor = [0, 0] if left else [1, 0]
    return {
        "name": "PanelShowEatItems" + ("Left" if left else "Right"),
        "components": [
            rect(anchor, anchor, anchor, [12 if left else -12, 0], [190, 52]),
            picture("#000000A0"),
            {"type": "UiPanelBody", "gravity": [0, -1500]},
            {"type": "PanelShowUseItem"},
        ],
        "children": [
            {"name": "Icon", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [4, 0], [44, 44]),
                                            picture("#FFFFFF")]},
            {"name": "Back", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [56, -6], [124, 14]),
                                            picture("#FFFFFF40")]},
            {"name": "RunTime", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [56, -6], [124, 14]),
                                               picture("#FFD740", fill=1)]},
            {"name": "Number", "components": [rect([0, 0.5], [0, 0.5], [0, 0.5], [56, 12], [124, 22]),
                                              text("", 18, "#FFFFFF", align=3)]},
        ],
    }


def author_hud():
    write("templates/ui/hud/panel_show_eat_items_left.json", panel("left"))
    write("templates/ui/hud/panel_show_eat_items_right.json", panel("right"))
    write("templates/ui/hud/effect_add_point.json", {
        "name": "EffectAddPoint",
        "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [160, 60])],
        "children": [{"name": "TextXPoint",
                      "components": [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                     text("+1", 40, "#FFD740")]}],
    })
    # The run's HUD until the main page brings its own canvas: the coin count
    # and the multiplier at the top right, the countdown panels' column area
    # low on the screen, and the "+N" place in the middle.
    write("templates/ui/hud/run_hud.json", {
        "name": "RunHud",
        "components": [
            rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
            {"type": "UiCanvas", "sortOrder": 10},
        ],
        "children": [
            {"name": "TextCoinPlay", "components": [rect([1, 1], [1, 1], [1, 1], [-14, -10], [200, 40]),
                                                    text("0", 30, "#FFD740", align=5)]},
            {"name": "TextXPointPlay", "components": [rect([1, 1], [1, 1], [1, 1], [-14, -48], [200, 34]),
                                                      text("x1", 26, "#FFFFFF", align=5)]},
            {"name": "ContainMesItems", "components": [rect([0, 0], [1, 0], [0.5, 0], [0, 110], [0, 300])]},
            {"name": "ContainEffectAddPoint", "components": [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5],
                                                                  [0, 120], [200, 80])]},
        ],
    })


if __name__ == "__main__":
    author_models()
    author_hud()
