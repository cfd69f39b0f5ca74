#pragma once

#include <optional>
#include <string>

namespace platform {

// Ints, floats and strings under string keys. Each key holds one entry of one kind; reading it
// as another kind gives the caller's default. Sets and deletes are pending until Flush, which
// makes them durable all at once (old values or new ones, never a mix).
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int def) const = 0;
    virtual float GetFloat(const std::string& key, float def) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def) const = 0;

    // A set replaces the key's entry whatever its kind was.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Removes every entry and every document.
    virtual void DeleteAll() = 0;

    // Named documents: whole texts (the farm snapshot) kept beside the entries. A set is pending
    // like any other change and is committed by the same Flush, so after a crash the entries and
    // the documents always come from one flush. Nothing when no document has that name.
    virtual std::optional<std::string> GetDocument(const std::string& name) const = 0;
    virtual void SetDocument(const std::string& name, const std::string& text) = 0;

    // Writes every pending change in one transaction. False (and a log line) when it failed;
    // the changes then stay pending for the next try.
    virtual bool Flush() = 0;
};

}  // namespace platform
