// Both tvss codecs against tvss_reference.py, a separate reader and writer of the same byte forms:
// random documents and graphs it writes (with forms no encoder writes) read by us, and ours read by it.
#include "core/qser/tvss.hpp"
#include "core/serialization/tvss.hpp"

#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tavrenk::qstring;

// Both tests use this for the generator, their own loop and the final check, which must agree on
// how many numbered files exist.
int const count = 200;

std::string reference_tool() {
    // TAVRENK_SOURCE_DIR has to be set in the environment, since getenv returns null for an unset
    // variable and a null pointer cannot be appended to a string.
    return std::string("python3 ") + std::getenv("TAVRENK_SOURCE_DIR") +
           "/tests/serialization/tvss_reference.py";
}

std::vector<std::string> lines_of(std::string const& name) {
    std::istringstream in(test_support::read_file(name));
    std::vector<std::string> lines;
    // getline drops the newline and adds no empty line for a final one, so "a\nb\n" gives two
    // lines and an empty file gives none.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string unhex(std::string const& hex) {
    std::string out;
    // Testing i + 1 keeps the index in range for empty input, and a last digit without a partner
    // is ignored. "4142" becomes "AB"; stoi throws on a pair that does not start with a
    // hexadecimal digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// An operation line split into its word and the rest.
struct op {
    std::string word;
    std::string arg;
    explicit op(std::string const& line) {
        auto const blank = line.find(' ');
        // Without a blank, find returns npos and substr takes the whole line as the word, leaving
        // arg empty. Just the first blank splits: "object 3 41" gives the word object and the arg
        // "3 41".
        word = line.substr(0, blank);
        if (blank != std::string::npos) arg = line.substr(blank + 1);
    }
};

std::string float_text(double x) {
    // NaN has many bit patterns, so they share one spelling; comparing their bits could report a
    // difference that does not matter.
    if (std::isnan(x)) return "nan";
    // Sixteen hexadecimal digits and the terminating zero. Writing the bits keeps the value exact
    // and tells -0 from 0: 1.0 becomes 3ff0000000000000.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, std::bit_cast<std::uint64_t>(x));
    return text;
}

double float_of(std::string const& text) {
    // Reverses float_text, except that the payload and sign of a NaN are not restored.
    if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
    return std::bit_cast<double>(static_cast<std::uint64_t>(std::stoull(text, nullptr, 16)));
}

// The index just past the element starting at ops[i].
std::size_t element_end(std::vector<std::string> const& ops, std::size_t i) {
    int depth = 0;
    // The body runs before the depth is tested, so a scalar advances by one. For array, int 1,
    // end, null, starting at 0, the depth goes 1, 1, 0 and the result is 3. The operations must be
    // balanced, or the index runs past the vector.
    do {
        auto const word = op(ops[i]).word;
        if (word == "array" || word == "object") ++depth;
        if (word == "end") --depth;
        ++i;
    } while (depth > 0);
    return i;
}

// Reads a document in the order of its operations, skipping some elements whole; returns the operations
// read, the skipped ones as they were.
std::vector<std::string> read_document(std::string const& data, std::vector<std::string> const& ops) {
    using tavrenk::qser::element_type;
    tavrenk::qser::tvss_decoder d(data);
    std::vector<std::string> got;
    // A mismatch adds an extra line instead of stopping, so it appears in the caller's comparison
    // next to the operations around it.
    auto expect_type = [&](element_type type) {
        if (d.get_element_type() != type) got.push_back("<wrong element type>");
    };
    for (std::size_t i = 0; i < ops.size();) {
        op const o(ops[i]);
        // An end closes a container and is not an element, so it is never skipped. The other
        // operations are skipped at indices 3, 10, 17 and so on, whenever the loop lands on one.
        if (o.word != "end" && i % 7 == 3) {
            d.skip_element();
            auto const end = element_end(ops, i);
            // Skipping yields no values to compare, so the operations are copied. A skip of the
            // wrong length shows up in the reads that follow, or in the final type check.
            got.insert(got.end(), ops.begin() + static_cast<long>(i), ops.begin() + static_cast<long>(end));
            i = end;
            continue;
        }
        if (o.word == "null") {
            expect_type(element_type::null);
            // A null has no value to read, so skipping it is how it is consumed.
            d.skip_element();
            got.push_back("null");
        } else if (o.word == "bool") {
            expect_type(element_type::boolean);
            got.push_back(d.read_bool() ? "bool 1" : "bool 0");
        } else if (o.word == "int") {
            expect_type(element_type::integer);
            got.push_back("int " + std::to_string(d.read_int()));
        } else if (o.word == "uint") {
            // Signed and unsigned numbers share one element type; the operation's word decides
            // which read is used.
            expect_type(element_type::integer);
            got.push_back("uint " + std::to_string(d.read_uint()));
        } else if (o.word == "str") {
            expect_type(element_type::string);
            got.push_back("str " + test_support::hex(d.read_string()));
        } else if (o.word == "array") {
            expect_type(element_type::array);
            d.begin_array();
            got.push_back("array");
        } else if (o.word == "object") {
            expect_type(element_type::object);
            d.begin_object();
            got.push_back("object");
        } else {
            // Inside a container, the type none means that no element is left. Arrays and objects
            // share the word end, so end_array closes both here.
            expect_type(element_type::none);
            d.end_array();
            got.push_back("end");
        }
        ++i;
    }
    // The same type after the last operation shows that the decoder has nothing further to offer.
    expect_type(element_type::none);
    return got;
}

std::string write_document(std::vector<std::string> const& ops) {
    // Arrays and objects are opened with -1, as no element count is taken from their lines. Both
    // are closed through end_object, the counterpart of end_array closing both in read_document.
    tavrenk::qser::tvss_encoder e;
    for (auto const& line : ops) {
        op const o(line);
        if (o.word == "null")
            e.write_null();
        else if (o.word == "bool")
            e.write_bool(o.arg == "1");
        else if (o.word == "int")
            e.write_int(std::stoll(o.arg));
        else if (o.word == "uint")
            e.write_uint(std::stoull(o.arg));
        else if (o.word == "str")
            e.write_string(unhex(o.arg));
        else if (o.word == "array")
            e.begin_array(-1);
        else if (o.word == "object")
            e.begin_object(-1);
        else
            e.end_object();
    }
    return e.result();
}

TEST(tvss_conformance, documents_both_ways) {
    test_support::temp_dir dir;
    auto const folder = dir.path.string();
    test_support::run_command(reference_tool() + " gen-doc 42 " + std::to_string(count) + " " + folder);
    for (int i = 0; i < count; ++i) {
        auto const name = folder + "/doc" + std::to_string(i);
        auto const ops = lines_of(name + ".ops");
        // An empty list would leave nothing to read or compare, so the test stops here.
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(read_document(test_support::read_file(name + ".tvss"), ops), ops) << name;
        // Our bytes are not compared with the generated ones, because equal documents can have
        // different forms. They are stored beside the operations for the reference to judge.
        dir.write("ours" + std::to_string(i) + ".tvss", write_document(ops));
    }
    // Agreement is empty output; whatever the tool prints appears in the failed comparison.
    EXPECT_EQ(
        test_support::run_command(reference_tool() + " check-doc " + std::to_string(count) + " " + folder),
        "");
}

// "graph TYPE VERSION", the type in hexadecimal and possibly empty.
struct graph_header {
    qstring type;
    int version;
    explicit graph_header(std::string const& line) {
        // The last blank is searched for because the type may be empty. The type starts at 6,
        // after "graph ". In "graph 41 138" the blank is at 8, giving "41", which is A; in "graph
        // 138" it is at 6, giving an empty type.
        auto const blank = line.rfind(' ');
        type = qstring(unhex(line.substr(6, blank - 6)));
        version = std::stoi(line.substr(blank + 1));
    }
};

// Reads a graph in the order of its operations, checking the predicate of each element first.
std::vector<std::string> read_graph(std::string const& data, std::vector<std::string> const& lines) {
    namespace sd = tavrenk::serialization_detail;
    graph_header const header(lines[0]);
    sd::tvss_decoder d(data, header.type);
    // The header line is copied, not decoded: the type goes to the decoder's constructor, and the
    // version is compared separately.
    std::vector<std::string> got{lines[0]};
    if (d.get_version() != header.version) got.push_back("<wrong version>");
    auto check = [&](bool holds) {
        if (!holds) got.push_back("<wrong predicate>");
    };
    for (std::size_t i = 1; i < lines.size(); ++i) {
        op const o(lines[i]);
        // is_end must be false before everything but a closing operation. The prefix covers both
        // endobject and endarray.
        check(!d.is_end() || o.word.starts_with("end"));
        if (o.word == "field") {
            check(d.is_field_name());
            qstring name;
            // The index rotates through three ways to read a name: peek and then read, which must
            // agree; expect a known name; or just read.
            if (i % 3 == 0) {
                name = d.peek_field_name();
                if (d.read_field_name() != name) got.push_back("<peek differs>");
            } else if (i % 3 == 1) {
                name = qstring(unhex(o.arg));
                // Here the name comes from the operations, so a different one in the data has to
                // be refused by the decoder itself.
                d.expect_field_name(name);
            } else {
                name = d.read_field_name();
            }
            got.push_back("field " + test_support::hex(name));
        } else if (o.word == "str") {
            check(d.is_string());
            got.push_back("str " + test_support::hex(d.read_string()));
        } else if (o.word == "static") {
            check(d.is_static_name());
            got.push_back("static " + test_support::hex(d.read_static_name()));
        } else if (o.word == "int") {
            check(d.is_int());
            got.push_back("int " + std::to_string(d.read_int()));
        } else if (o.word == "uint") {
            check(d.is_int());
            got.push_back("uint " + std::to_string(d.read_uint()));
        } else if (o.word == "float") {
            check(d.is_float());
            // Going through float_text compares bits rather than values, so a lost sign on zero is
            // noticed.
            got.push_back("float " + float_text(d.read_float()));
        } else if (o.word == "bool") {
            check(d.is_bool());
            got.push_back(d.read_bool() ? "bool 1" : "bool 0");
        } else if (o.word == "null") {
            check(d.is_null());
            d.read_null();
            got.push_back("null");
        } else if (o.word == "ref") {
            check(d.is_object_ref());
            got.push_back("ref " + std::to_string(d.read_object_ref()));
        } else if (o.word == "object") {
            check(d.is_object());
            // stoi stops at the blank, so "3 41" gives 3. The decoder is told which number to
            // expect and returns the class name, which is compared in hexadecimal.
            auto const number = std::stoi(o.arg);
            got.push_back("object " + std::to_string(number) + " " +
                          test_support::hex(d.begin_object(number)));
        } else if (o.word == "array") {
            check(d.is_array());
            d.begin_array();
            got.push_back("array");
        } else {
            check(d.is_end());
            // Unlike the document form, graph operations name what they close, so each kind gets
            // its own call.
            o.word == "endobject" ? d.end_object() : d.end_array();
            got.push_back(o.word);
        }
    }
    check(d.is_end());
    // finish comes after the last element has been read, once is_end has confirmed that nothing is
    // left.
    d.finish();
    return got;
}

std::string write_graph(std::vector<std::string> const& lines) {
    // Just the type is passed on; the version in the header is not given to the encoder.
    tavrenk::serialization_detail::tvss_encoder e(graph_header(lines[0]).type);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // For an object, arg holds both number and class name: "3 41" is split at its blank into 3
        // and "A".
        op const o(lines[i]);
        if (o.word == "field")
            e.write_field_name(qstring(unhex(o.arg)));
        else if (o.word == "str")
            e.write_string(qstring(unhex(o.arg)));
        else if (o.word == "static")
            e.write_static_name(qstring(unhex(o.arg)));
        else if (o.word == "int")
            e.write_int(std::stoll(o.arg));
        else if (o.word == "uint")
            e.write_uint(std::stoull(o.arg));
        else if (o.word == "float")
            e.write_float(float_of(o.arg));
        else if (o.word == "bool")
            e.write_bool(o.arg == "1");
        else if (o.word == "null")
            e.write_null();
        else if (o.word == "ref")
            e.write_object_ref(std::stoi(o.arg));
        else if (o.word == "object")
            e.begin_object(std::stoi(o.arg), qstring(unhex(o.arg.substr(o.arg.find(' ') + 1))));
        else if (o.word == "array")
            e.begin_array();
        else if (o.word == "endobject")
            e.end_object();
        else
            e.end_array();
    }
    // The encoder is finished before its result is taken, the same closing step that
    // write_worked_example uses.
    e.finish();
    return e.result();
}

TEST(tvss_conformance, object_graphs_both_ways) {
    // The directory has to outlive the final check, which reads the generated and our own files
    // from it.
    test_support::temp_dir dir;
    auto const folder = dir.path.string();
    test_support::run_command(reference_tool() + " gen-graph 42 " + std::to_string(count) + " " + folder);
    for (int i = 0; i < count; ++i) {
        auto const name = folder + "/graph" + std::to_string(i);
        auto const lines = lines_of(name + ".ops");
        // read_graph and write_graph both use lines[0] as the header without checking, so an empty
        // list must stop the test first.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(read_graph(test_support::read_file(name + ".tvss"), lines), lines) << name;
        dir.write("ours_graph" + std::to_string(i) + ".tvss", write_graph(lines));
    }
    EXPECT_EQ(
        test_support::run_command(reference_tool() + " check-graph " + std::to_string(count) + " " + folder),
        "");
}

} // namespace
