/*
 * Fills a label with the current language's text at Awake and again whenever a LangChange message
 * arrives. Awake settles the key once in langKey_, so every later lookup starts from that key and
 * not from whatever the label shows by then.
 */
#include "game/effects/LangProxy.h"

#include "engine/GameObject.h"
#include "engine/JsonValues.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "game/core/Send.h"
#include "game/core/TextFormat.h"
#include "game/refdata/RefLanguage.h"

namespace game {

void LangProxy::Load(const nlohmann::json& values) {
    engine::JsonValues read(values, *this);
    read.String("key", key);
}

void LangProxy::SetText(engine::Text* label, const std::string& langKey) {
    if (!label || langKey.empty()) {
        engine::Log::Error(Utility::Text::Format("Can not set text: {0} string: {1}",
                                                 label ? label->gameObject()->Path() : "null",
                                                 langKey));
        return;
    }
    label->SetText(RefLanguage::GetValue(langKey));
}

void LangProxy::Awake() {
    txt_ = gameObject()->GetComponent<engine::Text>();
    // Read the label before SetText overwrites it: afterwards it holds a translation, which is no
    // longer a key.
    langKey_ = key.empty() && txt_ ? txt_->text() : key;
    SetText(txt_.Get(), langKey_);
    Send::RegisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
    listening_ = true;
}

void LangProxy::OnLangChange(const MsgPayload&) {
    SetText(txt_.Get(), langKey_);
}

void LangProxy::OnDestroy() {
    // Awake sets listening_ last, so without a finished Awake there is no registration to take
    // back.
    if (!listening_) return;
    if (Send* bus = Send::InstanceOrNull())
        bus->BaseUnregisterMsg(SendType::LangChange,
                               engine::CallbackId::Of(this, &LangProxy::OnLangChange));
}

}  // namespace game
