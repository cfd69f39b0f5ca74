#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Text;
}

namespace game::ui {

// What a text was last set to, and from which numbers. List items refresh on every change of
// the coins, and most of what they show stays as it was: formatting it again is the costly
// part, so it is skipped while the numbers are the same (bit for bit) and the text still shows
// what was set.
//
//   levelShown_.Show(txtLevel, level, [&] { return Format("LV {0}", level); });
class ShownText {
  public:
    // Sets text to format() unless it already shows what these numbers gave. A null text is
    // skipped.
    void Show(engine::Text* text, double a, const std::function<std::string()>& format) {
        Show(text, a, 0, format);
    }
    void Show(engine::Text* text, double a, double b, const std::function<std::string()>& format);

  private:
    uint64_t a_ = 0, b_ = 0;
    bool known_ = false;
    std::string shown_;
};

}  // namespace game::ui
