/*
 * Builds the error lines for failed payload reads. The typed getters call these once a check has
 * failed, then give back the default or null themselves.
 */
#include "game/core/MsgPayload.h"

#include "engine/Log.h"
#include "game/core/TypeName.h"

namespace game {

const char* MsgValueKindName(MsgValue::Kind kind) {
    switch (kind) {
        case MsgValue::Kind::Bool:
            return "bool";
        case MsgValue::Kind::Int:
            return "int";
        case MsgValue::Kind::Float:
            return "float";
        case MsgValue::Kind::Double:
            return "double";
        case MsgValue::Kind::String:
            return "string";
        case MsgValue::Kind::GameObject:
            return "scene object";
        case MsgValue::Kind::Object:
            return "object";
    }
    // Reached only by a number outside Kind. Without a default label, the compiler can warn when a
    // new kind lacks its case.
    return "value";
}

void MsgPayload::ReportMissing(size_t index) const {
    engine::Log::Error("message payload has no value at " + std::to_string(index) + " (it has " +
                       std::to_string(values_.size()) + ")");
}

// Needs an index in range, since values_[index] is unchecked; Checked tests the size first.
void MsgPayload::ReportKind(size_t index, MsgValue::Kind wanted) const {
    engine::Log::Error("message payload value " + std::to_string(index) + " is of kind " +
                       MsgValueKindName(values_[index].kind()) + ", read as " +
                       MsgValueKindName(wanted));
}

void MsgPayload::ReportClass(size_t index, const std::type_info& wanted) const {
    // GetObject calls this only for a non-null MsgObject, so the "value" text below is just a
    // fallback.
    const MsgObject* object = values_[index].TryGet<MsgObject>();
    engine::Log::Error("message payload value " + std::to_string(index) + " is a " +
                       (object ? TypeFullName(object->type()) : std::string("value")) +
                       ", read as " + TypeFullName(wanted));
}

}  // namespace game
