// Renders a demo scene in a window: to look at the renderer's output and to time its frames.
//   render_demo [--scene synthetic|farm|lineup] [--chickens N] [--eggs N] [--frames N]
//               [--width W] [--height H] [--samples N] [--screenshot FILE] [--advert SECONDS]
//   render_demo --sprite-sheet FILE     (every sprite of the atlas, no window needed)
//   render_demo --compare-squares [--screenshot FILE]
//               (the squares scene drawn as meshes and as squares must match; exit 1 if not)
#include <SDL.h>

#include <sys/resource.h>
#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/camera/Camera.h"
#include "render/GlWindow.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/SpriteAtlas.h"

namespace {

struct Options {
    tools::DemoSceneOptions scene;
    int frames = 300;
    int width = 450, height = 800;
    std::string screenshot;
    std::string spriteSheet;
    float advert = -1;
    int samples = 4;
    bool compareSquares = false;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--scene" && (v = next()))
            o.scene.kind = v;
        else if (a == "--chickens" && (v = next()))
            o.scene.chickens = std::atoi(v);
        else if (a == "--eggs" && (v = next()))
            o.scene.eggs = std::atoi(v);
        else if (a == "--frames" && (v = next()))
            o.frames = std::max(1, std::atoi(v));
        else if (a == "--width" && (v = next()))
            o.width = std::max(64, std::atoi(v));
        else if (a == "--height" && (v = next()))
            o.height = std::max(64, std::atoi(v));
        else if (a == "--screenshot" && (v = next()))
            o.screenshot = v;
        else if (a == "--advert" && (v = next()))
            o.advert = static_cast<float>(std::atof(v));
        else if (a == "--sprite-sheet" && (v = next()))
            o.spriteSheet = v;
        else if (a == "--compare-squares")
            o.compareSquares = true;
        else if (a == "--samples" && (v = next()))
            o.samples = std::atoi(v);
        else {
            std::fprintf(stderr, "render_demo: unknown or incomplete option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

// CPU time used so far, in milliseconds: by the whole process (every rasteriser thread too) and
// by this thread alone. Unlike the wall clock these do not grow when other work shares the
// machine.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

// The sprite atlas over a mid grey, to look at every sprite at once.
int WriteSpriteSheet(const std::string& file) {
    engine::World world{engine::WorldOptions{}};
    render::SpriteAtlas atlas;
    atlas.LoadFolder(world.assets().Root() + "/Atlas");
    if (!atlas.Build()) return 1;
    const int w = atlas.width(), h = atlas.height();
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    const auto& in = atlas.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &in[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            uint8_t* q = &out[(static_cast<size_t>(y) * w + x) * 4];
            int bg = ((x / 16 + y / 16) % 2) ? 150 : 120;
            for (int k = 0; k < 3; ++k) q[k] = static_cast<uint8_t>(p[k] + bg * (255 - p[3]) / 255);
            q[3] = 255;
        }
    return render::WritePng(file, w, h, out) ? 0 : 1;
}

// How far the squares' picture of the squares scene is from the meshes': pixels covered in one
// and not the other, and the colour difference where both cover. The fine meshes stand within
// a pixel of the true outline, so a fault in the squares (a wrong size, a turned-out normal, a
// mirrored or sheared placement) shows well above what the two ways of shading differ by.
struct SquareComparison {
    size_t covered = 0, uncovered = 0, outliers = 0;
    double meanDifference = 0;
};

SquareComparison CompareSquares(const std::vector<uint8_t>& meshes,
                                const std::vector<uint8_t>& squares) {
    SquareComparison c;
    double sum = 0;
    size_t both = 0;
    auto background = [](const uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; };
    for (size_t i = 0; i + 3 < meshes.size(); i += 4) {
        const bool a = !background(&meshes[i]), b = !background(&squares[i]);
        if (a) ++c.covered;
        if (a != b) ++c.uncovered;
        if (!a || !b) continue;
        int worst = 0;
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(int(meshes[i + k]) - int(squares[i + k])));
        sum += worst;
        ++both;
        if (worst > 48) ++c.outliers;
    }
    c.meanDifference = both ? sum / static_cast<double>(both) : 0;
    return c;
}

// The scene drawn as meshes and as squares, from the given camera; false when they part.
bool CompareFromCamera(render::Renderer& renderer, render::GlWindow& window, engine::World& world,
                       int w, int h, const std::string& view, bool triangles,
                       const std::string& screenshot) {
    std::vector<uint8_t> pixels[2];
    renderer.SetSquaresAsTriangles(triangles);
    for (int squares = 0; squares < 2; ++squares) {
        renderer.SetFinestMeshes(squares == 0);
        world.Frame(1.f / 60.f);
        renderer.Render(world, w, h);
        if (!renderer.ReadPixels(w, h, pixels[squares])) return false;
        window.Swap();
    }
    if (!screenshot.empty()) render::WritePng(screenshot, w, h, pixels[1]);
    const SquareComparison c = CompareSquares(pixels[0], pixels[1]);
    const bool ok = c.covered > 0 && c.uncovered * 40 <= c.covered &&
                    c.outliers * 200 <= c.covered && c.meanDifference <= 6;
    std::printf(
        "squares, %s: %zu pixels covered by the meshes, %zu covered by only one of meshes and "
        "squares, mean colour difference %.2f, %zu pixels differing by more than 48: %s\n",
        (view + (triangles ? " as triangles" : "")).c_str(), c.covered, c.uncovered,
        c.meanDifference, c.outliers, ok ? "match" : "MISMATCH");
    return ok;
}

int CompareSquareScene(render::Renderer& renderer, render::GlWindow& window, engine::World& world,
                       int w, int h, const std::string& screenshot) {
    bool ok = true;
    for (const char* view : {"perspective", "orthographic"}) {
        if (view[0] == 'o')
            for (engine::Camera* camera : engine::Camera::All(world)) {
                camera->SetOrthographic(true);
                camera->SetOrthographicSize(6);
            }
        for (bool triangles : {false, true})
            ok = CompareFromCamera(renderer, window, world, w, h, view, triangles,
                                   view[0] == 'p' && !triangles ? screenshot : "") &&
                 ok;
    }
    return ok && !renderer.CheckErrors() ? 0 : 1;
}

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (o.compareSquares) {
        o.scene.kind = "squares";
        o.samples = 0;  // edges as the rasteriser leaves them
        o.width = 800;
        o.height = 600;
    }
    if (!o.spriteSheet.empty()) return WriteSpriteSheet(o.spriteSheet);
    render::GlWindowOptions wo;
    wo.title = "Hatchery renderer demo";
    wo.width = o.width;
    wo.height = o.height;
    wo.vsync = false;
    wo.samples = o.samples;
    std::string error;
    auto window = render::GlWindow::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    engine::WorldOptions options;
    options.screenWidth = w;
    options.screenHeight = h;
    options.seed = 7;
    engine::World world(options);
    int objects = tools::BuildDemoScene(world, o.scene);
    engine::Log::Info("demo: " + window->description() + "; " + std::to_string(objects) +
                      " objects");
    render::RendererOptions ro;
    ro.assetRoot = world.assets().Root();
    auto renderer = render::Renderer::Create(ro, error);
    if (!renderer) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    if (o.compareSquares) return CompareSquareScene(*renderer, *window, world, w, h, o.screenshot);
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> total, update, draw;
    int status = 0;
    double cpu0 = 0, thread0 = 0;
    for (int frame = 1; frame <= o.frames; ++frame) {
        if (frame == 11) {
            cpu0 = ProcessCpuMs();
            thread0 = ThreadCpuMs();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) frame = o.frames;
        auto t0 = Clock::now();
        world.Frame(1.f / 60.f);
        auto t1 = Clock::now();
        renderer->Render(world, w, h);
        if (o.advert >= 0) renderer->DrawAdvert({o.advert, 5, "Advertisement"}, w, h);
        if (frame == o.frames && !o.screenshot.empty()) {
            std::vector<uint8_t> pixels;
            if (!renderer->ReadPixels(w, h, pixels) ||
                !render::WritePng(o.screenshot, w, h, pixels)) {
                std::fprintf(stderr, "render_demo: cannot write %s\n", o.screenshot.c_str());
                status = 1;
            }
        }
        window->Swap();
        renderer->Finish();
        auto t2 = Clock::now();
        if (frame > 10) {  // past the first frames, which fill caches
            total.push_back(ms(t0, t2));
            update.push_back(ms(t0, t1));
            draw.push_back(ms(t1, t2));
        }
    }
    const double timed = static_cast<double>(std::max<size_t>(1, total.size()));
    const double cpu = (ProcessCpuMs() - cpu0) / timed, thread = (ThreadCpuMs() - thread0) / timed;
    const auto& s = renderer->stats();
    std::printf(
        "%dx%d, %d objects, %d shapes, %d draw calls: frame median %.2f ms (p90 %.2f), "
        "update %.2f ms, draw and swap %.2f ms over %zu frames; CPU per frame %.2f ms "
        "(all threads), %.2f ms (main thread)\n",
        w, h, objects, s.shapes, s.drawCalls, Percentile(total, 0.5), Percentile(total, 0.9),
        Percentile(update, 0.5), Percentile(draw, 0.5), total.size(), cpu, thread);
    if (renderer->CheckErrors()) status = 1;
    renderer.reset();
    return status;
}
