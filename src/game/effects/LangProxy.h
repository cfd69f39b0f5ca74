#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/core/MsgPayload.h"

namespace engine {
class Text;
}

namespace game {

// A label that shows the current language's text for its key, and follows language changes.
// Without a key, the label's own authored text is the key.
//   {"type": "LangProxy", "key": "Collect"}
class LangProxy : public engine::Component {
  public:
    std::string key;

    // Sets label to the language's text for langKey; a missing label or an empty key is
    // logged and changes nothing.
    static void SetText(engine::Text* label, const std::string& langKey);

    const std::string& langKey() const { return langKey_; }
    void OnLangChange(const MsgPayload& payload);

    void Load(const nlohmann::json& values) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::Text> txt_;
    std::string langKey_;
    bool listening_ = false;
};

}  // namespace game
