/*
 * Renders the pictures and sounds of the recipes on a thread pool and writes them out as loose
 * PNGs, archives, reports and an optional contact sheet. generate() loads the recipes, has
 * planPictures turn them into jobs, and lets parallelFor fill one pre-sized slot per job, so
 * results need no lock. The output files are written after the workers have joined, so an
 * exception during rendering reaches the caller before the first of those writes. A non-empty
 * opt.only makes the run partial: matching loose pictures are still updated, but archives,
 * loudness report, licences and manifest stay as they are.
 */
#include "tools/assetgen/Generator.h"

#include "master/WeaponKinds.h"
#include "tools/assetcheck/AssetCheck.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Audio.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Output.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/Recipe.h"
#include "tools/assetgen/SoundFile.h"
#include "tools/assetgen/Text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <time.h>

namespace zk::art {

namespace fs = std::filesystem;

namespace {

// One picture to render. The plan fills recipe, name and vars; a worker fills the rest. The recipe
// pointer refers into Recipes::pictures, so that vector must outlive the jobs and must not grow
// meanwhile.
struct PictureJob {
    const PictureRecipe* recipe;
    std::string name;
    // The value the pattern's placeholder took for this name; empty for an explicit picture.
    std::map<std::string, std::string> vars;
    std::vector<uint8_t> png;
    Canvas thumb;
    ArchiveEntry entry; // archive pictures: packed in the worker
};

// Keeps loose and archived pictures of the same name apart: "Arm/weapon3" becomes
// "Resources/Arm/weapon3" when loose and "x:Arm/weapon3" in archive x. The `only` filter searches
// this whole key, so it can also select by archive name.
std::string jobKey(const std::string& archive, const std::string& name) {
    return archive.empty() ? "Resources/" + name : archive + ":" + name;
}

std::vector<PictureJob> planPictures(const Recipes& rec, const std::vector<assetcheck::AssetName>& required,
                                     const std::string& only) {
    std::map<std::string, PictureJob> byKey;
    std::map<std::string, std::string> definedAt;
    // Explicit names first; a pattern never replaces an explicit picture.
    for (auto& p : rec.pictures) {
        if (p.pattern.find('{') != std::string::npos) continue;
        std::string key = jobKey(p.archive, p.pattern);
        // Two explicit recipes for one key are an error, reported with both places, while
        // overlapping patterns are resolved silently below.
        if (definedAt.count(key))
            throw RecipeError(p.src.where() + ": picture " + key + " is already defined at " +
                              definedAt[key]);
        definedAt[key] = p.src.where();
        byKey[key] = PictureJob{&p, p.pattern, {}, {}, {}, {}};
    }
    for (auto& p : rec.pictures) {
        if (p.pattern.find('{') == std::string::npos) continue;
        // Candidate names come from two sources: the recipe's own samples put in place of the
        // placeholder, and the required pictures of the same archive. With "Arm/weapon{n}" and
        // sample "3", var is "n" and the name is "Arm/weapon3".
        std::vector<std::string> names;
        auto open = p.pattern.find('{'), close = p.pattern.find('}');
        std::string var = p.pattern.substr(open + 1, close - open - 1);
        for (auto& s : p.samples)
            names.push_back(p.pattern.substr(0, open) + s + p.pattern.substr(close + 1));
        for (auto& r : required)
            if (r.kind == assetcheck::AssetKind::Picture && r.archive == p.archive) names.push_back(r.name);
        for (auto& n : names) {
            std::string v, value;
            // Required names are unfiltered up to here, so those that don't fit the pattern, or
            // whose value the recipe rejects, drop out now.
            if (!matchPattern(p.pattern, n, v, value) || !p.accepts(value)) continue;
            std::string key = jobKey(p.archive, n);
            // The first recipe to claim a key keeps it. This covers explicit pictures, earlier
            // patterns, and a sample that is also in the required list.
            if (byKey.count(key)) continue;
            byKey[key] = PictureJob{&p, n, {{var, value}}, {}, {}, {}};
        }
    }
    std::vector<PictureJob> jobs;
    // The filter comes last, so a partial run still reports duplicate definitions and picks the
    // same recipe for a name as a full run. Walking the map gives jobs sorted by key, independent
    // of recipe order.
    for (auto& [k, j] : byKey)
        if (only.empty() || k.find(only) != std::string::npos) jobs.push_back(std::move(j));
    return jobs;
}

// CPU time of the calling thread, for the ZK_ASSETGEN_TIMES report.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Calls f(i) for each i below n from several threads, which take the next free index from a shared
// counter, so long and short items balance out. f must write only to state belonging to its index,
// or lock.
template <class F> void parallelFor(size_t n, int jobs, F f) {
    std::atomic<size_t> next{0};
    std::exception_ptr error;
    std::mutex errMutex;
    auto worker = [&] {
        for (;;) {
            size_t i = next.fetch_add(1);
            if (i >= n) return;
            try {
                f(i);
            } catch (...) {
                // Only the first exception is kept. Moving the counter to n stops further items
                // from being handed out, while those already running finish; the error is rethrown
                // on the calling thread after the join.
                std::lock_guard<std::mutex> lock(errMutex);
                if (!error) error = std::current_exception();
                next = n;
            }
        }
    };
    // Zero or a negative count means one thread per hardware thread. hardware_concurrency() may
    // return 0 when unknown, hence the minimum of 1.
    int count = jobs > 0 ? jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    if (error) std::rethrow_exception(error);
}

// Fits the picture into a size x size square, keeping its proportions and centring it. A 256x64
// picture at size 128 gets s = 0.5 and lands as 128x32 at (0, 48). The cap at 1 keeps small
// pictures from being enlarged.
Canvas thumbnailOf(const Canvas& c, int size) {
    Canvas t(size, size);
    float s = std::min(float(size) / c.width(), float(size) / c.height());
    s = std::min(s, 1.0f);
    t.drawImage(c, (size - c.width() * s) / 2, (size - c.height() * s) / 2, s);
    return t;
}

// "weapon3" of the picture "Arm/weapon3" -> its kind 3; 0 for any other picture.
int weaponPictureKind(const PictureJob& j) {
    const std::string prefix = "Arm/weapon";
    if (!j.recipe->archive.empty() || j.name.rfind(prefix, 0) != 0) return 0;
    std::string num = j.name.substr(prefix.size());
    // At most two digits count as a kind, so "Arm/weapon12" gives 12, while "Arm/weapon123" and
    // "Arm/weapon_aura3" give 0.
    if (num.empty() || num.size() > 2 || !std::all_of(num.begin(), num.end(), ::isdigit)) return 0;
    return std::atoi(num.c_str());
}

// The weapons of the weapon table with the picture each one shows: (kind, arm_id, title).
struct SheetWeapon {
    int kind;
    int armId;
    std::string title;
};
std::vector<SheetWeapon> sheetWeapons(const fs::path& sourceData) {
    std::vector<SheetWeapon> out;
    fs::path f;
    // Without source data or an arm_master file the list is empty, and the contact sheet then
    // leaves out its weapon section.
    if (sourceData.empty() || !assetcheck::findMasterFile(sourceData, "arm_master", f)) return out;
    auto t = assetcheck::readMasterTable(f, "Master/arm_master");
    for (size_t i = 0; i < t.rows.size(); ++i) {
        int id = t.integer(i, "arm_id");
        auto title = t.rows[i].find("title");
        // The last two digits of arm_id are the kind: 10304 is kind 4. A row without a title gets
        // an empty one.
        out.push_back({id % 100, id, title == t.rows[i].end() ? "" : title->second});
    }
    return out;
}

void writeContactSheet(const fs::path& out, const std::vector<PictureJob>& jobs, const fs::path& sourceData) {
    // Sections by archive or top folder, cells of thumbnail plus name.
    const int cell = 150, thumb = 128, cols = 12, pad = 24, headH = 54, labelH = 26;
    std::map<std::string, std::vector<const PictureJob*>> sections;
    for (auto& j : jobs) {
        std::string sec = j.recipe->archive;
        if (sec.empty()) {
            auto slash = j.name.find('/');
            sec = slash == std::string::npos ? "Resources" : "Resources/" + j.name.substr(0, slash);
        } else {
            sec = "Android/" + sec;
        }
        sections[sec].push_back(&j);
    }
    // The canvas needs its final height before anything is drawn, so this sum has to mirror the
    // steps of y below: start at 150, then per section a heading, the rows and a gap of 16.
    // Thirteen pictures need (13 + 11) / 12 = 2 rows, so 54 + 2 * 176 + 16 = 422 pixels.
    int height = 150;
    for (auto& [name, list] : sections)
        height += headH + int((list.size() + cols - 1) / cols) * (cell + labelH) + 16;
    // The weapon table, one cell per weapon as its card shows it (the aura of its attribute under the
    // picture of its kind), with the kind and the name.
    const int wCell = 180, wCols = 10, wLabelH = 48;
    auto weapons = sheetWeapons(sourceData);
    // Both indexes are built from this run's jobs, so a partial run finds only the weapon pictures
    // and auras it rendered.
    std::map<int, const PictureJob*> weaponPictures;
    std::map<std::string, const PictureJob*> auras; // "Arm/weapon_aura3" -> its job
    for (auto& j : jobs) {
        if (int k = weaponPictureKind(j)) weaponPictures[k] = &j;
        if (j.recipe->archive.empty() && j.name.rfind("Arm/weapon_aura", 0) == 0) auras[j.name] = &j;
    }
    if (!weapons.empty())
        height += headH + int((weapons.size() + wCols - 1) / wCols) * (wCell + wLabelH) + 16;
    int width = pad * 2 + cols * cell;
    Canvas sheet(width, height);
    sheet.clear(hex("#fff6e8"));
    Style title = lined(Paint::vertical(hex("#ff7a59"), hex("#e0404a")), 5, hex("#5a1e1e"));
    title.shadow.on = true;
    drawText(sheet, "Zarvok  ざるぼっく！ — picture sheet", width / 2.0f, 70, 54, title);
    int y = 150;
    Style head = lined(Paint::solid(hex("#ffffff")), 3, hex("#4a3a6a"));
    Style label;
    label.fill = Paint::solid(hex("#4a3a3a"));
    for (auto& [name, list] : sections) {
        Path bar;
        bar.roundRect(pad, y + 6, width - 2 * pad, headH - 12, 14);
        Style barSt;
        barSt.fill = Paint::horizontal(hex("#8a6ad0"), hex("#5a8ae0"));
        sheet.fill(bar, barSt);
        drawText(sheet, name + "  (" + std::to_string(list.size()) + ")", pad + 20, y + headH / 2.0f, 26,
                 head, Align::Left);
        y += headH;
        for (size_t i = 0; i < list.size(); ++i) {
            int cx = pad + int(i % cols) * cell, cy = y + int(i / cols) * (cell + labelH);
            Path bg;
            bg.roundRect(cx + 6, cy + 4, cell - 12, cell - 4, 12);
            Style cellSt;
            cellSt.fill = Paint::vertical(hex("#e8e2f0"), hex("#d6d0e4"));
            sheet.fill(bg, cellSt);
            sheet.drawImage(list[i]->thumb, cx + (cell - thumb) / 2.0f, cy + 14);
            std::string shortName = list[i]->name;
            auto slash = shortName.rfind('/');
            if (slash != std::string::npos && list[i]->recipe->archive.empty())
                shortName = shortName.substr(slash + 1);
            // The length is measured in bytes, and before the kind label is appended, so the label
            // affects neither the font size nor the cut.
            float size = shortName.size() > 18 ? 12.0f : 15.0f;
            if (shortName.size() > 24) shortName = shortName.substr(0, 23) + "…";
            if (const WeaponKind* k = weaponKind(weaponPictureKind(*list[i])))
                shortName += " " + std::string(k->label);
            drawText(sheet, shortName, cx + cell / 2.0f, cy + cell + 10, size, label);
        }
        y += int((list.size() + cols - 1) / cols) * (cell + labelH) + 16;
    }
    if (!weapons.empty()) {
        Path bar;
        bar.roundRect(pad, y + 6, width - 2 * pad, headH - 12, 14);
        Style barSt;
        barSt.fill = Paint::horizontal(hex("#d06a8a"), hex("#e0a040"));
        sheet.fill(bar, barSt);
        drawText(sheet,
                 "Master/arm_master: every weapon with its picture, kind and name  (" +
                     std::to_string(weapons.size()) + ")",
                 pad + 20, y + headH / 2.0f, 26, head, Align::Left);
        y += headH;
        Style wrong;
        wrong.fill = Paint::solid(hex("#e02020"));
        for (size_t i = 0; i < weapons.size(); ++i) {
            const auto& w = weapons[i];
            int cx = pad + int(i % wCols) * wCell, cy = y + int(i / wCols) * (wCell + wLabelH);
            const WeaponKind* k = weaponKind(w.kind);
            // A cell turns red when the kind is unknown or the title does not name it, which makes
            // a mismatch between table and picture stand out.
            bool agrees = k && titleNamesKind(w.title, *k);
            Path bg;
            bg.roundRect(cx + 6, cy + 4, wCell - 12, wCell + wLabelH - 8, 12);
            Style cellSt;
            cellSt.fill = agrees ? Paint::vertical(hex("#f4ecd8"), hex("#e4d8c0"))
                                 : Paint::vertical(hex("#ffc0c0"), hex("#ff9090"));
            sheet.fill(bg, cellSt);
            // The hundreds of arm_id above 100 select the aura: 10304 / 100 - 100 = 3, so
            // "Arm/weapon_aura3". It is drawn before the weapon picture so that it lies
            // underneath.
            auto aura = auras.find("Arm/weapon_aura" + std::to_string(w.armId / 100 - 100));
            if (aura != auras.end())
                sheet.drawImage(aura->second->thumb, cx + (wCell - thumb) / 2.0f, cy + 14);
            auto pic = weaponPictures.find(w.kind);
            if (pic != weaponPictures.end())
                sheet.drawImage(pic->second->thumb, cx + (wCell - thumb) / 2.0f, cy + 14);
            std::string kindText = std::to_string(w.armId) + "  weapon" + std::to_string(w.kind) + " " +
                                   (k ? std::string(k->label) : std::string("?"));
            drawText(sheet, kindText, cx + wCell / 2.0f, cy + thumb + 26, 13, agrees ? label : wrong);
            drawText(sheet, w.title, cx + wCell / 2.0f, cy + thumb + 48, 15, agrees ? label : wrong);
        }
        y += int((weapons.size() + wCols - 1) / wCols) * (wCell + wLabelH) + 16;
    }
    writeFileAtomic(out, encodePng(sheet.rgba8(), sheet.width(), sheet.height()));
}

// Tells whether the file already holds exactly these bytes. The size is compared first, so a file
// of another length is never read; a missing file or a failed size query counts as different.
bool sameFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != bytes.size()) return false;
    return readFile(p) == bytes;
}

} // namespace

GenResult generate(const GenOptions& opt) {
    // Recipes and sounds are referred to by pointer from here on, so rec has to live, unchanged in
    // its lists, until the contact sheet is done.
    Recipes rec = loadRecipes(opt.sourceData / "Art");
    rec.sourceData = opt.sourceData;
    auto required = assetcheck::requiredAssets(opt.sourceData);
    auto jobs = planPictures(rec, required, opt.only);
    bool sheet = !opt.contactSheet.empty();

    std::vector<const SoundRecipe*> sounds;
    std::set<std::string> soundNames;
    if (opt.sounds)
        for (auto& s : rec.sounds) {
            // Checked before the filter, so a duplicate sound name fails a partial run too.
            if (!soundNames.insert(s.name).second)
                throw RecipeError(s.src.where() + ": sound " + s.name + " defined twice");
            if (opt.only.empty() || s.name.find(opt.only) != std::string::npos) sounds.push_back(&s);
        }
    std::vector<ArchiveEntry> wavs(sounds.size());
    std::vector<assetcheck::SoundLevel> levels(sounds.size());
    // One pool for everything; the long music tracks start first.
    std::vector<std::pair<double, std::string>> times(sounds.size() + jobs.size());
    // Indices below sounds.size() are sounds and the rest are pictures: with 3 sounds, k = 4 is
    // jobs[1]. Since indices are handed out in ascending order, the sounds start first.
    parallelFor(sounds.size() + jobs.size(), opt.jobs, [&](size_t k) {
        struct Timer {
            std::pair<double, std::string>& slot;
            std::string name;
            double t0 = threadSeconds();
            // Storing the time in the destructor covers the early return of the sound branch as
            // well as the picture branch.
            ~Timer() { slot = {threadSeconds() - t0, name}; }
        } timer{times[k], k < sounds.size() ? sounds[k]->name : jobs[k - sounds.size()].name};
        if (k < sounds.size()) {
            ShippedSound shipped = shipSound(sounds[k]->name, renderSound(*sounds[k]));
            // The level is judged on the bytes that ship, and must be taken before the next line
            // moves them away.
            levels[k] = assetcheck::judgeSound(sounds[k]->name, shipped.bytes);
            wavs[k] = ArchiveEntry{sounds[k]->name, std::move(shipped.bytes), {}, false};
            // Packing is done here to spread its cost over the workers. A partial run writes no
            // archive, so it skips this.
            if (opt.only.empty()) packEntry(wavs[k]);
            return;
        }
        PictureJob& j = jobs[k - sounds.size()];
        Canvas c(j.recipe->w, j.recipe->h);
        paintPicture(c, *j.recipe, rec, j.vars);
        j.png = encodePng(c.rgba8(), c.width(), c.height());
        // Made while the full-size canvas still exists; it is dropped at the end of the task. The
        // 128 has to match `thumb` in writeContactSheet, which centres by that size.
        if (sheet) j.thumb = thumbnailOf(c, 128);
        if (!j.recipe->archive.empty() && opt.only.empty()) {
            // Moves the PNG out of j.png, so in a full run an archive picture's bytes are found
            // only in j.entry.
            j.entry = ArchiveEntry{j.name, std::move(j.png), {}, false};
            packEntry(j.entry);
        }
    });

    if (std::getenv("ZK_ASSETGEN_TIMES")) {
        double sum = 0;
        for (auto& t : times)
            sum += t.first;
        std::fprintf(stderr, "render total %.2f s\n", sum);
        // Sorting through reverse iterators puts the slowest job first; 25 are listed unless
        // ZK_ASSETGEN_ALL is set.
        std::sort(times.rbegin(), times.rend());
        for (size_t i = 0; i < std::min<size_t>(getenv("ZK_ASSETGEN_ALL") ? times.size() : 25, times.size());
             ++i)
            std::fprintf(stderr, "%8.3f s  %s\n", times[i].first, times[i].second.c_str());
    }
    // Everything is made; now write. Loose pictures first, then whole archives.
    GenResult res;
    res.pictures = jobs.size();
    res.sounds = sounds.size();
    std::map<std::string, std::vector<ArchiveEntry>> archives;
    std::set<std::string> written;
    for (auto& j : jobs) {
        if (!j.recipe->archive.empty() && !opt.only.empty()) {
            // A partial run never rewrites an archive; its entries go to Preview/ for a look.
            writeFileAtomic(opt.outDir / "Preview" / j.recipe->archive / (j.name + ".png"), j.png);
            continue;
        }
        if (!j.recipe->archive.empty()) {
            if (j.entry.name.empty()) j.entry = ArchiveEntry{j.name, std::move(j.png), {}, false};
            archives[j.recipe->archive].push_back(std::move(j.entry));
            continue;
        }
        fs::path p = opt.outDir / "Resources" / (j.name + ".png");
        // Recorded even when the file turns out unchanged, because the cleanup below deletes names
        // that are in the old manifest but not in this set.
        written.insert(j.name + ".png");
        // An unchanged picture keeps its file and timestamp and is not counted in filesWritten.
        if (!sameFile(p, j.png)) {
            writeFileAtomic(p, j.png);
            ++res.filesWritten;
        }
    }
    for (auto& w : wavs)
        archives["musicasset"].push_back(std::move(w));
    if (opt.only.empty() && !sounds.empty()) {
        // Levels are in recipe order, so sorting by name keeps the report's order stable when
        // recipes move. Problems are only warned about and do not stop the run.
        std::sort(levels.begin(), levels.end(), [](auto& a, auto& b) { return a.name < b.name; });
        std::ostringstream report;
        assetcheck::writeLoudnessReport(levels, report);
        std::string text = report.str();
        writeFileAtomic(opt.outDir / "loudness-report.txt", std::vector<uint8_t>(text.begin(), text.end()));
        for (auto& l : levels)
            if (!l.problem.empty())
                std::fprintf(stderr, "zk_assetgen: warning: sound %s: %s\n", l.name.c_str(),
                             l.problem.c_str());
    }
    if (opt.only.empty()) {
        for (auto& [name, entries] : archives) {
            writeSqlar(opt.outDir / "Android" / name, std::move(entries));
            ++res.filesWritten;
        }
        // The licences of the data sets the pictures are drawn from ship beside them.
        std::error_code ec;
        // With the error code overload, a missing geo directory yields an empty loop instead of an
        // exception.
        for (auto& f : fs::directory_iterator(opt.sourceData / "Art" / "geo", ec))
            if (f.path().filename().string().rfind("LICENSE", 0) == 0) {
                auto bytes = readFile(f.path());
                fs::path to = opt.outDir / "Licences" / f.path().filename();
                if (!sameFile(to, bytes)) writeFileAtomic(to, bytes);
            }
        // Remove loose pictures an earlier run made that no recipe makes any more.
        fs::path manifest = opt.outDir / "Resources" / ".assetgen-manifest";
        // The old manifest must be read before it is replaced further down. On a first run it does
        // not exist, so the loop ends at once and nothing is removed. Only names listed there are
        // candidates, so files put into Resources by other means stay.
        std::ifstream old(manifest);
        std::string line;
        while (std::getline(old, line))
            if (!line.empty() && !written.count(line) && line.find("..") == std::string::npos) {
                std::error_code ec;
                fs::remove(opt.outDir / "Resources" / line, ec);
            }
        std::string list;
        for (auto& w : written)
            list += w + "\n";
        writeFileAtomic(manifest, std::vector<uint8_t>(list.begin(), list.end()));
    }
    // The jobs' PNG bytes may have been moved out by now, but the sheet needs only thumb, name and
    // recipe, which are intact.
    if (sheet) writeContactSheet(opt.contactSheet, jobs, opt.sourceData);
    // Written last, so a run that throws earlier leaves the stamp untouched.
    if (!opt.stamp.empty()) {
        std::string s =
            "pictures " + std::to_string(res.pictures) + "\nsounds " + std::to_string(res.sounds) + "\n";
        writeFileAtomic(opt.stamp, std::vector<uint8_t>(s.begin(), s.end()));
    }
    return res;
}

} // namespace zk::art
