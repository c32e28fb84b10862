// JSON-like text documents, the document streams, values and transcoding between the two forms.
#include "core/qser/document.hpp"
#include "core/qser/json.hpp"
#include "core/qser/tvss.hpp"

#include "serialization/tvss_support.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using tavrenk::qstring;
using tavrenk::qser::element_type;
using tavrenk::qser::value;
using tavrenk::qser::value_array;
using tavrenk::qser::value_object;
using tvss_test::failure_of;

namespace encodings = tavrenk::qser::encodings;

// Runs the calls on a fresh encoder and returns the text. Nothing is wrapped around them, so
// several elements written in a row stay at the top level, separated by a comma and a line break.
std::string json_of(std::function<void(tavrenk::qser::encoder&)> const& write) {
    tavrenk::qser::json_encoder e;
    write(e);
    return e.result();
}

TEST(json_document, the_eight_line_example) {
    tavrenk::qser::ostream out(encodings::json);
    // A document is an array whose first two elements are the type and the version. The values
    // streamed afterwards follow as further elements, and end_document() closes the array, which
    // gives the eight lines expected below.
    out.begin_document(qstring("config"), 2);
    value_object o;
    o[qstring("a")] = 1ll;
    out << "x" << value(o);
    out.end_document();
    EXPECT_EQ(out.result(), "[\n  \"config\",\n  2,\n  \"x\",\n  {\n    \"a\": 1\n  }\n]");
}

// An empty container at the top level is written as two adjacent brackets. Inside another
// container its closing bracket goes on a line of its own, at the indentation of the opening one.
// The last two rows cover top-level sequences and the ends of the integer ranges, with 1.0 / 3 cut
// to six digits.
TEST(json_document, empty_containers_at_each_depth) {
    struct row {
        std::function<void(tavrenk::qser::encoder&)> write;
        std::string text;
    };
    row const rows[] = {
        {[](auto& e) { e.begin_array(0), e.end_array(); }, "[]"},
        {[](auto& e) { e.begin_object(0), e.end_object(); }, "{}"},
        {[](auto& e) { e.begin_array(1), e.begin_array(0), e.end_array(), e.end_array(); }, "[\n  [\n  ]\n]"},
        {[](auto& e) { e.begin_array(1), e.begin_object(0), e.end_object(), e.end_array(); },
         "[\n  {\n  }\n]"},
        {[](auto& e) {
             // A key is written as a plain string directly before its value, and the count given
             // to begin_object() is of pairs: 1 here for one key and one array.
             e.begin_object(1), e.write_string(qstring("k")), e.begin_array(1), e.begin_array(0);
             e.end_array(), e.end_array(), e.end_object();
         },
         "{\n  \"k\": [\n    [\n    ]\n  ]\n}"},
        {[](auto& e) { e.write_int(1), e.write_null(), e.write_bool(false); }, "1,\nnull,\nfalse"},
        {[](auto& e) { e.write_uint(ULLONG_MAX), e.write_int(LLONG_MIN), e.write_float(1.0 / 3); },
         "18446744073709551615,\n-9223372036854775808,\n0.333333"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(json_of(r.write), r.text);
}

TEST(json_document, string_escapes_and_characters_beyond_the_basic_plane) {
    std::string const text = "\\\"\n\t\xC3\xA9\x7F~\xF0\x9F\x98\x80";
    auto const written = json_of([&](auto& e) { e.write_string(qstring(text)); });
    EXPECT_EQ(written, "\"\\\\\\\"\\n\\u0009\\u00e9\\u007f~\\ud83d\\ude00\"");
    tavrenk::qser::json_decoder d(written);
    // Asking for the type doesn't consume the element: read_string() still gets it.
    EXPECT_EQ(d.get_element_type(), element_type::string);
    EXPECT_EQ(d.read_string(), text);
    // C3 announces a second byte that isn't there, so the encoder throws instead of writing a
    // broken string.
    EXPECT_THROW(json_of([](auto& e) { e.write_string(qstring("\xC3")); }), utf8::exception);
}

// Takes the first top-level element, from either text or compact data, since the stream is given
// nothing but the bytes. The failure tests rely on its exceptions passing through.
value read_value(std::string const& text) {
    tavrenk::qser::istream in(text);
    value v;
    in >> v;
    return v;
}

value array_of(std::initializer_list<value> items) {
    return value_array(items);
}

// Members are assigned in order, so a key listed twice would keep its last value, just as the
// reader does with a repeated key.
value object_of(std::initializer_list<std::pair<char const*, value>> members) {
    value_object o;
    for (auto const& [key, v] : members)
        o[qstring(key)] = v;
    return o;
}

TEST(json_document, reads_leniently) {
    struct row {
        std::string text;
        value expected;
    };
    row const rows[] = {
        {"[1 2 3]", array_of({1ll, 2ll, 3ll})},
        {"[\"s\",]", array_of({qstring("s")})},
        {"{\"a\": 1, \"b\", 2 \"c\" 3, \"a\": 4}", object_of({{"a", 4ll}, {"b", 2ll}, {"c", 3ll}})},
        {"[1, # to the end of the line\n 2 /* inside */, ]", array_of({1ll, 2ll})},
        {"[0x10, 16k, -5, - 6, 0b11]", array_of({16ll, 16384ll, -5ll, -6ll, 3ll})},
        {"[null, true, false, \"\\u00e9\"]",
         array_of({tavrenk::qser::dummy_t(), true, false, qstring("\xC3\xA9")})},
        {"{\"o\": {\"p\": []}}", object_of({{"o", object_of({{"p", value_array()}})}})},
    };
    for (auto const& r : rows)
        EXPECT_TRUE(read_value(r.text) == r.expected) << r.text;

    // Leniency ends here: fractions, exponents, single-quoted strings, bare words and a minus sign
    // before a word are refused. The last number is one more than the largest long long,
    // 9223372036854775807, and is refused too, not wrapped.
    for (std::string const text : {"[1.5]", "[1e5]", "['s']", "[abc]", "[-x]", "[9223372036854775808]"})
        EXPECT_EQ(failure_of([&] { read_value(text); }).message, "Invalid json element") << text;
}

TEST(json_document, reading_failures) {
    struct row {
        std::string text;
        std::function<void(tavrenk::qser::istream&)> read;
        std::string message;
    };
    row const rows[] = {
        {"[5]", [](auto& in) { in.begin_document(qstring()); }, "expected string"},
        {"5", [](auto& in) { in >> boost::none; }, "Expected null."},
        {"]",
         [](auto& in) {
             value v;
             in >> v;
         },
         "Expected value."},
        {"[\"other\", 1]", [](auto& in) { in.begin_document(qstring("config")); }, "Invalid document type."},
        {"[\"config\", 2147483648]", [](auto& in) { in.begin_document(qstring("config")); },
         "Number out of range"},
        {"[\"config\", -2147483649]", [](auto& in) { in.begin_document(qstring()); }, "Number out of range"},
        {"]",
         [](tavrenk::qser::istream& in) {
             std::string s;
             in >> s;
         },
         "expected string"},
        {"\"\\ud800\"", [](auto&) {}, "Invalid code point"},
        {"[}",
         [](auto& in) {
             value v;
             in >> v;
         },
         "expected symbol ']'"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(failure_of([&] {
                      // Built inside the callable so that a failure raised by the constructor is
                      // caught like one raised by a read.
                      tavrenk::qser::istream in(r.text);
                      r.read(in);
                  }).message,
                  r.message)
            << r.text;
}

TEST(json_document, skipping_and_null) {
    // The first skip takes null and the second the whole object with everything nested in it,
    // which leaves 5 next. The bare word x isn't an element, so skipping has to report it just as
    // reading would.
    tavrenk::qser::json_decoder d("[null, {\"a\": [1, {\"b\": \"c\"}]}, 5 x]");
    d.begin_array();
    d.skip_element();
    d.skip_element();
    EXPECT_EQ(d.read_int(), 5);
    EXPECT_EQ(failure_of([&] { d.skip_element(); }).message, "Invalid json element");

    // A closing bracket with nothing open isn't an element, so there is nothing to skip.
    tavrenk::qser::json_decoder end("]");
    EXPECT_EQ(failure_of([&] { end.skip_element(); }).message, "No element to skip.");

    // Any type is accepted when none is expected; end_document skips what is left.
    tavrenk::qser::istream in("[\"t\", 1, null, [5]] x");
    in.begin_document(qstring());
    EXPECT_EQ(in.type(), qstring("t"));
    EXPECT_EQ(in.version(), 1);
    // Passes over null and [5] and stops at the document's closing bracket. The bare x behind it
    // would be an invalid element, but it isn't reached.
    in.end_document();
}

TEST(json_document, documents_in_both_forms) {
    for (auto const encoding : {encodings::tvss, encodings::json}) {
        tavrenk::qser::ostream out(encoding);
        out.begin_document(qstring("config"), 7);
        // The char const* cast picks the overload for C strings. A null pointer is accepted and
        // reads back as an empty string below.
        out << "text" << std::string("std") << static_cast<char const*>(nullptr) << true << boost::none << -12
            << 40000000000ull << qstring("q");
        out.end_document();

        tavrenk::qser::istream in(out.result());
        in.begin_document(qstring("config"));
        EXPECT_EQ(in.type(), qstring("config"));
        EXPECT_EQ(in.version(), 7);
        std::string s;
        qstring q;
        bool b = false;
        in >> s >> q;
        // The two reads cross the types on purpose: a C string comes back as std::string, and a
        // std::string as qstring.
        EXPECT_EQ(s, "text");
        EXPECT_EQ(q, qstring("std"));
        in >> s >> b >> boost::none;
        EXPECT_EQ(s, "");
        EXPECT_TRUE(b);
        value v;
        in >> v;
        // A plain int is read into a value as long long, the integer type a value holds, hence the
        // ll suffix.
        EXPECT_TRUE(v == value(-12ll));
        // The rest is skipped by end_document.
        in.end_document();
    }
}

// A value holds integers as signed 64-bit numbers, so reading ULLONG_MAX into one fails in both
// forms, and so does transcoding it. The two forms differ in the message. A decoder asked directly
// through read_uint() returns the full number.
TEST(json_document, unsigned_numbers_beyond_63_bits) {
    for (auto const encoding : {encodings::tvss, encodings::json}) {
        tavrenk::qser::ostream out(encoding);
        out << ULLONG_MAX;
        auto const data = out.result();
        EXPECT_EQ(failure_of([&] { read_value(data); }).message,
                  encoding == encodings::json ? "Invalid json element" : "Positive integer out of range.");
        EXPECT_EQ(failure_of([&] { tavrenk::qser::transcode(data, encodings::json); }).message,
                  encoding == encodings::json ? "Invalid json element" : "Positive integer out of range.");
        // The pointer to the common base lets one check serve both decoders, and it deletes
        // whichever was made.
        boost::intrusive_ptr<tavrenk::qser::decoder> d;
        if (encoding == encodings::json)
            d = new tavrenk::qser::json_decoder(data);
        else
            d = new tavrenk::qser::tvss_decoder(data);
        EXPECT_EQ(d->read_uint(), ULLONG_MAX);
    }
}

// Building a stream over empty data succeeds; the failure comes with the first read. The reads
// share one stream, so a failed read must also leave it failing the same way for the next.
TEST(json_document, empty_input_fails_every_read) {
    tavrenk::qser::istream in("");
    std::vector<std::function<void()>> const reads = {
        [&] { in.begin_document(qstring()); },
        [&] { in.end_document(); },
        [&] {
            bool b;
            in >> b;
        },
        [&] {
            std::string s;
            in >> s;
        },
        [&] {
            qstring s;
            in >> s;
        },
        [&] { in >> boost::none; },
        [&] {
            value v;
            in >> v;
        },
        [&] { tavrenk::qser::transcode("", encodings::json); },
    };
    for (auto const& read : reads)
        EXPECT_EQ(failure_of(read).message, "Attempt to read past end of stream.");
}

// Gives all opening brackets and then all closing ones: nested(2, '[', ']') is "[[]]".
std::string nested(int levels, char open, char close) {
    return std::string(static_cast<std::size_t>(levels), open) +
           std::string(static_cast<std::size_t>(levels), close);
}

// 1000 levels are accepted and 1001 refused. Skipping has to obey the same limit as reading, since
// it also goes through every level.
TEST(json_document, nesting_limit) {
    auto const deep_ok = nested(1000, '[', ']');
    auto const too_deep = nested(1001, '[', ']');
    EXPECT_NO_THROW(read_value(deep_ok));
    EXPECT_EQ(failure_of([&] { read_value(too_deep); }).message, "Nesting too deep.");
    tavrenk::qser::json_decoder skips(deep_ok);
    skips.skip_element();
    // The skipped array was the whole input, so the decoder now reports that no element is left.
    EXPECT_EQ(skips.get_element_type(), element_type::none);
    tavrenk::qser::json_decoder refuses(too_deep);
    EXPECT_EQ(failure_of([&] { refuses.skip_element(); }).message, "Nesting too deep.");

    // Values read from the compact form are limited alike.
    tavrenk::qser::tvss_encoder e;
    for (int i = 0; i < 1001; ++i)
        e.begin_array(-1);
    // The 1001 arrays are still open here. The depth has to be checked on the way in, or the read
    // would fail on the end of the data with another message.
    EXPECT_EQ(failure_of([&] { read_value(e.result()); }).message, "Nesting too deep.");
    // Transcoding keeps its own stack and takes any depth.
    EXPECT_EQ(tavrenk::qser::transcode(too_deep, encodings::tvss), e.result() + std::string(1001, '\xFF'));
}

// Random documents of every element kind, written through an encoder in both forms.
void write_random(tavrenk::qser::encoder& e, std::mt19937_64& random, int depth) {
    // Strings for both keys and values: empty, plain, with two-byte and four-byte characters, and
    // with characters that the text form has to escape.
    static char const* const words[] = {"",
                                        "a",
                                        "key",
                                        "\xC3\xA9t\xC3\xA9",
                                        "\xF0\x9F\x98\x80",
                                        "with \"quotes\"\n",
                                        "\x01\x7F",
                                        "fifteen letters",
                                        "tab\there"};
    // One draw picks the kind: 0 array, 1 object, 2 null, 3 bool, 4 to 6 integer, 7 to 9 string.
    // From depth 6 on, a 0 or 1 fails its depth test and falls through to the integer branch,
    // which is what ends the recursion.
    auto const roll = random() % 10;
    if (roll == 0 && depth < 6) {
        e.begin_array(-1);
        for (auto n = random() % 5; n > 0; --n)
            write_random(e, random, depth + 1);
        e.end_array();
    } else if (roll == 1 && depth < 6) {
        e.begin_object(-1);
        // Up to three members. Keys are drawn independently and can repeat, so transcoding has to
        // keep duplicates and their order for the bytes to match.
        for (auto n = random() % 4; n > 0; --n) {
            e.write_string(qstring(words[random() % std::size(words)]));
            write_random(e, random, depth + 1);
        }
        e.end_object();
    } else if (roll == 2) {
        e.write_null();
    } else if (roll == 3) {
        e.write_bool(random() % 2);
    } else if (roll < 7) {
        // Shifting by 0 to 63 bits spreads the numbers over all sizes, where unshifted draws would
        // nearly all be huge. In the next line -v - 1 turns 0 into -1 and 5 into -6, so negative
        // numbers get the same spread.
        auto const v = static_cast<long long>(random() >> (random() % 64));
        e.write_int(random() % 2 ? v : -v - 1);
    } else {
        e.write_string(qstring(words[random() % std::size(words)]));
    }
}

TEST(json_document, transcoding_keeps_bytes_and_text) {
    std::mt19937_64 random(43);
    for (int i = 0; i < 200; ++i) {
        tavrenk::qser::tvss_encoder compact;
        tavrenk::qser::json_encoder text;
        // Each encoder gets its own generator started from this seed, so both receive exactly the
        // same calls. Sharing one generator would give them different documents.
        auto const seed = random();
        for (auto* e :
             {static_cast<tavrenk::qser::encoder*>(&compact), static_cast<tavrenk::qser::encoder*>(&text)}) {
            std::mt19937_64 same(seed);
            // The outer array makes the document a single element, which read_value() needs to see
            // all of it. It is opened with -1 in place of a count, the form whose bytes
            // transcode() reproduces in the nesting test.
            e->begin_array(-1);
            write_random(*e, same, 0);
            e->end_array();
        }
        EXPECT_EQ(tavrenk::qser::transcode(compact.result(), encodings::json), text.result());
        EXPECT_EQ(tavrenk::qser::transcode(text.result(), encodings::tvss), compact.result());
        EXPECT_EQ(tavrenk::qser::transcode(tavrenk::qser::transcode(compact.result(), encodings::json),
                                           encodings::tvss),
                  compact.result());
        // Compares the two forms as values too, because the byte checks above go through
        // transcode() and not through the reader of values.
        EXPECT_TRUE(read_value(compact.result()) == read_value(text.result()));
    }
}

TEST(json_document, transcoding_stops_at_the_top_level_end) {
    // The second bracket closes nothing and ends the transcoding there, so [2] is dropped without
    // an error. The output is laid out afresh, not copied from the input.
    EXPECT_EQ(tavrenk::qser::transcode("[1] ] [2]", encodings::json), "[\n  1\n]");
    EXPECT_EQ(tavrenk::qser::transcode("1 2 ]", encodings::json), "1,\n2");
}

} // namespace
