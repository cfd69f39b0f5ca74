import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

# The settings and the diamond shop: modal pop-ups in the look of the rating window.
DARK = "#5B3A1E"
MODAL = {"windowType": "Modal", "animType": "ScaleAndAlpha", "closeAnimType": "ScaleAndAlpha",
         "animTime": 0.25, "mask": True, "closeOnEmpty": True, "IsMainWindow": False, "group": 0}

def header(caption):
    return node("header", rect((0.5, 1), size=(460, 100), pos=(0, 6)), image("button_orange", sliced=True),
                children=[label("txt", rect(size=(440, 90)), caption, 50, "#FFFFFF", bold=True)])

def close_button(w, h):
    return node("btnClose", rect((1, 1), size=(84, 84), pos=(-20, -20)), image("circle", color="#E8574A", raycast=True), button(),
                children=[node("x", rect(size=(44, 44)), image("icon_close"))])

def wide_button(name, rt, sprite, caption, size=34):
    return node(name, rt, image(sprite, raycast=True, sliced=True), button(),
                children=[label("txt", stretch(10, 10, 4, 4), caption, size, "#FFFFFF", bold=True)])

def switch_row(name, y, caption, icon):
    return node(name, rect(size=(540, 100), pos=(0, y)), image("panel_round", color="#F3DFBD", sliced=True), children=[
        node("icon", rect((0, 0.5), size=(64, 64), pos=(50, 0)), image(icon)),
        label("label", rect((0, 0.5), pivot=(0, 0.5), size=(250, 70), pos=(96, 0)), caption, 36, DARK, "MiddleLeft", bold=True),
        wide_button("btn", rect((1, 0.5), pivot=(1, 0.5), size=(170, 76), pos=(-16, 0)), "button_green", "On")])

def choice(name, x, caption):
    return node(name, rect(size=(250, 84), pos=(x, 0)), image("button_blue", raycast=True, sliced=True), button(), children=[
        node("Selected", stretch(-6, -6, -6, -6), image("panel_outline", color="#FFC83D", sliced=True), active=False),
        label("txt", stretch(8, 8, 4, 4), caption, 34, "#FFFFFF", bold=True)])

settings = window("SettingsWindow", MODAL, [
    node("Root", stretch(), children=[
        node("BG", rect(size=(620, 860), pos=(0, 20)), image("panel_cream", raycast=True, sliced=True), children=[
            header("Settings"),
            switch_row("Sound", 250, "Sound", "icon_bonus_coin"),
            switch_row("Music", 130, "Music", "icon_star"),
            label("txtLanguage", rect(size=(540, 56), pos=(0, 30)), "Language", 32, DARK, bold=True),
            node("Language", rect(size=(540, 90), pos=(0, -50)), children=[
                choice("btnEnglish", -135, "English"), choice("btnChinese", 135, "中文")]),
            wide_button("btnStartOver", rect(size=(360, 100), pos=(0, -250)), "button_red", "Start over", 36),
            close_button(620, 860)]),
        node("Confirm", stretch(), image(color=[0, 0, 0, 0.55], raycast=True), active=False, children=[
            node("BG", rect(size=(600, 460)), image("panel_cream", raycast=True, sliced=True), children=[
                label("txt", rect(size=(540, 200), pos=(0, 80)), "Start over? The farm and all progress will be lost.", 36, DARK, bold=True, wrap=True),
                wide_button("btnNo", rect(size=(250, 100), pos=(-140, -130)), "button_green", "Keep playing", 30),
                wide_button("btnYes", rect(size=(250, 100), pos=(140, -130)), "button_red", "Yes, start over", 30)])]),
    ])])
save('Win_SettingsWindow.json', settings)

# --- diamond shop: one row per offer, filled by the window in the shop's order ---------------
def offer_row(i):
    return node("Item%d" % i, rect(size=(560, 130), pos=(0, 200 - i * 145)), image("panel_round", color="#F3DFBD", sliced=True), children=[
        node("iconBg", rect((0, 0.5), size=(100, 100), pos=(64, 0)), image("circle", color="#FFE2A8")),
        node("icon", rect((0, 0.5), size=(84, 84), pos=(64, 0)), image("icon_gift")),
        label("title", rect((0, 0.5), pivot=(0, 0.5), size=(250, 46), pos=(124, 26)), "Gift box", 32, DARK, "MiddleLeft", bold=True),
        label("desc", rect((0, 0.5), pivot=(0, 0.5), size=(250, 60), pos=(124, -24)), "", 24, "#8C6A4A", "MiddleLeft", wrap=True),
        node("btnBuy", rect((1, 0.5), pivot=(1, 0.5), size=(160, 90), pos=(-14, 0)), image("button_green", raycast=True, sliced=True), button(), children=[
            node("None", stretch(), image("button_grey", color="#9A9A9AF0", sliced=True), active=False),
            node("icon", rect((0.5, 0.5), size=(40, 40), pos=(-44, 0)), image("diamond_11")),
            label("txtCount", rect((0.5, 0.5), size=(90, 50), pos=(20, 0)), "0", 34, "#FFFFFF", bold=True)])])

shop = window("ShopWindow", MODAL, [
    node("Root", stretch(), children=[
        node("BG", rect(size=(620, 860), pos=(0, 20)), image("panel_cream", raycast=True, sliced=True), children=[
            header("Shop"),
            node("Items", stretch(), children=[offer_row(i) for i in range(4)]),
            close_button(620, 860)])])])
save('Win_ShopWindow.json', shop)
