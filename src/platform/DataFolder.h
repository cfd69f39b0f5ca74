#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The folder where the game keeps its preferences, snapshots and logs: the --data-dir override,
// else $XDG_DATA_HOME/hatchery, else $HOME/.local/share/hatchery. It is made (with its parents)
// the first time a file in it is asked for.
class DataFolder {
  public:
    static constexpr const char* kAppName = "hatchery";

    // An empty override means none.
    explicit DataFolder(std::string_view overridePath = {});

    // Where the folder would be, from the override and the environment; always absolute.
    static std::string Resolve(std::string_view overridePath);

    const std::string& Path() const { return path_; }
    // Creates the folder when missing; false (and a log line) when it cannot.
    bool Ensure() const;
    // The path of a file directly in the folder, which is made first. Names come from outside
    // text, so an empty name or one with '/', ".." or a NUL is refused with a log line and
    // gives "".
    std::string File(std::string_view name) const;

    static bool IsPlainFileName(std::string_view name);

    // Deletes every file directly in the folder except those named in keep, as deleting the
    // folder would for a fresh start; the number deleted. Failures are logged and skipped.
    int DeleteFilesExcept(std::initializer_list<std::string_view> keep) const;

  private:
    std::string path_;
    mutable bool ensured_ = false;
};

}  // namespace platform
