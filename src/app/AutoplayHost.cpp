/*
 * Plays the game through a bot, samples the farm as it goes, and turns the samples into a report,
 * plots and an exit code. RunAutoplay fills in default options, then alternates about a second of
 * frames with one round of bot decisions. Profiles that play in sessions have the wall clock moved
 * on between them, while the length of the run is measured in game time.
 */
#include "app/AutoplayHost.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AutoplayBot.h"
#include "app/AutoplayReport.h"
#include "app/Session.h"
#include "engine/World.h"
#include "game/economy/CoopData.h"
#include "game/economy/CoopMgr.h"
#include "game/economy/GameMgr.h"
#include "game/farm/ChickenMgr.h"

namespace app {

namespace {
constexpr double kThinkEvery = 1.0;
constexpr const char* kDefaultStart = "2026-03-02 08:00:00";
constexpr unsigned kDefaultSeed = 1;

using WallClock = std::chrono::steady_clock;

AutoplaySample Observe(Session& session, const AutoplayBot& bot, double startSeconds) {
    AutoplaySample s;
    s.seconds = session.world().time().timeAsDouble();
    // Days come from the wall clock, which BeAway moves forward, and seconds from the game time
    // that ends the run. Half a day away adds 43200 / 86400 = 0.5 here.
    s.days = (session.world().clock().Now().Seconds() - startSeconds) / 86400.0;
    auto& game = game::GameMgr::Instance();
    s.level = game.Level().Value();
    s.coins = game.Coin().Value();
    s.diamonds = game.Diamond().Value();
    auto& chickens = game::ChickenMgr::Instance();
    s.highestType = chickens.HighestType().Value();
    s.earnPerSec = chickens.GetEarnPerSec();
    s.chickens = chickens.ChickenCount();
    if (const game::CoopData* coop = game::CoopMgr::Instance().CurCoopData()) {
        s.capacity = coop->GetChickenCapacity();
        s.coopLevel = coop->Level();
    }
    s.counters = bot.counters();
    return s;
}

// Seconds from now to the start of the next session, at one of the profile's hours.
double UntilNextSession(const engine::DateTime& now, const AutoplayHabits& habits) {
    engine::DateTime midnight = now.Date();
    // Tries today's hours, then tomorrow's, and takes the first one strictly after now, so the
    // hours must be in ascending order to give the nearest. With hours 8 and 20 at 21:00, both
    // fail today and day 1 gives 8:00 tomorrow, 11 hours away.
    for (int day = 0; day < 2; ++day)
        for (int hour : habits.sessionHours) {
            engine::DateTime start = midnight.AddSeconds(day * 86400.0 + hour * 3600.0);
            if (start > now) return engine::SecondsBetween(start, now);
        }
    return 86400.0;
}

// Away from the game: the window loses focus, the wall clock moves on, the player comes back.
void BeAway(Session& session, const AutoplayHabits& habits) {
    session.Focus(false);
    session.world().clock().AddOffset(UntilNextSession(session.world().clock().Now(), habits));
    session.Focus(true);
}

void Progress(const AutoplaySample& s, double minutes, bool last) {
    // The carriage return redraws the same terminal line, and the trailing spaces cover the tail
    // of a slightly longer earlier one. The last call ends the line instead.
    std::fprintf(
        stderr, "\rautoplay: %.0f/%.0f min played, day %.1f, type %d, level %d, %.3g coins/s%s",
        s.seconds / 60, minutes, s.days, s.highestType, s.level, s.earnPerSec, last ? "\n" : "   ");
    std::fflush(stderr);
}

void Plot(Session& session, const std::string& dir) {
    std::filesystem::path tool =
        std::filesystem::path(session.world().assets().Root()).parent_path() / "tools" /
        "plot_balance.py";
    if (!std::filesystem::exists(tool)) {
        std::fprintf(stderr, "autoplay: no %s; plots skipped\n", tool.c_str());
        return;
    }
    // Debian's interpreter, where matplotlib lives, before whatever python3 the path finds.
    std::string python =
        std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    std::string command = python + " \"" + tool.string() + "\" \"" + dir + "\"";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "autoplay: the plot script failed; plots skipped\n");
}

CommandLine SessionOptions(const CommandLine& options) {
    CommandLine o = options;
    if (o.clock.empty()) o.clock = kDefaultStart;
    // RunAutoplay dereferences the seed for the report, so it must be set by the time this
    // returns.
    if (!o.seed) o.seed = kDefaultSeed;
    if (o.dataDir.empty()) {
        // A fresh farm every run, in a folder of the report's own.
        std::filesystem::path data = std::filesystem::path(o.report) / "data";
        std::error_code ec;
        // Only this default folder is emptied; a data folder named in the options keeps what it
        // holds.
        std::filesystem::remove_all(data, ec);
        o.dataDir = data.string();
    }
    return o;
}
}  // namespace

int RunAutoplay(const CommandLine& options) {
    auto profile = ParseAutoplayProfile(options.autoplay);
    if (!profile) {
        std::fprintf(stderr, "--autoplay: no profile %s (active, active-ads, casual, saver)\n",
                     options.autoplay.c_str());
        return 2;
    }
    CommandLine o = SessionOptions(options);
    AutoplayHabits habits = HabitsOf(*profile);
    auto wallStart = WallClock::now();
    Session session(o);
    // The log still goes to the data folder; the terminal keeps the progress line.
    session.world().log().SetStderr(false);
    AutoplayBot bot(session, habits);
    AutoplayReport report(*profile, *o.seed, o.frameSeconds);
    double startSeconds = session.world().clock().Now().Seconds();
    double end = o.minutes * 60, nextSession = habits.sessionMinutes * 60;
    float dt = static_cast<float>(o.frameSeconds);
    auto nextProgress = wallStart;
    AutoplaySample sample;
    while (session.world().time().timeAsDouble() < end && !session.quit()) {
        // Think runs frames of its own, so the deadline is taken afresh each round instead of
        // being stepped from the last one.
        double thinkAt = session.world().time().timeAsDouble() + kThinkEvery;
        while (session.world().time().timeAsDouble() < thinkAt) session.Frame(dt);
        bot.Think();
        sample = Observe(session, bot, startSeconds);
        report.Add(sample, bot.lastAffordableUpgrade());
        if (habits.sessions && sample.seconds >= nextSession) {
            BeAway(session, habits);
            // Counted from the sample that ended the session: with 10-minute sessions, one ending
            // at 604 s puts the next end at 1204 s.
            nextSession = sample.seconds + habits.sessionMinutes * 60;
        }
        if (WallClock::now() >= nextProgress) {
            Progress(sample, o.minutes, false);
            nextProgress = WallClock::now() + std::chrono::seconds(2);
        }
    }
    Progress(sample, o.minutes, true);
    session.Quit();
    double wall = std::chrono::duration<double>(WallClock::now() - wallStart).count();
    std::string error;
    // A failed write shares code 2 with an unknown profile, which leaves 1 to mean a broken
    // balance target.
    if (!report.Write(o.report, bot, wall, error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
    }
    // Needs the session object still alive, as the script is found through its world's asset
    // folder. A missing or failing script leaves the exit code alone.
    Plot(session, o.report);
    auto broken = report.Broken(bot);
    for (const std::string& b : broken) std::fprintf(stderr, "balance: broken: %s\n", b.c_str());
    return broken.empty() ? 0 : 1;
}

}  // namespace app
