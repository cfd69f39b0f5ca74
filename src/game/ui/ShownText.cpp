/*
 * Remembers the last numbers and string given to a text, and calls the formatter only when one of
 * them no longer matches.
 */
#include "game/ui/ShownText.h"

#include <bit>

#include "engine/ui/Graphic.h"

namespace game::ui {

void ShownText::Show(engine::Text* text, double a, double b,
                     const std::function<std::string()>& format) {
    if (!text) return;
    // Comparing bits lets an unchanged NaN count as the same, which == would not; 0.0 and -0.0
    // count as different.
    uint64_t bitsA = std::bit_cast<uint64_t>(a), bitsB = std::bit_cast<uint64_t>(b);
    if (known_ && bitsA == a_ && bitsB == b_ && text->text() == shown_) return;
    shown_ = format();
    a_ = bitsA;
    b_ = bitsB;
    known_ = true;
    text->SetText(shown_);
}

}  // namespace game::ui
