/*
 * Checks interned strings: their hash, their serial numbers, joining, ordering and quoting. Equal
 * texts share one serial for as long as something holds the text, and a fixed set of static
 * strings owns the lowest serials. The registry behind them is shared by the whole process, so
 * serials of new texts are compared with each other and not with fixed numbers.
 */
#include "core/qstring_registry.hpp"

#include <gtest/gtest.h>

#include <boost/unordered_set.hpp>

using tavrenk::qstring;

TEST(qstring, hash_matches_the_published_values) {
    EXPECT_EQ(tavrenk::qstring_hash(""), 0u);
    EXPECT_EQ(tavrenk::qstring_hash("a"), 0x9E377A1Au);
    EXPECT_EQ(tavrenk::qstring_hash("abc"), 0xFB515711u);
    // Lies 98 below the hash of "a", whose byte is 97: the byte FF counts as -1, so characters
    // enter the hash signed.
    EXPECT_EQ(tavrenk::qstring_hash("\xFF"), 0x9E3779B8u);
    EXPECT_EQ(qstring("abc").hash(), 0xFB515711u);
}

TEST(qstring, empty_forms_share_serial_zero) {
    qstring const forms[] = {qstring(),
                             qstring(static_cast<char const*>(nullptr)),
                             qstring(""),
                             qstring(0),
                             qstring(std::string()),
                             qstring(std::string(""))};
    for (auto const& s : forms) {
        EXPECT_EQ(s, qstring());
        EXPECT_EQ(s.serial(), 0u);
        EXPECT_EQ(s.size(), 0u);
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(s.hash(), 0u);
    }
}

TEST(qstring, static_strings_keep_their_serials) {
    struct row {
        char const* text;
        unsigned serial;
    };
    for (auto const& r : {row{"it", 1}, row{"module", 2}, row{"id", 414}, row{"en", 595}, row{"bg", 994},
                          row{"nl", 1081}, row{"f", 1085}, row{"hD", 281}, row{"@spawn", 575},
                          row{"magnitute_squared", 1073}, row{"ar", 1114}}) {
        qstring const s(r.text);
        EXPECT_EQ(s.serial(), r.serial) << r.text;
        // An int argument is taken as a serial, not as text, hence the cast from unsigned.
        EXPECT_EQ(s, qstring(static_cast<int>(r.serial))) << r.text;
    }
    EXPECT_EQ(qstring(1114).str(), "ar");
    auto& registry = tavrenk::get_qstring_registry();
    EXPECT_EQ(registry.static_strings.size(), 1115u);
    // The static strings take serials 0 to 1114, so the first serial free for a new text is 1115.
    EXPECT_GE(registry.next_serial, 1115u);
}

TEST(qstring, new_texts_get_fresh_serials_and_reinterning_after_release_draws_a_new_one) {
    unsigned first;
    {
        qstring const a("qstring test text one");
        qstring const b("qstring test text two, longer");
        first = a.serial();
        EXPECT_GE(first, 1115u);
        // Holds because nothing else is interned between a and b.
        EXPECT_EQ(b.serial(), first + 1);
        EXPECT_EQ(qstring(std::string("qstring test text one")).serial(), first);
    }
    // Both texts were released at the end of the block. Serial first + 1 went to b and is not
    // handed out again, so the new one must be greater.
    EXPECT_GT(qstring("qstring test text one").serial(), first + 1);
}

TEST(qstring, equal_hash_texts_are_separate_bodies) {
    // Search short texts for a hash collision so the multimap's shared key is exercised.
    boost::unordered_map<std::uint32_t, std::string> seen;
    std::string x, y;
    // With an even spread, 2,000,000 texts form about 2 * 10^12 pairs over 2^32 hash values,
    // enough for hundreds of collisions.
    for (int i = 0; i < 2000000 && x.empty(); ++i) {
        auto const text = "c" + std::to_string(i);
        auto [it, fresh] = seen.emplace(tavrenk::qstring_hash(text), text);
        if (!fresh) {
            x = it->second;
            y = text;
        }
    }
    ASSERT_FALSE(x.empty()) << "no collision found";
    // Held by pointer so that it can be released before other: dropping one body must leave its
    // neighbour under the same hash findable.
    auto keep = std::make_unique<qstring>(x);
    qstring const other(y);
    EXPECT_EQ(keep->hash(), other.hash());
    EXPECT_NE(*keep, other);
    EXPECT_NE(keep->serial(), other.serial());
    EXPECT_EQ(qstring(x), *keep);
    keep.reset();
    EXPECT_EQ(qstring(y), other);
    EXPECT_EQ(qstring(y).serial(), other.serial());
}

TEST(qstring, concatenation_and_ordering) {
    qstring const a("a"), empty;
    EXPECT_EQ((a + empty).serial(), a.serial());
    EXPECT_EQ(empty + a, a);
    EXPECT_EQ((empty - empty).str(), "_");
    EXPECT_EQ((qstring("x") - qstring("y")).str(), "x_y");
    EXPECT_EQ((a + qstring("b")).str(), "ab");
    EXPECT_LT(a, qstring("ab"));
    EXPECT_LT(qstring("ab"), qstring("b"));
    // Bytes compare as unsigned here: C3 sorts after "z", although the hash takes it as negative.
    EXPECT_GT(qstring("\xC3\xA9"), qstring("zzz"));
    EXPECT_FALSE(a < a);
    boost::unordered_set<qstring> set{a, qstring("a"), qstring("b")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(qstring, quoting_in_both_modes) {
    qstring const mixed("a\"b\\c\n\t\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // With false the text is decoded and escaped by code point: two hex digits for U+00E9, four
    // for U+20AC, eight for U+1F600. With true, as below, it goes byte by byte with a capital X.
    EXPECT_EQ(mixed.quote('"', false).str(), "\"a\\\"b\\\\c\\n\\x09\\xe9\\u20ac\\U0001f600\"");
    EXPECT_EQ(qstring("\xC3\xA9").quote('\'', true).str(), "'\\Xc3\\Xa9'");
    EXPECT_EQ(qstring("\x7F").quote('\'', true).str(), "'\\X7f'");
    EXPECT_EQ(qstring("\x7F").quote('\'', false).str(), "'\\x7f'");
    EXPECT_THROW(qstring("\xC3").quote('"', false), utf8::exception);
    std::u32string points;
    for (char32_t c : mixed)
        points += c;
    // Iteration yields code points: seven ASCII characters and three longer sequences make 10.
    EXPECT_EQ(points.size(), 10u);
    EXPECT_EQ(points.back(), U'\U0001F600');
}
