// Feeds arbitrary bytes to the tab-separated table parser, with the line numbers the game uses
// and with others, and reads every cell of the result back with the typed cell readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/World.h"
#include "game/core/TableText.h"
#include "game/refdata/D2TableMgr.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers log every problem they skip: into a quiet world, so that the fuzzer's own
    // report is what reaches the terminal.
    static engine::World world(engine::WorldOptions::Quiet());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the field and content lines; the rest is the table's text.
    int fieldLine = 1 + data[0] % 4;
    int contentLine = fieldLine + 1 + (data[0] >> 4) % 3;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    game::TableReport report("fuzz");
    game::ParsedTable table = game::D2TableMgr::LoadTableByText(
        "fuzz", text, game::D2TableMgr::kFieldLine, game::D2TableMgr::kContentLine, report);
    for (const game::ParsedRow& row : table.rows) {
        for (const std::string& field : table.fields) {
            const std::string* cell = table.Cell(row, field);
            if (!cell) continue;
            int i = 0;
            float f = 0;
            double d = 0;
            game::ReadInt(*cell, i);
            game::ReadFloat(*cell, f);
            game::ReadDouble(*cell, d);
            game::ReadBool(*cell);
            game::ClipForLog(*cell);
        }
    }
    game::D2TableMgr::LoadTableByText("fuzz", text, fieldLine, contentLine, report);
    return 0;
}
