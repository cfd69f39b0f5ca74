#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Packaged data under one root folder, loaded synchronously by path without extension
// ("refdata/chicken" finds "refdata/chicken.txt"). A missing asset gives nothing.
class Assets {
  public:
    explicit Assets(std::string root);

    const std::string& Root() const { return root_; }
    // The folder the program uses when none is given: next to the binary, else the source tree.
    static std::string DefaultRoot();

    std::optional<std::string> LoadText(std::string_view path) const;
    // A parsed JSON asset, cached; null when missing or not valid JSON (logged).
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path) const;
    // The file that a path names, trying the known extensions; empty when there is none.
    std::string Resolve(std::string_view path, std::initializer_list<const char*> extensions) const;

  private:
    std::string root_;
    mutable std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> jsonCache_;
};

}  // namespace engine
