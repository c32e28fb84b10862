/*
 * Checks reading MO tables and looking up texts in them. Small tables built in memory cover
 * lookups and the two kinds of bad input: bytes that are not a supported table are logged and give
 * an empty table, while a recognised table with broken contents throws. The last test compiles
 * real tables with msgfmt and compares lookups and plural forms with the answers of Python's
 * gettext module, query by query.
 */
#include "util/i18n/string_table.hpp"

#include "core/exception.hpp"
#include "i18n/mo_builder.hpp"
#include "support/log_recorder.hpp"
#include "support/tools.hpp"
#include "util/i18n/plural.hpp"

#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>

using namespace tavrenk;
using test_support::make_mo;
using test_support::read_table;

TEST(string_table, looks_up_translations) {
    auto const bytes =
        make_mo({{"", "Language: de\n"}, {"Hello", "Hallo"}, {"Yes", "Ja"}, {"Yes", "Jawohl"}});
    for (bool big : {false, true}) {
        // The big-endian table holds "Yes" just once, with the text that wins among the duplicates
        // of the little-endian one, so the same expectations fit both byte orders.
        string_table const t =
            read_table("de", big ? make_mo({{"", "x"}, {"Hello", "Hallo"}, {"Yes", "Jawohl"}}, true) : bytes);
        EXPECT_EQ(t.language(), qstring("de"));
        EXPECT_EQ(t.translate(qstring("Hello")), qstring("Hallo"));
        EXPECT_EQ(t.translate(std::string("Hello")), "Hallo");
        EXPECT_EQ(t.translate(qstring("Hello"), 7ul), qstring("Hallo"));
        EXPECT_EQ(t.translate(qstring("Yes")), qstring("Jawohl")) << "the later entry wins";
        EXPECT_EQ(t.translate(qstring("")), qstring("")) << "the header is never a translation";
        qstring const unknown("Goodbye");
        // Comparing addresses shows that a miss returns a reference to the argument itself, so the
        // key must outlive the use of the result.
        EXPECT_EQ(&t.translate(unknown), &unknown);
    }
    string_table const empty;
    EXPECT_EQ(empty.language(), qstring());
    EXPECT_EQ(empty.translate(std::string("Hello")), "Hello");
}

TEST(string_table, foreign_files_are_logged_and_left_empty) {
    std::string bad_magic = make_mo({{"a", "b"}});
    // Byte 0 belongs to the magic number, and clearing it matches neither byte order. Byte 4,
    // changed below, is the low byte of the revision, which becomes 1.
    bad_magic[0] = 0;
    std::string bad_revision = make_mo({{"a", "b"}});
    bad_revision[4] = 1;
    qstring const fr("fr"); // interns the static strings before logging is recorded
    test_support::log_recorder log;
    // The empty input is too short to hold a magic number, so it is reported like a wrong one
    // instead of throwing as a cut header does.
    for (auto const& bytes : {bad_magic, bad_revision, std::string()}) {
        string_table const t = read_table("fr", bytes);
        EXPECT_EQ(t.language(), fr);
        EXPECT_EQ(t.translate(std::string("a")), "a");
    }
    // The whole list is compared, so each input must log exactly one message, in this order.
    EXPECT_EQ(log.messages, (std::vector<std::string>{"err String table missing magic number.",
                                                      "err Unsupported string table version number: 1",
                                                      "err String table missing magic number."}));
}

TEST(string_table, damaged_files_are_refused) {
    std::string const good = make_mo({{"key", "value"}});
    // Overwrites consecutive words from byte offset at, low byte first, to match the default order
    // of make_mo. The string is taken by value, so the good table stays intact for the next case.
    auto with_words = [](std::string s, std::size_t at, std::initializer_list<std::uint32_t> words) {
        for (auto v : words) {
            for (int i = 0; i < 4; ++i)
                s[at + i] = char(v >> (8 * i));
            at += 4;
        }
        return s;
    };
    // In the one-entry table the count is at 8, the table offsets at 12 and 16, the key's length
    // and offset at 28 and 32, and the translation's at 36 and 40.
    auto with_word = [&](std::size_t at, std::uint32_t v) { return with_words(good, at, {v}); };
    // Every string of a two-entry table spans the whole file.
    std::string const two = make_mo({{"a", "b"}, {"c", "d"}});
    auto const whole = std::uint32_t(two.size());
    // The file has 68 bytes, and each of its four strings now claims 68 bytes from offset 0. Each
    // one fits alone, but together they claim 272, so only a check of the sum can refuse them.
    std::string const overlapping = with_words(two, 28, {whole, 0, whole, 0, whole, 0, whole, 0});
    struct case_t {
        char const* name;
        std::string bytes;
        char const* description = "Truncated string table.";
    };
    // The translation starts at 48 in a file of 54 bytes. With length 0xFFFFFFFF its end would
    // wrap to 47 in 32-bit arithmetic and seem to lie inside the file, so the bounds check must
    // not overflow.
    case_t const cases[] = {
        {"cut header", good.substr(0, 12)},
        {"huge count", with_word(8, 0x08000000)},
        {"key table past end", with_word(12, 1000)},
        {"translation table past end", with_word(16, 0xFFFFFFF0)},
        {"key past end", with_word(32, 1000)},
        {"key too long", with_word(28, 1000)},
        {"translation past end", with_word(40, std::uint32_t(good.size()))},
        {"translation too long", with_word(36, 0xFFFFFFFF)},
        {"overlapping strings", overlapping, "String table strings add up to more than the file."},
    };
    for (auto const& c : cases) {
        // The exception is caught by hand because its description and file name are checked too,
        // not just its type.
        try {
            read_table("en", c.bytes);
            ADD_FAILURE() << c.name << ": read";
        } catch (parse_error const& e) {
            EXPECT_EQ(*boost::get_error_info<error_description_info>(e), c.description) << c.name;
            EXPECT_EQ(*boost::get_error_info<file_name_info>(e), "test.mo") << c.name;
        }
    }
}

namespace {

struct po_language {
    char const* code;
    char const* plural_forms;
    // Must equal nplurals in the header, since the test writes this many msgstr lines.
    int forms;
};

// Plural-Forms headers as the gettext manual gives them.
po_language const po_languages[] = {
    {"de", "nplurals=2; plural=(n != 1);", 2},
    {"fr", "nplurals=2; plural=(n > 1);", 2},
    {"ga", "nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;", 3},
    {"lv", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);", 3},
    {"ro", "nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);", 3},
    {"lt", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2);", 3},
    {"ru",
     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
     3},
    {"cs", "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;", 3},
    {"pl", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);", 3},
    {"sl", "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);", 4},
    {"ar",
     "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);",
     6},
};

// Answers one line per query, in order: S looks up a single text, P a singular, a plural and a
// count. Texts travel as hex in both directions, so spaces and non-ASCII bytes survive the
// splitting into fields and lines.
char const gettext_script[] = R"(
import gettext, sys
t = gettext.GNUTranslations(open(sys.argv[1], 'rb'))
for line in sys.stdin:
    f = line.split()
    text = lambda i: bytes.fromhex(f[i]).decode()
    r = t.gettext(text(1)) if f[0] == 'S' else t.ngettext(text(1), text(2), int(f[3]))
    print(r.encode().hex())
)";

std::string hex_decode(std::string const& hex) {
    std::string out;
    // Two digits make one byte, so "4869" becomes "Hi"; an odd digit at the end is ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

} // namespace

// Tables made by msgfmt in both byte orders read as Python's gettext module reads them, and
// the plural forms chosen from whole entries agree with each language's Plural-Forms formula.
TEST(string_table, matches_python_gettext_on_msgfmt_output) {
    if (!test_support::have_tool("msgfmt") || !test_support::have_tool("python3"))
        GTEST_SKIP() << "msgfmt or python3 missing";
    test_support::temp_dir dir;
    std::string const script = dir.write("query.py", gettext_script);
    std::vector<std::uint64_t> counts;
    // Running past 200 covers the rules on the last two digits beyond the first hundred, such as
    // 111 and 211.
    for (std::uint64_t n = 0; n <= 230; ++n)
        counts.push_back(n);
    for (std::uint64_t n : {1001ull, 1011ull, 1021ull, 1102ull, 123456789ull, 4294967295ull})
        counts.push_back(n);

    for (auto const& lang : po_languages) {
        SCOPED_TRACE(lang.code);
        std::string po = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                         "\"Language: " +
                         std::string(lang.code) + "\\n\"\n\"Plural-Forms: " + lang.plural_forms +
                         "\\n\"\n\n"
                         "msgid \"Hello\"\nmsgstr \"Hello in " +
                         lang.code +
                         " \xd0\x9f\xd1\x80\xd0\xb8\"\n\n"
                         "msgid \"Untranslated\"\nmsgstr \"\"\n\n"
                         "msgid \"%d apple\"\nmsgid_plural \"%d apples\"\n";
        // Each form has its own number in its text, so a wrongly chosen form cannot compare equal.
        for (int i = 0; i < lang.forms; ++i)
            po += "msgstr[" + std::to_string(i) + "] \"form " + std::to_string(i) + " \xd8\xaa\"\n";
        std::string const po_file = dir.write(std::string(lang.code) + ".po", po);

        // The answers are read back in this same order: the two single texts first, then one line
        // per count.
        std::string queries =
            "S " + test_support::hex("Hello") + "\nS " + test_support::hex("Untranslated") + "\n";
        for (auto n : counts)
            queries += "P " + test_support::hex("%d apple") + " " + test_support::hex("%d apples") + " " +
                       std::to_string(n) + "\n";
        std::string const query_file = dir.write(std::string(lang.code) + ".queries", queries);

        for (char const* endianness : {"little", "big"}) {
            SCOPED_TRACE(endianness);
            std::string const mo_file =
                (dir.path / (std::string(lang.code) + "." + endianness + ".mo")).string();
            test_support::run_command("msgfmt --endianness=" + std::string(endianness) + " -o " + mo_file +
                                      " " + po_file);
            std::ifstream file(mo_file, std::ios::binary);
            std::string const bytes{std::istreambuf_iterator<char>(file), {}};
            // The first byte of the magic number shows that msgfmt really wrote the byte order
            // asked for.
            ASSERT_EQ(std::uint8_t(bytes[0]), std::string(endianness) == "big" ? 0x95 : 0xDE);
            string_table const table = read_table(lang.code, bytes);

            std::istringstream answers(
                test_support::run_command("python3 " + script + " " + mo_file + " < " + query_file));
            std::string line;
            std::getline(answers, line);
            EXPECT_EQ(table.translate(std::string("Hello")), hex_decode(line));
            std::getline(answers, line);
            EXPECT_EQ(table.translate(std::string("Untranslated")), hex_decode(line));

            // A plural entry's key is the singular, a zero byte and the plural: 8 + 1 + 9 = 18
            // bytes. Without the explicit length the string would end at the zero byte.
            std::string const forms = table.translate(std::string("%d apple\0%d apples", 18));
            std::vector<std::string> split;
            std::istringstream in(forms);
            // The forms are separated by zero bytes, and getline also returns the last one, which
            // has none after it.
            for (std::string form; std::getline(in, form, '\0');)
                split.push_back(form);
            ASSERT_EQ(split.size(), std::size_t(lang.forms));
            for (auto n : counts) {
                std::getline(answers, line);
                std::uint64_t const form = get_plural_form(n, lang.code);
                // Stops the test before a form number beyond the table could index past the end of
                // split.
                ASSERT_LT(form, split.size()) << n;
                EXPECT_EQ(split[form], hex_decode(line)) << "count " << n;
            }
        }
    }
}
