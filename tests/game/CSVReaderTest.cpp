// The table reader: line breaks, the quote-aware field split, the tidy-up of fields, typed
// cells, the end-of-table rule, byte-order marks and EUC-KR, and reading by table name.
#include "DataFixture.h"

#include "data/CSVReader.h"

#include <regex>

namespace {
using data_test::DataFixture;

// Rows as one line of text: [Id=1 Name="Apple"] [..]; floats carry an f.
std::string Render(const CSVRows& rows) {
    std::string out;
    for (const CSVRow& row : rows) {
        if (!out.empty()) out += ' ';
        out += '[';
        bool first = true;
        // Cells come out in the row's own order, which sorts by column name and not by header
        // position: the header I,F,Z,T,S renders as F I S T Z. Expected strings must follow that
        // order.
        for (const auto& [name, cell] : row) {
            if (!first) out += ' ';
            first = false;
            out += name + "=";
            // An int is bare, a float ends in f and text is quoted, so comparing two rendered
            // strings checks the cell types as well: 12, 12f and "12" all differ.
            if (cell.IsInt()) out += std::to_string(cell.AsInt());
            else if (cell.IsFloat()) out += cell.ToString() + "f";
            else {
                std::string t;
                // A line feed inside a cell is shown as backslash n so that a row stays on one
                // line. Quotes inside the cell are not escaped, so a""b appears between the outer
                // quotes just as it is stored.
                for (char c : cell.AsText()) t += c == '\n' ? std::string("\\n") : std::string(1, c);
                out += "\"" + t + "\"";
            }
        }
        out += ']';
    }
    return out;
}

struct ParseCase {
    const char* what;
    std::string text;
    const char* rows;
};

// An empty expected string means no rows at all, since a row without cells would still render as
// []. In the case of the quoted column name, the space after the opening bracket belongs to the
// name " B": header names are neither trimmed nor unquoted, unlike cells.
std::vector<ParseCase> ParseCases() {
    return {
        {"empty file", "", ""},
        {"header only", "Id,Name", ""},
        {"header and a final line break", "Id,Name\n", ""},
        {"one row", "Id,Name\n1,Apple", "[Id=1 Name=\"Apple\"]"},
        {"an empty line ends the table", "Id,Name\n1,Apple\n\n2,Pear", "[Id=1 Name=\"Apple\"]"},
        {"a line starting with a comma ends the table", "Id,Name\n1,Apple\n,Pear\n3,Plum", "[Id=1 Name=\"Apple\"]"},
        {"break LF", "A\n1\n2", "[A=1] [A=2]"},
        {"break CR", "A\r1\r2", "[A=1] [A=2]"},
        {"break CR LF", "A\r\n1\r\n2\r\n", "[A=1] [A=2]"},
        {"break LF CR", "A\n\r1\n\r2", "[A=1] [A=2]"},
        {"CR LF CR LF is an empty line", "A\r\n1\r\n\r\n2", "[A=1]"},
        {"LF LF is an empty line", "A\n1\n\n2", "[A=1]"},
        {"quoted comma stays in the field", "Id,Name\n1,\"a,b\"", "[Id=1 Name=\"a,b\"]"},
        {"three quotes each side go", "Id,Name\n1,\"\"\"x\"\"\"", "[Id=1 Name=\"x\"]"},
        {"doubled quotes inside stay", "Id,Name\n1,\"a\"\"b\"", "[Id=1 Name=\"a\"\"b\"]"},
        {"an empty quoted field is empty text", "A,B\n1,\"\"", "[A=1 B=\"\"]"},
        {"backslash n is a line feed", "A,B\n1,a\\nb", "[A=1 B=\"a\\nb\"]"},
        {"other backslashes are dropped", "A,B\n1,a\\b\\\\c", "[A=1 B=\"abc\"]"},
        {"quotes inside the line feed text", "A,B\n1,\"a\\n\"", "[A=1 B=\"a\\n\"]"},
        {"typed cells", "I,F,Z,T,S\n12,1.5,01,abc,-7", "[F=1.5f I=12 S=-7 T=\"abc\" Z=1]"},
        {"white space and sign around an int", "A,B,C\n 12 ,+5,\t-3", "[A=12 B=5 C=-3]"},
        {"an int out of range is a float", "A\n3000000000", "[A=3000000000f]"},
        {"float forms", "A,B,C,D\n1.,.5,1e3,-0.25", "[A=1f B=0.5f C=1000f D=-0.25f]"},
        {"number-like text stays text", "A,B,C,D\n1.2.3,0x10,1e,\"1,000\"", "[A=\"1.2.3\" B=\"0x10\" C=\"1e\" D=\"1,000\"]"},
        {"text keeps its spaces", "A,B\n1, pear ", "[A=1 B=\" pear \"]"},
        {"extra fields are dropped", "A,B\n1,2,3,4", "[A=1 B=2]"},
        {"missing fields are absent", "A,B,C\n1,2\n3", "[A=1 B=2] [A=3]"},
        {"a repeated column keeps the last value", "A,A\n1,2", "[A=2]"},
        {"column names are kept as written", "\"A\", B\n1,2", "[ B=2 \"A\"=1]"},
        {"lines after the end are ignored even when full", "A\n1\n\n\n2\n3", "[A=1]"},
    };
}

TEST(CSVParserTest, ParsesEveryCaseOfTheDialect) {
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the case's
    // description names the one that broke.
    for (const auto& c : ParseCases()) EXPECT_EQ(Render(CSVParser::ParseData(c.text)), c.rows) << c.what;
}

// The scanners against the expressions they replace, on every short line over the
// characters that matter.
std::vector<std::string> RegexSplit(const std::string& s, const std::regex& re) {
    std::vector<std::string> out;
    auto from = s.cbegin();
    std::smatch m;
    // Each round resumes just after the last separator. The expression must consume at least one
    // character, because an empty match would leave the start where it was and loop forever.
    while (std::regex_search(from, s.cend(), m, re)) {
        out.emplace_back(from, m[0].first);
        from = m[0].second;
    }
    // The tail is added even when it is empty, so n separators give n + 1 pieces: "a," gives "a"
    // and "", and an empty input gives one empty piece.
    out.emplace_back(from, s.cend());
    return out;
}

// Builds the strings breadth first: level holds all strings of the previous length, and each is
// extended by every character of the alphabet. The work grows as a power of maxLength; three
// characters up to length 8 make 9841 strings.
template <typename F> void ForEachString(const std::string& alphabet, size_t maxLength, F&& f) {
    std::vector<std::string> level{""};
    f(std::string());
    for (size_t len = 1; len <= maxLength; ++len) {
        std::vector<std::string> next;
        for (const auto& s : level)
            for (char c : alphabet) {
                next.push_back(s + c);
                // The callback gets a reference into next, which a later push_back may move, so it
                // must not keep the reference after returning.
                f(next.back());
            }
        level = std::move(next);
    }
}

// Copies the scanner's pieces into owned strings so that both splits can be compared as the same
// type.
template <typename Views> std::vector<std::string> Strings(const Views& v) { return {v.begin(), v.end()}; }

TEST(CSVParserTest, FieldScannerSplitsLikeTheLookaheadExpression) {
    // A comma separates only if an even number of quotes follows it up to the end of the line.
    // Counting from the right decides the unbalanced lines: a," stays one field because one quote
    // follows the comma, while ",a splits into a lone quote and a.
    const std::regex re(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
    int checked = 0;
    ForEachString("a,\"", 8, [&](const std::string& line) {
        ++checked;
        // Inside the lambda ASSERT_EQ leaves only this one call, so the walk goes on to the next
        // string after a mismatch.
        ASSERT_EQ(Strings(CSVParser::SplitFields(line)), RegexSplit(line, re)) << "line: " << line;
    });
    // The full walk makes 1 + 3 + 9 + ... + 6561 = 9841 calls, so this bound catches a generator
    // that stops early and would let the comparison pass on too few lines.
    EXPECT_GT(checked, 9000);
}

TEST(CSVParserTest, LineSplitterBreaksLikeTheExpression) {
    // The two-character breaks must stand before the single ones, or CR LF would count as two
    // breaks with an empty line between. Matching runs from the left, so LF CR LF is the pair LF
    // CR followed by a lone LF.
    const std::regex re("\r\n|\n\r|\n|\r");
    ForEachString("a\r\n", 8, [&](const std::string& text) {
        ASSERT_EQ(Strings(CSVParser::SplitLines(text)), RegexSplit(text, re)) << "text: " << ::testing::PrintToString(text);
    });
}

TEST(CSVParserTest, LongLinesSplitInOnePass) {
    // Far beyond what the backtracking expression survives.
    std::string line;
    // Every seventh field, starting with the first, holds a quoted comma that must not split. The
    // 50000 fields each end in a separator and "end" follows the last one, hence 50001.
    for (int i = 0; i < 50000; ++i) line += i % 7 == 0 ? "\"q,q\"," : "abc,";
    line += "end";
    auto fields = CSVParser::SplitFields(line);
    EXPECT_EQ(fields.size(), 50001u);
    EXPECT_EQ(fields.front(), "\"q,q\"");
    EXPECT_EQ(fields.back(), "end");
    // Here all 100000 commas lie within one pair of quotes, so the whole run must arrive as a
    // single cell with only the outer quotes removed.
    auto rows = CSVParser::ParseData("Id,Text\n1,\"" + std::string(100000, ',') + "\"");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Text").AsText().size(), 100000u);
}

TEST(CSVValueTest, StandardTextFormOfTypedCells) {
    struct Case {
        const char* cell;
        const char* text;
    } cases[] = {
        {"007", "7"}, {"-0012", "-12"}, {" 5 ", "5"}, {"1.50", "1.5"}, {"0.1", "0.1"}, {"-2.250", "-2.25"},
        {"100000.0", "100000"}, {"1e20", "1E+20"}, {"0.000001", "1E-06"}, {"Group_01", "Group_01"}, {"", ""},
    };
    // The text is made from the typed value and not from the field as written, so 007 turns into
    // the int 7 and loses its zeros, and 1.50 loses its last digit. Only a cell that stays text,
    // such as Group_01, comes back unchanged.
    for (const auto& c : cases) EXPECT_EQ(CSVValue::FromField(c.cell).ToString(), c.text) << c.cell;
}

TEST(CSVValueTest, IntRangeEdges) {
    int32_t v = 0;
    EXPECT_TRUE(CSVValue::ParseInt32("2147483647", v));
    EXPECT_EQ(v, 2147483647);
    EXPECT_TRUE(CSVValue::ParseInt32("-2147483648", v));
    EXPECT_EQ(v, INT32_MIN);
    EXPECT_FALSE(CSVValue::ParseInt32("2147483648", v));
    // Twenty digits exceed 64 bits too, so a parser that adds up in a wider integer and checks the
    // range only at the end would also be caught here.
    EXPECT_FALSE(CSVValue::ParseInt32("99999999999999999999", v));
    EXPECT_FALSE(CSVValue::ParseInt32("-", v));
    EXPECT_FALSE(CSVValue::ParseInt32("", v));
    // White space is accepted around a number, as in the " 12 " case above, but not between its
    // digits.
    EXPECT_FALSE(CSVValue::ParseInt32("1 2", v));
    EXPECT_TRUE(CSVValue::FromField("1e400").IsText()); // beyond float: kept as written
}

// ---- bytes to text ----------------------------------------------------------------------

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(CSVReaderEncodingTest, ByteOrderMarks) {
    // The bytes are a std::string with its own length because the UTF-32 mark starts with zero
    // bytes; built from a plain literal it would end up empty, which is why that case passes the
    // length 4.
    struct Case {
        std::string bytes;
        CSVEncoding encoding;
    } cases[] = {
        {"\xEF\xBB\xBFId", CSVEncoding::Utf8},
        {"\xFE\xFFId", CSVEncoding::Utf16BigEndian},
        {std::string("\0\0\xFE\xFF", 4), CSVEncoding::Utf32BigEndian},
        {"+/vId", CSVEncoding::Utf7},
        {"\xFF\xFEId", CSVEncoding::Utf16},
        {"\xEF\xBB", CSVEncoding::None}, // shorter than the mark
        {"Id,Name", CSVEncoding::None},
        {"", CSVEncoding::None},
    };
    // PrintToString makes the unprintable mark bytes readable in a failure message.
    for (const auto& c : cases) EXPECT_EQ(CSVReader::GetFileEncoding(Bytes(c.bytes)), c.encoding) << ::testing::PrintToString(c.bytes);
}

TEST(CSVReaderEncodingTest, OnlyTheUtf8MarkChangesTheDecoding) {
    // In the bad UTF-8 case the literal is split before the a, because a is a hex digit and would
    // otherwise join the \xBF escape. There \xC3 opens a two-byte sequence that ( cannot continue,
    // so only \xC3 is replaced and the ( survives.
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-8 mark is dropped", "\xEF\xBB\xBFId,\xEA\xB0\x80", "Id,\xEA\xB0\x80"},
        {"bad UTF-8 after the mark becomes U+FFFD", "\xEF\xBB\xBF" "a\xC3(", "a\xEF\xBF\xBD("},
        {"plain ASCII reads unchanged", "Id,Name\r\n1,Apple", "Id,Name\r\n1,Apple"},
        {"EUC-KR is converted", "Id,\xB0\xA1", "Id,\xEA\xB0\x80"},
        {"a code page 949 extension syllable", "\x81\x41", "\xEA\xB0\x82"},
        {"a UTF-16 mark is still read as EUC-KR", "\xFF\xFEId", "\xEF\xBF\xBD\xEF\xBF\xBDId"},
    };
    for (const auto& c : cases) {
        std::string text;
        ASSERT_TRUE(CSVReader::DecodeText(Bytes(c.bytes), text)) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

// ---- reading by table name --------------------------------------------------------------

class CSVReaderFileTest : public DataFixture {};

TEST_F(CSVReaderFileTest, ReadsTheTableOfTheDataFolderBeforeReturning) {
    WriteTable("Table_Fruit", "\xEF\xBB\xBFId,Name\r\n1,\xEA\xB0\x80\r\n2,Pear\r\n");
    int calls = 0;
    CSVReader::instance()->ReadNew("Table/Table_Fruit", [&](std::optional<CSVRows> rows) {
        ++calls;
        // Leaves the callback before an empty optional is dereferenced; the test body itself
        // carries on.
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(Render(*rows), "[Id=1 Name=\"\xEA\xB0\x80\"] [Id=2 Name=\"Pear\"]");
    });
    // Checked straight after the call with no frame run, so the callback must have finished inside
    // ReadNew. The lambdas in these tests capture locals by reference and depend on that.
    EXPECT_EQ(calls, 1);
}

TEST_F(CSVReaderFileTest, MissingFileGivesNothingAndSaysWhichTable) {
    int calls = 0;
    // Starts as true so that the false expected below can only have come from the callback.
    bool gotRows = true;
    CSVReader::instance()->ReadNew("Table/Table_Nope", [&](std::optional<CSVRows> rows) {
        ++calls;
        gotRows = rows.has_value();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotRows);
    EXPECT_TRUE(Log::CapturedContains("no file Table/Table_Nope"));
}

TEST_F(CSVReaderFileTest, EmptyFileGivesNoRows) {
    WriteTable("Table_Empty", "");
    std::optional<CSVRows> got;
    CSVReader::instance()->ReadNew("Table/Table_Empty", [&](std::optional<CSVRows> rows) { got = std::move(rows); });
    // An empty file is a successful read with zero rows, unlike a missing file, which gives an
    // empty optional. Callers can tell the two apart.
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->empty());
}
} // namespace
