#include "app/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace app {

namespace {

// Rounding of the layout and anti-aliased edges: a pixel's touch is not an overlap.
constexpr float kSlack = 1.5f;

// One interface element in drawing order (a canvas's elements draw in tree order).
struct Element {
    engine::GameObject* object;
    engine::Canvas* canvas;  // the root canvas
    engine::UiRect rect;
    bool rotated;  // its rectangle is not upright, so its bounding box says little
    bool checked;  // a control or a text
    bool cover;    // an opaque image: what lies wholly under it is hidden
};

bool IsChecked(engine::GameObject& o) {
    if (auto* text = o.GetComponent<engine::Text>(); text && !text->text().empty()) return true;
    return o.GetComponent<engine::Selectable>() != nullptr;
}

bool IsCover(engine::GameObject& o) {
    auto* image = o.GetComponent<engine::Image>();
    return image && image->color().a >= 0.9f && image->fillAmount() >= 1.f &&
           engine::CanvasGroup::EffectiveAlpha(o) >= 0.9f;
}

bool Clipped(engine::GameObject& o, const engine::UiRect& r) {
    engine::UiRect clip;
    return engine::RectMask::ScreenClipRect(o, clip) &&
           (r.x < clip.x - kSlack || r.y < clip.y - kSlack || r.max().x > clip.max().x + kSlack ||
            r.max().y > clip.max().y + kSlack);
}

void Collect(engine::GameObject& o, std::vector<Element>& out) {
    if (!o.activeInHierarchy()) return;
    auto* rt = o.GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    bool checked = IsChecked(o), cover = IsCover(o);
    if (root && root->renderMode() == engine::RenderMode::ScreenSpaceOverlay &&
        (checked || cover) && engine::CanvasGroup::EffectiveAlpha(o) > 0.01f) {
        auto c = rt->GetWorldCorners();
        float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
        for (const auto& p : c) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        bool rotated = std::abs(c[0].x - c[1].x) > 0.5f && std::abs(c[0].y - c[1].y) > 0.5f;
        engine::UiRect r{x0, y0, x1 - x0, y1 - y0};
        // A cover cut by a mask still hides what the mask lets through of the elements below.
        checked = checked && !Clipped(o, r);
        if ((checked || cover) && r.width > 0 && r.height > 0)
            out.push_back({&o, root, r, rotated, checked, cover});
    }
    for (engine::GameObject* child : o.children()) Collect(*child, out);
}

bool Holds(const engine::GameObject* outer, const engine::GameObject* inner) {
    for (const engine::GameObject* p = inner; p; p = p->parent())
        if (p == outer) return true;
    return false;
}

bool Contains(const engine::UiRect& outer, const engine::UiRect& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// Drawn over, wholly, by an opaque image later on the same canvas that does not hold it.
bool Hidden(const std::vector<Element>& all, size_t i) {
    for (size_t j = i + 1; j < all.size(); ++j)
        if (all[j].cover && all[j].canvas == all[i].canvas &&
            !Holds(all[j].object, all[i].object) && Contains(all[j].rect, all[i].rect))
            return true;
    return false;
}

std::string Describe(const Element& e) {
    char box[96];
    std::snprintf(box, sizeof box, " [%.0f, %.0f - %.0f, %.0f]", e.rect.x, e.rect.y, e.rect.max().x,
                  e.rect.max().y);
    return e.object->Path() + box;
}

bool Overlap(const Element& a, const Element& b) {
    if (a.canvas != b.canvas || a.rotated || b.rotated || Holds(a.object, b.object) ||
        Holds(b.object, a.object))
        return false;
    float dx = std::min(a.rect.max().x, b.rect.max().x) - std::max(a.rect.x, b.rect.x);
    float dy = std::min(a.rect.max().y, b.rect.max().y) - std::max(a.rect.y, b.rect.y);
    return dx > kSlack && dy > kSlack;
}

}  // namespace

std::vector<std::string> LayoutProblems(engine::World& world) {
    world.Service<engine::EventSystem>().UpdateLayout();
    std::vector<Element> all;
    for (engine::GameObject* root : world.Roots()) Collect(*root, all);
    const float w = static_cast<float>(world.screenWidth());
    const float h = static_cast<float>(world.screenHeight());
    std::vector<Element> shown;
    for (size_t i = 0; i < all.size(); ++i) {
        // Backdrops (a dimmed screen that closes the window above it when pressed) span the
        // screen's width by design.
        bool backdrop = all[i].rect.x <= kSlack && all[i].rect.max().x >= w - kSlack;
        if (all[i].checked && !backdrop && !Hidden(all, i)) shown.push_back(all[i]);
    }
    std::vector<std::string> problems;
    for (const Element& e : shown)
        if (e.rect.x < -kSlack || e.rect.y < -kSlack || e.rect.max().x > w + kSlack ||
            e.rect.max().y > h + kSlack)
            problems.push_back("cut by the screen's edge: " + Describe(e));
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (Overlap(shown[i], shown[j]))
                problems.push_back("overlap: " + Describe(shown[i]) + " and " + Describe(shown[j]));
    return problems;
}

}  // namespace app
