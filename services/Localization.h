#pragma once
// The publisher's localisation package (stand-in). A string table is a UTF-8 CSV file
// assets/Strings/<name>.csv whose header names the columns "Key", "zh" and "en" (in any
// order; other columns are ignored). Fields may be quoted ("a, b", "say ""hi"""), and the
// two characters \n in a text stand for a line break.
//
// Get answers in the configured language ("zh" unless the services configuration says
// "en"); an empty cell falls back to the Chinese text; a key that no parsed table has,
// and any key before a table is parsed, answers the key itself.
#include <string>

class Localization {
public:
    // Reads the table; false (logged with the file and the problem) when it cannot be read.
    // Rows that cannot be used are logged with their line and skipped.
    static bool ParseTable(const std::string& name);
    static std::string Get(const std::string& key);

    static bool Has(const std::string& key);
    static void SetLanguage(const std::string& lang);
    static const std::string& Language();
    static size_t Count();
    // Forgets every table; the language goes back to the configured one.
    static void Reset();
};
