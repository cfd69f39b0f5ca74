/*
 * Ties each keyed observable value to the preference cache for its type. The constructor reads the
 * start value, and Write, which the base calls at the end of SetValue, puts each new value back
 * into the cache. The base constructor claims the key first, so a key that is already taken throws
 * before the cache is read.
 */
#include "game/persistence/LocalBindValue.h"

#include "game/persistence/LocalDataBuffer.h"

namespace game {

LocalBindIntValue::LocalBindIntValue(std::string key, int def) : LocalBindValue(std::move(key)) {
    // Assigned directly rather than through SetValue, so loading does not write the default into
    // the cache. The key comes from saveKey() because the parameter has been moved from.
    value_ = LocalDataBuffer::GetInt(saveKey(), def);
}
void LocalBindIntValue::Write(const std::string& key, const int& v) {
    LocalDataBuffer::SetInt(key, v);
}

LocalBindDoubleValue::LocalBindDoubleValue(std::string key, double def)
    : LocalBindValue(std::move(key)) {
    value_ = LocalDataBuffer::GetDouble(saveKey(), def);
}
void LocalBindDoubleValue::Write(const std::string& key, const double& v) {
    LocalDataBuffer::SetDouble(key, v);
}

LocalBindFloatValue::LocalBindFloatValue(std::string key, float def)
    : LocalBindValue(std::move(key)) {
    value_ = LocalDataBuffer::GetFloat(saveKey(), def);
}
void LocalBindFloatValue::Write(const std::string& key, const float& v) {
    LocalDataBuffer::SetFloat(key, v);
}

LocalBindBoolValue::LocalBindBoolValue(std::string key, bool def) : LocalBindValue(std::move(key)) {
    value_ = LocalDataBuffer::GetBool(saveKey(), def);
}
void LocalBindBoolValue::Write(const std::string& key, const bool& v) {
    LocalDataBuffer::SetBool(key, v);
}

LocalBindStringValue::LocalBindStringValue(std::string key, std::string def)
    : LocalBindValue(std::move(key)) {
    value_ = LocalDataBuffer::GetString(saveKey(), def);
}
void LocalBindStringValue::Write(const std::string& key, const std::string& v) {
    LocalDataBuffer::SetString(key, v);
}

}  // namespace game
