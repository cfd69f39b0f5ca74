// Writes a data folder holding the full farm the benchmarks measure (the coop at its largest,
// every worker hired, 350 eggs on the floor), so that the window can be timed on it:
//   full_farm_folder DIR        (DIR must not hold a game already)
#include <cstdio>
#include <filesystem>

#include "BenchSupport.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: full_farm_folder DIR\n");
        return 2;
    }
    std::error_code ec;
    if (std::filesystem::exists(argv[1], ec) && !std::filesystem::is_empty(argv[1], ec)) {
        std::fprintf(stderr, "full_farm_folder: %s is not empty\n", argv[1]);
        return 2;
    }
    auto session = hatchery_bench::StartSession(argv[1]);
    const bool full = hatchery_bench::FillFarm(*session);
    // Quitting saves the farm, as closing the game does.
    session->Quit();
    if (!full) std::fprintf(stderr, "full_farm_folder: the farm did not come up full\n");
    return full ? 0 : 1;
}
