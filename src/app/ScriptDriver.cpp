/*
 * Reads commands line by line and turns them into calls on a Session. Run fetches the lines, and
 * RunLine splits each into a verb and arguments and picks a handler. A handler returns an empty
 * string on success or the text of the error, which RunLine prints and remembers. A failed command
 * does not stop the script; it only makes the final status 1.
 */
#include "app/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/HostGuard.h"
#include "app/Session.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace app {

namespace {
constexpr double kMaxStepSeconds = 30 * 24 * 3600.0;  // a month of game time per command
constexpr long kMaxFrames = 10'000'000;
constexpr double kMaxClockSeconds = 1e9;
constexpr size_t kShownOfLongLine = 60;

// The whole text must be a finite number: "5x" and an empty text fail, and so do "inf" and "nan",
// which from_chars would accept. The plus sign is skipped by hand because from_chars refuses it.
bool ParseNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // One sign at most: "+-5" is not a number.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && (*begin == '-' || *begin == '+')) return false;
    }
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Stricter than ParseNumber: "+5" and "5.0" are both refused.
bool ParseInt(const std::string& text, long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Stripping "\r" as well lets scripts with Windows line endings work.
std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}
}  // namespace

// Splits at spaces and tabs outside double quotes. Quotes only switch the splitting off and on, so
// A"b c"D is the single word Ab cD. There is no escape for a quote, and an unclosed one runs to
// the end of the line.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false, have = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            // Marks a word as begun even if nothing stands between the quotes, so "" yields an
            // empty argument instead of vanishing.
            have = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (have) words.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // word.
            current.clear();
            have = false;
        } else {
            current.push_back(c);
            have = true;
        }
    }
    if (have) words.push_back(std::move(current));
    return words;
}

ScriptDriver::ScriptDriver(Session& session, std::ostream& out, std::ostream& err)
    : session_(session), out_(out), err_(err) {}

// Takes characters straight from the stream's buffer up to the newline, which is not stored. An
// overlong line is read to its end, so the next call starts on a fresh line.
LineRead ReadScriptLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::End;
    bool any = false, tooLong = false;
    for (;;) {
        int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // End is returned only when nothing at all was read; a last line without a newline
            // still counts as a line.
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        // The rest of an overlong line is skipped, never kept.
        if (line.size() < kMaxScriptLine)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return tooLong ? LineRead::TooLong : LineRead::Ok;
}

// Both stop conditions are tested before reading, so nothing after a quit command is consumed.
int ScriptDriver::Run(std::istream& in) {
    std::string line;
    for (LineRead read;
         !quit_ && !StopRequested() && (read = ReadScriptLine(in, line)) != LineRead::End;) {
        if (read == LineRead::TooLong)
            RefuseLongLine(line);
        else
            RunLine(line);
    }
    return anyError_ ? 1 : 0;
}

void ScriptDriver::RefuseLongLine(std::string_view start) {
    anyError_ = true;
    err_ << "error: " << start.substr(0, kShownOfLongLine) << "...: line longer than 1 MB ("
         << kMaxScriptLine << " bytes)\n";
    err_.flush();
}

bool ScriptDriver::RunLine(const std::string& rawLine) {
    // ReadScriptLine never hands over more than the limit; this covers lines that come from
    // another caller.
    if (rawLine.size() > kMaxScriptLine) {
        RefuseLongLine(rawLine);
        return false;
    }
    std::string line = Trim(rawLine);
    // Blank lines and comments count as success. A "#" starts a comment only as the first visible
    // character, not after a command.
    if (line.empty() || line[0] == '#') return true;
    Args words = SplitWords(line);
    std::string verb = words.empty() ? "" : words[0];
    Args a(words.begin() + (words.empty() ? 0 : 1), words.end());
    std::string error;
    if (verb == "step") {
        error = Step(a);
    } else if (verb == "frames") {
        error = Frames(a);
    } else if (verb == "tap" || verb == "drag" || verb == "tapw" || verb == "dragw") {
        error = Pointer(verb, a);
    } else if (verb == "click" || verb == "toggle" || verb == "text" || verb == "active") {
        error = Ui(verb, a);
    } else if (verb == "focus" || verb == "pause") {
        error = OnOff(verb, a);
    } else if (verb == "quit") {
        if (!a.empty()) {
            error = "quit takes no arguments";
        } else {
            session_.Quit();
            quit_ = true;
        }
    } else if (verb == "clock") {
        error = Clock(a);
    } else if (verb == "ads") {
        error = Ads(a);
    } else if (verb == "log") {
        error = Log(a);
    } else if (verb == "state") {
        error = a.empty() ? "" : "state takes no arguments";
        if (error.empty()) out_ << session_.StateJson() << '\n';
    } else {
        error = "unknown command";
    }
    if (!error.empty()) {
        anyError_ = true;
        err_ << "error: " << line << ": " << error << '\n';
        err_.flush();
    }
    // Flushed after each command, so a program reading through a pipe gets the answer before
    // sending the next one.
    out_.flush();
    return error.empty();
}

std::string ScriptDriver::Step(const Args& a) {
    if (a.empty() || a.size() > 2) return "usage: step SECONDS [DT]";
    double seconds = 0, dt = 1.0 / 60.0;
    if (!ParseNumber(a[0], seconds) || seconds < 0 || seconds > kMaxStepSeconds)
        return "SECONDS must be a number from 0 to 2592000";
    if (a.size() == 2 && (!ParseNumber(a[1], dt) || dt <= 0 || dt > 60))
        return "DT must be a number above 0 and at most 60";
    const float frameDt = static_cast<float>(dt);
    // A tiny DT such as 1e-50 is above 0 as a double but becomes 0 as a float, so it is tested
    // again after the conversion.
    if (!(frameDt > 0)) return "DT must be a number above 0 and at most 60";
    // Count frames rather than add up floats, so the number of frames is exact. The count is
    // checked while it is still a double: a huge one does not fit a long.
    const double count = std::ceil(seconds / dt - 1e-9);
    // The count is rounded up: 0.5 s at a DT of 0.2 runs 3 frames. The small subtraction above
    // keeps a rounding error from adding a frame. The longest step, 2592000 s, needs a DT of at
    // least 0.2592 to stay within the limit.
    if (!(count <= static_cast<double>(kMaxFrames))) return "too many frames; use a larger DT";
    const long frames = static_cast<long>(count);
    // A stop signal ends the loop early without making the command an error.
    for (long i = 0; i < frames && !StopRequested(); ++i) session_.Frame(frameDt);
    return {};
}

std::string ScriptDriver::Frames(const Args& a) {
    long n = 0;
    if (a.size() != 1 || !ParseInt(a[0], n) || n < 0 || n > kMaxFrames)
        return "usage: frames N (0 to 10000000)";
    for (long i = 0; i < n && !StopRequested(); ++i) session_.Frame(1.0f / 60.0f);
    return {};
}

// Serves four verbs: a drag takes four coordinates and an optional step count, a tap takes two.
// The trailing "w" of tapw and dragw becomes the world flag passed to the session.
std::string ScriptDriver::Pointer(const std::string& verb, const Args& a) {
    bool isDrag = verb == "drag" || verb == "dragw";
    size_t need = isDrag ? 4 : 2;
    if (a.size() != need && !(isDrag && a.size() == 5))
        return isDrag ? "usage: " + verb + " X1 Y1 X2 Y2 [N]" : "usage: " + verb + " X Y";
    double v[4];
    for (size_t i = 0; i < need; ++i)
        if (!ParseNumber(a[i], v[i])) return "coordinates must be numbers";
    long steps = 10;
    if (a.size() == 5 && (!ParseInt(a[4], steps) || steps < 1 || steps > 10000))
        return "N must be a whole number from 1 to 10000";
    bool world = verb.back() == 'w';
    if (isDrag) return session_.Drag(world, v[0], v[1], v[2], v[3], static_cast<int>(steps));
    return session_.Tap(world, v[0], v[1]);
}

std::string ScriptDriver::Ui(const std::string& verb, const Args& a) {
    if (a.size() != 2) return "usage: " + verb + " OBJECT PATH";
    if (verb == "click" || verb == "toggle") return session_.Click(a[0], a[1], verb == "toggle");
    std::string answer;
    std::string error =
        verb == "text" ? session_.Text(a[0], a[1], answer) : session_.Active(a[0], a[1], answer);
    // The answer repeats the verb and both arguments, so a reader can match it to its question.
    if (error.empty()) out_ << verb << ' ' << a[0] << ' ' << a[1] << " = " << answer << '\n';
    return error;
}

std::string ScriptDriver::OnOff(const std::string& verb, const Args& a) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "usage: " + verb + " on|off";
    bool on = a[0] == "on";
    if (verb == "focus")
        session_.Focus(on);
    else
        session_.Pause(on);
    return {};
}

std::string ScriptDriver::Clock(const Args& a) {
    double seconds = 0;
    // The plus sign is required here, and ParseNumber then skips it: "+60" moves the clock on by a
    // minute, while "60" gets the usage text.
    if (a.size() != 1 || a[0].empty() || a[0][0] != '+' || !ParseNumber(a[0], seconds))
        return "usage: clock +SECONDS";
    // The wall clock only moves forward: a step back would replay spans already paid for.
    if (seconds < 0 || seconds > kMaxClockSeconds)
        return "SECONDS must be a number from 0 to 1000000000";
    session_.world().clock().AddOffset(seconds);
    return {};
}

std::string ScriptDriver::Ads(const Args& a) {
    if (a.size() != 1 || (a[0] != "ready" && a[0] != "unready" && a[0] != "fail" && a[0] != "auto"))
        return "usage: ads ready|unready|fail|auto";
    return session_.Ads(a[0]);
}

std::string ScriptDriver::Log(const Args& a) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "usage: log on|off";
    auto& log = session_.world().log();
    // A logListener_ of 0 means none is registered. Testing it keeps a second "log on" from adding
    // another listener and printing each line twice.
    if (a[0] == "on" && logListener_ == 0) {
        logListener_ = log.AddListener([this](const engine::LogLine& line) {
            out_ << "log " << engine::LogLevelName(line.level) << ": " << line.text << '\n';
            out_.flush();
        });
    } else if (a[0] == "off" && logListener_ != 0) {
        log.RemoveListener(logListener_);
        logListener_ = 0;
    }
    return {};
}

}  // namespace app
