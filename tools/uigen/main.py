import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

DARK = "#5B3A1E"

def pill(name, rt, color="#00000066", children=(), comps=()):
    return node(name, rt, image("panel_round", color=color, sliced=True), *comps, children=children)

def round_button(name, rt, sprite, icon, caption, children=()):
    kids = [node("icon", rect((0.5, 0.5), size=(84, 84), pos=(0, 12)), image(icon)),
            label("label", rect((0.5, 0), size=(150, 36), pos=(0, 22)), caption, 24, "#FFFFFF", bold=True)]
    return node(name, rt, image(sprite, raycast=True, sliced=True), button(), children=kids + list(children))

# --- top bar ---------------------------------------------------------------------------
top = window("TopDataWindow", {"windowType": "Normal", "animType": "None", "closeAnimType": "None",
                               "IsMainWindow": True, "group": -1}, [
    node("Root", stretch(), children=[
        node("up", top_strip(104, y=-8), children=[
            node("BG", stretch(), children=[
                pill("Coin", rect((0, 0.5), pivot=(0, 0.5), size=(250, 68), pos=(238, 0)), children=[
                    node("imgIcon", rect((0, 0.5), size=(60, 60), pos=(30, 0)), image("coin_02")),
                    label("Text", rect((0, 0.5), pivot=(0, 0.5), size=(180, 56), pos=(62, 0)), "0", 34, "#FFFFFF", "MiddleCenter", bold=True)]),
                pill("Diamond", rect((0, 0.5), pivot=(0, 0.5), size=(170, 68), pos=(500, 0)), children=[
                    node("imgIcon", rect((0, 0.5), size=(56, 56), pos=(30, 0)), image("diamond_11")),
                    label("Text", rect((0, 0.5), pivot=(0, 0.5), size=(104, 56), pos=(60, 0)), "0", 34, "#FFFFFF", "MiddleCenter", bold=True)]),
            ]),
            node("btnLevel", rect((0, 0.5), pivot=(0, 0.5), size=(212, 76), pos=(14, 0)),
                 image("panel_round", color="#2F6FB5", raycast=True, sliced=True), button(),
                 {"type": "Animator", "keepStateOnDisable": True,
                  "parameters": [{"name": "CanUp", "type": "bool", "default": False}],
                  "states": ["Idle", {"name": "CanUp", "length": 0.8, "loop": True}], "defaultState": "Idle",
                  "transitions": [{"from": "Idle", "to": "CanUp", "conditions": [{"parameter": "CanUp", "equals": True}]},
                                  {"from": "CanUp", "to": "Idle", "conditions": [{"parameter": "CanUp", "equals": False}]}]},
                 children=[
                     node("LevelFill", stretch(5, 5, 5, 5), image("panel_round", color="#56C2FF", sliced=True, fill="Horizontal", amount=0)),
                     label("txt", stretch(4, 4, 2, 2), "LEVEL 1", 30, "#FFFFFF", bold=True),
                     guide_below(76, dx=60)]),
            node("btnSetting", rect((1, 0.5), size=(64, 64), pos=(-44, 0)), image("icon_setting", raycast=True), button()),
            node("btnClose", rect((1, 0.5), size=(64, 64), pos=(-44, -80)), image("icon_close", raycast=True), button(), active=False),
        ])])])
save('Win_TopDataWindow.json', top)

# --- main window -----------------------------------------------------------------------
def tab(i, caption, icon, on=False):
    name = "Button" if i == 0 else "Button (%d)" % i
    kids = [node("Checkmark", stretch(), image("panel_round", color="#FFC94A", sliced=True)),
            node("icon", rect((0.5, 0.5), size=(56, 56), pos=(0, 14)), image(icon)),
            label("label", rect((0.5, 0), size=(160, 32), pos=(0, 18)), caption, 24, DARK, bold=True)]
    if i == 2:
        kids.append(guide_above(96))
    return node(name, rect((0, 0.5), pivot=(0, 0.5), size=(164, 96), pos=(12 + i * 172, 0)),
                image("panel_round", color="#E8D3AE", raycast=True, sliced=True),
                {"type": "Toggle", "group": "..", "graphic": "Checkmark", "isOn": on, "transition": "Scale"},
                children=kids)

def list_page(name, extra=()):
    return node(name, stretch(20, 20, 0, 0), image(color=[0, 0, 0, 0], raycast=True),
                {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport",
                 "horizontal": False, "vertical": True, "movementType": "Elastic"},
                children=[node("Viewport", stretch(0, 0, 0, 0), {"type": "RectMask"}, children=[
                    node("top", top_strip(2)),
                    node("Content", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                     "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                         {"type": "VerticalLayoutGroup", "padding": [0, 0, 8, 16], "spacing": 12,
                          "controlChildCrossSize": True, "fitContent": True, "childAlignment": "UpperCenter"})])] + list(extra),
                active=False)

PANEL_H = 900
chicken_page = list_page("Chicken")
# the level-count switch sits in the page's header strip above the list
chicken_page["components"][0] = stretch(20, 20, 64, 0)
chicken_page["children"].append(
    node("btnLevelCount", rect((1, 1), pivot=(1, 0), size=(150, 56), pos=(0, 4)),
         image("button_blue", raycast=True, sliced=True), button(),
         children=[label("txt", stretch(), "x1", 28, "#FFFFFF", bold=True)]))
chicken_page["children"].append(
    label("hint", rect((0, 1), pivot=(0, 0), size=(400, 56), pos=(4, 4)), "Levels per tap", 24, DARK, "MiddleLeft"))

coop_page = node("Coop", stretch(20, 20, 0, 0), {"type": "CoopItem"}, children=[
    node("BG", top_strip(420, y=-16), image("panel_round", color="#FFF4DC", sliced=True), children=[
        node("icon", rect((0.5, 1), size=(180, 180), pos=(0, -110)), image("icon_coop")),
        label("txtLevel", rect((0.5, 1), size=(600, 56), pos=(0, -232)), "Level 1", 40, DARK, bold=True),
        node("fillBg", rect((0.5, 1), size=(520, 28), pos=(0, -282)), image("panel_round", color="#E3CFAE", sliced=True),
             children=[node("fill", stretch(3, 3, 3, 3), image("panel_round", color="#7CCB52", sliced=True, fill="Horizontal", amount=0))]),
        label("txtChickenCapacity", rect((0.5, 1), size=(600, 44), pos=(0, -334)), "+8 Chicken Capacity", 30, DARK),
        label("txtEggCapacity", rect((0.5, 1), size=(600, 44), pos=(0, -380)), "+100 Egg Capacity", 30, DARK),
    ]),
    node("btnUpgrade", rect((0.5, 1), size=(300, 110), pos=(0, -520)), image("button_green", raycast=True, sliced=True), button(),
         children=[node("None", stretch(), image("button_grey", color="#9A9A9AF0", sliced=True), active=False),
                   label("label", rect((0.5, 1), pivot=(0.5, 1), size=(280, 34), pos=(0, -8)), "UPGRADE COOP", 24, "#FFFFFFE6", bold=True),
                   node("icon", rect((0.5, 0), size=(40, 40), pos=(-70, 32)), image("diamond_11")),
                   label("txtCount", rect((0.5, 0), size=(200, 50), pos=(24, 32)), "5", 36, "#FFFFFF", bold=True)]),
], active=False)

down = node("Down", stretch(), children=[
    node("Mask", stretch(-200, -200, 118, -200), image(color=[0, 0, 0, 0.45], raycast=True), button("None")),
    node("Panel", bottom_strip(PANEL_H), image("panel_round", color="#F7E4C0", raycast=True, sliced=True), children=[
        node("header", top_strip(8, y=0), image(color="#E0B97A"))]),
    node("pagination", bottom_strip(110, y=PANEL_H - 120), {"type": "ToggleGroup", "allowSwitchOff": False}, children=[
        tab(0, "Chickens", "icon_chicken_1", True), tab(1, "Coop", "icon_coop"),
        tab(2, "Workers", "icon_worker_0"), tab(3, "Research", "icon_research_feed")]),
    node("close", rect((1, 0), size=(84, 84), pos=(-38, PANEL_H + 6)), children=[
        node("btnClose", stretch(), image("circle", color="#E8574A", raycast=True), button(),
             children=[node("x", rect(size=(44, 44)), image("icon_close"))])]),
    node("Upgrades", bottom_strip(PANEL_H - 140, y=10), children=[
        chicken_page, coop_page, list_page("Worker"), list_page("Research")]),
])

buttons = node("Buttons", bottom_strip(230, y=10), children=[
    round_button("BtnUpgrade", rect((0.5, 0), pivot=(0.5, 0), size=(160, 160), pos=(-262, 20)), "button_blue", "icon_upgrade", "Upgrade",
                 children=[guide_above(160)]),
    node("BtnEgg", rect((0.5, 0), pivot=(0.5, 0), size=(280, 210), pos=(0, 10)), image("button_yellow", raycast=True, sliced=True), button(), children=[
        node("iconBg", rect((0.5, 1), size=(120, 120), pos=(0, -70)), image("circle", color="#FFF2C2"), children=[
            node("model", rect(size=(116, 116))),
            node("icon", rect(size=(104, 104)), image("icon_chicken_1")),
            node("typeBg", rect((0, 1), size=(44, 44), pos=(6, -6)), image("circle", color="#F08A24")),
            label("type", rect((0, 1), size=(44, 44), pos=(6, -6)), "1", 24, "#FFFFFF", bold=True)]),
        node("coin", rect((0.5, 0), size=(42, 42), pos=(-74, 40)), image("coin_02")),
        label("txtCount", rect((0.5, 0), size=(160, 56), pos=(32, 40)), "0", 38, "#FFFFFF", bold=True),
        node("tip", rect((1, 1), size=(44, 44), pos=(-14, -14)), image("circle", color="#E8333A"), active=False),
        guide_above(210)]),
    round_button("BtnTask", rect((0.5, 0), pivot=(0.5, 0), size=(160, 160), pos=(262, 20)), "button_green", "icon_task", "Tasks",
                 children=[node("tip", rect((1, 1), size=(52, 52), pos=(-10, -10)), image("circle", color="#E8333A"),
                                children=[label("Text", stretch(), "0", 28, "#FFFFFF", bold=True)], active=False)]),
])

def boost(name, icon, color):
    return pill(name, rect((0, 1), pivot=(0, 1), size=(190, 60), pos=(0, 0 if name == "AutoCollect" else -70)), color=color,
                children=[node("icon", rect((0, 0.5), size=(48, 48), pos=(30, 0)), image(icon)),
                          label("Text", rect((0, 0.5), pivot=(0, 0.5), size=(124, 50), pos=(60, 0)), "00:00", 30, "#FFFFFF", bold=True)])

topArea = node("Top", top_strip(260, y=-176), children=[
    pill("ChickenCapacity", rect((0, 1), pivot=(0, 1), size=(190, 64), pos=(14, 0)), children=[
        node("icon", rect((0, 0.5), size=(52, 52), pos=(32, 0)), image("icon_chicken_1")),
        label("Text", rect((0, 0.5), pivot=(0, 0.5), size=(126, 52), pos=(60, 0)), "0/8", 32, "#FFFFFF", bold=True)]),
    node("FillChicken", rect((0.5, 1), pivot=(0.5, 1), size=(330, 64), pos=(-14, 0)), children=[
        node("FillBg", stretch(34, 34, 10, 10), image("panel_round", color="#00000066", sliced=True), children=[
            node("Fill", stretch(3, 3, 3, 3), image("panel_round", color="#FFC83D", sliced=True, fill="Horizontal", amount=0)),
            label("Text", stretch(), "0%", 28, "#FFFFFF", bold=True),
            node("Badge1", rect((0, 0.5), size=(64, 64), pos=(-6, 0)), image("circle", color="#F08A24")),
            label("Text (1)", rect((0, 0.5), size=(64, 64), pos=(-6, 0)), "1", 30, "#FFFFFF", bold=True),
            node("Badge2", rect((1, 0.5), size=(64, 64), pos=(6, 0)), image("circle", color="#9A7DE0")),
            label("Text (2)", rect((1, 0.5), size=(64, 64), pos=(6, 0)), "2", 30, "#FFFFFF", bold=True),
        ])]),
    node("BtnSpin", rect((1, 1), pivot=(1, 1), size=(104, 104), pos=(-14, 0)), image("circle", color="#FF8A3D", raycast=True), button(),
         children=[node("icon", rect(size=(80, 80)), image("icon_spin")),
                   label("label", rect((0.5, 0), size=(120, 30), pos=(0, -8)), "Spin", 22, "#FFFFFF", bold=True)]),
    node("BtnShop", rect((1, 1), pivot=(1, 1), size=(104, 104), pos=(-14, -122)), image("circle", color="#3DA5FF", raycast=True), button(),
         children=[node("icon", rect(size=(80, 80)), image("icon_shop")),
                   label("label", rect((0.5, 0), size=(120, 30), pos=(0, -8)), "Shop", 22, "#FFFFFF", bold=True)]),
    node("LeftPanel", rect((0, 1), pivot=(0, 1), size=(200, 150), pos=(14, -80)), children=[
        node("TimeProgress", stretch(), children=[
            boost("AutoCollect", "icon_auto_collect", "#2E9E5BCC"),
            boost("Boost", "icon_double_exp", "#7A4FD0CC")])]),
])

flyPos = node("FlyPos", stretch(), children=[
    node("p%d" % i, rect((0, 1), size=(10, 10), pos=p)) for i, p in
    enumerate([(-120, -420), (200, -520), (420, -380), (620, -560), (880, -470)])])

btnFly = node("BtnFly", rect((0, 1), size=(130, 130), pos=(-120, -420)), image("circle", color="#FFFFFF00", raycast=True), button(), children=[
    node("fly", stretch(), children=[
        node("balloon", rect(size=(130, 130)), image("circle", color="#FFFFFFCC")),
        node("Bonus_1", rect(size=(96, 96)), image("icon_auto_collect")),
        node("Bonus_2", rect(size=(96, 96)), image("icon_double_exp")),
        node("Bonus_3", rect(size=(96, 96)), image("coin_02"))])], active=False)

control_guide = node("controlGuide", rect((0.5, 0.5), size=(600, 220), pos=(0, -80)), active=False, children=[
    node("hand", rect(size=(110, 110), pos=(-120, 20)), image("guide_hand")),
    node("trail", rect(size=(320, 12), pos=(40, 60)), image("panel_round", color="#FFFFFFAA", sliced=True)),
    pill("tipBg", rect((0.5, 0), size=(520, 64), pos=(0, 0)), color="#00000088", children=[
        label("tip", stretch(), "Slide over the eggs to collect them!", 28, "#FFFFFF", bold=True)])])

merge_guide = node("Guide", rect((0.5, 0.5), size=(110, 110)), image("guide_hand"), active=False)

main = window("MainWindow", {"windowType": "Normal", "animType": "None", "closeAnimType": "None",
                             "IsMainWindow": True, "group": -1}, [
    node("Root", stretch(), children=[
        node("BG", stretch(), children=[buttons]),
        topArea, control_guide, merge_guide, flyPos, btnFly, down])])
save('Win_MainWindow.json', main)
