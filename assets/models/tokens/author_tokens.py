#!/usr/bin/env python3
"""Writes the mission tokens and the challenge letters: the models here and a
template per model under templates/world/tokens/ (what the resource holder's
listMissions and listChallenge name).

A letter is its 5x7 dot pattern in glowing cubes, 0.3 m a dot, standing
about a runner's height on the lane so it reads from the camera two segments
ahead; the four tokens are simple shapes in four colours the eye tells apart
at speed (gold cup, blue star, green gem, red bolt).
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATES = os.path.join(HERE, "..", "..", "templates", "tokens")
DOT = 0.3
BASE = 0.9  # height of the pattern's bottom row above the road

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
}

TOKENS = [
    ("cup", "#FFC83D", ["01110", "11111", "11111", "01110", "00100", "00100", "01110"]),
    ("star", "#4FC3F7", ["00100", "00100", "11111", "01110", "01110", "11011", "10001"]),
    ("gem", "#66BB6A", ["01110", "11111", "11111", "01110", "01110", "00100", "00100"]),
    ("bolt", "#EF5350", ["00011", "00110", "01100", "11111", "00110", "01100", "11000"]),
]


def dots(pattern, color):
    parts = []
    for row, line in enumerate(pattern):
        for col, bit in enumerate(line):
            if bit == "1":
                x = (col - 2) * DOT
                y = BASE + (6 - row) * DOT
                parts.append({"shape": "box", "size": [DOT * 0.9, DOT * 0.9, DOT * 0.9],
                              "position": [round(x, 3), round(y, 3), 0], "color": color})
    return {"material": "glow", "parts": parts}


def write(path, tree):
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")


def model_and_template(name, pattern, color):
    write(os.path.join(HERE, name + ".json"), dots(pattern, color))
    write(os.path.join(TEMPLATES, name + ".json"),
          {"name": name, "components": [{"type": "MeshRenderer", "model": "tokens/" + name}]})


if __name__ == "__main__":
    os.makedirs(TEMPLATES, exist_ok=True)
    for letter, pattern in FONT.items():
        model_and_template("letter_" + letter, pattern, "#FFEB04")
    for name, color, pattern in TOKENS:
        model_and_template("token_" + name, pattern, color)
