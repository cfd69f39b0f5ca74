/*
 * Finds the asset folder and turns relative asset paths into files beneath it. LoadText and
 * LoadJson both go through Resolve, which refuses absolute paths and paths that climb with "..".
 * Text is read anew on every call, while parsed JSON is shared from a cache.
 */
#include "engine/Assets.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

Assets::Assets(std::string root) : root_(std::move(root)) {}

std::string Assets::DefaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside the program (a build tree), or where an install puts data:
        // <prefix>/share/<program>/assets for <prefix>/bin/<program>.
        const fs::path installed = fs::path("share") / exe.filename() / "assets";
        // Climbs from the program's folder and stops short of the filesystem root: for
        // /opt/x/bin/game it tries /opt/x/bin, /opt/x and /opt. Requiring refdata inside keeps an
        // unrelated folder named "assets" from being picked.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets" / "refdata", ec)) return (dir / "assets").string();
            if (fs::is_directory(dir / installed / "refdata", ec))
                return (dir / installed).string();
        }
    }
#ifdef HATCHERY_ASSET_DIR
    return HATCHERY_ASSET_DIR;
#else
    return "assets";
#endif
}

namespace {
// Asset paths come from data files; keep them inside the asset folder.
bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    fs::path p{std::string(path)};
    // Whole parts are compared, so "a/../b" is refused but "a..b" is allowed.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

std::string Assets::Resolve(std::string_view path,
                            std::initializer_list<const char*> extensions) const {
    if (!IsSafeRelative(path)) return {};
    std::error_code ec;
    fs::path base = fs::path(root_) / std::string(path);
    if (fs::is_regular_file(base, ec)) return base.string();
    // The exact name was tried first; after that the order of the list decides, so for LoadText a
    // .txt file wins over a .json file of the same name.
    for (const char* ext : extensions) {
        fs::path candidate = base;
        // Appends to the file name and keeps dots already in it: "a.b" becomes "a.b.json".
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

std::optional<std::string> Assets::LoadText(std::string_view path) const {
    std::string file = Resolve(path, {".txt", ".json", ".csv"});
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<const nlohmann::json> Assets::LoadJson(std::string_view path) const {
    if (auto it = jsonCache_.find(path); it != jsonCache_.end()) return it->second;
    std::shared_ptr<const nlohmann::json> result;
    std::string file = Resolve(path, {".json"});
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        // With exceptions switched off, bad input comes back as a discarded value instead of a
        // throw.
        auto parsed = nlohmann::json::parse(in, nullptr, false);
        if (parsed.is_discarded())
            Log::Error("asset is not valid JSON: " + file);
        else
            result = std::make_shared<const nlohmann::json>(std::move(parsed));
    }
    // Null results are stored as well, so a missing or broken file is looked up and logged once,
    // and a file added later is not noticed by this object.
    jsonCache_.emplace(std::string(path), result);
    return result;
}

}  // namespace engine
