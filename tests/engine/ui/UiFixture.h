#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;

// Writes every pointer event it hears into a shared log as "name:Event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
  public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnPointerDown(PointerEventData&) override { Write("Down"); }
    void OnPointerUp(PointerEventData&) override { Write("Up"); }
    void OnPointerClick(PointerEventData&) override { Write("Click"); }

  protected:
    void Write(const char* what) {
        if (log) log->push_back(name + ":" + what);
    }
};

// A recorder that also takes drags.
class DragRecorder : public Recorder,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    std::vector<Vec2> dragPositions;
    void OnBeginDrag(PointerEventData& e) override {
        EXPECT_TRUE(e.dragging);
        Write("BeginDrag");
    }
    void OnDrag(PointerEventData& e) override {
        dragPositions.push_back(e.position);
        Write("Drag");
    }
    void OnEndDrag(PointerEventData&) override { Write("EndDrag"); }
};

// A screen of 750 x 1334 pixels, so one canvas unit is one pixel and the canvas centre is at
// (375, 667).
class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        world.SetScreenSize(750, 1334);
        world.log().StartCapture();
    }

    Input& input() { return world.Service<Input>(); }
    EventSystem& events() { return world.Service<EventSystem>(); }

    GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        GameObject* o = world.CreateObject(name);
        auto* c = o->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        return o;
    }

    // An element centred on its anchor at the parent's centre.
    RectTransform* MakeRect(GameObject* parent, const char* name, Vec2 position, Vec2 size) {
        GameObject* o = world.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    Image* MakeImage(GameObject* parent, const char* name, Vec2 position, Vec2 size) {
        RectTransform* rt = MakeRect(parent, name, position, size);
        return rt->gameObject()->AddComponent<Image>();
    }

    template <class R = Recorder>
    R* Record(Component* on, const char* name) {
        auto* r = on->gameObject()->AddComponent<R>();
        r->log = &log;
        r->name = name;
        return r;
    }

    // Screen point of a canvas point given from the canvas centre.
    static Vec2 Screen(float x, float y) { return {375 + x, 667 + y}; }

    void Tap(Vec2 p) {
        input().PointerDown(p);
        input().PointerUp(p);
        world.Frame(kFrame);
    }
    // Press, then `steps` moves one frame apart, then release at the end point.
    void Drag(Vec2 from, Vec2 to, int steps) {
        input().PointerDown(from);
        world.Frame(kFrame);
        for (int i = 1; i <= steps; ++i) {
            input().PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            world.Frame(kFrame);
        }
        input().PointerUp(to);
        world.Frame(kFrame);
    }

    World world{WorldOptions::Quiet()};
    std::vector<std::string> log;
};

}  // namespace uitest
