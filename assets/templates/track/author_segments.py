#!/usr/bin/env python3
"""Writes the track's segment templates (track/<look>/<code>.json) from the
layouts below. Each segment is 40 long: two road pieces with the road's
collider, a lane wall past each outer lane, the look's buildings, its lamps
and trees (hidden when effects are reduced), the barriers as display
objects and the coins in rows under a holder. Run it from anywhere; it
rewrites the files next to it."""

import json
import os
import random

LENGTH = 40
BONUS_SEGMENTS = 6
LANES = (-5, 0, 5)
HERE = os.path.dirname(os.path.abspath(__file__))

# Barrier kinds: model, collider (centre, size), length along z, record.
# typeBarrier: 0 normal, 1 alwaysFall, 2 neverFall, 3 slowSpeed.
# typeFalling: 0 front, 1 back, 2 backScene, 3 policeCatch.
BARRIERS = {
    "jump": ("barriers/barrier_jump", [0, 0.6, 0], [3.6, 1.2, 1.2], 1.2, {"typeBarrier": 0, "typeFalling": 1}),
    "roll": ("barriers/barrier_roll", [0, 2.5, 0], [3.8, 1.2, 0.4], 0.6, {"typeBarrier": 0, "typeFalling": 0}),
    "block": ("barriers/barrier_block", [0, 1.1, 0], [3.8, 2.2, 1.0], 1.0,
              {"typeBarrier": 1, "typeFalling": 2}),
    "cones": ("barriers/cones", [0, 0.45, 0], [3.4, 0.9, 0.6], 0.6, {"typeBarrier": 3, "typeFalling": 1}),
    "train": ("trains/train_red", [0, 2.75, 0], [3.6, 5.0, 18.4], 18.6,
              {"typeBarrier": 0, "typeFalling": 3, "supportSkis": True}),
    "trainB": ("trains/train_blue", [0, 2.75, 0], [3.6, 5.0, 18.4], 18.6,
               {"typeBarrier": 0, "typeFalling": 3, "supportSkis": True}),
    # Comes toward the runner once near, sounding its horn in the runner's lane.
    "oncoming": ("trains/train_yellow", [0, 2.75, 0], [3.6, 5.0, 18.4], 18.6,
                 {"typeBarrier": 1, "typeFalling": 0}),
    "parked": ("trains/train_green", [0, 2.75, 0], [3.6, 5.0, 18.4], 18.6,
               {"typeBarrier": 0, "typeFalling": 1, "supportSkis": True}),
}

# The oncoming train's own speed (per physics step, times the game speed) and horn.
ONCOMING = {"speedMove": -0.3, "audioHorn": "audioHorn", "distancePlay": 70}

# Pick-up kinds (typeItem) and their models.
ITEMS = {
    "key": (1, "pickups/key"), "sneaker": (2, "pickups/powerup_sneakers"),
    "magnet": (3, "pickups/powerup_magnet"), "jetpack": (4, "pickups/powerup_jetpack"),
    "trampoline": (5, "pickups/trampoline"), "xpoint": (6, "pickups/powerup_multiplier"),
    "hoverboard": (7, "pickups/powerup_hoverboard"), "scoreBooster": (8, "pickups/powerup_box"),
    "headStart": (9, "pickups/powerup_box"), "mysteryBox": (10, "pickups/powerup_box"),
    "hoverbike": (11, "pickups/powerup_hoverbike"), "balloon": (12, "balloon/balloon"),
    "missions": (13, "pickups/ring"), "challenge": (14, "pickups/ring"),
    "boxBonus": (17, "bonus/star"),
}
# Markers the runner passes through rather than collects (no model).
MARKERS = {"nextGate": 15, "roadBonus": 16, "startTunner": 18, "endTunner": 19}

LOOKS = {
    "city": {"buildings": ["scenery/city_building_a", "scenery/city_building_b", "scenery/city_building_c",
                           "scenery/city_building_d"], "tree": "scenery/tree_round"},
    "harbor": {"buildings": ["scenery/harbor_building_a", "scenery/harbor_building_b",
                             "scenery/harbor_building_c"], "tree": "scenery/palm"},
    "night": {"buildings": ["scenery/night_building_a", "scenery/night_building_b",
                            "scenery/night_building_c"], "tree": "scenery/tree_pine"},
}

# Layouts: barriers as (kind, lane, z), coin rows as (lane, first z, count,
# height), the ramp onto a train as (lane, z of the ramp's middle), power-up
# boxes as (lane, z, model, typeItem).
LAYOUTS = {
    # Code 0 stands under the menu: flat road, its barriers far enough
    # ahead of the runner's place; with the next three it teaches the moves.
    # Teaching barriers stand outside the display objects: the tutorial hides
    # every barrier the barrier rules drive, and these are what it asks the
    # player to pass.
    # Its blocks stand at the segment's far end: a run starts in the middle of
    # it, so a first-time player has a second to read "Swipe left" and act.
    "00": {"name": "teach left", "teach": True, "barriers": [("block", 0, 19), ("block", 5, 19)], "coins": [(-5, 2, 6, 1.0)]},
    "01": {"name": "teach right", "teach": True, "barriers": [("block", -5, 8), ("block", 0, 8)], "coins": [(5, -4, 6, 1.0)]},
    "02": {"name": "teach up", "teach": True, "barriers": [("jump", -5, 6), ("jump", 0, 6), ("jump", 5, 6)],
           "arc": (0, 0, 5)},
    "03": {"name": "teach down", "teach": True, "barriers": [("roll", -5, 6), ("roll", 0, 6), ("roll", 5, 6)],
           "coins": [(0, 2, 4, 0.6)]},
    "04": {"name": "flat", "coins": [(0, -8, 6, 1.0)]},
    "05": {"name": "train left", "barriers": [("train", -5, 4)], "coins": [(0, -10, 7, 1.0)],
           "alternatives": ["09"], "percentRan": 40},
    "06": {"name": "ramp onto a train", "ramp": (0, -10), "barriers": [("jump", 5, 2)],
           "roof": (0, 2, 6), "box": (-5, 10, "pickups/powerup_magnet", 3)},
    "07": {"name": "cones", "barriers": [("cones", 0, 0), ("jump", 5, 10)], "coins": [(-5, -10, 8, 1.0)]},
    "08": {"name": "mixed", "barriers": [("jump", -5, -6), ("roll", 0, 4), ("block", 5, 12)],
           "coins": [(0, 8, 5, 1.0)], "box": (-5, 12, "pickups/key", 1)},
    "09": {"name": "train right", "barriers": [("trainB", 5, 4)], "coins": [(0, -10, 7, 1.0)]},
    "10": {"name": "two trains", "barriers": [("train", -5, 0), ("trainB", 5, 6)], "coins": [(0, -12, 9, 1.0)],
           "supportMenu": False},
    # The train comes down the right lane; the middle and left stay clear
    # along the whole stretch it travels (it follows a flat segment).
    "11": {"name": "oncoming train", "barriers": [("oncoming", 5, 10)], "coins": [(-5, -16, 11, 1.0)],
           "items": [("key", 0, 14)], "supportMenu": False},
    "18": {"name": "oncoming down the middle", "barriers": [("oncoming", 0, 12)],
           "coins": [(-5, -16, 6, 1.0), (5, 2, 6, 1.0)], "supportMenu": False},
    "12": {"name": "tunnel", "tunnel": True, "barriers": [("jump", -5, -4), ("roll", 5, 6)],
           "coins": [(0, -16, 11, 1.0)], "items": [("sneaker", -5, 12)]},
    "13": {"name": "power-ups over a jump", "barriers": [("jump", -5, -2), ("jump", 0, -2), ("jump", 5, -2)],
           "items": [("jetpack", -5, 10), ("trampoline", 0, 10), ("xpoint", 5, 10)], "arc": (0, -2, 5)},
    "14": {"name": "stock boxes", "barriers": [("parked", -5, 0)],
           "items": [("hoverboard", 0, 4), ("hoverbike", 5, 4), ("scoreBooster", 0, 14), ("headStart", 5, 14)],
           "coins": [(0, -16, 5, 1.0)]},
    "15": {"name": "tokens", "barriers": [("cones", 5, 0), ("roll", -5, 8)],
           "items": [("missions", 0, 6), ("challenge", -5, -6), ("mysteryBox", 5, 14), ("magnet", 0, 16)],
           "coins": [(0, -16, 6, 1.0)]},
    "16": {"name": "balloon and gate", "gate": (0, -10), "items": [("balloon", 0, 10)],
           "barriers": [("block", -5, 4), ("block", 5, 4)], "coins": [(0, -16, 8, 1.0)], "supportMenu": False},
    # The entrance spans the road past the two barriers: whoever gets by them
    # rides the bonus road, once a scene at most.
    "17": {"name": "bonus entrance", "entrance": (0, 12), "barriers": [("jump", 0, 2), ("roll", -5, 2)],
           "coins": [(5, -16, 8, 1.0)], "items": [("key", 0, 14)], "supportMenu": False},
}


def renderer(model, **extra):
    c = {"type": "MeshRenderer", "model": model}
    c.update(extra)
    return c


def obj(name, position=None, components=None, children=None, layer=None, rotation=None):
    o = {"name": name}
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if layer:
        o["layer"] = layer
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def road(pieces="track/road_20", step=20):
    parts = [obj(f"Piece{i}", [0, 0, -LENGTH / 2 + step / 2 + i * step], [renderer(pieces)], layer="KVT-Terrain")
             for i in range(LENGTH // step)]
    return obj("Road", [0, 0, 0], [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [30.4, 1, LENGTH]}],
               parts, layer="KVT-Terrain")


def walls():
    out = []
    for side, x in (("Left", -7.9), ("Right", 7.9)):
        pieces = [obj(f"Piece{i}", [0, 0, -15 + 10 * i], [renderer("barriers/barrier_wall")]) for i in range(4)]
        record = {"type": "BarrierInformation", "neverDestroy": True, "typeBarrier": 1}
        record["isWall" + side] = True
        out.append(obj("Wall" + side, [x, 0, 0],
                       [{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [0.6, 3, LENGTH]}, record], pieces,
                       layer="KVT-Barrier"))
    return out


def scenery(look, rng):
    buildings = []
    for side, x in (("L", -21), ("R", 21)):
        for i in range(4):
            buildings.append(obj(f"Building{side}{i}", [x, -0.1, -15 + 10 * i],
                                 [renderer(rng.choice(LOOKS[look]["buildings"]))]))
    decoration = []
    for side, x, turn in (("L", -1, 180), ("R", 1, 0)):
        for i in range(2):
            decoration.append(obj(f"Lamp{side}{i}", [10 * x, 0.1, -10 + 20 * i], [renderer("scenery/lamp_post")],
                                  rotation=[0, turn, 0]))
            decoration.append(obj(f"Tree{side}{i}", [13.5 * x, 0.1, -5 + 20 * i], [renderer(LOOKS[look]["tree"])]))
    # A signal beside the track, its lamp cycling green, yellow and red.
    side = rng.choice((-1, 1))
    lamp = obj("Lamp", [0, 5.6, -0.3], [renderer("signals/signal_lamp", material="signal_red"),
                                        {"type": "ChangeLightFence", "lightRed": "signal_red",
                                         "lightGreen": "signal_green", "lightYellow": "signal_yellow"}])
    decoration.append(obj("Signal", [9.2 * side, 0.1, 0], [renderer("signals/signal_post")], [lamp]))
    return [obj("Sides", [0, 0, 0], children=buildings), obj("TwoSide", [0, 0, 0], children=decoration)]


def barrier(name, kind, lane, z, path="Displays", controlled=True):
    model, centre, size, length, record = BARRIERS[kind]
    controller = {"type": "BarrierController", "lengthBarrier": length}
    children = None
    if kind == "oncoming":
        controller.update(ONCOMING)
        controller["listLights"] = f"{path}/{name}/Lights"
        lamps = [obj(f"Lamp{i}", [x, 1.2, -9.35], [renderer("signals/signal_lamp", material="glow")])
                 for i, x in enumerate((-1.1, 1.1))]
        children = [obj("Lights", [0, 0, 0], children=lamps)]
    comps = ([controller] if controlled else []) + [
        dict({"type": "BarrierInformation"}, **record),
        {"type": "BoxCollider", "center": centre, "size": size}, renderer(model)]
    return obj(name, [lane, 0, z], comps, children, layer="KVT-Barrier")


def item(name, kind, lane, z, path="Displays"):
    type_item, model = ITEMS[kind]
    height = 2.2 if kind == "balloon" else 1.2
    return obj(name, [lane, height, z], [
        {"type": "ItemInformation", "typeItem": type_item, "meshShow": f"{path}/{name}/Mesh"},
        {"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1.6]}],
        [obj("Mesh", [0, 0, 0], [renderer(model)])])


def marker(name, kind, z, lane=0, width=15, extra=None, children=None):
    record = {"type": "ItemInformation", "typeItem": MARKERS[kind], "speedRotate": 0}
    record.update(extra or {})
    return obj(name, [lane, 1.5, z], [record, {"type": "BoxCollider", "isTrigger": True, "size": [width, 3, 1]}],
               children)


def tunnel():
    # A roofed stretch with its two markers: the hoverbike is off until its end.
    # Taller than a platform canopy: the camera rides 7 above the runner and
    # must stay under the roof (it only drops a little in a tunnel).
    roof = [obj(f"Roof{i}", [0, 0, -15 + 10 * i], [renderer("roofs/roof_tunnel", tint=[0.55, 0.55, 0.6, 1])])
            for i in range(4)]
    return ([marker("TunnelStart", "startTunner", -19), marker("TunnelEnd", "endTunner", 19)],
            obj("Tunnel", [0, 0, 0], children=roof))


def ramp_onto_train(lane, z):
    # The ramp rises 5.25 over its 10.6 toward +z (26.35 degrees), from the
    # ground to the train's roof, so its top surface meets the roof exactly:
    # the collider's middle sits half its thickness below the surface's middle.
    slope = obj("Slope", [0, 2.35, 0], [
        {"type": "BoxCollider", "center": [0, 0, 0], "size": [3.6, 0.5, 11.9]},
        {"type": "BarrierInformation", "typeBarrier": 2, "parentBarrier": "Displays/Ramp"}],
        layer="KVT-Barrier", rotation=[-26.35, 0, 0])
    ramp = obj("Ramp", [lane, 0, z], [{"type": "BarrierController", "lengthBarrier": 10.6},
                                       renderer("ramps/ramp_train")], [slope], layer="KVT-Barrier")
    train = barrier("RampTrain", "trainB", lane, z + 5.3 + 9.3)
    return [ramp, train]


def coin(path, name, position):
    return obj(name, position, [{"type": "ItemInformation", "meshShow": f"{path}/{name}/Mesh"},
                                {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.2, 1.2]}],
               [obj("Mesh", [0, 0, 0], [renderer("pickups/coin")])])


def coin_rows(layout):
    rows = []
    rows_given = list(layout.get("coins", []))
    for r, (lane, z0, count, height) in enumerate(rows_given):
        name = f"Row{r}"
        rows.append(obj(name, [0, 0, 0], children=[coin(f"Coins/{name}", f"Coin{i}", [lane, height, z0 + 3 * i])
                                                    for i in range(count)]))
    if "arc" in layout:  # over a jump barrier
        lane, zc, count = layout["arc"]
        name = f"Row{len(rows)}"
        coins = []
        for i in range(count):
            t = (i - (count - 1) / 2) / ((count - 1) / 2)
            coins.append(coin(f"Coins/{name}", f"Coin{i}", [lane, round(1.0 + 2.4 * (1 - t * t), 3), zc + 3 * t * 2]))
        rows.append(obj(name, [0, 0, 0], children=coins))
    if "roof" in layout:  # along the roof of the train behind the ramp
        lane, z0, count = layout["roof"]
        name = f"Row{len(rows)}"
        rows.append(obj(name, [0, 0, 0], children=[coin(f"Coins/{name}", f"Coin{i}", [lane, 6.2, z0 + 3 * i])
                                                    for i in range(count)]))
    return rows


def segment(look, prefix, key, layout, rng, codes):
    code = prefix + key
    # A lesson's barriers stand as part of the segment, outside the display
    # objects the barrier rules show and hide: the tutorial hides those.
    teach = layout.get("teach", False)
    lessons = [barrier(f"{kind.capitalize()}{i}", kind, lane, z, path="Lessons", controlled=False)
               for i, (kind, lane, z) in enumerate(layout.get("barriers", []))] if teach else []
    displays = [] if teach else [barrier(f"{kind.capitalize()}{i}", kind, lane, z)
                                 for i, (kind, lane, z) in enumerate(layout.get("barriers", []))]
    if "ramp" in layout:
        displays += ramp_onto_train(*layout["ramp"])
    if "box" in layout:
        lane, z, model, kind = layout["box"]
        displays.append(obj("Box", [lane, 1.2, z], [
            {"type": "ItemInformation", "typeItem": kind, "meshShow": "Displays/Box/Mesh"},
            {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 1.4, 1.4]}],
            [obj("Mesh", [0, 0, 0], [renderer(model)])]))
    for i, (kind, lane, z) in enumerate(layout.get("items", [])):
        displays.append(item(f"Item{i}{kind[0].upper()}{kind[1:]}", kind, lane, z))
    extra_children = []
    if layout.get("tunnel"):
        markers, roof = tunnel()
        displays += markers
        extra_children.append(roof)
    if "gate" in layout:
        lane, z = layout["gate"]
        gate = marker("Gate", "nextGate", z, lane, extra={"pointFllow": "Displays/Gate/Follow"},
                      children=[obj("Follow", [0, 4, 12]), obj("Ring", [0, 1.5, 0], [renderer("pickups/ring")])])
        displays.append(gate)
    if "entrance" in layout:
        lane, z = layout["entrance"]
        displays.append(marker("BonusEntrance", "roadBonus", z, lane, width=15,
                               children=[obj("Arch", [0, -1.5, 0], [renderer("bonus/arch")])] +
                                        [obj(f"Star{k}", [x, 1, 0], [renderer("bonus/star")])
                                         for k, x in enumerate(LANES)]))
    info = {"type": "TerrainInformation", "codeTerrain": code, "lengthTerrain": LENGTH,
            "supportMenu": layout.get("supportMenu", True), "objectTwoSide": "TwoSide",
            "containDisplays": "Displays", "coinDisplays": "Coins"}
    if "alternatives" in layout:
        info["listTerrainRan"] = [prefix + a for a in layout["alternatives"]]
        info["percentRan"] = layout["percentRan"]
    if lessons:
        extra_children.append(obj("Lessons", [0, 0, 0], children=lessons))
    children = [road()] + walls() + scenery(look, rng) + extra_children + [
        obj("Displays", [0, 0, 0], children=displays), obj("Coins", [0, 0, 0], children=coin_rows(layout))]
    codes.append(code)
    return code, obj(code, None, [info], children)


# Rows of the bonus road whose tiles are traps: each dips under the runner,
# springs back and falls away behind it, and is back in place when its
# segment is laid again. The road's own collider stays under them, so a trap
# is a sight, never a hole; the entrance segment has none.
def trap_rows(i):
    return () if i == 0 else ((2, 5) if i % 2 else (3, 6))


def trap_tiles(i):
    tiles = []
    for r in trap_rows(i):
        for k, lane in enumerate(LANES):
            name = f"Trap{r}{k}"
            # A hair above the road's collider, so the runner stands on the tile.
            tiles.append(obj(name, [lane, 0, -17.5 + 5 * r], [
                renderer("bonus/tile"),
                {"type": "BoxCollider", "center": [0, -0.24, 0], "size": [4.6, 0.5, 4.6]},
                {"type": "BonusRoadDown", "parentTran": f"Road/{name}"}], layer="KVT-Terrain"))
    return tiles


def bonus_segment(i, codes):
    code = f"K{i:02d}"
    rows = [obj(f"Tiles{r}", [0, 0, -17.5 + 5 * r], [renderer("bonus/tile_row")])
            for r in range(8) if r not in trap_rows(i)] + trap_tiles(i)
    surface = obj("Road", [0, 0, 0], [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [15, 1, LENGTH]}],
                  rows, layer="KVT-Terrain")
    deco = [obj("Arch", [0, 0, 0], [renderer("bonus/arch")])] if i % 2 == 0 else []
    deco += [obj(f"Cloud{s}", [22 * s, 6 + 2 * (i % 3), 5 * s], [renderer("bonus/cloud")]) for s in (-1, 1)]
    lanes = LANES if i > 0 else (0,)
    rows = []
    for r, lane in enumerate(lanes):
        name = f"Row{r}"
        rows.append(obj(name, [0, 0, 0], children=[coin(f"Coins/{name}", f"Coin{c}", [lane, 1.0, -16 + 4 * c])
                                                    for c in range(9)]))
    # The boxes wait across the road at its far end only: the first box
    # reached ends the road, so the rush is the whole scene's coins.
    boxes = [item(f"BonusBox{b}", "boxBonus", lane, 18) for b, lane in enumerate(LANES)] if i == BONUS_SEGMENTS - 1 else []
    info = {"type": "TerrainInformation", "codeTerrain": code, "lengthTerrain": LENGTH, "supportMenu": False,
            "objectTwoSide": "TwoSide", "coinDisplays": "Coins", "containDisplays": "Displays"}
    codes.append(code)
    return code, obj(code, None, [info], [surface] + walls() + [obj("TwoSide", [0, 0, 0], children=deco),
                                                               obj("Displays", [0, 0, 0], children=boxes),
                                                               obj("Coins", [0, 0, 0], children=rows)])


def write(folder, code, tree):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, code + ".json"), "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def main():
    rng = random.Random(11)
    codes = []
    for look, prefix in (("city", "C"), ("harbor", "H"), ("night", "N")):
        for key, layout in LAYOUTS.items():
            code, tree = segment(look, prefix, key, layout, rng, codes)
            write(look, code, tree)
    for i in range(BONUS_SEGMENTS):
        code, tree = bonus_segment(i, codes)
        write("bonus", code, tree)
    print("wrote", len(codes), "segments")


if __name__ == "__main__":
    main()
