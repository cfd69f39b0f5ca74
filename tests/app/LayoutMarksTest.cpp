// The layout pass places only the branches that changed. Each case plays the same farm twice,
// once with the pass as the game runs it and once placing every element every frame, makes the
// same changes to the interface in both, and expects every element in the same place, frame by
// frame.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptSessionFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/farm/ChickenMgr.h"
#include "game/farm/HatchData.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::World;

constexpr const char* kWindow = "UIRootTwoD/Normal/Win_MainWindow/Root";
constexpr const char* kList = "UIRootTwoD/Normal/Win_MainWindow/Root/Down/Upgrades/Chicken";

GameObject* Find(World& world, const std::string& path) {
    GameObject* o = world.Find(path);
    if (!o) ADD_FAILURE() << "no " << path;
    return o;
}
GameObject* Content(World& world) {
    return Find(world, std::string(kList) + "/Viewport/Content");
}
RectTransform* Rect(World& world, const std::string& path) {
    GameObject* o = Find(world, path);
    return o ? o->GetComponent<RectTransform>() : nullptr;
}

// One change to the interface, made in two steps some frames apart (the second may be empty).
struct Change {
    const char* name;
    std::function<void(World&)> first, second;
};

const Change kChanges[] = {
    {"AnchorsOfAStretchedPanel",
     [](World& w) {
         Rect(w, std::string(kWindow) + "/Down")->SetAnchors({0, 0.1f}, {1, 0.7f});
     },
     [](World& w) {
         Rect(w, std::string(kWindow) + "/Down")->SetPivot({0.2f, 0.8f});
     }},
    {"TextOfALabel",
     [](World& w) {
         std::vector<engine::Text*> texts;
         Content(w)->GetComponentsInChildren(texts);
         ASSERT_FALSE(texts.empty());
         texts.front()->SetText("a much longer label than it had before");
     },
     nullptr},
    {"HideAndShowAListItem", [](World& w) { Content(w)->GetChild(1)->SetActive(false); },
     [](World& w) { Content(w)->GetChild(1)->SetActive(true); }},
    {"ReparentAListItemAndBack",
     [](World& w) { Content(w)->GetChild(0)->SetParent(Find(w, kWindow), false); },
     [](World& w) {
         GameObject* root = Find(w, kWindow);
         root->GetChild(root->childCount() - 1)->SetParent(Content(w), false);
     }},
    {"ResizeTheScreenWhileAPanelIsHidden",
     [](World& w) {
         Find(w, std::string(kWindow) + "/Down")->SetActive(false);
         w.SetScreenSize(768, 1024);
     },
     [](World& w) { Find(w, std::string(kWindow) + "/Down")->SetActive(true); }},
    {"ResizeTheScreen", [](World& w) { w.SetScreenSize(1080, 2340); },
     [](World& w) { w.SetScreenSize(1024, 768); }},
    {"AddAndRemoveListChildren",
     [](World& w) {
         GameObject* extra = w.CreateObject("Extra", Content(w));
         extra->AddComponent<RectTransform>()->SetSizeDelta({500, 260});
         extra->SetAsFirstSibling();
     },
     // The window keeps its own items for good; the one added above goes again.
     [](World& w) { w.Destroy(Content(w)->Find("Extra")); }},
    {"ReorderAndRespaceTheList", [](World& w) { Content(w)->GetChild(0)->SetAsLastSibling(); },
     [](World& w) { Content(w)->GetComponent<engine::LayoutGroup>()->SetSpacing(37); }},
    {"ScrollTheList",
     [](World& w) {
         Find(w, kList)->GetComponent<engine::ScrollRect>()->ScrollBy({0, 300});
     },
     [](World& w) {
         Find(w, kList)->GetComponent<engine::ScrollRect>()->SetVerticalNormalizedPosition(0.25f);
     }},
    {"MoveTransformsDirectly",
     [](World& w) {
         Content(w)->GetChild(1)->transform().SetLocalPosition({40, -90, 0});
         Find(w, std::string(kWindow) + "/Down")->transform().Translate({0, 25, 0});
     },
     [](World& w) { Find(w, std::string(kWindow) + "/Down")->transform().Reset(); }},
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

std::string ChangeName(const testing::TestParamInfo<Change>& info) {
    return info.param.name;
}

// Every element of the world, in hierarchy order, with its exact placement.
std::string Placements(World& world) {
    std::ostringstream out;
    out << std::hexfloat;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroyed()) return;
        if (auto* rt = o.GetComponent<RectTransform>()) {
            engine::UiRect r = rt->rect();
            const engine::Vec3& p = o.transform().localPosition();
            Vec2 a = rt->anchoredPosition();
            out << o.Path() << " at " << p.x << ' ' << p.y << " anchored " << a.x << ' ' << a.y
                << " rect " << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\n';
        }
        for (GameObject* child : o.children()) walk(*child);
    };
    for (GameObject* root : world.Roots()) walk(*root);
    return out.str();
}

class LayoutMarksTest : public apptest::ScriptSessionTest,
                        public testing::WithParamInterface<Change> {
  protected:
    // The farm with the upgrade list open, the change made at frames 5 and 20; what every
    // element's placement was after each frame.
    std::vector<std::string> Play(bool everyElement) {
        StartSession(everyElement ? "hatchery-layout-full-" : "hatchery-layout-marks-", "step 2");
        World& world = session->world();
        world.Service<engine::EventSystem>().SetFullLayout(everyElement);
        game::ChickenMgr::Instance().GetHatchData(1)->TotalBuyCount().SetValue(1);
        std::string answer, error;
        RunLine("click MainWindow Root/BG/Buttons/BtnUpgrade", answer, error);
        EXPECT_EQ(error, "");
        RunLine("step 0.5", answer, error);
        GameObject* content = Content(world);
        EXPECT_TRUE(content->activeInHierarchy()) << "the upgrade list is not showing";
        // Locked chickens' items are hidden: show a few, so the list has something to stack.
        EXPECT_GE(content->childCount(), 4) << "the upgrade list is not filled";
        for (int i = 0; i < 4 && i < content->childCount(); ++i)
            content->GetChild(i)->SetActive(true);
        RunLine("step 0.1", answer, error);

        std::vector<std::string> frames;
        for (int i = 0; i < 40; ++i) {
            if (i == 5) GetParam().first(world);
            if (i == 20 && GetParam().second) GetParam().second(world);
            session->Frame(1.f / 60.f);
            frames.push_back(Placements(world));
        }
        driver.reset();
        session->Quit();
        session.reset();
        std::filesystem::remove_all(dir);
        return frames;
    }
};

TEST_P(LayoutMarksTest, PlacesEveryElementAsAFullPassWould) {
    std::vector<std::string> marked = Play(false);
    std::vector<std::string> full = Play(true);
    ASSERT_EQ(marked.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        if (marked[i] == full[i]) continue;
        // The first element that differs is the useful clue.
        std::istringstream a(marked[i]), b(full[i]);
        std::string la, lb;
        while (std::getline(a, la) && std::getline(b, lb) && la == lb) {
        }
        FAIL() << "frame " << i << ":\n  marked: " << la << "\n  full:   " << lb;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, LayoutMarksTest, testing::ValuesIn(kChanges), ChangeName);

}  // namespace
