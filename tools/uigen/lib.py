import json, os
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'ui')

def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    amax = amax or amin
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}

def stretch(l=0, r=0, t=0, b=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(l + r), -(t + b)], "anchoredPosition": [(l - r) / 2, (b - t) / 2]}

# anchored to a side: ('top', height) etc.
def top_strip(height, y=0, l=0, r=0):
    return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "sizeDelta": [-(l + r), height], "anchoredPosition": [(l - r) / 2, y]}

def bottom_strip(height, y=0, l=0, r=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
            "sizeDelta": [-(l + r), height], "anchoredPosition": [(l - r) / 2, y]}

def image(sprite="", color=None, raycast=False, sliced=False, fill=None, origin=0, amount=1.0):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite: c["sprite"] = sprite
    if color is not None: c["color"] = color
    if sliced: c["imageType"] = "Sliced"
    if fill:
        c["fillMethod"] = fill
        c["fillOrigin"] = origin
        c["fillAmount"] = amount
    return c

def text(s="", size=28, color="#FFFFFF", align="MiddleCenter", bold=False, wrap=False):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align,
            "bold": bold, "wrap": wrap, "raycastTarget": False}

def button(transition="Scale"):
    return {"type": "Button", "transition": transition}

def node(name, rt, *comps, children=(), active=True):
    n = {"name": name, "layer": "UI", "components": [rt] + [c for c in comps if c]}
    if not active: n["active"] = False
    if children: n["children"] = list(children)
    return n

def label(name, rt, s, size=28, color="#FFFFFF", align="MiddleCenter", bold=False, active=True, wrap=False):
    return node(name, rt, text(s, size, color, align, bold, wrap), active=active)

def save(rel, obj):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write('\n')

def window(name, info, children, extra=()):
    comps = [stretch(), {"type": name}, dict({"type": "WindowInfo"}, **info), {"type": "CanvasGroup"}]
    comps += list(extra)
    return {"name": "Win_" + name, "layer": "UI", "components": comps, "children": list(children)}

# A pointing hand over a control: shown by the guide. Sits above its parent's top edge.
def guide(name="Guide", pos=(0, 40), active=False, rot=0):
    n = node(name, rect(size=(96, 96), pos=pos), image("guide_hand", raycast=False), active=active)
    if rot:
        n["rotation"] = [0, 0, rot]
    return n

# A pointer under a control of height h, its fingertip just inside the control's bottom edge.
def guide_below(h, dx=40):
    return guide(pos=(dx, -h / 2 - 30))

# A pointer above a control of height h, turned to point down at it.
def guide_above(h, dx=0):
    return guide(pos=(dx, h / 2 + 30), rot=180)
