#!/usr/bin/env python3
"""Authors the character, chaser, police-car and hoverboard content.

Writes, below assets/:
  characters/models/**    one primitive model per bone (the renderer's model format)
  clips/hero.json         every runner clip, shared by the seven characters
  clips/guard.json        the chaser's six clips;  clips/car.json  the police car's lamps
  clips/dialog.json       a dialog controller: "TriOpen" / "TriClose", closing ends in "DeactiveBox"
  templates/characters/** bodies, characters, pose models, shadow, chaser, police car
  templates/hoverboards/* the ten boards
  scenes/gallery.json     every character and board on show

The rigs share one skeleton (bone names and rest offsets), so one clip set
moves all of them; each character's look is its own parts. Clip lengths are
gameplay: the runner plays most clips at 3x (N), run loops at 1.75x, jumps at
5.25x, side moves at 2.25x, so lengths below are authored against those speeds
(the script prints each clip's length in seconds as the game plays it).

Run it after changing anything here:  python3 assets/characters/author_rigs.py
"""
import json
import math
import os
import shutil

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------- skeleton
# bone: (parent, rest position). Rest rotations are zero; clips give
# absolute local rotations.
SKELETON = [
    ("Hips", None, (0, 1.10, 0)),
    ("Spine", "Hips", (0, 0.12, 0)),
    ("Chest", "Spine", (0, 0.30, 0)),
    ("Neck", "Chest", (0, 0.40, 0)),
    ("Head", "Neck", (0, 0.10, 0)),
    ("ArmL", "Chest", (-0.31, 0.32, 0)),
    ("ForearmL", "ArmL", (0, -0.34, 0)),
    ("HandL", "ForearmL", (0, -0.30, 0)),
    ("ArmR", "Chest", (0.31, 0.32, 0)),
    ("ForearmR", "ArmR", (0, -0.34, 0)),
    ("HandR", "ForearmR", (0, -0.30, 0)),
    ("Back", "Chest", (0, 0.18, -0.2)),
    ("LegL", "Hips", (-0.14, -0.04, 0)),
    ("ShinL", "LegL", (0, -0.50, 0)),
    ("FootL", "ShinL", (0, -0.48, 0)),
    ("LegR", "Hips", (0.14, -0.04, 0)),
    ("ShinR", "LegR", (0, -0.50, 0)),
    ("FootR", "ShinR", (0, -0.48, 0)),
    ("Board", None, (0, 0, 0)),  # a hoverboard in use hangs here
]
BONES = [b[0] for b in SKELETON]
ROTATED = [b for b in BONES]  # every bone may turn
HIPS_Y = 1.10


def mirror_name(n):
    if n.endswith("L"):
        return n[:-1] + "R"
    if n.endswith("R") and n not in ("Chest",):
        return n[:-1] + "L"
    return n


# ---------------------------------------------------------------- poses
# A pose is {bone: (rx, ry, rz)} plus "HipsPos": (x, y, z) and
# "BoardPos": (x, y, z). Axes: y up, z forward, x right; a positive x turn
# swings a hanging limb backward and tips an upright one forward; a positive
# z turn tips an upright bone toward -x (left); a positive y turn faces right.

def P(**kw):
    return dict(kw)


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def mirror(p):
    out = {}
    for k, v in p.items():
        if k == "HipsPos" or k == "BoardPos":
            out[k] = (-v[0], v[1], v[2])
        else:
            out[mirror_name(k)] = (v[0], -v[1], -v[2])
    return out


STAND = P(HipsPos=(0, HIPS_Y, 0), ArmL=(0, 0, -8), ArmR=(0, 0, 8), ForearmL=(-12, 0, 0),
          ForearmR=(-12, 0, 0))


def run_pose(phase, lean=10, stride=40, arm=38, bob=0.06, knee=55):
    s = math.sin(2 * math.pi * phase)
    c = math.cos(2 * math.pi * phase)
    sr = -s
    cr = -c
    y = HIPS_Y - 0.05 + bob * abs(math.cos(2 * math.pi * phase))
    return P(HipsPos=(0, y, 0), Hips=(0, 6 * s, 0), Spine=(lean, 0, 0), Chest=(4, -9 * s, 0),
             Head=(-lean * 0.6, 3 * s, 0),
             LegL=(-stride * s, 0, 0), ShinL=(12 + knee * (0.5 + 0.5 * c), 0, 0), FootL=(-10 * c, 0, 0),
             LegR=(-stride * sr, 0, 0), ShinR=(12 + knee * (0.5 + 0.5 * cr), 0, 0), FootR=(-10 * cr, 0, 0),
             ArmL=(arm * s, 0, -12), ForearmL=(-75, 0, 0), ArmR=(arm * sr, 0, 12), ForearmR=(-75, 0, 0))


MAGNET_ARM = P(ArmR=(-88, 0, 6), ForearmR=(-6, 0, 0), HandR=(0, 0, 0))

SKIS = P(HipsPos=(0, 1.18, 0), Spine=(18, 0, 0), Chest=(4, 0, 0), Head=(-12, 0, 0),
         LegL=(-32, 0, -4), ShinL=(58, 0, 0), FootL=(-24, 0, 0),
         LegR=(-32, 0, 4), ShinR=(58, 0, 0), FootR=(-24, 0, 0),
         ArmL=(-20, 0, -38), ForearmL=(-30, 0, 0), ArmR=(-20, 0, 38), ForearmR=(-30, 0, 0),
         Board=(0, 0, 0), BoardPos=(0, 0, 0))

ROCKET = P(HipsPos=(0, 1.15, 0), Hips=(58, 0, 0), Spine=(8, 0, 0), Head=(-55, 0, 0),
           LegL=(14, 0, -4), ShinL=(22, 0, 0), FootL=(30, 0, 0),
           LegR=(8, 0, 4), ShinR=(30, 0, 0), FootR=(30, 0, 0),
           ArmL=(40, 0, -22), ForearmL=(-10, 0, 0), ArmR=(40, 0, 22), ForearmR=(-10, 0, 0))

CABLE = P(HipsPos=(0, 0.92, 0), Hips=(0, 0, 0), Spine=(24, 0, 0), Chest=(6, 0, 0), Head=(-22, 0, 0),
          LegL=(-84, 0, -8), ShinL=(86, 0, 0), FootL=(-4, 0, 0),
          LegR=(-84, 0, 8), ShinR=(86, 0, 0), FootR=(-4, 0, 0),
          ArmL=(-62, 0, -14), ForearmL=(-26, 0, 0), ArmR=(-62, 0, 14), ForearmR=(-26, 0, 0))

TUCK = P(HipsPos=(0, 0.6, 0), Spine=(55, 0, 0), Chest=(30, 0, 0), Head=(10, 0, 0),
         LegL=(-125, 0, -6), ShinL=(140, 0, 0), LegR=(-125, 0, 6), ShinR=(140, 0, 0),
         ArmL=(-70, 0, -10), ForearmL=(-100, 0, 0), ArmR=(-70, 0, 10), ForearmR=(-100, 0, 0))


# ---------------------------------------------------------------- clips
def clip(length, keys, wrap="once", ease="smooth", base=None, events=None):
    """keys: [(time, pose)]; each key is base+pose, and every channel any key
    touches is written at every key so poses are complete."""
    base = base or STAND
    full = [(t, merge(STAND, base, p)) for t, p in keys]
    channels = []
    for _, p in full:
        for k in p:
            if k not in channels:
                channels.append(k)
    curves = {}
    for ch in channels:
        pts = []
        for t, p in full:
            v = p.get(ch)
            if v is None:
                v = (0, HIPS_Y, 0) if ch == "HipsPos" else (0, 0, 0)
                if ch == "HipsPos":
                    v = STAND["HipsPos"]
            pts.append([round(t, 4)] + [round(float(x), 3) for x in v])
        if ch == "HipsPos":
            curves["Hips.position"] = pts
        elif ch == "BoardPos":
            curves["Board.position"] = pts
        else:
            curves[ch + ".rotation"] = pts
    out = {"length": length, "wrap": wrap, "ease": ease, "curves": curves}
    if events:
        out["events"] = [{"time": t, "name": n} for t, n in events]
    return out


def cycle(length, fn, n=12, base=None, wrap="loop"):
    keys = [(length * i / n, fn(i / n)) for i in range(n + 1)]
    return clip(length, keys, wrap=wrap, ease="linear", base=base)


def with_base(pose, base):
    return merge(base, pose)


HERO = {}
REAL = {}  # clip -> (authored length, play speed) for the summary


def add(name, c, speed):
    HERO[name] = c
    REAL[name] = (c["length"], speed)


N = 3.0       # numSpeedAni
RUN = 1.75    # min(N + M, X) at the start of a run
JUMP = 1.75 * N
SIDE = 0.75 * N

# --- runs (loop): 1.2 s authored = 0.69 s a stride pair at 1.75x
add("runNormal", cycle(1.2, lambda p: run_pose(p)), RUN)
add("runMagnet", cycle(1.2, lambda p: merge(run_pose(p, arm=30), MAGNET_ARM)), RUN)


def skis_ride(p, magnet=False):
    s = math.sin(2 * math.pi * p)
    pose = merge(SKIS, P(HipsPos=(0.04 * s, 1.18 + 0.03 * math.cos(4 * math.pi * p), 0),
                         Hips=(0, 4 * s, -3 * s), Board=(0, 2 * s, 4 * s),
                         ArmL=(-20 + 8 * s, 0, -38 - 6 * s), ArmR=(-20 - 8 * s, 0, 38 - 6 * s)))
    return merge(pose, MAGNET_ARM) if magnet else pose


add("runSkis", cycle(1.6, lambda p: skis_ride(p)), RUN)
add("runSkisMagnet", cycle(1.6, lambda p: skis_ride(p, True)), RUN)


def rocket_fly(p, magnet=False):
    s = math.sin(2 * math.pi * p)
    pose = merge(ROCKET, P(HipsPos=(0, 1.15 + 0.05 * s, 0), LegL=(14 + 10 * s, 0, -4),
                           LegR=(8 - 10 * s, 0, 4), Hips=(58, 0, 3 * s)))
    return merge(pose, P(ArmR=(-150, 0, 10), ForearmR=(-5, 0, 0))) if magnet else pose


add("runRocket", cycle(1.6, lambda p: rocket_fly(p)), RUN)
add("runRocketMagnet", cycle(1.6, lambda p: rocket_fly(p, True)), RUN)


def cable_ride(p, magnet=False):
    s = math.sin(2 * math.pi * p)
    pose = merge(CABLE, P(HipsPos=(0, 0.92 + 0.025 * s, 0), Hips=(0, 0, 2 * s), Head=(-22, 5 * s, 0)))
    return merge(pose, P(ArmR=(-150, 0, 14), ForearmR=(-5, 0, 0))) if magnet else pose


add("runCable", cycle(1.6, lambda p: cable_ride(p)), RUN)
add("runCableMagnet", cycle(1.6, lambda p: cable_ride(p, True)), RUN)

STAR = P(HipsPos=(0, 1.2, 0), ArmL=(-10, 0, -120), ArmR=(-10, 0, 120), ForearmL=(0, 0, 0),
         ForearmR=(0, 0, 0), LegL=(0, 0, -25), LegR=(0, 0, 25), ShinL=(10, 0, 0), ShinR=(10, 0, 0),
         Head=(-15, 0, 0))
CROUCH = P(HipsPos=(0, 0.82, 0), Spine=(30, 0, 0), LegL=(-70, 0, -4), ShinL=(110, 0, 0),
           FootL=(-40, 0, 0), LegR=(-70, 0, 4), ShinR=(110, 0, 0), FootR=(-40, 0, 0),
           ArmL=(45, 0, -15), ArmR=(45, 0, 15), ForearmL=(-20, 0, 0), ForearmR=(-20, 0, 0))
ARMS_UP = P(ArmL=(-170, 0, -15), ArmR=(-170, 0, 15), ForearmL=(-10, 0, 0), ForearmR=(-10, 0, 0))

# trampoline bounce: 2.4 s at 3x = 0.8 s, crouch into the spring then a star
add("runJumper", clip(2.4, [(0, run_pose(0)), (0.4, CROUCH), (0.9, merge(STAND, ARMS_UP, P(Head=(-25, 0, 0)))),
                            (1.6, STAR), (2.4, merge(STAR, P(LegL=(-20, 0, -15), LegR=(-20, 0, 15))))]), N)
# bonus-road launch: 1.8 s = 0.6 s, a cheer on the way up
add("runBonus", clip(1.8, [(0, run_pose(0)), (0.35, CROUCH), (0.9, merge(STAND, ARMS_UP)),
                           (1.8, merge(STAR, ARMS_UP))]), N)

# --- jumps: 3.4 s at 5.25x = 0.65 s; the last pose (legs ready) holds until the landing
LAND_READY = P(HipsPos=(0, 1.08, 0), Spine=(12, 0, 0), LegL=(-30, 0, -4), ShinL=(40, 0, 0),
               LegR=(-18, 0, 4), ShinR=(30, 0, 0), ArmL=(-30, 0, -50), ArmR=(-30, 0, 50),
               ForearmL=(-20, 0, 0), ForearmR=(-20, 0, 0))


def jump_tuck(extra=None):
    e = extra or {}
    return clip(3.4, [(0, merge(CROUCH, e)),
                      (0.5, merge(STAND, P(LegL=(10, 0, 0), LegR=(14, 0, 0), ShinL=(20, 0, 0),
                                           ShinR=(25, 0, 0), ArmL=(-150, 0, -20), ArmR=(-150, 0, 20)), e)),
                      (1.5, merge(TUCK, P(HipsPos=(0, 1.25, 0)), e)),
                      (2.5, merge(LAND_READY, e)), (3.4, merge(LAND_READY, e))])


def jump_stride(extra=None):
    e = extra or {}
    leap = P(HipsPos=(0, 1.15, 0), Spine=(14, 0, 0), LegL=(-75, 0, -3), ShinL=(12, 0, 0),
             LegR=(45, 0, 3), ShinR=(70, 0, 0), FootR=(30, 0, 0), ArmL=(50, 0, -30),
             ArmR=(-120, 0, 25), Head=(-10, 0, 0))
    return clip(3.4, [(0, merge(run_pose(0.25), e)), (0.5, merge(leap, e)), (2.0, merge(leap, P(LegR=(35, 0, 3)), e)),
                      (2.8, merge(LAND_READY, e)), (3.4, merge(LAND_READY, e))])


add("jumpTuck", jump_tuck(), JUMP)
add("jumpStride", jump_stride(), JUMP)
add("jumpMagnet", jump_tuck(MAGNET_ARM), JUMP)


def flip(axis_index, extra=None, length=3.6):
    """A looping somersault (x) or spin (y): 3.6 s at 6x (2N) = 0.6 s a turn."""
    e = extra or {}
    keys = []
    for i in range(5):
        a = [0, 0, 0]
        a[axis_index] = 90 * i
        keys.append((length * i / 4, merge(TUCK, P(HipsPos=(0, 1.25, 0), Hips=tuple(a)), e)))
    return clip(length, keys, wrap="loop", ease="linear")


add("jumpPowerFlip", flip(0), 2 * N)
add("jumpPowerSpin", flip(1), 2 * N)
add("jumpMagnetPower", flip(0, MAGNET_ARM), 2 * N)


def skis_jump(extra=None, grab=True):
    e = extra or {}
    air = merge(SKIS, P(HipsPos=(0, 1.05, 0), LegL=(-60, 0, -4), ShinL=(105, 0, 0), LegR=(-60, 0, 4),
                        ShinR=(105, 0, 0), FootL=(-45, 0, 0), FootR=(-45, 0, 0), Spine=(35, 0, 0),
                        Board=(-22, 0, 0)))
    if grab:
        air = merge(air, P(ArmR=(20, 0, 20), ForearmR=(-40, 0, 0)))
    return clip(3.4, [(0, merge(SKIS, e)), (0.5, merge(SKIS, P(Board=(-28, 0, 0), HipsPos=(0, 1.1, 0)), e)),
                      (1.6, merge(air, e)), (2.7, merge(SKIS, P(Board=(6, 0, 0)), e)), (3.4, merge(SKIS, e))])


add("jumpSkis", skis_jump(), JUMP)
add("jumpSkisMagnet", skis_jump(MAGNET_ARM, grab=False), JUMP)


def skis_spin(extra=None, length=3.6):
    e = extra or {}
    keys = []
    for i in range(5):
        keys.append((length * i / 4, merge(SKIS, P(Hips=(0, 90 * i, 0), Board=(0, 90 * i, 0),
                                                   HipsPos=(0, 1.12, 0)), e)))
    return clip(length, keys, wrap="loop", ease="linear")


add("jumpSkisPower", skis_spin(), 2 * N)
add("jumpSkisMagnetPower", skis_spin(MAGNET_ARM), 2 * N)

# --- rolls: 2.25 s at 3x = 0.75 s down, long enough to pass under a barrier
# with the collider halved, short enough to chain into a jump
def roll_tuck(extra=None):
    e = extra or {}
    low = merge(TUCK, P(HipsPos=(0, 0.55, 0)), e)
    keys = [(0, merge(run_pose(0), e)), (0.3, merge(CROUCH, P(HipsPos=(0, 0.7, 0)), e))]
    for i in range(5):
        keys.append((0.45 + 0.33 * i, merge(low, P(Hips=(90 * i, 0, 0)))))
    keys.append((2.25, merge(run_pose(0), e)))
    # Linear, or the turn would stall at every quarter.
    return clip(2.25, keys, ease="linear")


def slide(extra=None):
    e = extra or {}
    s = P(HipsPos=(0, 0.42, 0), Hips=(-62, 0, 0), Spine=(20, 0, 0), Head=(35, 0, 0),
          LegL=(-75, 0, -6), ShinL=(8, 0, 0), LegR=(-40, 0, 8), ShinR=(75, 0, 0),
          ArmL=(-40, 0, -70), ArmR=(-150, 0, 30))
    return clip(2.25, [(0, merge(run_pose(0), e)), (0.3, merge(s, e)), (1.7, merge(s, P(HipsPos=(0, 0.45, 0)), e)),
                       (2.25, merge(run_pose(0), e))])


def skis_duck(extra=None):
    e = extra or {}
    low = merge(SKIS, P(HipsPos=(0, 0.78, 0), Spine=(48, 0, 0), LegL=(-80, 0, -6), ShinL=(130, 0, 0),
                        FootL=(-50, 0, 0), LegR=(-80, 0, 6), ShinR=(130, 0, 0), FootR=(-50, 0, 0),
                        ArmL=(-60, 0, -20), ArmR=(-60, 0, 20), Board=(4, 0, 0)))
    return clip(2.25, [(0, merge(SKIS, e)), (0.3, merge(low, e)), (1.8, merge(low, e)), (2.25, merge(SKIS, e))])


add("downRoll", roll_tuck(), N)
add("downSlide", slide(), N)
add("downMagnet", slide(MAGNET_ARM), N)
add("downSkis", skis_duck(), N)
add("downSkisMagnet", skis_duck(MAGNET_ARM), N)

# --- side moves: 0.8 s at 2.25x = 0.36 s, a hop that leans into the lane
def hop_left(base_pose, lean=16, extra=None, board=False):
    e = extra or {}
    up = merge(base_pose, P(HipsPos=(0, base_pose.get("HipsPos", STAND["HipsPos"])[1] + 0.22, 0),
                            Hips=(0, -12, lean), Chest=(4, 0, 6), ArmL=(-20, 0, -60), ArmR=(-10, 0, 35)))
    if not board:
        up = merge(up, P(LegL=(-35, 0, -12), ShinL=(60, 0, 0), LegR=(-20, 0, -6), ShinR=(75, 0, 0)))
    else:
        up = merge(up, P(Board=(0, -10, lean + 6)))
    return clip(0.8, [(0, merge(base_pose, e)), (0.35, merge(up, e)), (0.8, merge(base_pose, e))])


for style, base, extra, board in [("Normal", run_pose(0), None, False), ("Magnet", run_pose(0), MAGNET_ARM, False),
                                  ("Skis", SKIS, None, True), ("SkisMagnet", SKIS, MAGNET_ARM, True)]:
    add("left" + style, hop_left(base, extra=extra, board=board), SIDE)


def bank_left(base_pose, lean, extra=None, look=0):
    e = extra or {}
    tilt = merge(base_pose, P(Hips=(base_pose.get("Hips", (0, 0, 0))[0], -8, lean), Head=(-20, -look, 0)))
    return clip(0.8, [(0, merge(base_pose, e)), (0.35, merge(tilt, e)), (0.8, merge(base_pose, e))])


add("leftRocket", bank_left(ROCKET, 28), SIDE)
add("leftRocketMagnet", bank_left(ROCKET, 28, P(ArmR=(-150, 0, 10), ForearmR=(-5, 0, 0))), SIDE)
add("leftCableLean", bank_left(CABLE, 22), SIDE)
add("leftCableLook", bank_left(CABLE, 14, look=40), SIDE)
add("leftCableMagnet", bank_left(CABLE, 20, P(ArmR=(-150, 0, 14), ForearmR=(-5, 0, 0))), SIDE)


def mirror_clip(c):
    out = json.loads(json.dumps(c))
    curves = {}
    for key, pts in c["curves"].items():
        bone, prop = key.split(".")
        mb = mirror_name(bone)
        new = []
        for k in pts:
            if prop == "position":
                new.append([k[0], -k[1], k[2], k[3]])
            else:
                new.append([k[0], k[1], -k[2], -k[3]])
        curves[mb + "." + prop] = new
    out["curves"] = curves
    return out


for name in list(HERO):
    if name.startswith("left"):
        add("right" + name[4:], mirror_clip(HERO[name]), REAL[name][1])

# --- hoverboard wall rides: 1.5 s at 3x = 0.5 s up the wall and back
wall = merge(SKIS, P(Board=(0, 0, -52), Hips=(0, 0, -38), HipsPos=(0.25, 1.25, 0), ArmL=(-40, 0, -80),
                     ArmR=(-10, 0, 20)))
add("wallLeftSkis", clip(1.5, [(0, SKIS), (0.4, wall), (1.1, wall), (1.5, SKIS)]), N)
add("wallLeftSkisMagnet", clip(1.5, [(0, merge(SKIS, MAGNET_ARM)), (0.4, merge(wall, MAGNET_ARM)),
                                     (1.1, merge(wall, MAGNET_ARM)), (1.5, merge(SKIS, MAGNET_ARM))]), N)
add("wallRightSkis", mirror_clip(HERO["wallLeftSkis"]), N)
add("wallRightSkisMagnet", mirror_clip(HERO["wallLeftSkisMagnet"]), N)

# --- falls: 1.5 s at 3x = 0.5 s of flailing; the last pose holds until the ground
def flail(base_pose, extra=None):
    e = extra or {}
    a = merge(base_pose, P(ArmL=(-140, 0, -60), ArmR=(-60, 0, 80), LegL=(-40, 0, 0), ShinL=(60, 0, 0)), e)
    b = merge(base_pose, P(ArmL=(-60, 0, -80), ArmR=(-140, 0, 60), LegR=(-40, 0, 0), ShinR=(60, 0, 0)), e)
    return clip(1.5, [(0, merge(base_pose, e)), (0.35, a), (0.75, b), (1.1, a), (1.5, merge(LAND_READY, e))])


add("fallNormal", flail(STAND), N)
add("fallMagnet", flail(STAND, MAGNET_ARM), N)
add("fallSkis", clip(1.5, [(0, SKIS), (0.4, merge(SKIS, P(ArmL=(-150, 0, -60), ArmR=(-40, 0, 90), Board=(12, 0, 8)))),
                           (0.9, merge(SKIS, P(ArmL=(-40, 0, -90), ArmR=(-150, 0, 60), Board=(-8, 0, -8)))),
                           (1.5, SKIS)]), N)
add("fallSkisMagnet", clip(1.5, [(0, merge(SKIS, MAGNET_ARM)),
                                 (0.6, merge(SKIS, MAGNET_ARM, P(ArmL=(-150, 0, -70), Board=(10, 0, 6)))),
                                 (1.5, merge(SKIS, MAGNET_ARM))]), N)
# ends of flights: 1.8 s = 0.6 s from the flying pose to feet first
add("fallRocket", clip(1.8, [(0, ROCKET), (0.7, merge(STAND, P(Hips=(20, 0, 0), ArmL=(-60, 0, -70), ArmR=(-60, 0, 70)))),
                             (1.8, LAND_READY)]), N)
add("fallJumper", clip(1.8, [(0, STAR), (0.8, merge(STAR, P(ArmL=(-160, 0, -40), ArmR=(-160, 0, 40)))),
                             (1.8, LAND_READY)]), N)
add("fallCable", clip(1.8, [(0, CABLE), (0.6, merge(CROUCH, P(HipsPos=(0, 1.2, 0)))), (1.8, LAND_READY)]), N)

# --- hoverboard call: 1.5 s = 0.5 s, a hop onto the board
add("callSkis", clip(1.5, [(0, run_pose(0)), (0.45, merge(CROUCH, P(HipsPos=(0, 1.3, 0)))),
                           (0.9, merge(SKIS, P(HipsPos=(0, 1.35, 0), ArmL=(-60, 0, -70), ArmR=(-60, 0, 70)))),
                           (1.5, SKIS)]), N)

# --- look back after a stumble: 2.4 s = 0.8 s, still running
def look_back(sign):
    period = 1.2 * N / RUN  # the run stride at 3x
    def f(p):
        t = p * 2.4
        w = math.sin(math.pi * p)  # turn in and out
        return merge(run_pose((t / period) % 1.0),
                     P(Chest=(4, -34 * w * sign, 0), Head=(-6, -62 * w * sign, 0), Spine=(6, 0, 0)))
    return clip(2.4, [(2.4 * i / 12, f(i / 12)) for i in range(13)], ease="linear")


add("seeSideLeft", look_back(1), N)
add("seeSideRight", look_back(-1), N)

# --- balloon: climb 3.6 s = 1.2 s; drive loops 2.4 s at 1.75x = 1.4 s; landing 3 s = 1 s
HANG = merge(STAND, ARMS_UP, P(HipsPos=(0, 1.3, 0), LegL=(-25, 0, -6), ShinL=(40, 0, 0), LegR=(-10, 0, 6),
                               ShinR=(30, 0, 0), Head=(-18, 0, 0)))
add("balloonUp", clip(3.6, [(0, run_pose(0)), (0.6, CROUCH), (1.5, merge(STAND, ARMS_UP, P(HipsPos=(0, 1.4, 0)))),
                            (2.6, merge(HANG, P(LegL=(-70, 0, -6), ShinL=(90, 0, 0), LegR=(-70, 0, 6), ShinR=(90, 0, 0)))),
                            (3.6, HANG)]), N)
add("balloonDriver", cycle(2.4, lambda p: merge(HANG, P(LegL=(-25 + 15 * math.sin(2 * math.pi * p), 0, -6),
                                                         LegR=(-10 - 15 * math.sin(2 * math.pi * p), 0, 6),
                                                         Head=(-18, 25 * math.sin(2 * math.pi * p), 0),
                                                         Hips=(0, 6 * math.sin(2 * math.pi * p), 0)))), min(N, 1.75))
add("balloonDown", clip(3.0, [(0, HANG), (0.8, merge(STAND, ARMS_UP)), (1.5, CROUCH), (3.0, run_pose(0))]), N)

# --- crashes, 3x: front 1 s (thrown back, flat out), back 1 s (face down),
# into the scenery 1.2 s (spun toward the camera and splat), caught 1.5 s
FLAT_BACK = P(HipsPos=(0, 0.28, -0.6), Hips=(-88, 0, 0), Spine=(0, 0, 0), Head=(-10, 20, 0),
              ArmL=(-150, 0, -40), ArmR=(-100, 0, 70), ForearmL=(-10, 0, 0), ForearmR=(-30, 0, 0),
              LegL=(-20, 0, -12), ShinL=(30, 0, 0), LegR=(-5, 0, 10), ShinR=(10, 0, 0))
add("dieFront", clip(3.0, [(0, run_pose(0)),
                           (0.25, merge(STAND, P(Hips=(-20, 0, 0), Head=(-30, 0, 0), ArmL=(-60, 0, -50), ArmR=(-60, 0, 50)))),
                           (1.2, merge(FLAT_BACK, P(HipsPos=(0, 0.9, -0.9), Hips=(-60, 0, 0), LegL=(-70, 0, 0), LegR=(-50, 0, 0)))),
                           (2.0, FLAT_BACK), (2.4, merge(FLAT_BACK, P(Head=(-20, -15, 0)))), (3.0, FLAT_BACK)]), N)
FACE_DOWN = P(HipsPos=(0, 0.28, 0.8), Hips=(86, 0, 0), Head=(-40, 0, 0), ArmL=(-160, 0, -30), ArmR=(-160, 0, 30),
              LegL=(10, 0, -8), ShinL=(20, 0, 0), LegR=(0, 0, 8), ShinR=(40, 0, 0))
add("dieBack", clip(3.0, [(0, run_pose(0)), (0.4, merge(STAND, P(Hips=(30, 0, 0), ArmL=(-90, 0, -30), ArmR=(-90, 0, 30)))),
                          (1.4, merge(FACE_DOWN, P(HipsPos=(0, 0.8, 0.6), Hips=(60, 0, 0)))), (2.0, FACE_DOWN),
                          (3.0, merge(FACE_DOWN, P(LegR=(-30, 0, 8), ShinR=(90, 0, 0))))]), N)
SPLAT = P(HipsPos=(0, 1.5, -2.6), Hips=(-12, 180, 0), Head=(-10, 0, 0), ArmL=(-20, 0, -115), ArmR=(-20, 0, 115),
          ForearmL=(0, 0, 0), ForearmR=(0, 0, 0), LegL=(0, 0, -22), LegR=(0, 0, 22))
add("dieBackScene", clip(3.6, [(0, run_pose(0)), (0.6, merge(STAND, P(Hips=(-30, 60, 0), HipsPos=(0, 1.4, -0.6)))),
                               (1.5, merge(SPLAT, P(HipsPos=(0, 1.8, -2.0)))), (2.2, SPLAT),
                               (3.6, merge(SPLAT, P(HipsPos=(0, 1.2, -2.6), Head=(15, 0, 10))))]), N)
CAUGHT = merge(STAND, ARMS_UP, P(HipsPos=(0, 1.0, 0), Head=(25, 0, 0), Spine=(10, 0, 0), LegL=(-20, 0, 0),
                                 ShinL=(30, 0, 0), LegR=(-20, 0, 0), ShinR=(30, 0, 0)))
add("dieCatch", clip(4.5, [(0, run_pose(0)), (0.5, merge(STAND, P(Hips=(0, -40, 0), Head=(-10, -50, 0)))),
                           (1.2, CAUGHT), (2.5, CAUGHT), (3.2, merge(CAUGHT, P(Head=(40, 0, 0)))),
                           (4.5, merge(CAUGHT, P(ArmL=(-150, 0, -25), ArmR=(-150, 0, 25), Head=(40, 0, 0),
                                                  HipsPos=(0, 0.95, 0))))]), N)

# --- menu, at 1x: idles 3 s loops, actions 4 s loops, the start 1.6 s once
def breathe(p, look=12, sway=3):
    s = math.sin(2 * math.pi * p)
    return merge(STAND, P(Chest=(-2 * s, 0, 0), Head=(2 * s, look * math.sin(2 * math.pi * p + 1), 0),
                          Hips=(0, 0, sway * s * 0.3), ArmL=(0, 0, -8 - 2 * s), ArmR=(0, 0, 8 + 2 * s),
                          LegL=(0, 0, -4), LegR=(0, 0, 4)))


add("idleMenu", cycle(3.0, lambda p: breathe(p), n=8), 1)
add("idleMenuCool", cycle(3.0, lambda p: merge(breathe(p, look=6),
                                               P(ArmL=(20, 0, -25), ForearmL=(-110, 0, 0), ArmR=(20, 0, 25),
                                                 ForearmR=(-110, 0, 0), Hips=(0, 12, 0), LegR=(-8, 0, 10))), n=8), 1)


def dance(p):
    s = math.sin(4 * math.pi * p)
    return merge(STAND, P(HipsPos=(0.05 * math.sin(2 * math.pi * p), HIPS_Y - 0.06 + 0.05 * abs(s), 0),
                          Hips=(0, 15 * math.sin(2 * math.pi * p), 0), Chest=(0, -10 * math.sin(2 * math.pi * p), 5 * s),
                          ArmL=(-60 - 40 * s, 0, -30), ForearmL=(-90, 0, 0), ArmR=(-60 + 40 * s, 0, 30),
                          ForearmR=(-90, 0, 0), LegL=(-10, 0, -6), ShinL=(15 + 10 * s, 0, 0),
                          LegR=(-10, 0, 6), ShinR=(15 - 10 * s, 0, 0), Head=(5 * s, 0, 0)))


def wave(p):
    s = math.sin(6 * math.pi * p)
    return merge(breathe(p, look=4), P(ArmR=(-20, 0, 150), ForearmR=(0, 0, 25 * s), HandR=(0, 0, 15 * s)))


def stretch(p):
    s = 0.5 - 0.5 * math.cos(2 * math.pi * p)
    return merge(STAND, P(ArmL=(-20 - 140 * s, 0, -20), ArmR=(-20 - 140 * s, 0, 20), ForearmL=(-10, 0, 0),
                          ForearmR=(-10, 0, 0), Chest=(-10 * s, 0, 0), Head=(-15 * s, 0, 0),
                          HipsPos=(0, HIPS_Y + 0.03 * s, 0)))


add("actionDance", cycle(4.0, dance, n=16), 1)
add("actionWave", cycle(4.0, wave, n=24), 1)
add("actionStretch", cycle(4.0, stretch, n=8), 1)
# the start: startled by the guard on the left, then off into the run
add("ohNoMenu", clip(1.6, [(0, STAND),
                           (0.25, merge(STAND, ARMS_UP, P(HipsPos=(0, 1.2, 0), Head=(-15, -60, 0), Chest=(-8, -25, 0)))),
                           (0.7, merge(STAND, P(Head=(0, -70, 0), Chest=(0, -30, 0), ArmL=(-60, 0, -40), ArmR=(-30, 0, 60)))),
                           (1.1, run_pose(0.75)), (1.6, run_pose(0))]), 1)

# --- pose models of the result pages, 1x loops
SIT = P(HipsPos=(0, 0.32, 0), Hips=(-10, 0, 0), Spine=(20, 0, 0), LegL=(-80, 0, -20), ShinL=(60, 0, 0),
        LegR=(-70, 0, 18), ShinR=(90, 0, 0), ArmL=(20, 0, -40), ArmR=(20, 0, 40), ForearmL=(-20, 0, 0),
        ForearmR=(-20, 0, 0))
add("poseStun", cycle(2.0, lambda p: merge(SIT, P(Head=(15 * math.sin(2 * math.pi * p), 0, 18 * math.cos(2 * math.pi * p)),
                                                  Chest=(0, 0, 6 * math.cos(2 * math.pi * p)))), n=8), 1)
add("poseWin", cycle(2.0, lambda p: merge(STAND, ARMS_UP, P(
    HipsPos=(0, HIPS_Y + 0.12 * max(0.0, math.sin(2 * math.pi * p)), 0),
    ArmL=(-170, 0, -25 - 15 * math.sin(4 * math.pi * p)), ArmR=(-170, 0, 25 + 15 * math.sin(4 * math.pi * p)),
    ForearmL=(-30, 0, 0), ForearmR=(-30, 0, 0), Head=(-20, 0, 0))), n=8), 1)
add("poseLose", cycle(2.4, lambda p: merge(STAND, P(Spine=(18, 0, 0), Chest=(10, 0, 0), Head=(35, 0, 0),
                                                   ArmL=(5, 0, -4), ArmR=(5, 0, 4),
                                                   LegR=(-15 - 20 * max(0.0, math.sin(2 * math.pi * p)), 0, 4),
                                                   ShinR=(20, 0, 0))), n=8), 1)

# ---------------------------------------------------------------- guard
GUARD = {}
G = 0.75  # numEditSpeed: the chaser plays its clips at 0.75x
GUARD["run"] = cycle(0.55, lambda p: merge(run_pose(p, lean=14, stride=36, arm=45, bob=0.05, knee=50),
                                           P(ArmR=(-60 + 30 * math.sin(2 * math.pi * p), 0, 15))))
GUARD["jump"] = clip(0.5, [(0, CROUCH), (0.2, merge(STAND, ARMS_UP, P(LegL=(-40, 0, 0), ShinL=(70, 0, 0)))),
                           (0.5, LAND_READY)])
GUARD["fall"] = flail(STAND)
GUARD["fall"]["length"] = 0.45
for k, pts in GUARD["fall"]["curves"].items():
    for key in pts:
        key[0] = round(key[0] * 0.3, 4)
GUARD["stun"] = clip(1.2, [(0, run_pose(0)), (0.3, merge(STAND, P(Hips=(-10, 20, 10), Head=(-20, 30, 15),
                                                                  ArmL=(-90, 0, -60), ArmR=(-40, 0, 80)))),
                           (0.7, merge(SIT, P(Head=(10, 0, 20)))), (1.2, merge(SIT, P(Head=(15, 0, -15))))])
GUARD["attack"] = clip(0.9, [(0, run_pose(0)), (0.3, merge(run_pose(0.5), P(ArmL=(-100, 0, -10), ArmR=(-100, 0, 10),
                                                                           ForearmL=(-5, 0, 0), ForearmR=(-5, 0, 0), Spine=(30, 0, 0)))),
                             (0.6, merge(STAND, P(ArmL=(-80, 0, 10), ArmR=(-80, 0, -10), ForearmL=(-60, 0, 0),
                                                  ForearmR=(-60, 0, 0), Spine=(20, 0, 0), HipsPos=(0, 1.05, 0.3)))),
                             (0.9, merge(STAND, P(ArmL=(-80, 0, 10), ArmR=(-80, 0, -10), ForearmL=(-70, 0, 0),
                                                  ForearmR=(-70, 0, 0), Spine=(15, 0, 0), HipsPos=(0, 1.08, 0.3))))])
GUARD["idleStart"] = cycle(2.4, lambda p: merge(STAND, P(ArmL=(10, 0, -40), ForearmL=(-110, 0, 0),
                                                       ArmR=(-150 + 20 * max(0.0, math.sin(4 * math.pi * p)), 0, 20),
                                                       ForearmR=(-60, 0, 0), Head=(-10, 20 * math.sin(2 * math.pi * p), 0),
                                                       LegR=(-12 * max(0.0, math.sin(4 * math.pi * p)), 0, 6))), n=12)

# Dialogs open and close on "TriOpen" / "TriClose" while the game may be
# paused, so their controller runs on unscaled time. ".scale" is the dialog's
# uniform scale (a UI rectangle may claim it), ".alpha" its opacity.
DIALOG_CLIPS = {
    "hidden": {"length": 0.1, "curves": {".scale": [[0, 0]], ".alpha": [[0, 0]]}},
    "open": {"length": 0.25, "events": [{"time": 0, "name": "PlayAudioShow"}],
             "curves": {".scale": [[0, 0.6], [0.17, 1.06], [0.25, 1]], ".alpha": [[0, 0], [0.12, 1], [0.25, 1]]}},
    "shown": {"length": 1, "wrap": "loop", "curves": {".scale": [[0, 1]], ".alpha": [[0, 1]]}},
    "close": {"length": 0.18, "curves": {".scale": [[0, 1], [0.18, 0.7]], ".alpha": [[0, 1], [0.18, 0]]}},
}
DIALOG_CONTROLLERS = {"dialog": {
    "default": "Hidden", "unscaledTime": True,
    "states": [{"name": "Hidden", "clip": "dialog/hidden"}, {"name": "Open", "clip": "dialog/open"},
               {"name": "Shown", "clip": "dialog/shown"},
               {"name": "Close", "clip": "dialog/close", "endEvent": "DeactiveBox"}],
    "transitions": [{"from": "*", "to": "Open", "trigger": "TriOpen"},
                    {"from": "Open", "to": "Shown", "exitTime": 1},
                    {"from": "*", "to": "Close", "trigger": "TriClose"}]}}

CAR = {"lights": {"length": 0.5, "wrap": "loop", "ease": "linear", "curves": {
    "LampRed.scale": [[0, 1.3], [0.24, 1.3], [0.25, 0.7], [0.49, 0.7], [0.5, 1.3]],
    "LampBlue.scale": [[0, 0.7], [0.24, 0.7], [0.25, 1.3], [0.49, 1.3], [0.5, 0.7]]}}}


# ---------------------------------------------------------------- looks
def box(size, pos, color, rot=None, bevel=None):
    p = {"shape": "bevelBox" if bevel else "box", "size": list(size), "position": list(pos), "color": color}
    if bevel:
        p["bevel"] = bevel
    if rot:
        p["rotation"] = list(rot)
    return p


def sph(r, pos, color, scale=None, seg=12):
    p = {"shape": "sphere", "radius": r, "position": list(pos), "color": color, "segments": seg, "rings": 6}
    if scale:
        p["scale"] = list(scale)
    return p


def cap(r, h, pos, color, rot=None, scale=None):
    p = {"shape": "capsule", "radius": r, "height": h, "position": list(pos), "color": color, "segments": 10,
         "rings": 4}
    if rot:
        p["rotation"] = list(rot)
    if scale:
        p["scale"] = list(scale)
    return p


def cyl(r, h, pos, color, rot=None, seg=12):
    p = {"shape": "cylinder", "radius": r, "height": h, "position": list(pos), "color": color, "segments": seg}
    if rot:
        p["rotation"] = list(rot)
    return p


def cone(r, h, pos, color, rot=None, top=0.0, seg=10):
    p = {"shape": "cone", "radius": r, "radiusTop": top, "height": h, "position": list(pos), "color": color,
         "segments": seg}
    if rot:
        p["rotation"] = list(rot)
    return p


def base_body(c):
    """The parts every humanoid shares, coloured by the look `c`."""
    skin, top, bottom, shoe = c["skin"], c["top"], c["bottom"], c["shoe"]
    sleeve = c.get("sleeve", top)
    lower_arm = c.get("forearm", skin)
    b = {
        "Hips": [box((0.38, 0.24, 0.24), (0, -0.02, 0), bottom, bevel=0.05)],
        "Spine": [box((0.36, 0.24, 0.22), (0, 0.12, 0), c.get("belly", top), bevel=0.05)],
        "Chest": [box((0.54, 0.42, 0.28), (0, 0.2, 0), top, bevel=0.07)],
        "Neck": [cyl(0.065, 0.14, (0, 0.04, 0), skin)],
        "Head": [sph(0.2, (0, 0.2, 0.01), skin, scale=(1, 1.05, 1)),
                 sph(0.032, (-0.075, 0.23, 0.175), "#FFFFFF"), sph(0.032, (0.075, 0.23, 0.175), "#FFFFFF"),
                 sph(0.018, (-0.075, 0.23, 0.2), c.get("eyes", "#2A1A10")),
                 sph(0.018, (0.075, 0.23, 0.2), c.get("eyes", "#2A1A10")),
                 sph(0.03, (0, 0.17, 0.2), c.get("nose", skin)),
                 box((0.09, 0.018, 0.02), (0, 0.1, 0.18), c.get("mouth", "#8A3A3A")),
                 sph(0.04, (-0.2, 0.2, 0), skin), sph(0.04, (0.2, 0.2, 0), skin)],
        "LegL": [cap(0.115, 0.54, (0, -0.25, 0), bottom)],
        "LegR": [cap(0.115, 0.54, (0, -0.25, 0), bottom)],
        "ShinL": [cap(0.095, 0.5, (0, -0.24, 0), c.get("shin", bottom))],
        "ShinR": [cap(0.095, 0.5, (0, -0.24, 0), c.get("shin", bottom))],
        "FootL": [box((0.17, 0.11, 0.32), (0, -0.04, 0.06), shoe, bevel=0.04),
                  box((0.18, 0.035, 0.33), (0, -0.095, 0.06), c.get("sole", "#F2F2F2"))],
        "FootR": [box((0.17, 0.11, 0.32), (0, -0.04, 0.06), shoe, bevel=0.04),
                  box((0.18, 0.035, 0.33), (0, -0.095, 0.06), c.get("sole", "#F2F2F2"))],
        "ArmL": [sph(0.11, (0, -0.02, 0), sleeve), cap(0.085, 0.38, (0, -0.17, 0), sleeve)],
        "ArmR": [sph(0.11, (0, -0.02, 0), sleeve), cap(0.085, 0.38, (0, -0.17, 0), sleeve)],
        "ForearmL": [cap(0.075, 0.34, (0, -0.15, 0), lower_arm)],
        "ForearmR": [cap(0.075, 0.34, (0, -0.15, 0), lower_arm)],
        "HandL": [sph(0.075, (0, -0.05, 0.01), c.get("hand", skin))],
        "HandR": [sph(0.075, (0, -0.05, 0.01), c.get("hand", skin))],
    }
    return b


def add_parts(body, extra):
    for bone, parts in extra.items():
        body.setdefault(bone, []).extend(parts)
    return body


def look_max():
    c = {"skin": "#F2C8A0", "top": "#D8322E", "bottom": "#2F4F8F", "shoe": "#FFFFFF", "sole": "#D8322E",
         "forearm": "#D8322E", "shin": "#2F4F8F"}
    b = base_body(c)
    return add_parts(b, {
        "Head": [sph(0.205, (0, 0.27, -0.01), "#6B3A1E", scale=(1.02, 0.7, 1.02)),
                 box((0.42, 0.1, 0.42), (0, 0.38, -0.02), "#F28C1E", bevel=0.04),  # cap worn backwards
                 box((0.28, 0.03, 0.2), (0, 0.36, -0.28), "#F28C1E")],
        "Chest": [box((0.5, 0.16, 0.06), (0, 0.18, 0.15), "#F2F2F2"),  # chest stripe
                  cap(0.09, 0.5, (0, 0.38, -0.13), "#B0241F", rot=(0, 0, 90))],  # hood
        "Spine": [box((0.3, 0.1, 0.04), (0, 0.1, 0.12), "#B0241F")],  # pocket
    })


def look_stella():
    c = {"skin": "#E0A878", "top": "#8A3FC4", "bottom": "#1FA5A0", "shoe": "#FF6FB1", "sole": "#FFFFFF",
         "sleeve": "#8A3FC4", "belly": "#F2C8A0", "shin": "#1FA5A0", "mouth": "#C03060"}
    b = base_body(c)
    return add_parts(b, {
        "Head": [sph(0.21, (0, 0.26, -0.02), "#5A2E14", scale=(1.05, 0.85, 1.05)),
                 box((0.43, 0.05, 0.1), (0, 0.33, 0.06), "#FF6FB1"),  # hairband
                 cap(0.08, 0.55, (0, 0.05, -0.28), "#5A2E14", rot=(20, 0, 0)),  # ponytail
                 sph(0.05, (0, 0.32, -0.22), "#FF6FB1")],
        "Hips": [cone(0.33, 0.28, (0, -0.1, 0), "#FF6FB1", top=0.22, seg=12)],  # skirt
        "Chest": [box((0.56, 0.12, 0.3), (0, 0.0, 0), "#6A2AA0")],  # crop hem
    })


def look_tadita():
    c = {"skin": "#B9784A", "top": "#2E9E4F", "bottom": "#C9A46A", "shoe": "#7A4A24", "sole": "#E8D7B0",
         "shin": "#B9784A", "sleeve": "#B9784A", "forearm": "#B9784A", "belly": "#2E9E4F"}
    b = base_body(c)
    return add_parts(b, {
        "Head": [sph(0.206, (0, 0.25, -0.02), "#141414", scale=(1.03, 0.9, 1.03)),
                 box((0.43, 0.06, 0.43), (0, 0.3, 0), "#D8322E"),  # headband
                 box((0.03, 0.22, 0.06), (0.12, 0.45, -0.18), "#F2F2F2", rot=(-15, 0, -20)),  # feather
                 box((0.03, 0.1, 0.065), (0.15, 0.55, -0.2), "#2A2A2A", rot=(-15, 0, -20)),
                 cap(0.05, 0.6, (-0.16, -0.02, -0.12), "#141414"),  # braids
                 cap(0.05, 0.6, (0.16, -0.02, -0.12), "#141414"),
                 sph(0.04, (-0.16, -0.34, -0.12), "#D8322E"), sph(0.04, (0.16, -0.34, -0.12), "#D8322E")],
        "Chest": [box((0.36, 0.05, 0.3), (0, 0.32, 0), "#F2C230")],  # beaded trim
        "Hips": [box((0.4, 0.26, 0.26), (0, -0.06, 0), "#C9A46A", bevel=0.04)],
    })


def look_akio():
    c = {"skin": "#F0CFA8", "top": "#F4F4F0", "bottom": "#23262E", "shoe": "#23262E", "sole": "#8A8A8A",
         "forearm": "#F0CFA8", "belly": "#F4F4F0"}
    b = base_body(c)
    hair = [cone(0.09, 0.22, (x, 0.4, z), "#111111", rot=(rx, 0, rz)) for x, z, rx, rz in
            [(-0.1, 0.05, 20, 25), (0.1, 0.05, 20, -25), (0, 0.08, 30, 0), (-0.12, -0.1, -25, 30),
             (0.12, -0.1, -25, -30), (0, -0.14, -35, 0)]]
    return add_parts(b, {
        "Head": [sph(0.205, (0, 0.27, -0.01), "#111111", scale=(1.02, 0.75, 1.02)),
                 box((0.43, 0.07, 0.43), (0, 0.3, 0), "#D8322E"),
                 box((0.05, 0.2, 0.03), (-0.05, 0.2, -0.23), "#D8322E", rot=(20, 0, 15)),
                 box((0.05, 0.2, 0.03), (0.05, 0.2, -0.23), "#D8322E", rot=(20, 0, -15))] + hair,
        "Chest": [box((0.08, 0.42, 0.06), (-0.06, 0.2, 0.14), "#DCDCD4", rot=(0, 0, -20))],  # gi fold
        "Spine": [box((0.4, 0.07, 0.26), (0, 0.02, 0), "#141414"),  # black belt
                  box((0.06, 0.16, 0.03), (0.08, -0.06, 0.13), "#141414")],
    })


def look_runubis():
    c = {"skin": "#1E2A4A", "top": "#1E2A4A", "bottom": "#F2EEDC", "shoe": "#C9A227", "sole": "#8A6A10",
         "shin": "#1E2A4A", "belly": "#1E2A4A", "eyes": "#FFD23A", "mouth": "#0F1525", "nose": "#151E38"}
    b = base_body(c)
    b["Head"] = [sph(0.19, (0, 0.22, -0.02), "#1E2A4A", scale=(1, 1.05, 1.1)),
                 box((0.16, 0.13, 0.26), (0, 0.16, 0.2), "#1E2A4A", bevel=0.04),  # snout
                 sph(0.035, (0, 0.19, 0.34), "#0A0A0A"),
                 sph(0.035, (-0.08, 0.28, 0.15), "#FFD23A"), sph(0.035, (0.08, 0.28, 0.15), "#FFD23A"),
                 cone(0.07, 0.3, (-0.11, 0.5, -0.04), "#1E2A4A", rot=(-10, 0, 12)),  # tall ears
                 cone(0.07, 0.3, (0.11, 0.5, -0.04), "#1E2A4A", rot=(-10, 0, -12)),
                 cone(0.04, 0.22, (-0.11, 0.49, -0.01), "#C9A227", rot=(-10, 0, 12)),
                 cone(0.04, 0.22, (0.11, 0.49, -0.01), "#C9A227", rot=(-10, 0, -12))]
    return add_parts(b, {
        "Chest": [cyl(0.3, 0.08, (0, 0.4, 0), "#C9A227", seg=16),  # gold collar
                  cyl(0.26, 0.09, (0, 0.34, 0), "#2A6FD0", seg=16)],
        "Hips": [box((0.42, 0.3, 0.28), (0, -0.08, 0), "#F2EEDC", bevel=0.03),  # kilt
                 box((0.12, 0.3, 0.03), (0, -0.1, 0.15), "#C9A227")],
        "ForearmL": [cyl(0.085, 0.08, (0, -0.22, 0), "#C9A227")],
        "ForearmR": [cyl(0.085, 0.08, (0, -0.22, 0), "#C9A227")],
        "ArmL": [cyl(0.095, 0.06, (0, -0.18, 0), "#C9A227")],
        "ArmR": [cyl(0.095, 0.06, (0, -0.18, 0), "#C9A227")],
    })


def look_rockstar():
    c = {"skin": "#F0C8A8", "top": "#1A1A1A", "bottom": "#B81E2E", "shoe": "#1A1A1A", "sole": "#D0D0D0",
         "sleeve": "#1A1A1A", "forearm": "#1A1A1A", "belly": "#E8E8E8", "hand": "#F0C8A8"}
    b = base_body(c)
    mohawk = [cone(0.06, 0.26, (0, 0.45, z), "#F4D03F", rot=(rx, 0, 0)) for z, rx in
              [(0.1, 25), (0.0, 5), (-0.1, -15), (-0.18, -35)]]
    studs = [sph(0.025, (x, 0.36, 0.14), "#D0D0D0") for x in (-0.2, -0.12, 0.12, 0.2)]
    return add_parts(b, {
        "Head": [sph(0.205, (0, 0.25, -0.02), "#3A2A1A", scale=(1.02, 0.6, 1.02)),
                 box((0.36, 0.07, 0.04), (0, 0.24, 0.2), "#101010"),  # shades
                 box((0.12, 0.07, 0.03), (-0.08, 0.23, 0.215), "#3A3AC8"),
                 box((0.12, 0.07, 0.03), (0.08, 0.23, 0.215), "#3A3AC8")] + mohawk,
        "Chest": [box((0.2, 0.4, 0.04), (0, 0.2, 0.14), "#E8E8E8"),  # shirt under the open jacket
                  box((0.12, 0.1, 0.22), (-0.3, 0.38, 0), "#1A1A1A", rot=(0, 0, 20))] + studs,
        "Hips": [box((0.4, 0.05, 0.26), (0, 0.08, 0), "#6A6A6A")],  # belt
    })


def look_kiki():
    c = {"skin": "#8A5A3C", "top": "#F4C430", "bottom": "#2E6FE0", "shoe": "#F8F8F8", "sole": "#FF4FA0",
         "belly": "#F4C430", "shin": "#F8F8F8", "mouth": "#E0306A"}
    b = base_body(c)
    return add_parts(b, {
        "Head": [sph(0.21, (0, 0.26, -0.02), "#FF4FA0", scale=(1.04, 0.8, 1.04)),
                 sph(0.15, (-0.2, 0.38, -0.04), "#FF4FA0"), sph(0.15, (0.2, 0.38, -0.04), "#FF4FA0"),  # puffs
                 box((0.36, 0.05, 0.03), (0, 0.24, 0.2), "#FFFFFF"),
                 sph(0.06, (-0.09, 0.24, 0.205), "#40E0D0", scale=(1, 1, 0.4)),  # party glasses
                 sph(0.06, (0.09, 0.24, 0.205), "#40E0D0", scale=(1, 1, 0.4))],
        "Hips": [cone(0.34, 0.3, (0, -0.1, 0), "#2E6FE0", top=0.21, seg=14),
                 sph(0.03, (0.15, -0.05, 0.2), "#FFFFFF"), sph(0.03, (-0.12, -0.14, 0.22), "#FFFFFF"),
                 sph(0.03, (0.02, -0.18, 0.27), "#FFFFFF")],
        "ShinL": [cap(0.105, 0.3, (0, -0.32, 0), "#F8F8F8")],  # boots
        "ShinR": [cap(0.105, 0.3, (0, -0.32, 0), "#F8F8F8")],
        "Chest": [sph(0.05, (0, 0.25, 0.15), "#FF4FA0")],
    })


def look_guard():
    c = {"skin": "#E8B890", "top": "#23355E", "bottom": "#1B2746", "shoe": "#101010", "sole": "#303030",
         "sleeve": "#23355E", "forearm": "#23355E", "belly": "#23355E"}
    b = base_body(c)
    b["Chest"] = [box((0.62, 0.46, 0.34), (0, 0.2, 0), "#23355E", bevel=0.08),
                  sph(0.045, (-0.16, 0.3, 0.17), "#F2C230"),  # badge
                  box((0.04, 0.36, 0.04), (0, 0.18, 0.17), "#F2C230"), box((0.6, 0.06, 0.35), (0, 0.38, 0), "#1B2746")]
    b["Spine"] = [sph(0.26, (0, 0.1, 0.04), "#23355E", scale=(1, 0.8, 0.9)),  # belly
                  box((0.48, 0.08, 0.36), (0, -0.02, 0), "#101010")]
    return add_parts(b, {
        "Head": [cyl(0.21, 0.12, (0, 0.36, 0), "#1B2746", seg=16),  # cap
                 cyl(0.23, 0.03, (0, 0.41, 0.01), "#1B2746", seg=16),
                 box((0.34, 0.025, 0.14), (0, 0.31, 0.2), "#101010", rot=(12, 0, 0)),  # visor
                 sph(0.03, (0, 0.37, 0.22), "#F2C230"),
                 box((0.2, 0.045, 0.04), (0, 0.13, 0.19), "#4A2A18")],  # moustache
        "HandR": [cyl(0.03, 0.3, (0, -0.12, 0.12), "#101010", rot=(90, 0, 0))],  # baton
    })


CHARACTERS = [
    # code, file name, shown name, body code, price, look, menu action, menu idle
    ("001", "max", "Max", "N01", 0, look_max, "actionDance", "idleMenu"),
    ("002", "stella", "Stella", "N02", 5000, look_stella, "actionDance", "idleMenu"),
    ("003", "tadita", "Tadita", "N03", 8000, look_tadita, "actionStretch", "idleMenu"),
    ("004", "akio", "Akio", "N04", 10000, look_akio, "actionStretch", "idleMenuCool"),
    ("005", "runubis", "Runubis", "N05", 20000, look_runubis, "actionWave", "idleMenuCool"),
    ("006", "rockstar", "Rock Star", "N06", 15000, look_rockstar, "actionWave", "idleMenuCool"),
    ("007", "kiki", "Kiki", "N07", 12000, look_kiki, "actionDance", "idleMenu"),
]


# ---------------------------------------------------------------- hoverboards
def jet(x, z, color="#FF5FA0", r=0.06):
    return [cyl(r, 0.16, (x, 0.1, z), "#5A5A66", rot=(90, 0, 0)), sph(r * 0.85, (x, 0.1, z - 0.09), color)]


def board_tourister():
    return [box((0.5, 0.07, 1.3), (0, 0.16, 0), "#2F6FD8", bevel=0.03),
            box((0.12, 0.075, 1.24), (0, 0.165, 0), "#FFFFFF"),
            cyl(0.25, 0.07, (0, 0.16, 0.62), "#2F6FD8", seg=14), cyl(0.25, 0.07, (0, 0.16, -0.62), "#2F6FD8", seg=14),
            ] + jet(-0.14, -0.66) + jet(0.14, -0.66)


def board_outspace():
    return [box((0.42, 0.06, 1.35), (0, 0.17, 0), "#C8CCD6", bevel=0.03),
            cone(0.21, 0.4, (0, 0.17, 0.82), "#C8CCD6", rot=(90, 0, 0), seg=12),
            box((0.3, 0.03, 1.1), (0, 0.13, 0), "#9A4FFF"),
            box((0.03, 0.18, 0.26), (-0.2, 0.25, -0.55), "#7A3FD0", rot=(0, 0, 25)),
            box((0.03, 0.18, 0.26), (0.2, 0.25, -0.55), "#7A3FD0", rot=(0, 0, -25))] + jet(0, -0.7, "#B98CFF", 0.08)


def board_splitex():
    return [box((0.46, 0.05, 1.25), (0, 0.14, 0), "#1A1A1A", bevel=0.02),
            box((0.22, 0.05, 1.2), (-0.12, 0.2, 0), "#D8202A", bevel=0.02),
            box((0.22, 0.05, 1.2), (0.12, 0.2, 0), "#1A1A1A", bevel=0.02),
            box((0.04, 0.06, 1.2), (0, 0.2, 0), "#F2F2F2")] + jet(-0.15, -0.64, "#FF8030") + jet(0.15, -0.64, "#FF8030")


def board_speedster():
    chevrons = [box((0.3, 0.075, 0.05), (0, 0.165, z), "#111111", rot=(0, 45 if i % 2 else -45, 0))
                for i, z in enumerate((0.3, 0.3, 0.0, 0.0, -0.3, -0.3))]
    return [box((0.46, 0.07, 1.45), (0, 0.16, 0), "#FFD21E", bevel=0.03),
            cone(0.23, 0.45, (0, 0.16, 0.94), "#FFD21E", rot=(90, 0, 0), seg=4)] + chevrons + \
        jet(-0.12, -0.74, "#FF3A1E") + jet(0.12, -0.74, "#FF3A1E")


def board_impedus():
    return [box((0.66, 0.1, 1.4), (0, 0.17, 0), "#1F5A3A", bevel=0.04),
            box((0.5, 0.04, 1.2), (0, 0.23, 0), "#2E8A56", bevel=0.02)] + \
        [p for x in (-0.26, 0.26) for z in (-0.5, 0.5) for p in
         [cyl(0.1, 0.08, (x, 0.08, z), "#3A3A44", seg=14), cyl(0.06, 0.02, (x, 0.035, z), "#7CFFB0", seg=14)]]


def board_hunny():
    return [box((0.48, 0.07, 1.3), (0, 0.16, 0), "#FF9AC8", bevel=0.04),
            cap(0.06, 0.42, (-0.1, 0.38, 0.6), "#FFFFFF", rot=(-20, 0, 12)),  # ears
            cap(0.06, 0.42, (0.1, 0.38, 0.6), "#FFFFFF", rot=(-20, 0, -12)),
            cap(0.035, 0.3, (-0.1, 0.38, 0.63), "#FF6FA8", rot=(-20, 0, 12)),
            cap(0.035, 0.3, (0.1, 0.38, 0.63), "#FF6FA8", rot=(-20, 0, -12)),
            sph(0.1, (0, 0.2, -0.7), "#FFFFFF"),  # tail puff
            sph(0.035, (-0.08, 0.21, 0.55), "#3A1A2A"), sph(0.035, (0.08, 0.21, 0.55), "#3A1A2A")]


def board_guitar():
    return [sph(0.34, (0, 0.16, -0.25), "#C8202A", scale=(1, 0.2, 1.1), seg=16),
            sph(0.27, (0, 0.16, 0.18), "#C8202A", scale=(1, 0.2, 1.0), seg=16),
            cyl(0.08, 0.04, (0, 0.2, -0.1), "#1A1A1A", seg=12),  # sound hole
            box((0.1, 0.05, 0.7), (0, 0.17, 0.72), "#E8D8B0"),  # neck
            box((0.16, 0.05, 0.18), (0, 0.17, 1.14), "#1A1A1A", bevel=0.02),
            box((0.22, 0.04, 0.05), (0, 0.2, -0.45), "#E8D8B0")] + \
        [box((0.008, 0.01, 1.2), (x, 0.205, 0.4), "#D0D0D0") for x in (-0.03, -0.01, 0.01, 0.03)]


def board_horus():
    return [box((0.44, 0.07, 1.3), (0, 0.16, 0), "#E8B520", bevel=0.03),
            box((0.18, 0.075, 0.18), (0, 0.165, 0.25), "#1F4FB8", rot=(0, 45, 0)),
            box((0.6, 0.03, 0.5), (-0.45, 0.2, 0.0), "#F2C838", rot=(0, -20, 12)),  # wings
            box((0.6, 0.03, 0.5), (0.45, 0.2, 0.0), "#F2C838", rot=(0, 20, -12)),
            box((0.5, 0.035, 0.12), (-0.48, 0.21, 0.18), "#1F4FB8", rot=(0, -20, 12)),
            box((0.5, 0.035, 0.12), (0.48, 0.21, 0.18), "#1F4FB8", rot=(0, 20, -12))] + jet(0, -0.66, "#80D0FF")


def board_kareta():
    plates = [sph(0.11, (x, 0.27, z), "#7AA83A", scale=(1, 0.35, 1)) for x, z in
              [(0, 0), (-0.22, 0.2), (0.22, 0.2), (-0.22, -0.2), (0.22, -0.2), (0, 0.36), (0, -0.36)]]
    return [sph(0.55, (0, 0.14, 0), "#3F6F2A", scale=(0.72, 0.25, 1.1), seg=16),
            box((0.7, 0.04, 1.0), (0, 0.1, 0), "#C9B27A", bevel=0.02),
            sph(0.11, (0, 0.16, 0.68), "#8AA860")] + plates


def board_turbo():
    return [box((0.8, 0.08, 1.3), (0, 0.16, 0), "#161616", bevel=0.04),
            box((0.1, 0.085, 1.26), (-0.2, 0.165, 0), "#FF7A1E"), box((0.1, 0.085, 1.26), (0.2, 0.165, 0), "#FF7A1E"),
            cyl(0.13, 0.34, (-0.2, 0.2, -0.72), "#8A8A96", rot=(90, 0, 0), seg=14),
            cyl(0.13, 0.34, (0.2, 0.2, -0.72), "#8A8A96", rot=(90, 0, 0), seg=14),
            cyl(0.09, 0.02, (-0.2, 0.2, -0.9), "#FFB040", rot=(90, 0, 0), seg=14),
            cyl(0.09, 0.02, (0.2, 0.2, -0.9), "#FFB040", rot=(90, 0, 0), seg=14),
            box((0.7, 0.04, 0.12), (0, 0.32, -0.6), "#FF7A1E", bevel=0.01)]


BOARDS = [
    # code, file, shown name, price, parts
    ("001", "tourister", "Tourister 2000", 0, board_tourister),
    ("002", "outspace", "Outspace SL", 4000, board_outspace),
    ("003", "splitex", "Splitex G Force", 6000, board_splitex),
    ("004", "speedster", "Speedster", 8000, board_speedster),
    ("005", "impedus", "Impedus Magnus", 10000, board_impedus),
    ("006", "hunny", "Hunny Bunny", 12000, board_hunny),
    ("007", "guitar", "Rock Guitar", 15000, board_guitar),
    ("008", "horus", "Gold Wings of Horus", 25000, board_horus),
    ("009", "kareta", "Kareta", 18000, board_kareta),
    ("010", "turbo", "Turbo GX Sport", 20000, board_turbo),
]


# ---------------------------------------------------------------- police car
def police_car_parts():
    body = [box((2.2, 0.7, 4.4), (0, 0.75, 0), "#F4F4F4", bevel=0.12),
            box((2.22, 0.36, 4.42), (0, 0.62, 0), "#1E3C8C", bevel=0.05),
            box((1.9, 0.6, 2.2), (0, 1.4, -0.2), "#F4F4F4", bevel=0.12),
            box((1.92, 0.42, 2.0), (0, 1.42, -0.2), "#26303C"),  # windows
            box((0.6, 0.12, 0.3), (0, 1.76, -0.2), "#202020"),
            box((2.24, 0.2, 0.3), (0, 0.55, 2.15), "#2A2A2A"), box((2.24, 0.2, 0.3), (0, 0.55, -2.15), "#2A2A2A"),
            box((0.3, 0.15, 0.05), (-0.75, 0.85, 2.21), "#FFF6C8"), box((0.3, 0.15, 0.05), (0.75, 0.85, 2.21), "#FFF6C8")]
    wheels = [cyl(0.38, 0.3, (x, 0.38, z), "#161616", rot=(0, 0, 90), seg=14) for x in (-1.05, 1.05)
              for z in (-1.4, 1.4)]
    hubs = [cyl(0.18, 0.32, (x, 0.38, z), "#A0A0A8", rot=(0, 0, 90), seg=10) for x in (-1.05, 1.05)
            for z in (-1.4, 1.4)]
    return body + wheels + hubs


# ---------------------------------------------------------------- writing
def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, separators=(",", ": "))
        f.write("\n")


def children_of(parent):
    return [b for b in SKELETON if b[1] == parent]


def bone_tree(model_set, parent, extras):
    out = []
    for name, _, pos in children_of(parent):
        node = {"name": name, "position": list(pos)}
        if (model_set, name) in MODELS_WRITTEN:
            node["components"] = [{"type": "MeshRenderer", "model": "characters/%s/%s" % (model_set, name)}]
        kids = bone_tree(model_set, name, extras) + extras.get(name, [])
        if kids:
            node["children"] = kids
        out.append(node)
    return out


MODELS_WRITTEN = set()


def write_body_models(model_set, body):
    for bone, parts in body.items():
        write("characters/models/%s/%s.json" % (model_set, bone), {"parts": parts})
        MODELS_WRITTEN.add((model_set, bone))


BOARD_LOOKS = [{"id": code, "mesh": "characters/boards/" + f} for code, f, _, _, _ in BOARDS]


def back_board():
    # The board carried on the back while boards are in stock: it takes the
    # chosen board's look, standing on its tail with the deck facing back.
    return {"name": "BackBoard", "position": [0, -0.12, -0.1], "rotation": [-90, 0, 0],
            "scale": [0.5, 0.5, 0.5],
            "components": [{"type": "MeshRenderer", "model": "characters/boards/tourister"}],
            "children": [{"name": "BoardLook", "components": [
                {"type": "ChangeMeshHoverboard", "listHoverboard": BOARD_LOOKS}]}]}


BACK_BOARD_PATH = "Hips/Spine/Chest/Back/BackBoard"


def body_template(model_set, name, clips_prefix, play_on_start, extras=None, with_back_board=True):
    extras = dict(extras or {})
    if with_back_board:
        extras["Back"] = extras.get("Back", []) + [back_board()]
    kids = bone_tree(model_set, None, extras)
    kids.append({"name": "PointCheckRay", "position": [0, 1.0, 0]})
    kids.append({"name": "PointShowHero", "position": [0, 0, -4]})
    return {"name": name, "components": [{"type": "ClipPlayer", "playOnStart": play_on_start,
                                          "fadeTime": 0.08}],
            "children": kids}


def clip_ref(n):
    return "hero/" + n


HERO_FIELDS = {
    "aniRunNormal": "runNormal", "aniRunMagnet": "runMagnet", "aniRunSkis": "runSkis",
    "aniRunSkisMagnet": "runSkisMagnet", "aniRunRocket": "runRocket", "aniRunRocketMagnet": "runRocketMagnet",
    "aniRunJumper": "runJumper", "aniRunCable": "runCable", "aniRunCableMagnet": "runCableMagnet",
    "aniRunBonus": "runBonus",
    "aniLeftNormal": "leftNormal", "aniRightNormal": "rightNormal", "aniLeftMagnet": "leftMagnet",
    "aniRightMagnet": "rightMagnet", "aniLeftRocket": "leftRocket", "aniRightRocket": "rightRocket",
    "aniLeftRocketMagnet": "leftRocketMagnet", "aniRightRocketMagnet": "rightRocketMagnet",
    "aniLeftSkis": "leftSkis", "aniRightSkis": "rightSkis", "aniLeftSkisMagnet": "leftSkisMagnet",
    "aniRightSkisMagnet": "rightSkisMagnet", "aniLeftSkisWall": "wallLeftSkis",
    "aniRightSkisWall": "wallRightSkis", "aniLeftSkisWallMagnet": "wallLeftSkisMagnet",
    "aniRightSkisWallMagnet": "wallRightSkisMagnet",
    "aniFallNormal": "fallNormal", "aniFallMagnet": "fallMagnet", "aniFallSkis": "fallSkis",
    "aniFallSkisMagnet": "fallSkisMagnet", "aniFallRocket": "fallRocket", "aniFallJumper": "fallJumper",
    "aniFallCable": "fallCable",
    "aniDieFront": "dieFront", "aniDieBack": "dieBack", "aniDieBackScene": "dieBackScene",
    "aniDieCatch": "dieCatch",
    "aniMoveUp": "balloonUp", "aniMoveDown": "balloonDown", "aniDriver": "balloonDriver",
    "aniOhNoMenu": "ohNoMenu", "aniSideLeft": "seeSideLeft", "aniSideRight": "seeSideRight",
    "aniCallSkis": "callSkis",
}
HERO_LISTS = {
    "aniJumpNormal": ["jumpTuck", "jumpStride"], "aniJumpPower": ["jumpPowerFlip", "jumpPowerSpin"],
    "aniJumpMagnet": ["jumpMagnet"], "aniJumpMagnetPower": ["jumpMagnetPower"],
    "aniJumpSkis": ["jumpSkis"], "aniJumpSkisPower": ["jumpSkisPower"],
    "aniJumpSkisMagnet": ["jumpSkisMagnet"], "aniJumpSkisMagnetPower": ["jumpSkisMagnetPower"],
    "aniDownNormal": ["downRoll", "downSlide"], "aniDownMagnet": ["downMagnet"], "aniDownSkis": ["downSkis"],
    "aniDownSkisMagnet": ["downSkisMagnet"],
    "aniLeftCable": ["leftCableLean", "leftCableLook"], "aniRightCable": ["rightCableLean", "rightCableLook"],
    "aniLeftCableMagnet": ["leftCableMagnet"], "aniRightCableMagnet": ["rightCableMagnet"],
}


# The runner's tuning, the same for every character (the component defaults
# are not meant to be played). Why each value: assets/scenes/README.md,
# "The runner".
RUNNER_TUNING = {
    "numSpeedAni": 3, "numSpeedAct": 2, "moveLeftRight": 5,
    "speedMoveLeftRight": 16, "speedMoveBack": 8,
    "jumpNormalHeight": 2.5, "speedJumpNormal": 4.5,
    "jumpPowerHeight": 4.5, "speedJumpPower": 6,
    "jumpRocketHeight": 20, "speedJumpRocket": 8,
    "jumpJumperHeight": 20, "speedJumpJumper": 8,
    "jumpCableHeight": 20, "speedJumpCable": 8,
    "jumpBonusHeight": 10, "speedJumpBonus": 6,
    "balloonHeight": 30, "speedBalloonFly": 5,
    "timeFallNormal": 0.2, "timeFallPower": 0.3, "timeFallJumper": 1.2,
    "pointCheckRay": "PointCheckRay", "pointShowHero": "PointShowHero", "myCollider": "MyCollider",
}
# The shadow lies on the road and on what the runner can stand on (roofs,
# trains: the barrier layer), never on the runner's own box or a trigger:
# the bits of "KVT-Terrain" (1) and "KVT-Barrier" (2) in the layer table.
SHADOW_GROUND = (1 << 1) | (1 << 2)
# The runner's box: 0.9 wide, 1.8 tall, 0.8 deep, standing on the origin;
# a roll halves its height to 0.9, under a high barrier's 1.9.
RUNNER_COLLIDER = {"name": "MyCollider", "position": [0, 0.9, 0], "scale": [0.9, 1.8, 0.8], "layer": "KVT-Hero",
                   "components": [{"type": "BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1]}]}


def main():
    for sub in ("characters/models", "templates/characters", "templates/hoverboards"):
        shutil.rmtree(os.path.join(ASSETS, sub), ignore_errors=True)

    write("clips/hero.json", {"clips": HERO})
    write("clips/guard.json", {"clips": GUARD})
    write("clips/car.json", {"clips": CAR})
    write("clips/dialog.json", {"clips": DIALOG_CLIPS, "controllers": DIALOG_CONTROLLERS})

    for code, f, _, _, parts in BOARDS:
        write("characters/models/boards/%s.json" % f, {"parts": parts()})

    for code, f, shown, body_code, price, look, action, idle in CHARACTERS:
        write_body_models(f, look())
        write("templates/characters/bodies/%s.json" % f, body_template(f, shown, "hero", ""))
        hero = {"type": "HeroController", "idHero": code, "codeBody": body_code, "costHero": price,
                "noteHero": int(code) - 1, "aniHero": ".", "listObjectHide": [BACK_BOARD_PATH],
                "modelIdelStun": {"template": "characters/poses/%s_stun" % f},
                "modelIdelWin": {"template": "characters/poses/%s_win" % f},
                "modelIdelLose": {"template": "characters/poses/%s_lose" % f},
                "aniIdleMenu": clip_ref(idle), "aniActionMenu": clip_ref(action)}
        for field, c in HERO_FIELDS.items():
            hero[field] = clip_ref(c)
        for field, cs in HERO_LISTS.items():
            hero[field] = [clip_ref(c) for c in cs]
        hero.update(RUNNER_TUNING)
        write("templates/characters/%s.json" % f, {
            "template": "characters/bodies/" + f, "name": shown,
            "components": [hero, {"type": "CheckUseSkis", "boneControllSkis": "Board",
                                  "meshShowSkis": BACK_BOARD_PATH},
                           {"type": "ShadowFixed", "fakeShadow": {"template": "characters/shadow"},
                            "pointRaycast": "PointCheckRay", "colliderAllow": SHADOW_GROUND}],
            "children": [RUNNER_COLLIDER]})
        for pose in ("stun", "win", "lose"):
            write("templates/characters/poses/%s_%s.json" % (f, pose), {
                "template": "characters/bodies/" + f, "name": "%s %s" % (shown, pose),
                "components": [{"type": "ClipPlayer", "playOnStart": "hero/pose" + pose.capitalize(),
                                "clips": ["hero/pose" + pose.capitalize()]}],
                "children": []})

    write("templates/characters/shadow.json", {"name": "HeroShadow", "components": [
        {"type": "BlobShadow", "radius": 0.85, "opacity": 0.45}]})

    # the chaser: the guard with his own clips
    write_body_models("guard", look_guard())
    guard = body_template("guard", "Guard", "guard", "guard/idleStart", with_back_board=False)
    guard["components"][0]["clips"] = ["guard/" + n for n in GUARD]
    guard["components"].append({"type": "EnemyModel", "aniEnemy": ".", "aniRun": "guard/run",
                                "aniJump": "guard/jump", "aniFall": "guard/fall", "aniStan": "guard/stun",
                                "aniAttack": "guard/attack", "aniIdleStart": "guard/idleStart"})
    guard["children"] = [c for c in guard["children"] if c["name"] != "PointShowHero"]
    write("templates/characters/chaser.json", guard)

    # the menu's police car: lamps pulse on the roof
    write("characters/models/car/body.json", {"parts": police_car_parts()})
    write("characters/models/car/lamp_red.json", {"parts": [box((0.42, 0.16, 0.3), (0, 0, 0), "#FF2A2A", bevel=0.04)]})
    write("characters/models/car/lamp_blue.json", {"parts": [box((0.42, 0.16, 0.3), (0, 0, 0), "#2A6AFF", bevel=0.04)]})
    write("templates/characters/police_car.json", {
        "name": "PoliceCar",
        "components": [{"type": "MeshRenderer", "model": "characters/car/body"},
                       {"type": "ClipPlayer", "playOnStart": "car/lights", "clips": ["car/lights"]}],
        "children": [{"name": "LampRed", "position": [-0.25, 1.88, -0.2],
                      "components": [{"type": "MeshRenderer", "model": "characters/car/lamp_red"}]},
                     {"name": "LampBlue", "position": [0.25, 1.88, -0.2],
                      "components": [{"type": "MeshRenderer", "model": "characters/car/lamp_blue"}]}]})

    sparks = {"type": "ParticleSystem", "playOnAwake": False, "duration": 0.4, "rate": 60, "burst": 12,
              "lifetime": [0.2, 0.45], "speed": [3, 6], "size": [0.06, 0.14], "sizeEnd": 0.2,
              "startColor": "#FFE27A", "endColor": "#FF6A1E00", "spread": 40, "gravity": [0, -9, 0]}
    body_codes = [c[3] for c in CHARACTERS]
    for i, (code, f, shown, price, _) in enumerate(BOARDS):
        write("templates/hoverboards/%s.json" % f, {
            "name": shown,
            "components": [
                {"type": "SkisController", "idSkis": code, "costSkis": price, "noteSkis": i},
                {"type": "ItemAddHero", "setupItem": [{"codeBody": b, "nameBoneAdd": "Board"} for b in body_codes]},
                {"type": "MeshRenderer", "model": "characters/boards/" + f},
                {"type": "PlaySparksSkis", "parLeft": "SparksLeft", "parRight": "SparksRight"}],
            "children": [
                {"name": "SparksLeft", "position": [-0.3, 0.15, -0.3],
                 "components": [dict(sparks, direction=[-1, 0.6, -0.6])]},
                {"name": "SparksRight", "position": [0.3, 0.15, -0.3],
                 "components": [dict(sparks, direction=[1, 0.6, -0.6], seed=11)]}]})

    write_gallery()
    summary()


def write_gallery():
    # Three risers of three figures behind two rows of boards, framed for the
    # game's portrait window.
    floor = {"parts": [box((24, 0.2, 40), (0, -0.1, 8), "#5E6A7A"),
                       box((24, 1.2, 30), (0, 0.6, 21), "#566172"),
                       box((24, 1.2, 30), (0, 1.8, 25), "#4E5868"),
                       box((24, 0.04, 0.3), (0, 1.22, 6.2), "#F2C230"),
                       box((24, 0.04, 0.3), (0, 2.42, 10.2), "#F2C230")]}
    write("characters/models/gallery/floor.json", floor)
    figures = [{"template": "characters/" + c[1]} for c in CHARACTERS]
    figures.append({"template": "characters/chaser"})
    placed = []
    for i, f in enumerate(figures):
        row, col = divmod(i, 3)
        placed.append(dict(f, position=[-3 + 3 * col, 1.2 * row, 3.5 + 4 * row], rotation=[0, 180, 0]))
    boards = []
    for i, b in enumerate(BOARDS):
        row, col = divmod(i, 5)
        boards.append({"template": "hoverboards/" + b[1],
                       "position": [-3.3 + 1.65 * col, 0.1 + 1.1 * row, -2.8 + 1.4 * row], "rotation": [-62, 0, 0],
                       "scale": [0.9, 0.9, 0.9]})
    scene = {"objects": [
        {"name": "GalleryCamera", "position": [0, 8.5, -15], "rotation": [21, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "clear": "color",
                         "backgroundColor": "#9CC8F0", "curved": False, "fog": False}]},
        {"name": "Environment", "components": [{"type": "SceneEnvironment", "fog": False,
                                                "sunAngles": [50, -30, 0]}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "model": "characters/gallery/floor"}]},
        {"name": "Registry", "components": [{"type": "ListCharacterUse",
                                             "listHeroUse": [{"template": "characters/" + c[1]} for c in CHARACTERS],
                                             "listSkisUse": [{"template": "hoverboards/" + b[1]} for b in BOARDS]}]},
        {"name": "Gallery", "components": [{"type": "GalleryClip"}], "children": placed},
        {"name": "Boards", "children": boards},
        {"name": "PoliceCar", "template": "characters/police_car", "position": [3.0, 2.4, 12.5],
         "rotation": [0, 200, 0], "scale": [0.8, 0.8, 0.8]},
    ]}
    write("scenes/gallery.json", scene)


def summary():
    print("clip                      authored  speed  seconds")
    for n in sorted(REAL):
        length, speed = REAL[n]
        print("%-24s %8.2f %6.2f %8.2f" % (n, length, speed, length / speed))


if __name__ == "__main__":
    main()
