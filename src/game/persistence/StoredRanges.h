#pragma once

#include <string>

namespace game {

// The meaningful range of each stored number, applied as a value is read from the store: a
// damaged or hand-edited save can then never feed an absurd level, type or count into the
// game's arithmetic. A value outside its range is brought inside it with a warning naming the
// key; keys without a range pass unchanged (doubles must still be finite).
namespace StoredRanges {

int Clamp(const std::string& key, int value);
double Clamp(const std::string& key, double value);

}  // namespace StoredRanges

}  // namespace game
