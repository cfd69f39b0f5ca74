/*
 * Gives a label's text through the world's translator, or unchanged when no such service exists.
 */
#include "engine/ui/TextTranslator.h"

#include "engine/World.h"
#include "engine/ui/Graphic.h"

namespace engine {

std::string ShownText(World& world, const Text& text) {
    TextTranslator* translator = world.FindService<TextTranslator>();
    return translator ? translator->Translate(text.text()) : text.text();
}

}  // namespace engine
