import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

save('UIRootTwoD.json', {
    "name": "UIRootTwoD", "layer": "UI",
    "components": [{"type": "UIRootTwoD", "normalCanvas": "Normal", "modalCanvas": "Modal",
                    "tipCanvas": "Tips", "systemCanvas": "System"}],
    "children": [
        {"name": n, "layer": "UI", "components": [
            {"type": "RectTransform"},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
             "referenceResolution": [750, 1334], "matchWidthOrHeight": 0.5},
            {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": o}]}
        for n, o in (("Normal", 0), ("Modal", 10), ("Tips", 20), ("System", 30))]})

# Dims everything under a pop-up and swallows taps meant for it.
save('Prefab/WindowMask.json', node("WindowMask", stretch(-200, -200, -200, -200),
                                    image(color=[0, 0, 0, 0.62], raycast=True)))
# Invisible, behind a window's content: a tap on the empty area closes the window.
save('Prefab/WindowClose.json', node("WindowClose", stretch(), image(color=[0, 0, 0, 0], raycast=True),
                                     button("None")))

save('Win_LoadingWindow.json', window("LoadingWindow",
    {"windowType": "System", "animType": "None", "closeAnimType": "Alpha", "animTime": 0.3},
    [node("BG", stretch(-200, -200, -200, -200), image(color="#7CC6F2", raycast=True)),
     node("Sun", rect(size=(300, 300), pos=(0, 240)), image("sun_round", color="#FFE27A")),
     label("Title", rect(size=(700, 140), pos=(0, 40)), "Hatchery", 96, "#FFFFFF", bold=True),
     label("Tip", rect(size=(700, 60), pos=(0, -70)), "Merge chickens, collect eggs!", 34, "#FFFFFFDD"),
     node("Bar", rect((0.5, 0), size=(480, 36), pos=(0, 220)), image("panel_round", color="#00000055", sliced=True),
          children=[node("Fill", stretch(4, 4, 4, 4), image("panel_round", color="#FFD54A", sliced=True, fill="Horizontal", amount=1.0))]),
     label("Loading", rect((0.5, 0), size=(480, 50), pos=(0, 160)), "Loading...", 30, "#FFFFFF"),
    ]))

save('Win_ControlWindow.json', window("ControlWindow",
    {"windowType": "Normal", "animType": "None", "closeAnimType": "None", "IsMainWindow": True, "group": -1},
    [node("InputProxy", stretch(), image(color=[0, 0, 0, 0], raycast=True))]))
