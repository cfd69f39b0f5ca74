#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Session;

// Runs the headless command language line by line: each answer is written and flushed as soon
// as its command has run; bad lines print "error: LINE: reason" on the error stream and the run
// goes on.
class ScriptDriver {
  public:
    ScriptDriver(Session& session, std::ostream& out, std::ostream& err);

    // Runs every line of the stream; returns the exit status (1 when any line erred).
    int Run(std::istream& in);
    // Runs one line; false when it erred.
    bool RunLine(const std::string& line);
    bool quitRequested() const { return quit_; }
    bool anyError() const { return anyError_; }

  private:
    using Args = std::vector<std::string>;
    // Each returns an empty string on success, else the reason.
    std::string Step(const Args& a);
    std::string Frames(const Args& a);
    std::string Pointer(const std::string& verb, const Args& a);
    std::string Ui(const std::string& verb, const Args& a);
    std::string OnOff(const std::string& verb, const Args& a);
    std::string Clock(const Args& a);
    std::string Ads(const Args& a);
    std::string Log(const Args& a);
    void RefuseLongLine(std::string_view start);

    Session& session_;
    std::ostream& out_;
    std::ostream& err_;
    bool quit_ = false;
    bool anyError_ = false;
    int logListener_ = 0;
};

// The longest script line read; a longer one is refused (and skipped) without being kept.
inline constexpr size_t kMaxScriptLine = 1 << 20;

enum class LineRead { Ok, TooLong, End };
// Reads up to the next line feed; of an overlong line only the first kMaxScriptLine bytes are
// kept in `line`.
LineRead ReadScriptLine(std::istream& in, std::string& line);

// Splits a command line into words; double quotes group words with blanks.
std::vector<std::string> SplitWords(std::string_view line);

}  // namespace app
