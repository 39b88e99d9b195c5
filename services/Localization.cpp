/*
 * Loads CSV string tables into one shared map from key to Chinese and English text and answers
 * look-ups from it. ParseTable splits the text into rows, finds the columns by their header names
 * and adds the rows to what earlier tables left there. Get picks the text by Language, which is
 * the language set here or, while that is empty, the configured one.
 */
#include "services/Localization.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"
#include "services/ServiceConfig.h"
#include "services/ServiceLog.h"

#include <unordered_map>
#include <vector>

namespace {
struct Entry {
    std::string zh, en;
};

struct Tables {
    std::unordered_map<std::string, Entry> entries;
    std::string lang;
};

Tables& T() {
    static Tables t;
    return t;
}

// Splits CSV text into records of fields; `lines` gets the 1-based line each record starts on.
std::vector<std::vector<std::string>> SplitCsv(const std::string& text, std::vector<int>& lines, bool& unterminated) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, fieldStarted = false;
    int line = 1, rowLine = 1;
    unterminated = false;
    size_t i = 0;
    // A UTF-8 byte order mark would otherwise become part of the first header name, and that
    // column would not be found.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    auto endRow = [&] {
        row.push_back(std::move(field));
        field.clear();
        fieldStarted = false;
        // An empty line gives one empty field and is dropped, but the line count still advances,
        // so later warnings name the right line.
        bool blank = row.size() == 1 && row[0].empty();
        if (!blank) {
            rows.push_back(std::move(row));
            // Grows together with rows, so lines[r] belongs to rows[r].
            lines.push_back(rowLine);
        }
        row.clear();
    };
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside quotes is one literal quote and does not end the field.
                if (i + 1 < text.size() && text[i + 1] == '"') { field += '"'; ++i; }
                else quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only as its first character; in a"b it is kept as text.
        if (c == '"' && !fieldStarted) { quoted = true; fieldStarted = true; continue; }
        if (c == ',') { row.push_back(std::move(field)); field.clear(); fieldStarted = false; continue; }
        // Lets CRLF files split like LF files; inside quotes a carriage return is kept.
        if (c == '\r') continue;
        if (c == '\n') { endRow(); ++line; rowLine = line; continue; }
        field += c;
        fieldStarted = true;
    }
    if (quoted) unterminated = true;
    // Takes in a last line without a line break. After a final break both are empty, so no extra
    // row is made.
    if (!field.empty() || !row.empty()) endRow();
    return rows;
}

std::string Unescape(std::string s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') { out += '\n'; ++i; }
        else out += s[i];
    }
    return out;
}

int ColumnOf(const std::vector<std::string>& header, const std::string& name) {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}
} // namespace

bool Localization::ParseTable(const std::string& name) {
    ServiceLog::Append("Localization", "ParseTable", {{"name", name}});
    std::string file = "Strings/" + name + ".csv";
    auto asset = Resources::Load<TextAsset>("Strings/" + name);
    if (!asset) {
        Log::Errorf("{}: the string table could not be loaded; labels show their keys", file);
        return false;
    }
    std::vector<int> lines;
    bool unterminated = false;
    auto rows = SplitCsv(asset->text, lines, unterminated);
    if (unterminated) Log::Warningf("{}: a quoted field is not closed before the end of the file", file);
    if (rows.empty()) {
        Log::Errorf("{}: the string table is empty", file);
        return false;
    }
    const auto& header = rows[0];
    int key = ColumnOf(header, "Key"), zh = ColumnOf(header, "zh"), en = ColumnOf(header, "en");
    if (key < 0 || zh < 0 || en < 0) {
        Log::Errorf("{}: the first line must name the columns Key, zh and en", file);
        return false;
    }
    // The highest column used, plus one: with Key, zh and en at 0, 2 and 3 a row needs 4 fields.
    // Shorter rows must be skipped, as the indexing below is unchecked.
    size_t need = static_cast<size_t>(std::max({key, zh, en})) + 1;
    auto& entries = T().entries;
    int added = 0;
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        if (row.size() < need) {
            Log::Warningf("{}:{}: {} field(s), {} expected; the row is skipped", file, lines[r], row.size(), need);
            continue;
        }
        const std::string& k = row[static_cast<size_t>(key)];
        if (k.empty()) {
            Log::Warningf("{}:{}: the key is empty; the row is skipped", file, lines[r]);
            continue;
        }
        // This also catches keys from tables parsed earlier, so the order of the ParseTable calls
        // decides which text wins, and parsing a table twice adds nothing.
        if (entries.count(k)) {
            Log::Warningf("{}:{}: the key '{}' is already defined; the first text is kept", file, lines[r], k);
            continue;
        }
        entries[k] = Entry{Unescape(row[static_cast<size_t>(zh)]), Unescape(row[static_cast<size_t>(en)])};
        ++added;
    }
    Log::Infof("{}: {} string(s)", file, added);
    return true;
}

std::string Localization::Get(const std::string& key) {
    ServiceLog::Append("Localization", "Get", {{"key", key}});
    auto& t = T();
    auto it = t.entries.find(key);
    if (it == t.entries.end()) return key;
    // Any language other than "en" reads the Chinese text.
    const std::string& text = Language() == "en" ? it->second.en : it->second.zh;
    if (!text.empty()) return text;
    // Reached when the chosen text is empty: English falls back to Chinese, and if that is empty
    // too the key is shown.
    return it->second.zh.empty() ? key : it->second.zh;
}

bool Localization::Has(const std::string& key) { return T().entries.count(key) > 0; }

void Localization::SetLanguage(const std::string& lang) { T().lang = lang; }

const std::string& Localization::Language() {
    auto& t = T();
    return t.lang.empty() ? ServiceConfig::Current().lang : t.lang;
}

size_t Localization::Count() { return T().entries.size(); }

void Localization::Reset() {
    T().entries.clear();
    T().lang.clear();
}
