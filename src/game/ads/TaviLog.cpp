/*
 * Writes the bundle's log lines to the engine log with the time and a tag in front. The level and
 * the on/off switch live in a TaviLogState held by the current World. Log, LogW and LogE differ
 * only in the engine level they pass to Write, which looks at the switch and not at the stored
 * level.
 */
#include "game/ads/TaviLog.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace game {

namespace {
struct TaviLogState {
    TaviLogLevel level = TaviLogLevel::DEBUG;
    bool enabled = true;
};

// Null without a current World; the getters then answer DEBUG and logs on, and the setters do
// nothing.
TaviLogState* State() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? &world->Service<TaviLogState>() : nullptr;
}

void Write(engine::LogLevel level, std::string_view tag, std::string_view message) {
    if (!TaviLog::IsLogsEnabled()) return;
    engine::World* world = engine::World::CurrentOrNull();
    // Without a World there is no clock to ask, so the line begins directly with " - SDKBundle/".
    std::string when = world ? world->clock().Now().ToText() : std::string();
    std::string line =
        when + " - " + TaviLog::TAG + "/" + std::string(tag) + ": " + std::string(message);
    engine::Log::Write(level, line);
}
}  // namespace

void TaviLog::Initialize(TaviLogLevel level) {
    if (auto* s = State()) s->level = level;
}
TaviLogLevel TaviLog::Level() {
    auto* s = State();
    return s ? s->level : TaviLogLevel::DEBUG;
}
void TaviLog::Log(std::string_view tag, std::string_view message) {
    Write(engine::LogLevel::Info, tag, message);
}
void TaviLog::LogW(std::string_view tag, std::string_view message) {
    Write(engine::LogLevel::Warning, tag, message);
}
void TaviLog::LogE(std::string_view tag, std::string_view message) {
    Write(engine::LogLevel::Error, tag, message);
}
void TaviLog::EnableLogs() {
    if (auto* s = State()) s->enabled = true;
}
void TaviLog::DisableLogs() {
    if (auto* s = State()) s->enabled = false;
}
bool TaviLog::IsLogsEnabled() {
    auto* s = State();
    return s ? s->enabled : true;
}

}  // namespace game
