#pragma once

#include <stdexcept>
#include <string>

namespace game {

// The game's own exception, thrown only for programming errors (a missing format text, a
// duplicate storage key, misuse of the state machine). Bad data never throws.
class KorvelException : public std::runtime_error {
  public:
    KorvelException() : std::runtime_error("KorvelException") {}
    explicit KorvelException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game
