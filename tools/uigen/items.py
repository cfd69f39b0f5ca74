import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

DARK = "#5B3A1E"      # text on cream cards
SOFT = "#8C6A4A"
CARD = "#FFF4DC"

def left_rect(x, y, w, h, pivot=(0, 0.5)):
    # from the item's left edge, y from its centre
    return rect((0, 0.5), pivot=pivot, size=(w, h), pos=(x, y))

def right_rect(x, y, w, h, pivot=(1, 0.5)):
    return rect((1, 0.5), pivot=pivot, size=(w, h), pos=(x, y))

def price_button(name, sprite, label_text, icon, w=200, h=90, pos=(-15, 28), guide_node=True, y_label=True):
    kids = [node("None", stretch(), image("button_grey", color="#9A9A9AF0", sliced=True), active=False)]
    if y_label:
        kids.append(label("label", rect((0.5, 1), pivot=(0.5, 1), size=(w - 20, 30), pos=(0, -6)), label_text, 22, "#FFFFFFE6", bold=True))
    kids.append(node("icon", rect((0.5, 0), size=(34, 34), pos=(-62, 28)), image(icon)))
    kids.append(label("txtCount", rect((0.5, 0), size=(w - 84, 44), pos=(24, 28)), "0", 32, "#FFFFFF", bold=True))
    if guide_node:
        kids.append(guide_below(h))
    return node(name, right_rect(pos[0], pos[1], w, h), image(sprite, raycast=True, sliced=True), button(), children=kids)

def ad_button(w=200, h=56, pos=(-15, -50)):
    return node("btnAds", right_rect(pos[0], pos[1], w, h), image("button_blue", raycast=True, sliced=True), button(),
                children=[node("icon", rect((0, 0.5), size=(40, 40), pos=(32, 0)), image("icon_ad")),
                          label("txtCount", rect((0.5, 0.5), size=(w - 60, 44), pos=(22, 0)), "LV+1", 26, "#FFFFFF", bold=True)],
                active=False)

def card_root(name, h, comps=()):
    return {"name": name, "layer": "UI",
            "components": [rect((0, 1), (0, 1), pivot=(0.5, 1), size=(690, h)),
                           image("panel_round", color=CARD, raycast=True, sliced=True)] + list(comps)}

# --- chicken ---------------------------------------------------------------------------
H = 180
chicken = card_root("ChickenItem", H)
chicken["children"] = [
    node("iconBg", left_rect(18, 0, 136, 136), image("circle", color="#FFE2A8"),
         children=[node("model", rect(size=(120, 120))),
                   node("icon", rect(size=(112, 112)), image("icon_chicken_1")),
                   node("typeBg", rect((0, 1), size=(48, 48), pos=(12, -12)), image("circle", color="#F08A24")),
                   label("type", rect((0, 1), size=(48, 48), pos=(12, -12)), "1", 26, "#FFFFFF", bold=True)]),
    label("txtLevel", left_rect(170, 56, 150, 44), "LV 0", 32, DARK, "MiddleLeft", bold=True),
    node("fillBg", left_rect(170, 16, 270, 24), image("panel_round", color="#E3CFAE", sliced=True),
         children=[node("fill", stretch(3, 3, 3, 3), image("panel_round", color="#7CCB52", sliced=True, fill="Horizontal", amount=0)),
                   node("stars", rect((1, 0.5), pivot=(1, 0.5), size=(130, 30), pos=(0, 34)),
                        children=[node("s%d" % i, rect((0, 0.5), size=(30, 30), pos=(16 + i * 32, 0)),
                                       image("star", color="#D9C7A5"),
                                       children=[node("on", stretch(), image("star", color="#FFC400"), active=False)])
                                  for i in range(4)])]),
    node("eggIcon", left_rect(170, -22, 30, 30), image("icon_egg")),
    label("txt", left_rect(206, -22, 240, 36), "0/egg", 26, DARK, "MiddleLeft"),
    node("speedIcon", left_rect(170, -56, 30, 30), image("icon_clock")),
    label("txt2", left_rect(206, -56, 240, 36), "0.00/s", 26, DARK, "MiddleLeft"),
    label("txtTip", left_rect(170, -80, 270, 26), "Auto egg laying...", 18, SOFT, "MiddleLeft"),
    label("txtTip2", left_rect(320, 56, 120, 40), "LV 0", 24, SOFT, "MiddleLeft", active=False),
    price_button("btnUpgrade", "button_green", "UPGRADE", "coin_02", pos=(-15, 30)),
    ad_button(pos=(-15, -52)),
]
save('../Prefab/UI/ChickenItem.json', chicken)

# --- worker ----------------------------------------------------------------------------
worker = card_root("WorkerItem", H)
# Drawn in this order: what the lock hides comes before the lock panel, the portrait and the name
# after it, so a locked worker still shows who it is.
worker["children"] = [
    node("iconBg", left_rect(18, 0, 136, 136), image("circle", color="#D6ECFF")),
    label("txtLevel", left_rect(350, 54, 110, 44), "LV 1", 28, SOFT, "MiddleLeft", bold=True),
    label("txt", left_rect(170, 0, 300, 70), "1x speed +4 capacity", 24, DARK, "MiddleLeft", wrap=True),
    price_button("btnUpgrade", "button_green", "UPGRADE", "coin_02", pos=(-15, 30), guide_node=False),
    ad_button(pos=(-15, -52)),
    node("unactive", stretch(), image("panel_round", color="#D8CCB6", raycast=True, sliced=True), children=[
        node("Image", left_rect(170, -28, 290, 70), image("panel_round", color="#6B5A48", sliced=True), children=[
            node("lock", rect((0, 0.5), size=(40, 40), pos=(32, 0)), image("icon_lock")),
            label("txt", rect((0, 0.5), pivot=(0, 0.5), size=(230, 60), pos=(58, 0)), "Level 1 Unlock", 26, "#FFFFFF", "MiddleLeft", bold=True)]),
        price_button("btnUnlock", "button_yellow", "HIRE", "coin_02", h=110, pos=(-15, 0)),
    ]),
    node("icon", left_rect(30, 0, 112, 112), image("icon_worker_0")),
    label("name", left_rect(170, 54, 180, 44), "Worker", 32, DARK, "MiddleLeft", bold=True),
]
save('../Prefab/UI/WorkerItem.json', worker)

# --- research --------------------------------------------------------------------------
research = card_root("ResearchItem", H)
research["children"] = [
    node("iconBg", left_rect(18, 0, 136, 136), image("circle", color="#E4F5D4")),
    node("icon", left_rect(30, 0, 112, 112), image("icon_research_feed")),
    label("name", left_rect(170, 54, 300, 44), "Research", 30, DARK, "MiddleLeft", bold=True),
    label("txtLevel", left_rect(170, 10, 150, 40), "LV 1", 28, SOFT, "MiddleLeft", bold=True),
    label("txt", left_rect(170, -40, 300, 50), "+0%", 26, "#3E8A2A", "MiddleLeft", bold=True),
    price_button("btnUpgrade", "button_green", "UPGRADE", "coin_02", pos=(-15, 30), guide_node=False),
    ad_button(pos=(-15, -52)),
]
save('../Prefab/UI/ResearchItem.json', research)

# --- experience label ------------------------------------------------------------------
save('../Prefab/UI/AddExp.json', node("AddExp", rect(size=(190, 52)),
    image("panel_round", color="#2B1B0ECC", sliced=True), {"type": "CanvasGroup", "blocksRaycasts": False}, children=[
    node("txtExp", stretch(), text("EXP +0", 30, "#FFE94A", bold=True),
         {"type": "Animator", "states": [{"name": "expPlay", "length": 1.0}], "defaultState": "expPlay"})]))
