#pragma once

#include <string>
#include <string_view>

#include "game/refdata/RefBase.h"

namespace game {

// One magnitude suffix: row k names 1000 to the power k + 1.
class RefUnits : public RefBase {
  public:
    using KeyType = int;
    static constexpr std::string_view kClassName = "RefUnits";
    static constexpr std::string_view kKeyName = "UnitsID";

    std::string_view GetFirstKeyName() const override { return kKeyName; }
    std::string_view ClassName() const override { return kClassName; }

    int UnitsID = 0;   // row key, the unit index
    std::string Part;  // suffix text

  protected:
    void ReadColumns() override;
};

}  // namespace game
