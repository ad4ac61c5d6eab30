/*
 * Turns command-line words into a simulator run and its sums into text. runCommand parses the
 * arguments, loads the tables up to the last region, runs the players, prints the report and then
 * writes the CSV if one was asked for. The report holds totals over players, and the printing code
 * divides them at the last moment, so the divisor chosen (all players, those who finished, or
 * sorties) decides what a figure means. Wrong input travels as exceptions, which runCommand turns
 * into a message and an exit code.
 */
#include "simulate/SimulateCommand.h"

#include "cli/Parser.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace simulate {

namespace {

// used stays 0 for an empty text or a leading minus, which std::stoull would otherwise wrap to a
// huge number. It must also reach the end of the text: "12x" stops at 2 of 3 characters and is
// refused, and an overflow throws and resets it to 0.
std::uint64_t parseSeed(const std::string& v) {
    size_t used = 0;
    unsigned long long n = 0;
    try {
        if (!v.empty() && v[0] != '-') n = std::stoull(v, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != v.size())
        throw std::invalid_argument("--seed needs a whole number of 0 or more, got \"" + v + "\"");
    return n;
}

// A single region serves as both ends, so "2" becomes 2-2, while "1-4" splits at its first dash.
// An error in either half is replaced by one message that quotes the whole text.
void parseRegions(const std::string& v, Options& o) {
    constexpr long kLast = 9;
    size_t dash = v.find('-');
    std::string a = v.substr(0, dash), b = dash == std::string::npos ? a : v.substr(dash + 1);
    try {
        o.firstRegion = static_cast<int>(cli::wholeNumber("--regions", a, 1, kLast));
        o.lastRegion = static_cast<int>(cli::wholeNumber("--regions", b, 1, kLast));
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("--regions needs a region or a range like 1-4, got \"" + v + "\"");
    }
    if (o.lastRegion < o.firstRegion)
        throw std::invalid_argument("--regions needs a range like 1-4, got \"" + v + "\"");
}

// Takes a copy because it sorts. With an even count the upper middle value is returned without
// averaging: 1, 2, 3, 4 gives index 2, so 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int medianStage(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string regionName(const Tables& t, int region) {
    auto it = t.regions.find(region);
    if (it == t.regions.end() || it->second.empty()) return "";
    return it->second.front().world_title;
}

const char* tabName(int tab) {
    return tab == 0 ? "strategy" : tab == 1 ? "item" : "special";
}

// A zero divisor gives 0 rather than a NaN, which covers regions that nobody finished.
double per(double sum, long n) {
    return n > 0 ? sum / static_cast<double>(n) : 0.0;
}

std::string percent(double fraction) {
    return fmt::format("{:.0f}%", fraction * 100);
}

// Sums that stuck players add to as well (sorties, coins, rests) are divided by n, but figures
// taken at the region's end (hours, purse, stars, offers) by the players who got there. With 200
// players of whom 150 finish, earned is divided by 200 and held by 150.
void printProfile(const ProfileReport& p, const Report& report, const Tables& t, std::ostream& out) {
    int n = report.options.players;
    out << "\n" << profileName(p.profile) << ": " << p.habits.summary << "\n";
    out << fmt::format(
        "{:<7} {:>6} {:>7} {:>6} {:>9} {:>8} {:>6} {:>7} {:>8} {:>8} {:>8} {:>6} {:>6} {:>6}  {}\n", "region",
        "stages", "sorties", "fails", "first-try", "boss-won", "rate%", "hours", "earned", "spent", "held",
        "rests", "videos", "bought", "shop at the region's end: goods open (price range), payable");
    RegionRow total;
    for (const RegionRow& r : p.regions) {
        long done = r.players;
        // The price range has its own divisor because a player without offers adds no prices. If
        // one of two finishers has four offers at 100 to 300 and the other has none, this reads
        // 2.0 (100-300).
        std::string shop =
            r.playersWithOffers
                ? fmt::format("{:.1f} ({:.0f}-{:.0f}), {:.1f}", per(r.offered, done),
                              per(r.offeredMinPrice, r.playersWithOffers),
                              per(r.offeredMaxPrice, r.playersWithOffers), per(r.affordable, done))
                : std::string("none");
        // The first-try share is taken of the stages cleared, summed over players. A dash marks a
        // region without boss sorties, so that it is not read as 0% won.
        out << fmt::format(
            "{:<7} {:>6} {:>7.1f} {:>6.1f} {:>9} {:>8} {:>6.1f} {:>7.1f} {:>8.0f} {:>8.0f} {:>8.0f} "
            "{:>6.0f} {:>6.1f} {:>6.1f} {:>6.1f}  {}",
            r.region, r.stages, per(r.sorties, n), per(r.failures, n), percent(per(r.firstTry, r.cleared)),
            r.bossSorties ? percent(per(r.bossWins, r.bossSorties)) : std::string("-"),
            per(r.rateSum, r.sorties), per(r.seconds, done) / 3600, per(r.earned, n), per(r.spent, n),
            per(r.held, done), per(r.stars, done), per(r.rests, n), per(r.videos, n), per(r.bought, n), shop);
        out << "  " << regionName(t, r.region);
        if (r.stuck) out << fmt::format("  [{} of {} players stuck, last at {}]", r.stuck, n, r.stuckStage);
        out << "\n";
        total.stages += r.stages;
        total.sorties += r.sorties;
        total.failures += r.failures;
        total.firstTry += r.firstTry;
        total.cleared += r.cleared;
        total.bossSorties += r.bossSorties;
        total.bossWins += r.bossWins;
        total.rateSum += r.rateSum;
        total.earned += r.earned;
        total.spent += r.spent;
        total.rests += r.rests;
        total.videos += r.videos;
        total.bought += r.bought;
        // Regions can have different numbers of finishers, so their mean times are added instead
        // of the raw sums: 7200 s and 3600 s make 3.0 hours. This total is therefore printed
        // without a further division by players.
        total.seconds += per(r.seconds, done);
    }
    // Purse and stars are levels, so the total line takes them from the last region instead of
    // adding them up. There must be at least one region row, which run ensures by refusing an
    // empty range.
    const RegionRow& last = p.regions.back();
    out << fmt::format(
        "{:<7} {:>6} {:>7.1f} {:>6.1f} {:>9} {:>8} {:>6.1f} {:>7.1f} {:>8.0f} {:>8.0f} {:>8.0f} "
        "{:>6.0f} {:>6.1f} {:>6.1f} {:>6.1f}\n",
        "total", total.stages, per(total.sorties, n), per(total.failures, n),
        percent(per(total.firstTry, total.cleared)),
        total.bossSorties ? percent(per(total.bossWins, total.bossSorties)) : std::string("-"),
        per(total.rateSum, total.sorties), total.seconds / 3600, per(total.earned, n), per(total.spent, n),
        per(last.held, last.players), per(last.stars, last.players), per(total.rests, n),
        per(total.videos, n), per(total.bought, n));
    out << "boss beaten by the battle log alone in the seconds watched:";
    for (auto [seconds, odds] : p.bossOdds)
        out << fmt::format(" {} min {}", seconds / 60, percent(odds));
    out << " (watching at most " << p.habits.staySeconds / 60 << " min a visit)\n";

    std::vector<std::pair<long, int>> cards;
    long played = 0;
    for (auto [id, count] : p.cardsPlayed) {
        cards.emplace_back(count, id);
        played += count;
    }
    // Ties go to the lower id, which fixes the order. The shares are of all sorties, so the six
    // shown need not add up to 100%.
    std::sort(cards.begin(), cards.end(),
              [](auto& a, auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    out << "cards played most:";
    for (size_t i = 0; i < cards.size() && i < 6; ++i) {
        const StrategyMaster* s = t.strategy(cards[i].second);
        out << fmt::format(" {} {} {}{}", cards[i].second, s ? s->title : std::string(),
                           percent(per(cards[i].first, played)),
                           i + 1 < std::min<size_t>(cards.size(), 6) ? "," : "");
    }
    out << "\n";
}

// Rows are matched by index across profiles. That works because run builds each profile's shop
// from the same tables, so entry i is the same good in all of them.
void printShop(const Report& report, std::ostream& out) {
    if (report.profiles.empty()) return;
    int n = report.options.players;
    out << "\nshop prices against the purse: when each good first becomes payable (offered at the rank, "
           "stars reached, purse above the price), median stage and wall-clock hours of the players who "
           "got there\n";
    out << fmt::format("{:<8} {:>4} {:>6} {:>4} {:>5}", "goods", "item", "price", "rank", "stars");
    for (const ProfileReport& p : report.profiles)
        out << fmt::format(" | {:<7} {:>5} {:>6} {:>7}{}", profileName(p.profile), "share", "stage", "hours",
                           p.habits.shops ? "  bought" : "");
    out << " | name\n";
    const std::vector<ShopRow>& rows = report.profiles.front().shop;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShopRow& row = rows[i];
        out << fmt::format("{:<8} {:>4} {:>6} {:>4} {:>5}", tabName(row.tab), row.itemId, row.price, row.rank,
                           row.star);
        for (const ProfileReport& p : report.profiles) {
            const ShopRow& r = p.shop[i];
            // A player adds at most one entry per good, so the size of the list is the number of
            // players who could ever pay. Stage and hours are sorted separately, so the two
            // medians may come from different players.
            if (r.stageIds.empty())
                out << fmt::format(" | {:<7} {:>5} {:>6} {:>7}", "", "never", "-", "-");
            else
                out << fmt::format(" | {:<7} {:>5} {:>6} {:>7.1f}", "", percent(per(r.stageIds.size(), n)),
                                   medianStage(r.stageIds), median(r.hours));
            if (p.habits.shops) out << fmt::format("  {:>6}", percent(per(r.boughtBy, n)));
        }
        out << " | " << row.name << "\n";
    }
}

void printFindings(const Report& report, const Tables& t, std::ostream& out) {
    std::vector<std::string> notes;
    int maxStars = 0;
    // Counts three stars a stage from region 1 even when the report starts later, because play
    // starts there and the stars carry over.
    for (auto& [region, stages] : t.regions)
        if (region <= report.options.lastRegion) maxStars += 3 * static_cast<int>(stages.size());
    for (const ProfileReport& p : report.profiles) {
        for (const RegionRow& r : p.regions)
            if (r.stuck)
                notes.push_back(fmt::format(
                    "{}: {} of {} players cannot finish region {} (stuck at stage {})",
                    profileName(p.profile), r.stuck, report.options.players, r.region, r.stuckStage));
    }
    const std::vector<ShopRow>& rows = report.profiles.front().shop;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShopRow& row = rows[i];
        if (row.star > maxStars) {
            notes.push_back(fmt::format("{} {} ({}) needs {} stars; regions 1-{} hold only {}",
                                        tabName(row.tab), row.itemId, row.name, row.star,
                                        report.options.lastRegion, maxStars));
            continue;
        }
        // Goods are noted as payable for players who do not shop too, so one casual player with
        // enough coins keeps a good off the list.
        bool anyone = std::any_of(report.profiles.begin(), report.profiles.end(),
                                  [&](const ProfileReport& p) { return !p.shop[i].stageIds.empty(); });
        if (!anyone)
            notes.push_back(
                fmt::format("{} {} ({}, {} karma, rank {}, {} stars) never becomes payable for any "
                            "simulated player in regions 1-{}",
                            tabName(row.tab), row.itemId, row.name, row.price, row.rank, row.star,
                            report.options.lastRegion));
    }
    long whole = 0;
    for (const ShopRow& row : rows)
        whole += row.price;
    out << "\nthe whole shop costs " << whole << " karma;";
    for (const ProfileReport& p : report.profiles) {
        double earned = 0;
        for (const RegionRow& r : p.regions)
            earned += per(r.earned, report.options.players);
        out << fmt::format(" {} players earn {:.0f} in regions {}-{};", profileName(p.profile), earned,
                           report.options.firstRegion, report.options.lastRegion);
    }
    out << "\n(payable: offered at the rank, with the level below owned for a strategy, its stars reached "
           "and "
           "the purse above the price, looked at after each result)\n";
    out << "\nfindings:";
    if (notes.empty()) out << " none (every region finished, every good payable by someone)";
    out << "\n";
    for (const std::string& s : notes)
        out << "  - " << s << "\n";
}

} // namespace

namespace {

// The simulator's command line; values are taken as text and checked in parseOptions.
struct RawOptions {
    // An empty text stands for an option that was not given, and parseOptions then keeps the
    // default.
    std::string players, seed, strategy, regions;
};

// CLI11 keeps references to c and raw, so both must outlive the app. usage and parseOptions share
// this function, so the help matches what is accepted.
void describe(CLI::App& app, CommandOptions& c, RawOptions& raw) {
    app.add_option("--players", raw.players, "players of each kind (default 200)")->type_name("N");
    app.add_option("--seed", raw.seed, "seed of the run (default 1); the same seed gives the same figures")
        ->type_name("S");
    app.add_option("--strategy", raw.strategy, "casual, engaged or all (default all)")->type_name("KIND");
    app.add_option("--regions", raw.regions,
                   "regions reported, e.g. 1-4 or 2 (default 1-4); play starts at stage 10101")
        ->type_name("A-B");
    app.add_option("--csv", c.csvFile, "also write the per-stage curve as CSV")->type_name("FILE");
    // A vector option would otherwise take the following words as well; with extra arguments off,
    // each --data-dir takes one folder.
    app.add_option("--data-dir", c.dataDirs,
                   "data folder with the tables (repeatable; default the game's data)")
        ->type_name("DIR")
        ->allow_extra_args(false);
}

const char* kDescription =
    "Plays whole games by the game's rules with simple kinds of player and prints the balance curves.";

} // namespace

std::string usage() {
    CommandOptions c;
    RawOptions raw;
    CLI::App app{kDescription, "zarvok simulate"};
    describe(app, c, raw);
    return app.help();
}

CommandOptions parseOptions(const std::vector<std::string>& args) {
    CommandOptions c;
    RawOptions raw;
    CLI::App app{kDescription, "zarvok simulate"};
    describe(app, c, raw);
    // Help returns before the values are checked, and run keeps its defaults.
    if (cli::parse(app, args, "zarvok simulate --help") == cli::Parsed::Help) {
        c.help = true;
        return c;
    }
    if (!raw.players.empty())
        c.run.players = static_cast<int>(cli::wholeNumber("--players", raw.players, 1, 100000));
    if (!raw.seed.empty()) c.run.seed = parseSeed(raw.seed);
    if (raw.strategy == "casual")
        c.run.profiles = {Profile::Casual};
    else if (raw.strategy == "engaged")
        c.run.profiles = {Profile::Engaged};
    else if (raw.strategy == "all")
        c.run.profiles = {Profile::Casual, Profile::Engaged};
    else if (!raw.strategy.empty())
        throw std::invalid_argument("--strategy needs casual, engaged or all, got \"" + raw.strategy + "\"");
    if (!raw.regions.empty()) parseRegions(raw.regions, c.run);
    return c;
}

void printReport(const Report& report, const Tables& tables, std::ostream& out) {
    const Options& o = report.options;
    out << fmt::format(
        "balance simulation: {} players of each kind, seed {}, regions {}-{}, {} sorties played\n", o.players,
        o.seed, o.firstRegion, o.lastRegion, report.sortiesPlayed);
    out << "tables: " << tables.source << "\n";
    out << "per player of the kind (fails, sorties, karma, rests, videos, bought: means; first-try: stages "
           "won at their first sortie; rate%: mean Battle_Power of all sorties; hours: wall clock the "
           "region took; held, stars: purse and star total at its end)\n";
    for (const ProfileReport& p : report.profiles)
        printProfile(p, report, tables, out);
    printShop(report, out);
    printFindings(report, tables, out);
}

void writeCsv(const Report& report, std::ostream& out) {
    out << "strategy,region,stage_id,boss,players,sorties,failures,first_try,mean_rate,hours_at_clear,"
           "karma_earned_at_clear,rests_at_clear\n";
    for (const ProfileReport& p : report.profiles)
        for (const StageRow& s : p.stages) {
            // The stage rows start at region 1 whatever was asked for, so with --regions 2 a row
            // such as 10101 is dropped here.
            int region = s.stageId / 10000;
            if (region < report.options.firstRegion || region > report.options.lastRegion) continue;
            int n = report.options.players;
            // Sorties and failures are means over all players, but the first-try share and the
            // at-clear columns are over those who cleared the stage. With 200 players, 300 sorties
            // and 150 clears, a stage shows 1.500 sorties, while its hours are divided by 150.
            out << fmt::format("{},{},{},{},{},{:.3f},{:.3f},{:.3f},{:.2f},{:.3f},{:.1f},{:.3f}\n",
                               profileName(p.profile), region, s.stageId, s.boss ? 1 : 0, s.players,
                               per(s.sorties, n), per(s.failures, n), per(s.firstTry, s.players),
                               per(s.rateSum, s.sorties), per(s.hoursAtClear, s.players),
                               per(s.coinsEarned, s.players), per(s.rests, s.players));
        }
}

int runCommand(const std::vector<std::string>& args, const std::vector<std::string>& defaultDataDirs,
               std::ostream& out, std::ostream& err) {
    CommandOptions c;
    try {
        c = parseOptions(args);
    } catch (const std::invalid_argument& e) {
        err << "zarvok simulate: " << e.what() << "\n";
        return 2;
    }
    if (c.help) {
        out << usage();
        return 0;
    }
    Tables tables;
    Report report;
    try {
        // Folders from the command line replace the defaults; they are not added to them. A later
        // firstRegion does not shorten the loading, as play passes through the earlier regions.
        tables = loadTables(c.dataDirs.empty() ? defaultDataDirs : c.dataDirs, c.run.lastRegion);
        report = run(tables, c.run);
    } catch (const std::exception& e) {
        err << "zarvok simulate: " << e.what() << "\n";
        return 2;
    }
    printReport(report, tables, out);
    if (!c.csvFile.empty()) {
        std::ofstream csv(c.csvFile, std::ios::binary | std::ios::trunc);
        if (csv) writeCsv(report, csv);
        // Output is buffered, so a full disk may show up only at the flush. The report has already
        // been printed by then, and a failure here changes just the message and the exit code.
        if (!csv || !csv.flush()) {
            err << "zarvok simulate: cannot write " << c.csvFile << "\n";
            return 1;
        }
        out << "per-stage curve written to " << c.csvFile << "\n";
    }
    return 0;
}

} // namespace simulate
