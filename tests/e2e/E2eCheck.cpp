// Runs the end-to-end scripts against the game and checks their expectations.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One #expect line. From "#expect state.eggs.length >= 3" come the subject "state.eggs.length",
// the op ">=" and the value "3", kept as raw text until RunOne parses it as JSON.
struct Expectation {
    int line;
    std::string subject, op, value;
    size_t answersBefore;  // answers of this run that came before it
};

struct Run {
    std::vector<std::string> args;
    std::string input;
    // Counts commands, not output, so it lines up with the answer list in RunOne only while the
    // game prints one non-log line for each of these commands and none for others.
    size_t answers = 0;  // state/text/active commands
    std::vector<Expectation> checks;
};

// The shell expands nothing inside single quotes, but a single quote can't be escaped there
// either. Each one closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Splits on spaces outside double quotes and drops the quotes, so --name="Big Farm" gives the
// single word --name=Big Farm.
std::vector<std::string> SplitArgs(const std::string& text) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, have = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            // Set even if nothing follows, so that "" passes an empty argument.
            have = true;
        } else if (c == ' ' && !quoted) {
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    if (have) words.push_back(cur);
    return words;
}

// Gives each line to the current run, runs.back(), as arguments, an expectation or input. The list
// starts with one run so that back() is valid before any #restart. Lines that match no directive
// go to the game, blank ones included.
std::vector<Run> ParseScript(const fs::path& file) {
    std::vector<Run> runs(1);
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("#args ", 0) == 0) {
            auto extra = SplitArgs(line.substr(6));
            runs.back().args.insert(runs.back().args.end(), extra.begin(), extra.end());
        } else if (line == "#restart") {
            Run next;
            // Only the arguments carry over, and a later #args adds to them instead of replacing
            // them.
            next.args = runs.back().args;
            runs.push_back(next);
        } else if (line.rfind("#expect ", 0) == 0) {
            std::istringstream words(line.substr(8));
            // The count is taken as it stands here, so the place of an #expect among the commands
            // decides which answers it can see.
            Expectation e{number, "", "", "", runs.back().answers};
            words >> e.subject >> e.op;
            std::getline(words, e.value);
            // Drops the space left after the op. If the value is all spaces, find_first_not_of
            // gives npos and erase clears the lot.
            e.value.erase(0, e.value.find_first_not_of(' '));
            runs.back().checks.push_back(e);
        } else {
            runs.back().input += line + "\n";
            std::string verb = line.substr(0, line.find(' '));
            if (verb == "state" || verb == "text" || verb == "active") ++runs.back().answers;
        }
    }
    return runs;
}

// A file that can't be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Follows "a.b[2].c" and "list.length" through a JSON value.
bool Lookup(const json& root, const std::string& path, json& out) {
    // Walks down by pointer, one key or index per pass, and copies only the value it ends on. An
    // empty path skips the loop and yields the whole document.
    const json* cur = &root;
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') ++i;
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            if (close == std::string::npos || !cur->is_array()) return false;
            size_t index = std::stoul(path.substr(i + 1, close - i - 1));
            if (index >= cur->size()) return false;
            cur = &(*cur)[index];
            i = close + 1;
            continue;
        }
        size_t end = path.find_first_of(".[", i);
        std::string key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? path.size() : end;
        // On an array or object this is the element count, even if an object has a key of that
        // name, and the lookup ends here.
        if (key == "length" && (cur->is_array() || cur->is_object())) {
            out = cur->size();
            return true;
        }
        // The const operator[] needs an existing key, hence the contains test first.
        if (!cur->is_object() || !cur->contains(key)) return false;
        cur = &(*cur)[key];
    }
    out = *cur;
    return true;
}

// An unknown op gives false, so a misspelt one fails its expectation. Equality respects JSON
// types: 3 equals 3.0 but not "3".
bool Compare(const json& actual, const std::string& op, const json& expected) {
    if (op == "contains" || op == "!contains") {
        bool has = false;
        if (actual.is_string() && expected.is_string())
            has = actual.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
        else if (actual.is_array())
            for (const auto& v : actual) has = has || v == expected;
        return op == "contains" ? has : !has;
    }
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    if (!actual.is_number() || !expected.is_number()) return false;
    double a = actual.get<double>(), b = expected.get<double>();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

// Where the full answers of each script are kept, and whether this run rewrites them.
struct Golden {
    fs::path dir;  // empty: no golden comparison
    bool update = false;
};

// The first line where two transcripts part, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected), b(actual);
    std::string la, lb;
    // If one text ends first, its side is shown as <end>. Long lines are cut to 300 characters.
    for (int line = 1;; ++line) {
        bool ha = static_cast<bool>(std::getline(a, la)),
             hb = static_cast<bool>(std::getline(b, lb));
        if (!ha && !hb) return "identical";
        if (!ha || !hb || la != lb)
            return "line " + std::to_string(line) + ": expected " +
                   (ha ? la.substr(0, 300) : "<end>") + "\n  got " +
                   (hb ? lb.substr(0, 300) : "<end>");
    }
}

// Byte-for-byte check of everything a script printed against its golden file.
int CheckGolden(const Golden& golden, const fs::path& script, const std::string& transcript) {
    if (golden.dir.empty()) return 0;
    // farm.script is compared with farm.out. The directory of the script plays no part, so stems
    // have to be unique within one golden directory.
    fs::path file = golden.dir / (script.stem().string() + ".out");
    if (golden.update) {
        std::ofstream(file, std::ios::binary) << transcript;
        return 0;
    }
    if (!fs::exists(file)) {
        std::cerr << script.filename().string() << ": no golden file " << file.string()
                  << " (scripts/e2e BIN --update-golden writes it)\n";
        return 1;
    }
    std::string expected = ReadFile(file);
    if (expected == transcript) return 0;
    std::cerr << script.filename().string() << ": output differs from " << file.string() << ", "
              << FirstDifference(expected, transcript)
              << "\n  (if the change is intended: scripts/e2e BIN --update-golden)\n";
    return 1;
}

int RunOne(const std::string& bin, const fs::path& script, const Golden& golden) {
    auto runs = ParseScript(script);
    std::string transcript;
    // The process id keeps checkers running at the same time apart, and the stem keeps scripts
    // apart. Leftovers are removed so that the first run starts without old data.
    fs::path dir = fs::temp_directory_path() /
                   ("hatchery-e2e-" + std::to_string(getpid()) + "-" + script.stem().string());
    fs::remove_all(dir);
    fs::create_directories(dir);
    int failures = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        fs::path input = dir / "input.txt", output = dir / "out.txt", errors = dir / "err.txt";
        std::ofstream(input) << run.input;
        // All runs of a script share one data directory, so files the game leaves there are still
        // present after a #restart.
        std::string cmd =
            ShellQuote(bin) + " --headless --data-dir " + ShellQuote((dir / "data").string());
        for (const auto& a : run.args) cmd += " " + ShellQuote(a);
        cmd += " --script - < " + ShellQuote(input.string()) + " > " + ShellQuote(output.string()) +
               " 2> " + ShellQuote(errors.string());
        int status = std::system(cmd.c_str());
        // system() returns a wait status, not an exit code. Death by a signal becomes 128 plus its
        // number, as in shells: signal 11 gives 139.
        int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // Log lines are left out to keep the indices in step with answersBefore. The transcript
        // below takes the whole output, logs included.
        std::vector<std::string> answers;
        std::istringstream out(ReadFile(output));
        for (std::string line; std::getline(out, line);)
            if (line.rfind("log ", 0) != 0) answers.push_back(line);
        std::string err = ReadFile(errors);
        transcript += "== run " + std::to_string(r + 1) + "\n" + ReadFile(output);
        for (const auto& e : run.checks) {
            json actual;
            bool found = true;
            if (e.subject == "exit") {
                actual = exitCode;
            } else if (e.subject == "stderr") {
                actual = err;
            } else {
                // The answer this expectation follows: the latest one of the right kind.
                std::string kind = e.subject.substr(0, e.subject.find('.'));
                found = false;
                // With answersBefore at 2 this tries answers[1], then answers[0]; min covers a
                // game that stopped early. The first answer of the right kind ends the search even
                // if the lookup in it fails, so an older answer can't stand in.
                for (size_t i = std::min(e.answersBefore, answers.size()); i-- > 0;) {
                    const std::string& a = answers[i];
                    if (kind == "state" && !a.empty() && a[0] == '{') {
                        json state = json::parse(a, nullptr, false);
                        // Cuts off the 6 characters of "state."; a bare "state" leaves an empty
                        // path, meaning the whole document.
                        std::string path = e.subject.size() > 6 ? e.subject.substr(6) : "";
                        found = !state.is_discarded() && Lookup(state, path, actual);
                        break;
                    }
                    if ((kind == "text" || kind == "active") && a.rfind(kind + " ", 0) == 0) {
                        size_t eq = a.find(" = ");
                        actual = json::parse(a.substr(eq + 3), nullptr, false);
                        found = eq != std::string::npos && !actual.is_discarded();
                        break;
                    }
                }
            }
            json expected = json::parse(e.value, nullptr, false);
            // Text that isn't valid JSON is compared as a plain string, so a word needs no quotes
            // in the script.
            if (expected.is_discarded()) expected = e.value;
            // A missing value fails whatever the op, so != and !contains can't pass on a path that
            // doesn't exist.
            if (!found || !Compare(actual, e.op, expected)) {
                ++failures;
                std::cerr << script.filename().string() << ":" << e.line << ": run " << r + 1
                          << ": expected " << e.subject << " " << e.op << " " << e.value << ", got "
                          << (found ? actual.dump() : "nothing") << "\n";
            }
        }
        // The count runs across the whole script, so once a run has failed, later runs show their
        // stderr too.
        if (failures)
            std::cerr << "--- stderr of run " << r + 1 << ":\n" << err.substr(0, 4000) << "\n";
    }
    failures += CheckGolden(golden, script, transcript);
    // After a failure the directory stays, with the data and the last run's input and output.
    if (!failures) fs::remove_all(dir);
    std::cout << (failures ? "FAIL " : "ok   ") << script.filename().string() << "\n";
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr
            << "usage: e2e_check GAME [--golden DIR [--update-golden]] SCRIPT_DIR_OR_FILE...\n";
        return 2;
    }
    // The shell would look up a bare name in PATH; an absolute path starts the very file that was
    // named.
    std::string bin = fs::absolute(argv[1]).string();
    std::vector<fs::path> scripts;
    Golden golden;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        fs::path p = arg;
        if (arg == "--golden" && i + 1 < argc) {
            golden.dir = argv[++i];
        } else if (arg == "--update-golden") {
            golden.update = true;
        } else if (fs::is_directory(p)) {
            // Takes only .script files directly inside the directory. A file named on the command
            // line is accepted with any extension.
            for (const auto& entry : fs::directory_iterator(p))
                if (entry.path().extension() == ".script") scripts.push_back(entry.path());
        } else {
            scripts.push_back(p);
        }
    }
    // directory_iterator promises no order, so sorting keeps the report repeatable.
    std::sort(scripts.begin(), scripts.end());
    int failed = 0;
    if (golden.update && !golden.dir.empty()) fs::create_directories(golden.dir);
    // RunOne returns a count of failures. Folding it to 0 or 1 counts scripts, so the subtraction
    // below can't drop under zero.
    for (const auto& s : scripts) failed += RunOne(bin, s, golden) ? 1 : 0;
    std::cout << scripts.size() - static_cast<size_t>(failed) << " of " << scripts.size()
              << " scripts passed\n";
    return failed ? 1 : 0;
}
