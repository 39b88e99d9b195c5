/*
 * Builds the service settings in layers: a ServiceConfig starts with its defaults, LoadFile lays
 * the JSON file over them and Apply lays the command line over that, so the order of the two calls
 * decides which wins. Values from the file pass through Reader, which reports a bad one and leaves
 * its target as it was, so one wrong field does not spoil the others. Level rules are checked and
 * matched with the same parser, ParsePiece, so both agree on what a rule means.
 */
#include "services/ServiceConfig.h"

#include "engine/resources/JsonNesting.h"
#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using json = nlohmann::json;

namespace {

// Checks a JSON value's kind before converting it, because get on the wrong kind throws. On
// failure the readers return false and leave out untouched, which is what keeps the default. The
// struct holds only a reference to the file name, so that string must outlive it.
struct Reader {
    const std::string& file;
    std::vector<std::string>* problems;

    void Problem(const std::string& what) const {
        std::string line = file + ": " + what;
        Log::Warning(line);
        if (problems) problems->push_back(line);
    }
    bool Text(const json& v, const char* key, std::string& out) const {
        if (!v.is_string()) { Problem(std::string("\"") + key + "\" must be a string; the default is kept"); return false; }
        out = v.get<std::string>();
        return true;
    }
    bool Number(const json& v, const char* key, float& out) const {
        if (!v.is_number()) { Problem(std::string("\"") + key + "\" must be a number; the default is kept"); return false; }
        double d = v.get<double>();
        // Written as a negated comparison so that NaN fails too. A value such as 1e39 fits a
        // double but not a float, and casting it would be undefined.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
            Problem(std::string("\"") + key + "\" is out of range; the default is kept");
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    bool Whole(const json& v, const char* key, int& out) const {
        if (!v.is_number_integer()) { Problem(std::string("\"") + key + "\" must be a whole number; the default is kept"); return false; }
        if (!FitsInt(v)) { Problem(std::string("\"") + key + "\" is out of range; the default is kept"); return false; }
        out = v.get<int>();
        return true;
    }
    // Expects an integer value; callers test that first. The unsigned case is compared unsigned:
    // 18446744073709551615 read as a long long would become -1 and pass as an int.
    static bool FitsInt(const json& v) {
        if (v.is_number_unsigned()) return v.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
        long long n = v.get<long long>();
        return n >= INT_MIN && n <= INT_MAX;
    }
    bool Flag(const json& v, const char* key, bool& out) const {
        if (!v.is_boolean()) { Problem(std::string("\"") + key + "\" must be true or false; the default is kept"); return false; }
        out = v.get<bool>();
        return true;
    }
    // One element that is not a string rejects the whole list. An empty list is valid and clears
    // the default entries.
    bool List(const json& v, const char* key, std::vector<std::string>& out) const {
        bool ok = v.is_array() && std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_string(); });
        if (!ok) { Problem(std::string("\"") + key + "\" must be a list of strings; the default is kept"); return false; }
        out = v.get<std::vector<std::string>>();
        return true;
    }
    // Replaces the whole map instead of merging into it: an empty "switches" object removes the
    // default "vlogo". Entries are collected in a local map first; a whole number is taken as its
    // text, so 1 becomes "1", and other kinds are skipped one by one.
    bool TextMap(const json& v, const char* key, std::map<std::string, std::string>& out) const {
        if (!v.is_object()) { Problem(std::string("\"") + key + "\" must be an object of strings; the default is kept"); return false; }
        std::map<std::string, std::string> m;
        for (auto& [k, e] : v.items()) {
            if (e.is_string()) m[k] = e.get<std::string>();
            else if (e.is_number_integer()) m[k] = std::to_string(e.get<long long>());
            else Problem(std::string("\"") + key + "." + k + "\" must be a string; it is skipped");
        }
        out = std::move(m);
        return true;
    }
    // Replaces the map as TextMap does, dropping entries that are not integers or do not fit an
    // int.
    bool IntMap(const json& v, const char* key, std::map<std::string, int>& out) const {
        if (!v.is_object()) { Problem(std::string("\"") + key + "\" must be an object of whole numbers; the default is kept"); return false; }
        std::map<std::string, int> m;
        for (auto& [k, e] : v.items()) {
            if (e.is_number_integer() && FitsInt(e)) m[k] = e.get<int>();
            else Problem(std::string("\"") + key + "." + k + "\" must be a whole number from " + std::to_string(INT_MIN) +
                         " to " + std::to_string(INT_MAX) + "; it is skipped");
        }
        out = std::move(m);
        return true;
    }
};

// The key names here must match those ReadInto and ReadStore accept; otherwise the default file
// written by LoadFile would be reported for unknown keys on the next run.
json ToJson(const ServiceConfig& c) {
    json j = json::object();
    j["channel"] = c.channel;
    j["adsUnready"] = c.adsUnready;
    j["switches"] = c.switches;
    j["config"] = c.configValues;
    j["remote"] = c.remote;
    j["interstitialLevels"] = c.interstitialLevels;
    j["supportsExitPage"] = c.supportsExitPage;
    j["videoClosedEarly"] = c.videoClosedEarly;
    j["adSeconds"] = c.adSeconds;
    j["presenter"] = c.presenter;
    j["lang"] = c.lang;
    j["kitInitDelay"] = c.kitInitDelay;
    j["splashSeconds"] = c.splashSeconds;
    j["mediation"] = {{"loadSeconds", c.mediationLoadSeconds},
                      {"interstitialLoadFailures", c.interstitialLoadFailures},
                      {"rewardedLoadFailures", c.rewardedLoadFailures}};
    j["store"] = {{"enabled", c.store.enabled}, {"channels", c.store.channels}, {"init", c.store.init},
                  {"initSeconds", c.store.initSeconds}, {"outcome", c.store.outcome},
                  {"purchaseSeconds", c.store.purchaseSeconds}, {"prices", c.store.prices},
                  {"unavailable", c.store.unavailable}, {"owned", c.store.owned}};
    return j;
}

// Accepts the text only if all of it is a number, and writes out only then. The limit of one
// billion either way fits an int even where long is wider.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // end stops at the first character strtol could not use, so "12x" is refused instead of read
    // as 12.
    if (errno != 0 || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// One comma-separated piece of a level rule: [lo, hi] with hi < 0 meaning open above.
bool ParsePiece(const std::string& piece, int& lo, int& hi) {
    // Blanks around a piece and around its dash do not matter: " 3 - 7 " gives lo 3 and hi 7.
    std::string p = Trim(piece);
    if (p == "*") { lo = 0; hi = -1; return true; }
    // The search skips the first character, so a leading minus is left to ParseInt as a sign.
    size_t dash = p.find('-', 1);
    // With no dash the piece is a single level: "5" gives lo 5 and hi 5.
    if (dash == std::string::npos) {
        if (!ParseInt(p, lo)) return false;
        hi = lo;
        return true;
    }
    if (!ParseInt(Trim(p.substr(0, dash)), lo)) return false;
    std::string rest = Trim(p.substr(dash + 1));
    // "5-" has nothing after the dash and means 5 and above, while "9-3" fails below because its
    // end lies under its start.
    if (rest.empty()) { hi = -1; return true; }
    return ParseInt(rest, hi) && hi >= lo;
}

// Splits at the first equals sign only, so "a=b=c" gives key "a" and value "b=c". The value may be
// empty, the key may not, even after trimming.
bool SplitPair(const std::string& item, std::string& key, std::string& value) {
    size_t eq = item.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    key = Trim(item.substr(0, eq));
    value = Trim(item.substr(eq + 1));
    return !key.empty();
}

// Overwrites just the fields that are present and valid, so a partial "store" object keeps the
// defaults of the rest.
void ReadStore(StoreSettings& st, const json& v, const Reader& r) {
    if (!v.is_object()) {
        r.Problem("\"store\" must be an object; the defaults are kept");
        return;
    }
    for (auto& [k, e] : v.items()) {
        if (k == "enabled") r.Flag(e, "store.enabled", st.enabled);
        else if (k == "channels") r.List(e, "store.channels", st.channels);
        else if (k == "init") {
            std::string i;
            if (!r.Text(e, "store.init", i)) continue;
            if (StoreSettings::ValidInit(i)) st.init = i;
            else r.Problem("\"store.init\" must be \"ok\", \"fail\" or \"never\", got '" + i + "'; the default is kept");
        } else if (k == "initSeconds" || k == "purchaseSeconds") {
            float f = 0;
            // The temporary string behind c_str lives until the whole call has ended, long enough
            // for Number to use it in a message.
            if (!r.Number(e, ("store." + k).c_str(), f)) continue;
            if (f < 0) r.Problem("\"store." + k + "\" must not be negative; the default is kept");
            else (k == "initSeconds" ? st.initSeconds : st.purchaseSeconds) = f;
        } else if (k == "outcome") {
            std::string o;
            if (!r.Text(e, "store.outcome", o)) continue;
            if (StoreSettings::ValidOutcome(o)) st.outcome = o;
            else r.Problem("\"store.outcome\" must be \"success\", \"cancel\" or \"fail\", got '" + o +
                           "'; the default is kept");
        } else if (k == "prices") {
            // Prices are merged by id, unlike the other maps: a file naming one product changes
            // that price and keeps the default prices of the others.
            std::map<std::string, std::string> prices;
            if (r.TextMap(e, "store.prices", prices))
                for (auto& [id, price] : prices) st.prices[id] = price;
        } else if (k == "unavailable") r.List(e, "store.unavailable", st.unavailable);
        else if (k == "owned") r.List(e, "store.owned", st.owned);
        else r.Problem("unknown key \"store." + k + "\"; it is ignored");
    }
}

// Applies each top-level key on its own. After a problem the loop goes on to the next key, so the
// outcome does not depend on where in the file the bad one stands.
void ReadInto(ServiceConfig& c, const json& j, const Reader& r) {
    for (auto& [key, v] : j.items()) {
        if (key == "channel") r.Text(v, "channel", c.channel);
        else if (key == "adsUnready") r.List(v, "adsUnready", c.adsUnready);
        else if (key == "switches") r.TextMap(v, "switches", c.switches);
        else if (key == "config") r.TextMap(v, "config", c.configValues);
        else if (key == "remote") r.IntMap(v, "remote", c.remote);
        else if (key == "interstitialLevels") {
            // A plain string is shorthand for the rule of every placement: "5-" is stored as "*"
            // with "5-".
            std::map<std::string, std::string> rules;
            if (v.is_string()) rules["*"] = v.get<std::string>();
            else if (!r.TextMap(v, "interstitialLevels", rules)) continue;
            bool ok = true;
            for (auto& [p, rule] : rules)
                if (!ServiceConfig::ValidLevelRule(rule)) {
                    r.Problem("\"interstitialLevels." + p + "\": bad level rule '" + rule +
                              "' (use N, N-, A-B or *, joined by commas); the default is kept");
                    ok = false;
                }
            // All or nothing: a single malformed rule keeps the previous set, though each bad rule
            // is reported first.
            if (ok) c.interstitialLevels = std::move(rules);
        } else if (key == "supportsExitPage") r.Flag(v, "supportsExitPage", c.supportsExitPage);
        else if (key == "videoClosedEarly") r.List(v, "videoClosedEarly", c.videoClosedEarly);
        else if (key == "adSeconds") {
            float s = c.adSeconds;
            if (r.Number(v, "adSeconds", s)) {
                if (s < 0) r.Problem("\"adSeconds\" must not be negative; the default is kept");
                else c.adSeconds = s;
            }
        } else if (key == "presenter") {
            std::string kind;
            if (r.Text(v, "presenter", kind)) {
                if (ServiceConfig::ValidPresenter(kind)) c.presenter = kind;
                else r.Problem("\"presenter\" must be \"screen\" or \"countdown\", got '" + kind + "'; the default is kept");
            }
        } else if (key == "lang") {
            std::string l;
            if (r.Text(v, "lang", l)) {
                if (l == "zh" || l == "en") c.lang = l;
                else r.Problem("\"lang\" must be \"zh\" or \"en\", got '" + l + "'; the default is kept");
            }
        } else if (key == "kitInitDelay") r.Number(v, "kitInitDelay", c.kitInitDelay);
        else if (key == "splashSeconds") r.Number(v, "splashSeconds", c.splashSeconds);
        else if (key == "mediation") {
            if (!v.is_object()) { r.Problem("\"mediation\" must be an object; the defaults are kept"); continue; }
            // Fields are written one at a time, so a key left out of "mediation" keeps its
            // default.
            for (auto& [mk, mv] : v.items()) {
                if (mk == "loadSeconds") r.Number(mv, "mediation.loadSeconds", c.mediationLoadSeconds);
                else if (mk == "interstitialLoadFailures") r.Whole(mv, "mediation.interstitialLoadFailures", c.interstitialLoadFailures);
                else if (mk == "rewardedLoadFailures") r.Whole(mv, "mediation.rewardedLoadFailures", c.rewardedLoadFailures);
                else r.Problem("unknown key \"mediation." + mk + "\"; it is ignored");
            }
        } else if (key == "store") ReadStore(c.store, v, r);
        else r.Problem("unknown key \"" + key + "\"; it is ignored");
    }
}

} // namespace

std::string ServiceConfig::DefaultFileText() { return ToJson(ServiceConfig{}).dump(2) + "\n"; }

// Every path returns a usable configuration; a failure shows only in the log and in problems.
ServiceConfig ServiceConfig::LoadFile(const std::string& path, std::vector<std::string>* problems) {
    namespace fs = std::filesystem;
    // Starts out as the defaults, so each early return below hands those back unchanged.
    ServiceConfig c;
    Reader r{path, problems};
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        std::ofstream out(path, std::ios::binary);
        out << DefaultFileText();
        if (!out) r.Problem("cannot be written; the defaults are used");
        else Log::Infof("{}: written with the default service settings", path);
        return c;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened shows up here too, since the stream's failure state
    // persists.
    if (!in) {
        r.Problem("cannot be read; the defaults are used");
        return c;
    }
    size_t offset = 0;
    // The depth is checked on the raw text, before the parser builds anything from it.
    if (!JsonNesting::Within(text.str(), JsonNesting::kMaxDepth, offset)) {
        r.Problem(fmt::format("is nested deeper than {} levels at byte {}; the defaults are used", JsonNesting::kMaxDepth, offset));
        return c;
    }
    // Without exceptions: a syntax error or a number too big for a double reads as discarded.
    json j = json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        r.Problem("is not valid JSON; the defaults are used");
        return c;
    }
    // A file holding just a list or a number is valid JSON but has no named fields to read.
    if (!j.is_object()) {
        r.Problem("must hold a JSON object; the defaults are used");
        return c;
    }
    ReadInto(c, j, r);
    return c;
}

// An empty option counts as not given, so the command line can replace a text or list but not
// clear it. A refused value leaves what was there before, usually the file's.
void ServiceConfig::Apply(const ServiceOptions& o, std::vector<std::string>* problems) {
    // Brace initialisation of this aggregate extends the temporary string's life to that of r.
    // Giving Reader a constructor would end that and leave its file reference dangling.
    Reader r{std::string("command line"), problems};
    if (!o.channel.empty()) channel = o.channel;
    if (!o.adsUnready.empty()) adsUnready = o.adsUnready;
    // Switches and remote values are merged by name, whereas adsUnready above replaces the file's
    // list entirely.
    for (auto& s : o.switches) {
        std::string k, v;
        if (SplitPair(s, k, v)) switches[k] = v;
        else r.Problem("--switch wants NAME=VALUE, got '" + s + "'");
    }
    for (auto& s : o.remote) {
        std::string k, v;
        int n = 0;
        if (SplitPair(s, k, v) && ParseInt(v, n)) remote[k] = n;
        else r.Problem("--remote wants NAME=NUMBER, got '" + s + "'");
    }
    if (!o.interstitialLevelRule.empty()) {
        // Replaces the whole map, so rules the file gave to single placements no longer apply.
        if (ValidLevelRule(o.interstitialLevelRule)) interstitialLevels = {{"*", o.interstitialLevelRule}};
        else r.Problem("--inter-levels: bad level rule '" + o.interstitialLevelRule + "' (use N, N-, A-B or *)");
    }
    if (!o.lang.empty()) {
        if (o.lang == "zh" || o.lang == "en") lang = o.lang;
        else r.Problem("--lang must be zh or en, got '" + o.lang + "'");
    }
    if (!o.videoClosedEarly.empty()) videoClosedEarly = o.videoClosedEarly;
    if (!o.presenter.empty()) {
        if (ValidPresenter(o.presenter)) presenter = o.presenter;
        else r.Problem("presenter must be screen or countdown, got '" + o.presenter + "'");
    }
    // Items are applied in order, so with "success" followed by "outcome=cancel" the purchase is
    // cancelled.
    for (const std::string& item : o.store) {
        std::string why;
        if (!ApplyStoreOption(item, store, why)) r.Problem("--store: " + why);
    }
    // The condition asks whether the option was given, not what it says, so an explicit false
    // still overrides a true from the file.
    if (o.supportsExitPage) supportsExitPage = *o.supportsExitPage;
    if (o.adSeconds && *o.adSeconds >= 0) adSeconds = *o.adSeconds;
    if (o.kitInitDelay) kitInitDelay = *o.kitInitDelay;
}

// Either condition is enough: with enabled false, a channel in the list still sells.
bool StoreSettings::SellsOn(const std::string& channel) const {
    return enabled || std::find(channels.begin(), channels.end(), channel) != channels.end();
}

// Tries the bare words first, then NAME=VALUE. On failure it sets why and leaves st unchanged.
bool ServiceConfig::ApplyStoreOption(const std::string& raw, StoreSettings& st, std::string& why) {
    const std::string item = Trim(raw);
    if (item == "on" || item == "off") {
        st.enabled = item == "on";
        return true;
    }
    if (StoreSettings::ValidOutcome(item)) {
        st.outcome = item;
        return true;
    }
    std::string key, value;
    if (!SplitPair(item, key, value)) {
        why = "'" + item + "' is not on, off, success, cancel, fail or NAME=VALUE";
        return false;
    }
    // Shared by both durations; writes out only once the entire value has passed, so "2s" changes
    // nothing.
    auto seconds = [&](float& out) {
        char* end = nullptr;
        errno = 0;
        double d = std::strtod(value.c_str(), &end);
        // Empty text needs its own test, because strtod then stops at the terminator just as it
        // does after a complete number. The negated range also refuses NaN.
        if (value.empty() || errno != 0 || *end != '\0' || !(d >= 0 && d <= 3600)) {
            why = "'" + item + "': seconds from 0 to 3600 expected";
            return false;
        }
        out = static_cast<float>(d);
        return true;
    };
    if (key == "outcome") {
        if (!StoreSettings::ValidOutcome(value)) {
            why = "'" + item + "': the outcome is success, cancel or fail";
            return false;
        }
        st.outcome = value;
        return true;
    }
    if (key == "init") {
        if (!StoreSettings::ValidInit(value)) {
            why = "'" + item + "': init is ok, fail or never";
            return false;
        }
        st.init = value;
        return true;
    }
    if (key == "seconds") return seconds(st.purchaseSeconds);
    if (key == "initSeconds") return seconds(st.initSeconds);
    // Appends, so repeated items add up on top of the file's list. An empty value falls through to
    // the unknown-setting message.
    if (key == "unavailable" && !value.empty()) {
        st.unavailable.push_back(value);
        return true;
    }
    if (key == "owned" && !value.empty()) {
        st.owned.push_back(value);
        return true;
    }
    // rfind from position 0 tests for the prefix, whose length is 6; an id must follow.
    // "price.test_item_aos=¥2.00" sets the price of "test_item_aos".
    if (key.rfind("price.", 0) == 0 && key.size() > 6) {
        st.prices[key.substr(6)] = value;
        return true;
    }
    why = "unknown setting '" + key + "' in '" + item + "' (outcome, init, seconds, initSeconds, unavailable, owned, price.ID)";
    return false;
}

bool ServiceConfig::ValidPresenter(const std::string& kind) { return kind == "screen" || kind == "countdown"; }

bool ServiceConfig::IsUnready(const std::string& placement) const {
    return std::find(adsUnready.begin(), adsUnready.end(), placement) != adsUnready.end();
}

bool ServiceConfig::ClosesEarly(const std::string& placement) const {
    return std::find(videoClosedEarly.begin(), videoClosedEarly.end(), placement) != videoClosedEarly.end();
}

// Rejects the rule if one piece fails to parse, including an empty piece as in "1,,3". A blank
// rule is valid and means any level.
bool ServiceConfig::ValidLevelRule(const std::string& rule) {
    std::string t = Trim(rule);
    if (t.empty()) return true;
    std::stringstream ss(t);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
        int lo = 0, hi = 0;
        if (!ParsePiece(piece, lo, hi)) return false;
    }
    // getline yields no empty last piece for "1,2,", so a trailing comma has to be caught here.
    return t.back() != ',';
}

// One matching piece is enough: "1-3,10-" accepts 2 and 12 but not 5.
bool ServiceConfig::LevelMatches(const std::string& rule, int level) {
    std::string t = Trim(rule);
    if (t.empty()) return true;
    std::stringstream ss(t);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
        int lo = 0, hi = 0;
        // Malformed pieces are passed over, so an unchecked rule can still match through its good
        // ones.
        if (!ParsePiece(piece, lo, hi)) continue;
        if (level >= lo && (hi < 0 || level <= hi)) return true;
    }
    return false;
}

// A placement's own rule replaces the "*" rule and is not combined with it. With neither present,
// any level is allowed.
bool ServiceConfig::MayOpenAtLevel(const std::string& placement, int level) const {
    auto it = interstitialLevels.find(placement);
    if (it == interstitialLevels.end()) it = interstitialLevels.find("*");
    if (it == interstitialLevels.end()) return true;
    return LevelMatches(it->second, level);
}

// Created with the defaults on first use. Callers get a reference to the one shared object, so a
// change is visible to all of them.
ServiceConfig& ServiceConfig::Current() {
    static ServiceConfig c;
    return c;
}
