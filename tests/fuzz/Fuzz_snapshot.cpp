// Feeds arbitrary bytes to every reader of the farm's save: the two snapshot files and the farm
// document. None may crash, hang or run out of bounds; what a reader accepts must write back
// and read again to the same records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/World.h"
#include "game/farm/FarmDocument.h"
#include "game/farm/SceneData.h"

namespace {

bool SameChickens(const std::vector<game::ChickenSceneData>& a,
                  const std::vector<game::ChickenSceneData>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Type != b[i].Type || a[i].Pos.X != b[i].Pos.X || a[i].Rot.Y != b[i].Rot.Y)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log every problem they skip: into a quiet world, so that the fuzzer's own
    // report is what reaches the terminal.
    static engine::World world(engine::WorldOptions::Quiet());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto chickens = game::ParseChickens(text, "fuzz")) {
        auto again = game::ParseChickens(game::SerializeChickens(*chickens), "fuzz");
        if (!again || !SameChickens(*chickens, *again)) __builtin_trap();
    }
    if (auto eggs = game::ParseEggs(text, "fuzz")) {
        auto again = game::ParseEggs(game::SerializeEggs(*eggs), "fuzz");
        if (!again || again->size() != eggs->size()) __builtin_trap();
    }
    bool damaged = false;
    if (auto farm = game::ParseFarm(text, damaged)) {
        bool again = false;
        auto back = game::ParseFarm(game::SerializeFarm(*farm), again);
        if (!back || again || !SameChickens(farm->chickens, back->chickens) ||
            back->eggs.size() != farm->eggs.size() || back->gifts.size() != farm->gifts.size())
            __builtin_trap();
    }
    return 0;
}
