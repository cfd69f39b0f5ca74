// Kills the headless game with SIGKILL at random moments of play and starts it again on the same
// data folder, over and over: in the middle of long steps (timed flushes), right after a focus
// loss, a purchase, a gift being opened and a quit, and while it waits for input. Every start
// must succeed without a word about a damaged save and must show exactly what the store's last
// commit holds: the coins, the chickens and the eggs of one moment. Each commit is also checked
// for consistency on its own: every chicken bought is either out on the farm or still waiting
// to hatch (the counters of purchases, creations and merges against the saved farm), and a farm
// is saved whenever the first-start flag is. No stored value may fall back further than the 30
// seconds between timed flushes. The data folder starts with the first farm hand hired, so that
// the farm earns without input and the stored values move; the preference file is read
// directly after every kill, for its soundness, the farm it holds and the game's play-time
// counter, which tells how much play a crash cost.
//
//     crash_check GAME [--kills N] [--seed N] [--keep]
//
// The kill moments are drawn from the seed; the checks hold wherever a kill lands, so a run is
// as repeatable as CI needs. The last run quits cleanly and the start after it must bring back
// everything exactly.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

namespace {

// A timed flush follows the previous one after at most 30 s of frames and one frame more; the
// rest is room for float sums.
constexpr double kFlushGap = 30.1;
// Wall seconds without an answer before the game counts as hung.
constexpr double kAnswerTimeout = 30;
constexpr int kMaxLaunchFrames = 600;
constexpr const char* kClockBase = "2026-01-01 09:00:00";
// The stored play-time counter and where it lives.
constexpr const char* kCounterKey = "GameTimeKey";
constexpr const char* kPrefsFile = "prefs.db";
const char* const kSaveFiles[] = {"prefs.db", "SceneChickenData.txt", "SceneEggData.txt"};

template <class Duration>
double Seconds(Duration d) {
    return std::chrono::duration<double>(d).count();
}

// --- the game as a child process --------------------------------------------------------------

class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Reap();
        }
        CloseInput();
        if (out_ >= 0) ::close(out_);
    }

    bool Start(const std::vector<std::string>& args, const fs::path& errorFile) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return false;
        int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (err < 0) return false;
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err);
        in_ = in[1];
        out_ = out[0];
        return true;
    }

    bool Send(const std::string& text) {
        const char* p = text.data();
        size_t left = text.size();
        while (left > 0) {
            ssize_t n = ::write(in_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            left -= static_cast<size_t>(n);
        }
        return true;
    }

    // The next whole line of the game's output; nothing at its end or after the timeout. A line
    // cut off by the end of the output is not an answer.
    std::optional<std::string> ReadLine(double timeout) {
        auto deadline = SteadyClock::now() + std::chrono::duration<double>(timeout);
        for (;;) {
            if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            if (eof_) return std::nullopt;
            double left = Seconds(deadline - SteadyClock::now());
            if (left <= 0) {
                timedOut_ = true;
                return std::nullopt;
            }
            pollfd p{out_, POLLIN, 0};
            int ready = ::poll(&p, 1, static_cast<int>(std::ceil(left * 1000)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) continue;
            char chunk[65536];
            ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                eof_ = true;
                continue;
            }
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    // Keeps reading what the game writes for a while, so that it never waits on a full pipe.
    void DrainFor(double seconds) {
        auto deadline = SteadyClock::now() + std::chrono::duration<double>(seconds);
        while (!eof_) {
            double left = Seconds(deadline - SteadyClock::now());
            if (left <= 0) return;
            pollfd p{out_, POLLIN, 0};
            timespec wait{static_cast<time_t>(left),
                          static_cast<long>((left - std::floor(left)) * 1e9)};
            if (::ppoll(&p, 1, &wait, nullptr) <= 0) continue;
            char chunk[65536];
            ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n > 0)
                buffer_.append(chunk, static_cast<size_t>(n));
            else if (n == 0)
                eof_ = true;
        }
    }

    void Kill() { ::kill(pid_, SIGKILL); }
    void CloseInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    // Waits for the end and returns the wait status.
    int Reap() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }
    bool timedOut() const { return timedOut_; }

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool eof_ = false;
    bool timedOut_ = false;
};

// --- what the game reports --------------------------------------------------------------------

struct Farm {
    std::vector<int> chickens;                 // types, in farm order
    std::vector<std::pair<int, double>> eggs;  // type and value, oldest first
    bool operator==(const Farm& o) const { return chickens == o.chickens && eggs == o.eggs; }
};

std::string Describe(const std::vector<int>& chickens) {
    std::string s = "[";
    for (size_t i = 0; i < chickens.size(); ++i) s += (i ? "," : "") + std::to_string(chickens[i]);
    return s + "]";
}

std::string Describe(const std::vector<std::pair<int, double>>& eggs) {
    std::ostringstream s;
    s << eggs.size() << " eggs";
    double sum = 0;
    for (const auto& e : eggs) sum += e.second;
    s << " worth " << sum;
    return s.str();
}

// One state answer: game time, whether start-up is over, the stored values that only grow
// (purchases spend coins, so coins are kept apart), and the farm.
struct Observation {
    double t = 0;
    bool launched = false;
    std::optional<double> coins, boxValue;
    std::vector<std::pair<double, double>> giftXZ;  // landed gifts, which a tap opens
    std::vector<int> gifts;
    std::map<std::string, double> growing;
    std::optional<Farm> farm;
    std::vector<std::pair<double, double>> chickenXZ;  // floor points, as the farm lists them
    std::vector<std::pair<double, double>> eggXZ;
};

void AddNumber(std::map<std::string, double>& out, const std::string& name, const Json& v) {
    if (v.is_number()) out[name] = v.get<double>();
}

Observation Observe(const Json& state) {
    Observation o;
    o.t = state.value("t", 0.0);
    o.launched = state.value("launched", false);
    if (auto c = state.find("coins"); c != state.end() && c->is_number())
        o.coins = c->get<double>();
    if (auto b = state.find("boxValue"); b != state.end() && b->is_number())
        o.boxValue = b->get<double>();
    if (auto g = state.find("giftSpots"); g != state.end() && g->is_array())
        for (const Json& spot : *g) {
            o.gifts.push_back(spot.value("type", 0));
            if (spot.value("landed", false))
                o.giftXZ.emplace_back(spot.value("x", 0.0), spot.value("z", 0.0));
        }
    for (const char* key : {"diamonds", "level", "coopLevel", "highestType"})
        if (state.contains(key)) AddNumber(o.growing, key, state[key]);
    // Experience starts again at every level.
    if (state.contains("exp") && state.contains("level") && state["level"].is_number())
        AddNumber(o.growing, "exp at level " + std::to_string(state["level"].get<long long>()),
                  state["exp"]);
    if (auto it = state.find("research"); it != state.end() && it->is_array())
        for (const Json& r : *it)
            if (r.is_object() && r.contains("index") && r.contains("level"))
                AddNumber(o.growing, "research " + r["index"].dump() + " level", r["level"]);
    if (auto it = state.find("chickenLevels"); it != state.end() && it->is_array())
        for (size_t i = 0; i < it->size(); ++i)
            AddNumber(o.growing, "chicken type " + std::to_string(i + 1) + " level", (*it)[i]);
    if (auto it = state.find("tasks"); it != state.end() && it->is_object()) {
        if (auto all = it->find("all"); all != it->end() && all->is_array())
            for (const Json& task : *all)
                if (task.is_object() && task.contains("id") && task.contains("num"))
                    AddNumber(o.growing, "task " + task["id"].dump() + " progress", task["num"]);
    }
    if (auto it = state.find("guide"); it != state.end() && it->is_object())
        for (const auto& [id, step] : it->items())
            o.growing["guide " + id + " completed"] = step == "Completed" ? 1 : 0;

    auto chickens = state.find("chickens");
    auto eggs = state.find("eggs");
    if (chickens != state.end() && chickens->is_array() && eggs != state.end() &&
        eggs->is_array()) {
        Farm f;
        for (const Json& c : *chickens) {
            f.chickens.push_back(c.value("type", 0));
            o.chickenXZ.emplace_back(c.value("x", 0.0), c.value("z", 0.0));
        }
        for (const Json& e : *eggs) {
            f.eggs.emplace_back(e.value("type", 0), e.value("value", 0.0));
            o.eggXZ.emplace_back(e.value("x", 0.0), e.value("z", 0.0));
        }
        o.farm = std::move(f);
    }
    return o;
}

// The first stored value that came back lower than it was, or "" when none did.
std::string FirstRegression(const Observation& was, const Observation& now) {
    for (const auto& [name, value] : was.growing) {
        auto it = now.growing.find(name);
        if (it == now.growing.end()) continue;
        double slack = 1e-9 * std::max(1.0, std::fabs(value));
        if (it->second < value - slack) {
            std::ostringstream s;
            s << name << " came back as " << it->second << ", below " << value;
            return s.str();
        }
    }
    return {};
}

// --- the files on disk ------------------------------------------------------------------------

// What the preference file's last commit holds, read without writing anything: whether SQLite
// finds the file sound, the game's play-time counter, the counters of chickens bought, created
// and merged, the coins, and the farm document. No file yet reads as a sound, empty commit.
struct StoreReading {
    bool sound = true;
    std::string problem;
    double counter = 0;
    std::map<std::string, double> numbers;  // the counters below, when stored
    bool firstChickensGiven = false;
    std::optional<Json> farm;
};

const char* const kCommitNumbers[] = {"GameCoin", "TotalHatchBuyCount", "TotalCreateChickenCount",
                                      "total merge count"};

bool HasTable(sqlite3* db, const char* name) {
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1", -1,
                           &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        found = sqlite3_step(st) == SQLITE_ROW;
    }
    sqlite3_finalize(st);
    return found;
}

// The stored entry as a number (ints as such, doubles from their text); nothing when absent.
std::optional<double> StoredNumber(sqlite3* db, const char* key) {
    sqlite3_stmt* st = nullptr;
    std::optional<double> value;
    if (sqlite3_prepare_v2(db,
                           "SELECT coalesce(svalue, ivalue, fvalue) FROM preferences "
                           "WHERE key = ?1",
                           -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_double(st, 0);
    }
    sqlite3_finalize(st);
    return value;
}

std::optional<Json> StoredFarm(sqlite3* db) {
    if (!HasTable(db, "documents")) return std::nullopt;
    sqlite3_stmt* st = nullptr;
    std::optional<Json> farm;
    if (sqlite3_prepare_v2(db, "SELECT body FROM documents WHERE name = 'farm'", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        Json doc = Json::parse(text ? reinterpret_cast<const char*>(text) : "", nullptr, false);
        if (doc.is_object()) farm = std::move(doc);
    }
    sqlite3_finalize(st);
    return farm;
}

std::string QuickCheck(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    std::string answer;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        answer = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        answer = std::string("quick_check failed: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return answer;
}

StoreReading ReadStore(const fs::path& file) {
    StoreReading r;
    if (!fs::exists(file)) return r;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        r.sound = false;
        r.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return r;
    }
    sqlite3_busy_timeout(db, 2000);
    if (std::string answer = QuickCheck(db); answer != "ok") {
        r.sound = false;
        r.problem = "quick_check: " + answer;
    }
    // An empty file (killed before its first transaction) has no table yet.
    if (r.sound && HasTable(db, "preferences")) {
        r.counter = StoredNumber(db, kCounterKey).value_or(0);
        for (const char* key : kCommitNumbers)
            if (auto v = StoredNumber(db, key)) r.numbers[key] = *v;
        r.firstChickensGiven = StoredNumber(db, "hasCreateDefChicken").value_or(0) == 1;
        r.farm = StoredFarm(db);
    }
    sqlite3_close(db);
    return r;
}

std::vector<int> Types(const Json& list) {
    std::vector<int> types;
    if (list.is_array())
        for (const Json& r : list)
            types.push_back(r.is_object() ? r.value("Type", 0) : r.is_number() ? r.get<int>() : 0);
    return types;
}

std::vector<std::pair<int, double>> Eggs(const Json& list) {
    std::vector<std::pair<int, double>> eggs;
    if (list.is_array())
        for (const Json& r : list)
            if (r.is_object()) eggs.emplace_back(r.value("Type", 0), r.value("Value", 0.0));
    return eggs;
}

// One commit on its own: every chicken bought is out (created, apart from the three first ones
// and those merges made) or still waiting to hatch, and the first-start flag never goes
// without the farm it gave. "" when it holds.
std::string Inconsistency(const StoreReading& r) {
    if (r.firstChickensGiven && !r.farm) return "the first-start flag is stored without a farm";
    if (!r.farm) return {};
    auto number = [&](const char* key) {
        auto it = r.numbers.find(key);
        return it == r.numbers.end() ? 0.0 : it->second;
    };
    double bought = number("TotalHatchBuyCount");
    double waiting = static_cast<double>(Types(r.farm->value("hatching", Json::array())).size());
    double hatched = number("TotalCreateChickenCount") - 3 - number("total merge count");
    if (bought != waiting + hatched) {
        std::ostringstream s;
        s << "the save is not one commit: " << bought << " chickens bought, but " << hatched
          << " hatched and " << waiting << " waiting in the saved farm";
        return s.str();
    }
    return {};
}

// A store with the first farm hand already hired, so that the farm earns on its own: eggs are
// carried to the box, boxes trucked off, coins and task counts rise without any input. A few
// coins and the first lessons done let purchases go through from the first run.
bool SeedStore(const fs::path& file) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db,
                           "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                           "NOT NULL, ivalue INTEGER, fvalue, svalue TEXT) WITHOUT ROWID;"
                           "INSERT INTO preferences VALUES ('worker_Id0', 0, 1, NULL, NULL);"
                           "INSERT INTO preferences VALUES ('GameCoin', 2, NULL, NULL, '5000');"
                           "INSERT INTO preferences VALUES ('GuideStateKey_idMerge', 0, 2, NULL, "
                           "NULL);"
                           "INSERT INTO preferences VALUES ('GuideStateKey_idCollectEgg', 0, 2, "
                           "NULL, NULL);"
                           "INSERT INTO preferences VALUES ('GuideStateKey_idHatchBtn', 0, 2, "
                           "NULL, NULL);",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Warnings and errors of one run that speak of a save file: a damaged or moved-aside store, a
// snapshot that did not parse, records skipped.
std::vector<std::string> SaveComplaints(const fs::path& errorFile) {
    std::vector<std::string> found;
    std::ifstream in(errorFile);
    for (std::string line; std::getline(in, line);) {
        bool problem = line.rfind("[warning]", 0) == 0 || line.rfind("[error]", 0) == 0;
        if (!problem) continue;
        bool aboutSaves = line.find("corrupt") != std::string::npos ||
                          line.find("moved") != std::string::npos ||
                          line.find("preferences:") != std::string::npos;
        for (const char* file : kSaveFiles) aboutSaves |= line.find(file) != std::string::npos;
        if (aboutSaves) found.push_back(line);
    }
    return found;
}

// Script lines the game refused (other than those of systems still being built, and taps and
// clicks that a window in the way may refuse).
std::vector<std::string> ScriptErrors(const fs::path& errorFile) {
    std::vector<std::string> found;
    std::ifstream in(errorFile);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("error: ", 0) == 0 && line.find("not available yet") == std::string::npos &&
            line.rfind("error: click ", 0) != 0 && line.rfind("error: tapw ", 0) != 0)
            found.push_back(line);
    return found;
}

std::string ClockAt(double seconds) {
    std::tm base{};
    std::istringstream(kClockBase) >> std::get_time(&base, "%Y-%m-%d %H:%M:%S");
    base.tm_isdst = -1;
    std::time_t t = std::mktime(&base) + static_cast<std::time_t>(std::ceil(seconds));
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// --- the test ---------------------------------------------------------------------------------

enum class KillMoment { Flush, Step, Idle, Buy, Gift, Quit };
constexpr int kMoments = 6;

class CrashCheck {
  public:
    CrashCheck(std::string game, int kills, unsigned seed, fs::path dir)
        : game_(std::move(game)), kills_(kills), random_(seed), seed_(seed), dir_(std::move(dir)) {
        data_ = dir_ / "data";
        fs::create_directories(data_);
    }

    int Run() {
        auto began = SteadyClock::now();
        if (!SeedStore(data_ / kPrefsFile)) Fail("cannot write the first store");
        // A share of every kind, the rest inside long steps.
        std::vector<KillMoment> moments;
        int share = std::max(1, kills_ / 8);
        for (KillMoment m : {KillMoment::Flush, KillMoment::Flush, KillMoment::Idle,
                             KillMoment::Buy, KillMoment::Gift, KillMoment::Quit})
            for (int i = 0; i < share && static_cast<int>(moments.size()) < kills_; ++i)
                moments.push_back(m);
        while (static_cast<int>(moments.size()) < kills_) moments.push_back(KillMoment::Step);
        std::shuffle(moments.begin(), moments.end(), random_);

        for (int i = 0; i < kills_ && failures_.empty(); ++i)
            PlayAndKill(moments[static_cast<size_t>(i)]);
        if (failures_.empty()) PlayAndQuit();
        if (failures_.empty()) StartAndQuit();

        double wall = Seconds(SteadyClock::now() - began);
        std::printf(
            "crash_check: %d kills, %d restarts, %d corrupt saves; %d runs, %.0f s of play in "
            "%.1f s (seed %u)\n",
            killsDone_, restarts_, corruptSaves_, runs_, totalPlay_, wall, seed_);
        std::printf(
            "crash_check: kills right after a focus loss: %d (%d before it had answered, so "
            "inside the flush or the snapshot writes; %d left a half-written snapshot), "
            "during steps: %d, while idle: %d, after a purchase: %d, after opening a gift: %d, "
            "during a quit: %d; %d purchases and %d gifts opened seen in commits\n",
            killsIn_[0], flushInside_, tempLeft_, killsIn_[1], killsIn_[2], killsIn_[3],
            killsIn_[4], killsIn_[5], maxBought_, giftsOpened_);
        std::printf(
            "crash_check: largest loss %.1f s of play by the stored play-time counter, %.1f s by "
            "the values in state (allowed: 30 s between flushes and a frame, and the counter "
            "counts "
            "whole seconds)\n",
            maxCounterLoss_, maxStateLoss_);
        for (const std::string& f : failures_)
            std::fprintf(stderr, "crash_check: FAIL %s\n", f.c_str());
        std::printf("crash_check: %s\n", failures_.empty() ? "passed" : "FAILED");
        return failures_.empty() ? 0 : 1;
    }

  private:
    // A run of the game from its start to the first state after start-up; false on failure.
    bool StartRun() {
        ++runs_;
        run_ = {};
        errorFile_ = dir_ / ("run-" + std::to_string(runs_) + ".err");
        StoreReading stored = ReadStore(data_ / kPrefsFile);
        if (!stored.sound)
            return Fail("the preference file is damaged before run " + std::to_string(runs_) +
                        ": " + stored.problem);
        child_ = std::make_unique<Child>();
        std::vector<std::string> args{
            game_,        "--headless",
            "--script",   "-",
            "--data-dir", data_.string(),
            "--seed",     std::to_string(seed_ * 1000 + static_cast<unsigned>(runs_)),
            "--clock",    ClockAt(totalPlay_ + 5.0 * runs_)};
        if (!child_->Start(args, errorFile_)) return Fail("cannot start " + game_);
        if (runs_ > 1) ++restarts_;
        for (int frame = 0; frame < kMaxLaunchFrames; ++frame) {
            auto o = Command("frames 1");
            if (!o) return Fail("run " + std::to_string(runs_) + " did not answer while starting");
            if (o->launched) {
                run_.launchedAt = run_.history.size() - 1;
                run_.anchors.push_back({o->t, stored.counter});
                return CheckRestart(*o);
            }
        }
        return Fail("run " + std::to_string(runs_) + " did not finish start-up in " +
                    std::to_string(kMaxLaunchFrames) + " frames");
    }

    // Sends a command followed by state and reads the answer.
    std::optional<Observation> Command(const std::string& line) {
        if (!child_->Send(line + "\nstate\n")) return std::nullopt;
        return ReadState();
    }

    std::optional<Observation> ReadState() {
        while (auto line = child_->ReadLine(kAnswerTimeout)) {
            if (line->empty() || (*line)[0] != '{') continue;  // text/active/log answers
            Json state = Json::parse(*line, nullptr, false);
            if (!state.is_object()) continue;
            Observation o = Observe(state);
            run_.history.push_back(o);
            return o;
        }
        return std::nullopt;
    }

    // The farm and coins of a first state against the store's last commit: the saved chickens
    // in their order (hatchlings it saved may already be coming out behind them), the saved
    // eggs, the saved coins. Without a saved farm the start is a first start. "" when they
    // match.
    std::string FarmDiffers(const Farm& shown, const Observation& now) const {
        std::vector<int> chickens{1, 1, 1};
        std::vector<std::pair<int, double>> eggs;
        std::vector<int> hatching;
        if (commit_.farm) {
            chickens = Types(commit_.farm->value("chickens", Json::array()));
            eggs = Eggs(commit_.farm->value("eggs", Json::array()));
            hatching = Types(commit_.farm->value("hatching", Json::array()));
        }
        if (shown.chickens.size() < chickens.size() ||
            !std::equal(chickens.begin(), chickens.end(), shown.chickens.begin()))
            return "chickens " + Describe(shown.chickens) + ", saved " + Describe(chickens);
        std::vector<int> rest(shown.chickens.begin() + static_cast<long>(chickens.size()),
                              shown.chickens.end());
        std::sort(rest.begin(), rest.end());
        std::sort(hatching.begin(), hatching.end());
        if (!std::includes(hatching.begin(), hatching.end(), rest.begin(), rest.end()))
            return "chickens " + Describe(shown.chickens) + ", saved " + Describe(chickens) +
                   " with " + Describe(hatching) + " to hatch";
        if (shown.eggs.size() < eggs.size() ||
            !std::equal(eggs.begin(), eggs.end(), shown.eggs.begin()))
            return Describe(shown.eggs) + ", saved " + Describe(eggs);
        std::vector<int> gifts;
        double boxed = 0;
        if (commit_.farm) {
            gifts = Types(commit_.farm->value("gifts", Json::array()));
            for (const auto& e : Eggs(commit_.farm->value("boxEggs", Json::array())))
                boxed += e.second;
            for (const Json& box : commit_.farm->value("packedBoxes", Json::array()))
                for (const auto& e : Eggs(box)) boxed += e.second;
        }
        if (now.gifts != gifts)
            return "gifts " + Describe(now.gifts) + ", saved " + Describe(gifts);
        std::ostringstream s;
        if (now.boxValue && std::fabs(*now.boxValue - boxed) > 1e-9 * std::max(1.0, boxed)) {
            s << "eggs worth " << *now.boxValue << " in boxes, saved " << boxed;
            return s.str();
        }
        if (auto it = commit_.numbers.find("GameCoin"); it != commit_.numbers.end()) {
            double slack = 1e-12 * std::max(1.0, std::fabs(it->second));
            if (!now.coins || std::fabs(*now.coins - it->second) > slack) {
                s << "coins " << now.coins.value_or(-1) << ", saved " << it->second;
                return s.str();
            }
        }
        return {};
    }

    // The first state of a run against what the last one left on disk.
    bool CheckRestart(const Observation& now) {
        std::string who = "run " + std::to_string(runs_);
        if (auto complaints = SaveComplaints(errorFile_); !complaints.empty()) {
            ++corruptSaves_;
            return Fail(who + " logged a damaged save: " + complaints.front());
        }
        for (const auto& entry : fs::directory_iterator(data_))
            if (entry.path().filename().string().find(".corrupt") != std::string::npos) {
                ++corruptSaves_;
                return Fail(who + " moved a save aside: " + entry.path().filename().string());
            }

        if (mustMatch_) {
            if (auto r = FirstRegression(*mustMatch_, now); !r.empty())
                return Fail(who + ", after a clean quit: " + r);
            if (auto r = FirstRegression(now, *mustMatch_); !r.empty())
                return Fail(who + ", after a clean quit, a value grew while closed: " + r);
        } else if (previous_) {
            if (auto r = FirstRegression(*previous_, now); !r.empty())
                return Fail(who + " lost more than 30 s of stored values: " + r);
        }
        if (!lastRunHistory_.empty()) {
            // How far back the values in state went: to the latest answer they all cover.
            double lastT = lastRunHistory_.back().t;
            double covered = lastRunHistory_.front().t;
            for (const Observation& o : lastRunHistory_)
                if (FirstRegression(o, now).empty()) covered = std::max(covered, o.t);
            maxStateLoss_ = std::max(maxStateLoss_, lastT - covered);
        }

        if (now.farm) {
            if (std::string why = FarmDiffers(*now.farm, now); !why.empty())
                return Fail(who + " did not show the last commit: " + why);
        }
        return true;
    }

    // Some play of every kind, each step answered by a state.
    bool Play(int actions) {
        for (int i = 0; i < actions; ++i) {
            int pick = Uniform(0, 99);
            std::optional<Observation> o;
            if (pick < 45) {
                o = TimedStep(Real(0.5, 10));
            } else if (pick < 60) {
                o = TimedStep(Real(31, 45));  // across a timed flush
            } else if (pick < 75) {
                if (!FocusOff()) return false;
                o = Command("focus on");
            } else if (pick < 80) {
                o = Command("pause on");
                if (o) MarkFlushed(*o);
                if (o) o = Command("pause off");
            } else if (pick < 88) {
                o = Command(kBuy);
            } else if (pick < 92 && !run_.history.back().giftXZ.empty()) {
                o = Command(OpenGift());
            } else {
                o = Command(PlayerMove());
            }
            if (!o) return Fail("run " + std::to_string(runs_) + " stopped answering");
        }
        return true;
    }

    static constexpr const char* kBuy = "click MainWindow Root/BG/Buttons/BtnEgg";

    std::string OpenGift() {
        const auto& spots = run_.history.back().giftXZ;
        const auto& g = spots[static_cast<size_t>(Uniform(0, static_cast<int>(spots.size()) - 1))];
        std::ostringstream s;
        s << "tapw " << g.first << ' ' << g.second;
        return s.str();
    }

    // A move of the player that spends nothing: a slide from one egg to another, collecting
    // what lies between, or a drag of one chicken onto another of its type (a merge).
    std::string PlayerMove() {
        const Observation& last = run_.history.back();
        std::ostringstream s;
        if (last.eggXZ.size() >= 2 && Uniform(0, 1) == 0) {
            const auto& a = last.eggXZ[static_cast<size_t>(
                Uniform(0, static_cast<int>(last.eggXZ.size()) - 1))];
            const auto& b = last.eggXZ[static_cast<size_t>(
                Uniform(0, static_cast<int>(last.eggXZ.size()) - 1))];
            s << "dragw " << a.first << ' ' << a.second << ' ' << b.first << ' ' << b.second
              << " 20";
            return s.str();
        }
        if (last.farm) {
            const std::vector<int>& c = last.farm->chickens;
            for (size_t a = 0; a < c.size(); ++a)
                for (size_t b = a + 1; b < c.size(); ++b)
                    if (c[a] == c[b] && last.chickenXZ.size() == c.size()) {
                        const auto& p = last.chickenXZ;
                        s << "dragw " << p[a].first << ' ' << p[a].second << ' ' << p[b].first
                          << ' ' << p[b].second << " 20";
                        return s.str();
                    }
        }
        // Across the coop floor.
        double z = Real(-31, -24);
        s << "dragw 5.5 " << z << " 13 " << Real(-31, -24) << " 30";
        return s.str();
    }

    // Steps of at most two seconds, each answered by a state: answers close enough together to
    // tell how far back a restart went.
    static std::string StepLines(double seconds, double dt, int& answers) {
        std::ostringstream s;
        answers = 0;
        for (; seconds > 1e-6; seconds -= 2, ++answers)
            s << "step " << std::min(seconds, 2.0) << ' ' << dt << "\nstate\n";
        return s.str();
    }

    std::optional<Observation> TimedStep(double seconds) {
        auto began = SteadyClock::now();
        int answers = 0;
        if (!child_->Send(StepLines(seconds, FrameTime(), answers))) return std::nullopt;
        std::optional<Observation> o;
        for (int i = 0; i < answers; ++i)
            if (!(o = ReadState())) return std::nullopt;
        wallPerGameSecond_ = Seconds(SteadyClock::now() - began) / seconds;
        return o;
    }

    bool FocusOff() {
        auto began = SteadyClock::now();
        auto o = Command("focus off");
        if (!o) return Fail("run " + std::to_string(runs_) + " stopped answering at focus off");
        flushWall_ = Seconds(SteadyClock::now() - began);
        MarkFlushed(*o);
        return true;
    }

    // The answer came after a flush: the store holds these values.
    void MarkFlushed(const Observation& o) {
        run_.flushedAt.push_back(run_.history.size() - 1);
        StoreReading r = ReadStore(data_ / kPrefsFile);
        if (!r.sound) {
            Fail("the preference file is damaged after a flush: " + r.problem);
            return;
        }
        // The play since the last known point must be in the file now.
        auto [t, count] = run_.anchors.back();
        double least = count + std::floor((o.t - t) * 60.0 / 61.0) - 2;
        if (r.counter < least) {
            std::ostringstream why;
            why << "run " << runs_ << ": a focus loss or pause did not flush: play time "
                << r.counter << " s stored at game time " << o.t << " s, " << least
                << " s expected";
            Fail(why.str());
        }
        run_.anchors.push_back({o.t, r.counter});
    }

    void PlayAndKill(KillMoment moment) {
        if (!StartRun()) return;
        if (!Play(Uniform(3, 10))) return;
        double inFlightSeconds = 0;
        switch (moment) {
            case KillMoment::Flush:
                // Somewhere inside the flush and the snapshot export, or just after.
                child_->Send("focus off\nstate\n");
                child_->DrainFor(Real(0, 1.3 * flushWall_));
                break;
            case KillMoment::Step: {
                inFlightSeconds = Real(20, 70);
                int answers = 0;
                child_->Send(StepLines(inFlightSeconds, FrameTime(), answers));
                child_->DrainFor(Real(0, 1.1 * inFlightSeconds * wallPerGameSecond_));
                break;
            }
            case KillMoment::Buy:
                // The purchase, then a flush at some point after it, or none.
                child_->Send(std::string(kBuy) + "\nstep 0.5\nfocus off\nstate\n");
                child_->DrainFor(Real(0, 0.002 + 1.5 * flushWall_ + 30 * wallPerGameSecond_));
                break;
            case KillMoment::Gift:
                if (!run_.history.back().giftXZ.empty()) {
                    child_->Send(OpenGift() + "\nfocus off\nstate\n");
                    child_->DrainFor(Real(0, 0.002 + 1.5 * flushWall_));
                }
                break;
            case KillMoment::Quit:
                child_->Send("quit\n");
                child_->DrainFor(Real(0, 1.5 * flushWall_));
                break;
            case KillMoment::Idle:
                break;
        }
        child_->Kill();
        int status = child_->Reap();
        // A quit may have finished before the kill.
        bool quitFirst = moment == KillMoment::Quit && WIFEXITED(status);
        if (!quitFirst && (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL))
            Fail("run " + std::to_string(runs_) + " ended by itself (status " +
                 std::to_string(status) + ") before the kill");
        ++killsDone_;
        ++killsIn_[static_cast<int>(moment)];
        // Answers the game wrote before it died still count.
        bool answered = false;
        while (auto o = ReadState()) answered = true;
        if (moment == KillMoment::Flush && !answered) ++flushInside_;
        if (answered && moment == KillMoment::Flush) MarkFlushed(run_.history.back());
        // A temporary file from this run: the kill came in the middle of a snapshot export.
        bool tempLeft = false;
        for (const auto& entry : fs::directory_iterator(data_))
            tempLeft |= entry.path().filename().string().find(".tmp-") != std::string::npos &&
                        entry.last_write_time() >= run_.startedAt;
        tempLeft_ += tempLeft;
        AfterRun(inFlightSeconds);
    }

    // Checks the store the dead run left and keeps what the next start must bring back.
    void AfterRun(double inFlightSeconds) {
        const Observation& last = run_.history.back();
        StoreReading stored = ReadStore(data_ / kPrefsFile);
        if (!stored.sound) {
            ++corruptSaves_;
            Fail("run " + std::to_string(runs_) +
                 " left a damaged preference file: " + stored.problem);
        }
        if (std::string why = Inconsistency(stored); !why.empty())
            Fail("run " + std::to_string(runs_) + " left a save that does not add up: " + why);
        if (auto it = stored.numbers.find("TotalHatchBuyCount"); it != stored.numbers.end())
            maxBought_ = std::max(maxBought_, static_cast<int>(it->second));
        if (stored.farm) {
            size_t gifts = Types(stored.farm->value("gifts", Json::array())).size();
            if (gifts < lastGifts_) giftsOpened_ += static_cast<int>(lastGifts_ - gifts);
            lastGifts_ = gifts;
        }
        commit_ = stored;
        // The counter adds one for every second of play at the frame lengths used here, so it
        // tells how much play the stored values are behind (to within the second it counts).
        auto [anchorT, anchorCount] = run_.anchors.back();
        double expected = anchorCount + (last.t - anchorT);
        double loss = expected - stored.counter;
        maxCounterLoss_ = std::max(maxCounterLoss_, loss);
        double mustHave = anchorCount;
        if (last.t - kFlushGap > anchorT)
            mustHave += std::floor((last.t - kFlushGap - anchorT) / (61.0 / 60.0)) - 1;
        std::ostringstream why;
        if (stored.counter < mustHave) {
            why << "run " << runs_ << " stored play time " << stored.counter << " s, but "
                << mustHave << " s had been flushed (game time " << last.t << " s)";
            Fail(why.str());
        } else if (stored.counter > expected + inFlightSeconds + 2) {
            why << "run " << runs_ << " stored play time " << stored.counter
                << " s, more than it played (" << expected + inFlightSeconds << " s)";
            Fail(why.str());
        }
        if (auto errors = ScriptErrors(errorFile_); !errors.empty())
            Fail("run " + std::to_string(runs_) + " refused a command: " + errors.front());

        // The values that the disk must hold at least: the latest answer after a flush or more
        // than one flush interval before the last answer. Without a flush in this run the disk
        // holds what the run before left.
        std::optional<size_t> guaranteed;
        for (size_t i : run_.flushedAt) guaranteed = std::max(guaranteed.value_or(i), i);
        for (size_t i = run_.launchedAt; i < run_.history.size(); ++i)
            if (run_.history[i].t <= last.t - kFlushGap)
                guaranteed = std::max(guaranteed.value_or(i), i);
        if (guaranteed) previous_ = run_.history[*guaranteed];
        lastRunHistory_ = run_.history;
        totalPlay_ += last.t + inFlightSeconds;
        child_.reset();
    }

    // The last run before the final start plays and closes the game as the window would.
    void PlayAndQuit() {
        if (!StartRun()) return;
        if (!Play(Uniform(3, 8))) return;
        Observation last = run_.history.back();
        child_->CloseInput();
        int status = child_->Reap();
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
            Fail("the game did not close cleanly (status " + std::to_string(status) + ")");
            return;
        }
        AfterRun(0);
        mustMatch_ = last;
    }

    void StartAndQuit() {
        if (!StartRun()) return;
        child_->CloseInput();
        int status = child_->Reap();
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1))
            Fail("the last start did not close cleanly (status " + std::to_string(status) + ")");
        child_.reset();
    }

    bool Fail(const std::string& what) {
        failures_.push_back(what);
        return false;
    }

    // Frames the game's play-time counter adds exactly one to per second of game time (at 1/60
    // it takes 61 frames), so the counter on disk tells how much play a crash cost.
    double FrameTime() { return Uniform(0, 1) ? 1.0 / 30 : 1.0 / 20; }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    double Real(double lo, double hi) {
        return hi <= lo ? lo : std::uniform_real_distribution<double>(lo, hi)(random_);
    }

    struct RunRecord {
        std::vector<Observation> history;
        fs::file_time_type startedAt = fs::file_time_type::clock::now();
        size_t launchedAt = 0;
        std::vector<size_t> flushedAt;  // answers that came right after a flush
        // (game time, stored play-time counter) known to be on disk together.
        std::vector<std::pair<double, double>> anchors;
    };

    std::string game_;
    int kills_;
    std::mt19937 random_;
    unsigned seed_;
    fs::path dir_, data_, errorFile_;
    std::unique_ptr<Child> child_;
    RunRecord run_;

    std::optional<Observation> previous_;   // at least these values are stored
    std::optional<Observation> mustMatch_;  // after a clean quit: exactly these
    std::vector<Observation> lastRunHistory_;
    StoreReading commit_;  // what the store held when the last run ended
    int maxBought_ = 0, giftsOpened_ = 0;
    size_t lastGifts_ = 0;

    double wallPerGameSecond_ = 0.001;
    double flushWall_ = 0.002;
    int runs_ = 0, restarts_ = 0, killsDone_ = 0, corruptSaves_ = 0, tempLeft_ = 0;
    int flushInside_ = 0;
    int killsIn_[kMoments] = {};
    double totalPlay_ = 0, maxCounterLoss_ = 0, maxStateLoss_ = 0;
    std::vector<std::string> failures_;
};

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    std::string game;
    int kills = 24;
    unsigned seed = 1;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--kills" && i + 1 < argc) {
            kills = std::atoi(argv[++i]);
        } else if (a == "--seed" && i + 1 < argc) {
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--keep") {
            keep = true;
        } else if (game.empty() && a[0] != '-') {
            game = a;
        } else {
            game.clear();
            break;
        }
    }
    if (game.empty() || kills < 1) {
        std::fprintf(stderr, "usage: crash_check GAME [--kills N] [--seed N] [--keep]\n");
        return 2;
    }
    game = fs::absolute(game).string();
    std::string pattern = (fs::temp_directory_path() / "hatchery-crash-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("crash_check: mkdtemp");
        return 2;
    }
    fs::path dir = pattern;
    int status = CrashCheck(game, kills, seed, dir).Run();
    if (keep || status != 0)
        std::printf("crash_check: the data folder and logs are in %s\n", dir.c_str());
    else
        fs::remove_all(dir);
    return status;
}
