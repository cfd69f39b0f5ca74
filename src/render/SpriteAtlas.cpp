/*
 * Gathers sprite recipes by key, draws them into one RGBA image and answers name lookups with
 * texture coordinates. The constructor adds three built-in recipes and LoadFolder adds those found
 * as JSON; neither draws anything, so Build has to run after them before their sprites can be
 * found. Build packs and rasterizes the recipes without an alias, then gives each alias a copy of
 * its target's entry. Lookups and alias resolution share KeyFor, so short names mean the same in
 * both.
 */
#include "render/SpriteAtlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "render/ParallelFor.h"
#include "render/RectPacker.h"

namespace render {

namespace fs = std::filesystem;

namespace {
SpriteRecipe WhiteRecipe() {
    SpriteRecipe r;
    r.width = r.height = 8;
    SpriteLayer l;
    l.shape = SpriteLayer::Shape::RoundRect;
    // Overshoots the unit square on every side, so that the edge pixels are filled as fully as the
    // middle.
    l.rect = {-1, -1, 2, 2};
    l.corner = 0;
    r.layers.push_back(l);
    return r;
}

// White so that the image colour shows as it is; corners of a friendly panel.
SpriteRecipe RoundedRecipe() {
    SpriteRecipe r;
    r.width = r.height = 48;
    // Borders of 16 on both sides of 48 pixels leave a middle of 16.
    r.border = {16, 16, 16, 16};
    SpriteLayer l;
    l.shape = SpriteLayer::Shape::RoundRect;
    l.rect = {0.02f, 0.02f, 0.98f, 0.98f};
    l.corner = 0.25f;
    r.layers.push_back(l);
    return r;
}
SpriteRecipe DiscRecipe() {
    SpriteRecipe r;
    r.width = r.height = 96;
    SpriteLayer l;
    l.shape = SpriteLayer::Shape::Circle;
    l.radius = 0.49f;
    r.layers.push_back(l);
    return r;
}
}  // namespace

SpriteAtlas::SpriteAtlas() {
    // Until a Build succeeds these point at the default entry, which gives Lookup something to
    // return.
    white_ = rounded_ = &defaultInfo_;
    Add(kWhite, WhiteRecipe());
    Add(kRounded, RoundedRecipe());
    Add(kDisc, DiscRecipe());
}

void SpriteAtlas::Add(const std::string& key, SpriteRecipe recipe) {
    // Build files finished sprites under the recipe's name, so it must equal the map key. Adding
    // an existing key replaces its recipe, built-in ones included.
    recipe.name = key;
    recipes_[key] = std::move(recipe);
}

int SpriteAtlas::LoadFolder(const std::string& atlasFolder) {
    int count = 0;
    std::error_code ec;
    if (!fs::is_directory(atlasFolder, ec)) {
        engine::Log::Warning("sprites: no atlas folder " + atlasFolder +
                             "; images draw as plain rounded rectangles");
        return 0;
    }
    std::vector<fs::path> files;
    for (const auto& pack : fs::directory_iterator(atlasFolder, ec)) {
        if (!pack.is_directory()) continue;
        for (const auto& f : fs::directory_iterator(pack.path(), ec))
            if (f.is_regular_file() && f.path().extension() == ".json") files.push_back(f.path());
    }
    // Directory order is unspecified; sorting makes loading and its warnings come in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // Folder and file stem make the key: UI/Panel.json becomes "UI/Panel".
        std::string key = path.parent_path().filename().string() + "/" + path.stem().string();
        std::ifstream in(path);
        // With exceptions turned off, bad JSON comes back as a discarded value, so one broken file
        // is skipped and the rest still load.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        SpriteRecipe recipe;
        std::string error;
        if (j.is_discarded()) error = "not valid JSON";
        if (error.empty() && ParseSpriteRecipe(j, recipe, error)) {
            Add(key, std::move(recipe));
            ++count;
        } else {
            engine::Log::Warning("sprites: " + path.string() + ": " + error + "; skipped");
        }
    }
    return count;
}

bool SpriteAtlas::Build(int maxSize) {
    // Entries are made anew, so pointers obtained from Find before this call no longer hold.
    sprites_.clear();
    std::vector<const SpriteRecipe*> drawn;
    for (const auto& [key, r] : recipes_)
        if (r.alias.empty()) drawn.push_back(&r);
    // drawn, sizes, places and images share one index; keep them in step.
    std::vector<PackSize> sizes;
    for (const auto* r : drawn) sizes.push_back({r->width, r->height});
    // Padding keeps the smaller mipmap levels from mixing neighbours.
    const int padding = 4;
    std::vector<PackPlace> places;
    int used = 0, width = 512;
    // Tries 512, then doubles: with a maxSize of 2048 it tries 512, 1024 and 2048 before giving
    // up.
    while (!PackRects(sizes, width, width, padding, places, used)) {
        width *= 2;
        if (width > maxSize) {
            engine::Log::Error("sprites: they do not fit a " + std::to_string(maxSize) +
                               " pixel atlas");
            return false;
        }
    }
    width_ = width;
    // Rounds the used height up to a power of two: 300 rows become 512.
    height_ = 1;
    while (height_ < used) height_ *= 2;
    // Zero fill leaves the padding between sprites transparent.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    std::vector<std::vector<uint8_t>> images(drawn.size());
    // Largest first, so that one big sprite does not finish last on its own.
    std::vector<size_t> order(drawn.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return drawn[a]->width * drawn[a]->height > drawn[b]->width * drawn[b]->height;
    });
    // Each job writes only its own image slot, and the sorted order affects scheduling alone, not
    // placement.
    ParallelFor(order.size(),
                [&](size_t k) { RasterizeSprite(*drawn[order[k]], images[order[k]]); });
    for (size_t i = 0; i < drawn.size(); ++i) {
        const SpriteRecipe& r = *drawn[i];
        const std::vector<uint8_t>& rgba = images[i];
        for (int y = 0; y < r.height; ++y) {
            // Byte offset of the row's first pixel: for a sprite at (4, 4) in a 512 wide atlas,
            // row 0 starts at (4 * 512 + 4) * 4 = 8208.
            auto* dst = &pixels_[(static_cast<size_t>(places[i].y + y) * width_ + places[i].x) * 4];
            std::copy_n(&rgba[static_cast<size_t>(y) * r.width * 4], r.width * 4, dst);
        }
        SpriteInfo info;
        info.width = r.width;
        info.height = r.height;
        info.border = r.border;
        // Half a texel in from the edge: a small sprite stretched over the screen must not pick
        // up the empty padding around it.
        info.u0 = (static_cast<float>(places[i].x) + 0.5f) / static_cast<float>(width_);
        // An 8 pixel sprite at x = 4 in a 512 wide atlas runs from 4.5/512 to 11.5/512.
        info.u1 = (static_cast<float>(places[i].x + r.width) - 0.5f) / static_cast<float>(width_);
        info.v0 = (static_cast<float>(places[i].y) + 0.5f) / static_cast<float>(height_);
        info.v1 = (static_cast<float>(places[i].y + r.height) - 0.5f) / static_cast<float>(height_);
        sprites_[r.name] = info;
    }
    // Aliases, following chains a few steps.
    for (const auto& [key, r] : recipes_) {
        if (r.alias.empty()) continue;
        std::string target = r.alias;
        const SpriteInfo* found = nullptr;
        // If A names B and B names the drawn C, the first step moves the target to C and the
        // second finds it. The limit of eight ends a circle of aliases, which then gets the
        // warning below.
        for (int step = 0; step < 8 && !found; ++step) {
            std::string k = KeyFor(target);
            if (auto it = sprites_.find(k); it != sprites_.end()) {
                found = &it->second;
            } else if (auto rt = recipes_.find(k);
                       rt != recipes_.end() && !rt->second.alias.empty()) {
                target = rt->second.alias;
            } else {
                break;
            }
        }
        if (found)
            sprites_[key] = *found;
        else
            engine::Log::Warning("sprites: " + key + " names " + r.alias +
                                 ", which is not a sprite; skipped");
    }
    // The old entries went with the clear above, so both pointers are set again; at() throws if
    // either built-in key was not drawn.
    white_ = &sprites_.at(kWhite);
    rounded_ = &sprites_.at(kRounded);
    return true;
}

// "Atlas/UI/Panel" becomes "UI/Panel", and a name that still has a slash is taken as it is. A bare
// "Coin" tries "UI/Coin" first, then the first recipe in map order whose part after the slash is
// "Coin", and otherwise stays "Coin", so the result need not exist.
std::string SpriteAtlas::KeyFor(std::string_view name) const {
    if (name.substr(0, 6) == "Atlas/") name.remove_prefix(6);
    if (name.find('/') != std::string_view::npos) return std::string(name);
    std::string ui = "UI/" + std::string(name);
    if (recipes_.count(ui) || sprites_.count(ui)) return ui;
    for (const auto& [key, r] : recipes_) {
        auto slash = key.find('/');
        if (slash != std::string::npos && std::string_view(key).substr(slash + 1) == name)
            return key;
    }
    return std::string(name);
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(KeyFor(name));
    return it == sprites_.end() ? nullptr : &it->second;
}

// Falls back to the rounded sprite instead of failing. logged_ remembers missing names, so one
// looked up every frame warns once.
const SpriteInfo& SpriteAtlas::Lookup(std::string_view name) {
    if (const SpriteInfo* s = Find(name)) return *s;
    if (logged_.insert(std::string(name)).second)
        engine::Log::Warning("sprites: no sprite \"" + std::string(name) +
                             "\" in the atlas; drawn as a plain rounded rectangle");
    return *rounded_;
}

}  // namespace render
