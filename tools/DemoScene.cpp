/*
 * Fills an engine world with one of five demo scenes, picked by options.kind. The synthetic and
 * squares scenes need no scene asset: small helpers return nested JSON descriptions of objects,
 * which are joined under one root and handed to InstantiateJson in one go. The farm and lineup
 * scenes instantiate assets by path instead and place them afterwards. Random places come from the
 * world's own generator, so the order of the draws is part of the result. Each builder returns the
 * number of objects in the world, or 0 when the farm asset cannot be loaded.
 */
#include "DemoScene.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"

namespace tools {

using nlohmann::json;

namespace {

// Describes an object with a single MeshRenderer. Nothing is created yet: the result is plain JSON
// that callers may still change, as they do to add a rotation, before it goes into a scene.
json Shape(const std::string& name, const std::string& mesh, json position, json scale, json color,
           json extra = json::object()) {
    json renderer = {{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", std::move(color)}};
    // Keys in extra are written last and so win over the type, mesh and color set above. A null
    // extra, which is what the beak of the chicken passes with {}, has no items and adds nothing.
    for (auto& [k, v] : extra.items()) renderer[k] = v;
    return {{"name", name},
            {"position", std::move(position)},
            {"scale", std::move(scale)},
            {"components", json::array({renderer})}};
}

// The warm light from above both scenes of shapes use.
json Sun() {
    return json::parse(R"({"name": "Sun", "rotation": [52, 12, 0],
        "components": [{"type": "Light", "color": [1, 0.96, 0.88, 1], "intensity": 1.05,
                        "ambient": [0.55, 0.59, 0.68, 1]}]})");
}

// The scene's main camera, looking from position with the turn rotation.
json MainCamera(const char* name, const json& position, const json& rotation, float fieldOfView,
                float farClip, const json& background) {
    // json::array is spelled out because bare braces around a single object can be read as that
    // object itself, and components has to be a list.
    return {{"name", name},
            {"tag", "MainCamera"},
            {"position", position},
            {"rotation", rotation},
            {"components", json::array({{{"type", "Camera"},
                                         {"fieldOfView", fieldOfView},
                                         {"nearClipPlane", 0.5},
                                         {"farClipPlane", farClip},
                                         {"backgroundColor", background}}})}};
}

// A black plane at 30 percent opacity, lying flat just above the origin of its parent. As a child
// it grows with the parent: under a tree of size 1.3 the 2.2 becomes 2.86. It is unlit, so the
// light does not change its tone.
json Shadow(float size) {
    return Shape("shadow", "plane", {0, 0.01, 0}, {size, 1, size}, {0, 0, 0, 0.3},
                 {{"unlit", true}});
}

// Walk is a bool that switches between idle and walking for as long as it holds, while Eat and
// Birth are triggers that break in from any state. Those two states do not loop and hand back to
// chicken_idle at their end, not to the state they interrupted. A chicken fed while Walk is true
// therefore passes through idle before it walks on.
json ChickenAnimator() {
    return json::parse(R"({"type": "Animator", "restPose": "breathe",
        "parameters": [{"name": "Walk", "type": "bool", "pose": "bob"},
                       {"name": "Eat", "type": "trigger"}, {"name": "Birth", "type": "trigger"}],
        "states": [{"name": "chicken_idle", "length": 1.6, "loop": true, "pose": "breathe"},
                   {"name": "chicken_walk", "length": 0.6, "loop": true, "pose": "bob"},
                   {"name": "chicken_eat", "length": 1, "pose": "peck"},
                   {"name": "chicken_birth", "length": 0.8, "pose": "squat"}],
        "defaultState": "chicken_idle",
        "transitions": [{"from": "any", "to": "chicken_birth", "conditions": [{"parameter": "Birth"}]},
                        {"from": "any", "to": "chicken_eat", "conditions": [{"parameter": "Eat"}]},
                        {"from": "chicken_idle", "to": "chicken_walk", "conditions": [{"parameter": "Walk", "equals": true}]},
                        {"from": "chicken_walk", "to": "chicken_idle", "conditions": [{"parameter": "Walk", "equals": false}]},
                        {"from": "chicken_eat", "to": "chicken_idle", "exitTime": 1},
                        {"from": "chicken_birth", "to": "chicken_idle", "exitTime": 1}]})");
}

// Describes one chicken: the animated body, its shadow and a small canvas with a bar and a level.
// The type counts from 0 and must not be negative, as it picks the colour by remainder. Names and
// levels count from 1, so type 0 is "Chicken1" and shows "1".
json Chicken(int type, json position, float yaw) {
    static const json colors[] = {{1, 1, 1, 1},          {0.98, 0.85, 0.55, 1},
                                  {0.72, 0.45, 0.25, 1}, {0.95, 0.62, 0.3, 1},
                                  {0.35, 0.35, 0.38, 1}, {0.6, 0.8, 0.95, 1}};
    // Six colours repeat over the types: type 7 has the colour of type 1.
    json body = colors[type % 6];
    // The Animator sits on this inner object. The shadow and the canvas become its siblings
    // further down, so they stay outside the part that is animated.
    json pose = {
        {"name", "chickenTpose"},
        {"components", json::array({ChickenAnimator()})},
        {"children",
         json::array(
             {Shape("body", "sphere", {0, 0.32, 0}, {0.5, 0.42, 0.56}, body),
              Shape("head", "sphere", {0, 0.58, 0.2}, {0.26, 0.26, 0.26}, body),
              Shape("beak", "cone", {0, 0.57, 0.36}, {0.08, 0.1, 0.08}, {1, 0.7, 0.1, 1}, {}),
              Shape("comb", "box", {0, 0.72, 0.2}, {0.05, 0.1, 0.14}, {0.9, 0.15, 0.15, 1}),
              Shape("tail", "cone", {0, 0.42, -0.26}, {0.18, 0.22, 0.12}, body),
              Shape("legL", "cylinder", {0.08, 0.08, 0}, {0.05, 0.16, 0.05}, {0.95, 0.6, 0.1, 1}),
              Shape("legR", "cylinder", {-0.08, 0.08, 0}, {0.05, 0.16, 0.05},
                    {0.95, 0.6, 0.1, 1})})}};
    // Children are picked by position in the list: 2 is the beak and 4 the tail, so a part
    // inserted before them would be turned instead. The 90 degrees about x lay the beak's cone
    // forward along +z, the side the head is on; the -60 lean the tail up and back.
    pose["children"][2]["rotation"] = {90, 0, 0};
    pose["children"][4]["rotation"] = {-60, 0, 0};
    // The scale of 0.01 turns interface units into world units: the background of 72 by 12 is 0.72
    // by 0.12 in the world. The fill is anchored to all of its parent and 4 units smaller each
    // way, which leaves a rim of 2 on every side.
    json canvas = json::parse(R"({"name": "Canvas", "position": [0, 0.95, 0], "scale": 0.01,
        "components": [{"type": "Canvas", "renderMode": "WorldSpace"},
                       {"type": "RectTransform", "sizeDelta": [100, 40]}],
        "children": [{"name": "bg", "components": [
              {"type": "RectTransform", "sizeDelta": [72, 12]},
              {"type": "Image", "color": [0.1, 0.1, 0.12, 0.75], "sprite": "bar_bg", "imageType": "Sliced"}],
            "children": [{"name": "fill", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]},
              {"type": "Image", "color": [0.45, 0.85, 0.3, 1], "sprite": "bar_fill", "imageType": "Sliced",
               "fillMethod": "Horizontal"}]}]},
          {"name": "TxtLevel", "components": [
              {"type": "RectTransform", "sizeDelta": [80, 30], "anchoredPosition": [0, 24]},
              {"type": "Text", "fontSize": 22, "bold": true, "color": [1, 1, 1, 1]}]}]})");
    // Goes from bg to fill to its second component, the Image; a component put before it in the
    // JSON would shift the index. The amount runs from 0.05 to 0.95 in ten steps, so the bar is
    // never quite empty or full: type 13 gives 0.3 + 0.05 = 0.35.
    canvas["children"][0]["children"][0]["components"][1]["fillAmount"] = (type % 10) / 10.0 + 0.05;
    // The second child is TxtLevel and its second component the Text, which has no text until this
    // line.
    canvas["children"][1]["components"][1]["text"] = std::to_string(type + 1);
    // The position and yaw belong to the outer object, so body, shadow and canvas move and turn
    // together.
    return {{"name", "Chicken" + std::to_string(type + 1)},
            {"position", std::move(position)},
            {"rotation", {0, yaw, 0}},
            {"children", json::array({pose, Shadow(0.7f), canvas})}};
}

// The shell is lifted by half of its 0.26 height, which rests the egg on its own origin; the
// caller can put that at ground level.
json Egg(json position) {
    return {{"name", "Egg"},
            {"position", std::move(position)},
            {"children", json::array({Shape("shell", "sphere", {0, 0.13, 0}, {0.2, 0.26, 0.2},
                                            {0.98, 0.96, 0.9, 1}),
                                      Shadow(0.26f)})}};
}

// The size scales the whole tree about its foot. The three parts overlap in height, the trunk
// reaching into the leaves and the leaves into the top, so no gap opens between them.
json Tree(json position, float size) {
    return {{"name", "Tree"},
            {"position", std::move(position)},
            {"scale", size},
            {"children",
             json::array(
                 {Shape("trunk", "cylinder", {0, 0.6, 0}, {0.3, 1.2, 0.3}, {0.45, 0.3, 0.18, 1}),
                  Shape("leaves", "cone", {0, 1.9, 0}, {1.6, 1.8, 1.6}, {0.2, 0.6, 0.3, 1}),
                  Shape("top", "cone", {0, 2.7, 0}, {1.1, 1.3, 1.1}, {0.25, 0.68, 0.35, 1}),
                  Shadow(2.2f)})}};
}

json Ui() {
    // A 750 x 1334 reference layout like the game's windows.
    return json::parse(R"({"name": "DemoUI",
      "components": [{"type": "Canvas", "sortingOrder": 1}, {"type": "CanvasScaler", "matchWidthOrHeight": 0.5}],
      "children": [
        {"name": "TopBar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-24, 96], "anchoredPosition": [0, -12]},
            {"type": "Image", "sprite": "panel_top", "imageType": "Sliced", "color": [1, 1, 1, 0.92]}],
         "children": [
            {"name": "Coin", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [64, 64], "anchoredPosition": [52, 0]},
                                            {"type": "Image", "sprite": "coin_02"}]},
            {"name": "CoinText", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [200, 60], "anchoredPosition": [92, 0]},
                                            {"type": "Text", "text": "12.5K", "fontSize": 40, "bold": true, "alignment": "MiddleLeft", "color": [0.35, 0.22, 0.1, 1]}]},
            {"name": "Diamond", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [60, 60], "anchoredPosition": [20, 0]},
                                            {"type": "Image", "sprite": "diamond_11"}]},
            {"name": "DiamondText", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0, 0.5], "sizeDelta": [120, 60], "anchoredPosition": [58, 0]},
                                            {"type": "Text", "text": "35", "fontSize": 40, "bold": true, "alignment": "MiddleLeft", "color": [0.35, 0.22, 0.1, 1]}]},
            {"name": "Level", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [150, 64], "anchoredPosition": [-95, 0]},
                                            {"type": "Image", "sprite": "btn_blue", "imageType": "Sliced"}],
             "children": [{"name": "Text", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                            {"type": "Text", "text": "LEVEL 7", "fontSize": 30, "bold": true}]}]},
            {"name": "ExpBg", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [-40, 12], "anchoredPosition": [0, -4]},
                                            {"type": "Image", "sprite": "bar_bg", "imageType": "Sliced"}],
             "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-4, -4]},
                                            {"type": "Image", "sprite": "bar_fill", "imageType": "Sliced", "fillMethod": "Horizontal", "fillAmount": 0.62, "color": [1, 0.8, 0.2, 1]}]}]}
         ]},
        {"name": "List", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 260], "anchoredPosition": [16, -130]},
            {"type": "Image", "sprite": "panel", "imageType": "Sliced", "color": [1, 1, 1, 0.85]},
            {"type": "RectMask"}],
         "children": [
            {"name": "Row1", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-16, 70], "anchoredPosition": [0, -10]},
                                            {"type": "Image", "sprite": "item_bg", "imageType": "Sliced"}],
             "children": [{"name": "icon", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [56, 56], "anchoredPosition": [38, 0]}, {"type": "Image", "sprite": "icon_research_feed"}]},
                          {"name": "name", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, 0], "anchoredPosition": [40, 0]}, {"type": "Text", "text": "Premium Feed \u2192 LV 3", "fontSize": 24, "alignment": "MiddleLeft", "color": [0.3, 0.25, 0.2, 1]}]}]},
            {"name": "Row2", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-16, 70], "anchoredPosition": [0, -90]},
                                            {"type": "Image", "sprite": "item_bg", "imageType": "Sliced"}],
             "children": [{"name": "icon", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [56, 56], "anchoredPosition": [38, 0]}, {"type": "Image", "sprite": "icon_worker_1"}]},
                          {"name": "name", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, 0], "anchoredPosition": [40, 0]}, {"type": "Text", "text": "Ben \u2605\u2605\u2606  \u2713 \u2717 \u2665 \u00d72 \u00b7 caf\u00e9", "fontSize": 24, "alignment": "MiddleLeft", "color": [0.3, 0.25, 0.2, 1]}]}]},
            {"name": "Row3", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-16, 70], "anchoredPosition": [0, -170]},
                                            {"type": "Image", "sprite": "item_bg", "imageType": "Sliced"}],
             "children": [{"name": "icon", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [56, 56], "anchoredPosition": [38, 0]}, {"type": "Image", "sprite": "icon_research_truck"}]},
                          {"name": "name", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-80, 0], "anchoredPosition": [40, 0]}, {"type": "Text", "text": "This row is cut by the mask", "fontSize": 24, "alignment": "MiddleLeft", "color": [0.3, 0.25, 0.2, 1]}]}]}
         ]},
        {"name": "Timer", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [110, 110], "anchoredPosition": [-80, -190]},
            {"type": "Image", "sprite": "circle", "color": [0.2, 0.2, 0.25, 0.6]}],
         "children": [{"name": "fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]},
                          {"type": "Image", "sprite": "circle", "color": [0.3, 0.75, 1, 1], "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.7}]},
                      {"name": "icon", "components": [{"type": "RectTransform", "sizeDelta": [60, 60]}, {"type": "Image", "sprite": "icon_lightning"}]}]},
        {"name": "Buttons", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 180], "anchoredPosition": [0, 20]}],
         "children": [
            {"name": "BtnEgg", "components": [{"type": "RectTransform", "sizeDelta": [240, 150], "anchoredPosition": [0, 0]},
                                              {"type": "Image", "sprite": "btn_green", "imageType": "Sliced"}],
             "children": [{"name": "iconBg", "components": [{"type": "RectTransform", "sizeDelta": [110, 110], "anchoredPosition": [-50, 8]}],
                           "children": [{"name": "model"}]},
                          {"name": "cost", "components": [{"type": "RectTransform", "sizeDelta": [130, 60], "anchoredPosition": [52, 0]},
                                              {"type": "Text", "text": "150", "fontSize": 36, "bold": true}]}]},
            {"name": "BtnUpgrade", "components": [{"type": "RectTransform", "sizeDelta": [150, 130], "anchoredPosition": [-240, -10]},
                                              {"type": "Image", "sprite": "btn_orange", "imageType": "Sliced"}],
             "children": [{"name": "icon", "components": [{"type": "RectTransform", "sizeDelta": [80, 80], "anchoredPosition": [0, 8]}, {"type": "Image", "sprite": "icon_upgrade"}]},
                          {"name": "dot", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [40, 40], "anchoredPosition": [-10, -10]}, {"type": "Image", "sprite": "circle", "color": [0.95, 0.2, 0.2, 1]}]}]},
            {"name": "BtnTask", "components": [{"type": "RectTransform", "sizeDelta": [150, 130], "anchoredPosition": [240, -10]},
                                              {"type": "Image", "sprite": "btn_blue", "imageType": "Sliced"}],
             "children": [{"name": "icon", "components": [{"type": "RectTransform", "sizeDelta": [80, 80], "anchoredPosition": [0, 8]}, {"type": "Image", "sprite": "icon_task"}]},
                          {"name": "missing", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [30, 30], "anchoredPosition": [12, 12]}, {"type": "Image", "sprite": "no_such_sprite", "color": [1, 0.9, 0.3, 1]}]}]}
         ]},
        {"name": "Tip", "components": [
            {"type": "RectTransform", "sizeDelta": [520, 90], "anchoredPosition": [0, 140]},
            {"type": "Image", "sprite": "panel_dark", "imageType": "Sliced"},
            {"type": "CanvasGroup", "alpha": 0.85}],
         "children": [{"name": "txt", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-30, 0]},
                          {"type": "Text", "text": "Drag a chicken onto another of the same type to merge them into a better one!", "fontSize": 24, "color": [1, 1, 1, 1]}]}]}
      ]})");
}

// Collects the whole farm in one JSON tree and instantiates it, then adds what needs live objects:
// the outline and the model in the button.
int Synthetic(engine::World& world, const DemoSceneOptions& o) {
    // Chickens, eggs and trees draw from this one generator in turn. One more chicken therefore
    // changes where every egg and tree lands.
    engine::Random& random = world.random();
    json root = {{"name", "DemoFarm"}, {"children", json::array()}};
    // A reference into root, so what is pushed here is already part of the scene.
    auto& c = root["children"];
    c.push_back(Sun());
    // Looks 56 degrees down, turned by 322.5 about y. From a height of 18.89 the middle of the
    // view meets the ground near x 11, z -30, on the coop floor.
    c.push_back(MainCamera("FarmCamera", {18.81, 18.89, -40.37}, {56, 322.5, 0}, 50, 400,
                           {0.62, 0.85, 0.96, 1}));
    c.push_back(Shape("Ground", "plane", {10, 0, -28}, {140, 1, 140}, {0.49, 0.78, 0.33, 1}));
    c.push_back(
        Shape("CoopFloor", "box", {9.4, 0.02, -27.25}, {6.8, 0.04, 8.3}, {0.93, 0.82, 0.58, 1}));
    // The road reaches to z -31.2 and so overlaps the coop floor, which begins at -31.4, by 0.2.
    // Their tops are at 0.02 and 0.04, so the two never share a plane there.
    c.push_back(Shape("Road", "box", {20, 0.01, -32.7}, {40, 0.02, 3}, {0.55, 0.53, 0.5, 1}));
    // Fence posts round the coop.
    for (int i = 0; i <= 12; ++i) {
        // Thirteen posts on each long side, from x 6.0 to 12.8, about 0.57 apart. These are the
        // ends of the floor, 9.4 plus and minus half of 6.8; in the same way the rows at z -31.4
        // and -23.1 are its edges, 27.25 plus and minus 4.15 on the negative side.
        float x = 6.0f + 6.8f * static_cast<float>(i) / 12.f;
        c.push_back(
            Shape("post", "box", {x, 0.35, -31.4}, {0.12, 0.7, 0.12}, {0.85, 0.65, 0.4, 1}));
        c.push_back(
            Shape("post", "box", {x, 0.35, -23.1}, {0.12, 0.7, 0.12}, {0.85, 0.65, 0.4, 1}));
    }
    c.push_back(Shape("rail", "box", {9.4, 0.5, -31.4}, {6.8, 0.08, 0.06}, {0.9, 0.72, 0.45, 1}));
    c.push_back(Shape("rail", "box", {9.4, 0.5, -23.1}, {6.8, 0.08, 0.06}, {0.9, 0.72, 0.45, 1}));
    // The ranges keep chickens 0.6 inside the fence on every side: x from 6.0 + 0.6 to 12.8 - 0.6,
    // z likewise. The eggs below stay 0.4 inside. With a count of zero or less the loop adds
    // nothing.
    for (int i = 0; i < o.chickens; ++i) {
        float x = random.Range(6.6f, 12.2f), z = random.Range(-30.8f, -23.7f);
        c.push_back(Chicken(i, {x, 0, z}, random.Range(0.f, 360.f)));
    }
    for (int i = 0; i < o.eggs; ++i)
        c.push_back(Egg({random.Range(6.4f, 12.4f), 0, random.Range(-31.f, -23.5f)}));
    // A row of ten trees left of the coop, 2.5 apart in z from -20 to -42.5, each shifted in x and
    // sized at random.
    for (int i = 0; i < 10; ++i)
        c.push_back(Tree({random.Range(-4.f, 4.f), 0, -20.f - 2.5f * static_cast<float>(i)},
                         random.Range(0.8f, 1.3f)));
    // The truck on the road.
    json truck = {{"name", "car"}, {"position", {16, 0, -32.7}}, {"children", json::array()}};
    auto& t = truck["children"];
    t.push_back(Shape("body", "box", {0, 0.9, 0}, {3.2, 0.9, 1.6}, {0.95, 0.35, 0.3, 1}));
    t.push_back(Shape("cab", "box", {1.9, 1.1, 0}, {1.2, 1.3, 1.5}, {0.95, 0.95, 0.95, 1}));
    // Slightly deeper than the cab, 1.52 against 1.5, and 0.05 further forward. The glass
    // therefore stands out of the cab's faces and does not lie in the same plane as them.
    t.push_back(Shape("window", "box", {2.3, 1.4, 0}, {0.5, 0.5, 1.52}, {0.5, 0.75, 0.95, 1}));
    for (int w = 0; w < 4; ++w) {
        // The index gives the corner: the first two wheels are at x -0.9 and the others at 1.6,
        // while odd ones are at z 0.8 and even ones at -0.8. Wheel 3 is thus at 1.6, 0.8. The
        // height of 0.35 is half of the 0.7 across, so the wheels touch the ground.
        json wheel = Shape("wheel", "cylinder", {w < 2 ? -0.9 : 1.6, 0.35, w % 2 ? 0.8 : -0.8},
                           {0.7, 0.25, 0.7}, {0.15, 0.15, 0.17, 1});
        // Lays the cylinder on its side, its axis along z across the truck, so the 0.25 becomes
        // the width of the tyre.
        wheel["rotation"] = {90, 0, 0};
        t.push_back(wheel);
    }
    t.push_back(Shadow(4.5f));
    // push_back copies the truck as it is now, so all its parts have to be in t before this line.
    c.push_back(truck);
    // A glass pane to show transparency, an outlined chicken and a burst of particles.
    c.push_back(Shape("glass", "box", {13.5, 0.8, -27}, {0.1, 1.6, 3}, {0.6, 0.85, 1, 0.35}));
    c.push_back(json::parse(R"({"name": "Fx", "position": [9.5, 0.6, -26],
        "components": [{"type": "ParticleEffect", "looping": true, "duration": 1, "lifetime": 0.9,
                        "burstCount": 24, "startSize": 0.22, "startSpeed": 2.2, "gravity": 3,
                        "shape": "hemisphere", "startColor": [1, 0.85, 0.2, 1]}]})"));
    // Has the same rotation as FarmCamera, so the writing faces the viewer squarely. The two must
    // be changed together.
    c.push_back(
        json::parse(R"({"name": "EggValue", "position": [8, 1.4, -25], "rotation": [56, 322.5, 0],
        "components": [{"type": "Text", "text": "+1.2K", "fontSize": 40, "bold": true,
                        "color": [1, 0.9, 0.2, 1], "worldUnitsPerPixel": 0.012}]})"));
    // From here on the scene consists of live objects; further changes to root would have no
    // effect.
    engine::GameObject* farm = world.InstantiateJson(root);
    // Without chickens there is no "Chicken1", the name that Chicken gives to type 0.
    if (farm && o.chickens > 0) {
        // The selection highlight on the first chicken.
        if (auto* first = farm->Find("Chicken1")) {
            auto* outline = first->AddComponent<engine::Outline>();
            outline->width = 0.035f;
            outline->dilationShift = 0.015f;
        }
    }
    engine::GameObject* ui = world.InstantiateJson(Ui());
    if (ui) {
        // The model in the buy button: a chicken on the interface layer.
        if (engine::GameObject* model = ui->Find("Buttons/BtnEgg/iconBg/model")) {
            // Passing model as the parent hangs the chicken inside the button, at the origin of
            // that object.
            engine::GameObject* chicken = world.InstantiateJson(Chicken(3, {0, 0, 0}, 0), model);
            if (chicken) {
                // The bar and level over the head belong to chickens on the farm and would clutter
                // the button.
                if (auto* canvas = chicken->Find("Canvas")) canvas->SetActive(false);
                // Done once the chicken is complete, because the layer has to reach all of its
                // parts and not just the outer object.
                chicken->SetLayerRecursively(world.layers().Define("UI"));
            }
        }
    }
    // Counts everything in the world, including objects that were there before this call.
    return static_cast<int>(world.ObjectCount());
}

// Loads the farm scene and fills it with chicken and egg prefabs. Without the scene it logs the
// reason and returns 0; a single missing prefab is merely left out.
int Farm(engine::World& world, const DemoSceneOptions& o) {
    engine::GameObject* farm = world.Instantiate("scene/Farm");
    if (!farm) {
        engine::Log::Error("demo: no scene/Farm asset; use --scene synthetic");
        return 0;
    }
    engine::Random& random = world.random();
    for (int i = 0; i < o.chickens; ++i) {
        char name[64];
        // The twenty chicken prefabs repeat and have two digits: i = 0 gives Chicken01, 19 gives
        // Chicken20 and 20 gives Chicken01 again.
        std::snprintf(name, sizeof name, "Prefab/Chicken/Chicken%02d", i % 20 + 1);
        engine::GameObject* c = world.Instantiate(name);
        // Skips before any number is drawn, so a missing prefab also changes the places of the
        // chickens and eggs after it.
        if (!c) continue;
        c->transform().SetPosition({random.Range(6.6f, 12.2f), 0, random.Range(-30.8f, -23.7f)});
        c->transform().SetEulerAngles({0, random.Range(0.f, 360.f), 0});
        // Hung on the chicken, so it follows it; its place is relative, 1 up and 0.15 back. A
        // chicken whose bar cannot be loaded stays without one.
        if (engine::GameObject* bar = world.Instantiate("Prefab/UI/layEggUI", c))
            bar->transform().SetLocalPosition({0, 1, -0.15f});
    }
    for (int i = 0; i < o.eggs; ++i) {
        // Five kinds of egg in turn, here without a leading zero: Egg_1 to Egg_5, then Egg_1
        // again.
        std::string name = "Prefab/Product/Egg_" + std::to_string(i % 5 + 1);
        engine::GameObject* e = world.Instantiate(name);
        if (e)
            e->transform().SetPosition({random.Range(6.4f, 12.4f), 0, random.Range(-31.f, -23.5f)});
    }
    return static_cast<int>(world.ObjectCount());
}

// The twenty chicken types in a grid on the coop floor, in type order from the far corner, side
// on to the farm camera: to tell them apart at the size a player sees them.
int Lineup(engine::World& world) {
    // Only success matters here: the chickens are placed in world coordinates and not hung under
    // the farm.
    if (!world.Instantiate("scene/Farm")) {
        engine::Log::Error("demo: no scene/Farm asset; use --scene synthetic");
        return 0;
    }
    // FarmCamera in the synthetic scene is turned by 322.5; a quarter turn more is 412.5, which is
    // 52.5 after taking off a full turn.
    const float sideways = 52.5f;  // side on to the farm camera: crest and tail both show
    for (int type = 1; type <= 20; ++type) {
        char name[64];
        std::snprintf(name, sizeof name, "Prefab/Chicken/Chicken%02d", type);
        engine::GameObject* c = world.Instantiate(name);
        if (!c) continue;
        // Five to a row. Type 7 is in row 1, column 1 and stands at x 8.2, z -25.9; type 20 ends
        // the grid at x 11.8, z -29.7. The place depends on the type alone, so a missing prefab
        // leaves its cell empty and moves no other.
        int row = (type - 1) / 5, column = (type - 1) % 5;
        c->transform().SetPosition({7.f + 1.2f * column, 0, -24.f - 1.9f * row});
        c->transform().SetEulerAngles({0, sideways, 0});
    }
    return static_cast<int>(world.ObjectCount());
}

// Spheres, boxes, cylinders and cones (a row each, and spheres again) placed every way the
// squares must handle: plain, egg-shaped and turned, squashed, mirrored, sheared by a turned
// child under a stretched parent, unlit and glowing, near and across the edges of the view,
// over a plain background.
int SquareShapes(engine::World& world) {
    json root = {{"name", "Square shapes"}, {"children", json::array()}};
    auto& c = root["children"];
    c.push_back(Sun());
    // Looks down at 45 degrees from a height of 10, so the middle of the view meets the ground at
    // z -0.8, amid the grid.
    c.push_back(MainCamera("Camera", {0, 10, -10.8}, {45, 0, 0}, 60, 100, {0.1, 0.1, 0.1, 1}));
    const json colours[] = {
        {0.95, 0.9, 0.8, 1}, {0.9, 0.4, 0.3, 1}, {0.4, 0.6, 0.95, 1}, {0.5, 0.85, 0.4, 1}};
    // Runs on through the rows. As a row has seven cells, n % 7 is the column, and each column
    // shows one kind of placement for every mesh. With another number of columns the two sevens
    // below would have to change too.
    int n = 0;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 7; ++col, ++n) {
            // The columns are centred on the camera, from x -6.6 to 6.6 in steps of 2.2.
            const float x = -6.6f + 2.2f * static_cast<float>(col);
            const float z = -4.f + 2.2f * static_cast<float>(row);
            json extra = json::object();
            json scale = {0.9, 0.9, 0.9};
            json rotation = {0, 0, 0};
            switch (n % 7) {
                case 1:  // an egg, turned over
                    scale = {0.7, 0.95, 0.7};
                    rotation = {150, 35, 50};  // nearly upside down: bases show
                    break;
                case 2:  // squashed
                    scale = {1.2, 0.5, 0.9};
                    break;
                case 3:  // mirrored
                    // One negative factor turns the shape inside out, reversing the winding of its
                    // triangles, which a renderer has to allow for when it picks front faces and
                    // normals.
                    scale = {-0.8, 0.9, 0.8};
                    rotation = {0, 30, 15};
                    break;
                case 4:
                    extra["unlit"] = true;
                    break;
                case 5:
                    extra["emission"] = 0.4;
                    break;
                default:
                    break;
            }
            // The row picks the mesh, and row 4 wraps round to the sphere. Colours go by n
            // instead, so neighbours differ: n = 8 is the box in column 1, in the first colour.
            static const char* const kinds[] = {"sphere", "box", "cylinder", "cone"};
            json ball = Shape("shape", kinds[row % 4], {x, 0.6, z}, scale, colours[n % 4], extra);
            ball["rotation"] = rotation;
            // The last column, which the switch leaves at its defaults. A turn of 40 degrees under
            // a parent stretched only along x gives a matrix that no single position, rotation and
            // scale can express.
            if (n % 7 == 6) {
                // Sheared: a stretched parent and a turned child.
                ball["position"] = {0, 0, 0};
                ball["scale"] = {0.9, 0.6, 0.6};
                ball["rotation"] = {0, 0, 40};
                // The right side is built in full, with a copy of the old ball as the child,
                // before it replaces ball. The parent takes over the place in the grid, which is
                // why the child was moved to zero.
                ball = {{"name", "stretch"},
                        {"position", {x, 0.6, z}},
                        {"scale", {1.4, 1, 1}},
                        {"children", json::array({ball})}};
            }
            c.push_back(ball);
        }
    // Centres just outside the view, the shapes partly in it.
    c.push_back(Shape("edge", "sphere", {-8.95, 0.6, -4}, {0.9, 0.9, 0.9}, colours[0]));
    // For a 4:3 picture with the 60 degrees measured from top to bottom, half the view is about
    // 8.82 wide at this depth of 11.46. A centre at 8.95 is then 0.13 outside, while the box
    // reaches 0.45 back towards the middle.
    c.push_back(Shape("edge", "box", {8.95, 0.6, -4}, {0.9, 0.9, 0.9}, colours[1]));
    world.InstantiateJson(root);
    return static_cast<int>(world.ObjectCount());
}

}  // namespace

// Picks the builder by name. A kind that matches none of the names, a misspelt one included, gives
// the synthetic scene. The counts of chickens and eggs matter only to the farm and synthetic
// scenes; the others ignore them.
int BuildDemoScene(engine::World& world, const DemoSceneOptions& options) {
    if (options.kind == "farm") return Farm(world, options);
    if (options.kind == "lineup") return Lineup(world);
    if (options.kind == "squares") return SquareShapes(world);
    if (options.kind == "empty") {
        // Only a camera: what a frame costs before anything is drawn.
        world.InstantiateJson(
            json::parse(R"({"name": "Camera", "components": [{"type": "Camera"}]})"));
        return static_cast<int>(world.ObjectCount());
    }
    return Synthetic(world, options);
}

}  // namespace tools
