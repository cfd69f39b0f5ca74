#pragma once

#include <string>

namespace engine {

class Text;
class World;

// What a label shows for the text it holds. A game that speaks more than one language
// provides one as a World service; labels keep their own text and change only on screen.
class TextTranslator {
  public:
    virtual ~TextTranslator() = default;
    virtual std::string Translate(const std::string& text) = 0;
};

// The text a label shows: through the world's translator when it has one.
std::string ShownText(World& world, const Text& text);

}  // namespace engine
