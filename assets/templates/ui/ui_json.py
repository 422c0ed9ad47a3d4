"""The pieces every dialog-authoring script below this folder builds its
object trees from: a rect transform, a full stretch, and the file writer,
so that every template is written the same way. A script imports it with
its parent folder on the path (see any author_*.py beside a template)."""
import json


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0)):
    """Fills the parent, less `inset` (negative: inside the parent's edges)."""
    return rect((0, 0), (1, 1), (0, 0), inset)


def write_json(path, tree):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1, ensure_ascii=False)
        f.write("\n")
