// The serializer and deserializer against graph_reference.py, a separate writer of graphs of the test
// classes: its text is byte for byte ours, and its compact graphs (with forms no encoder writes) read
// back to the same graphs.
#include "core/serialization/serializer.hpp"

#include "serialization/common.hpp"
#include "serialization/graph_classes.hpp"
#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tavrenk::gc_ptr;
using tavrenk::qstring;
using tavrenk::serializable;
using tavrenk::serialization_format;

// Passed to the generator and used as the loop bound below, so the file numbers run from 0 to 199.
int const count = 200;

// The data doesn't tell this function how many roots it holds, so it reads object pointers until
// the decoder is at its end. The caller checks the number.
std::vector<gc_ptr<serializable>> read(std::string const& data) {
    tavrenk::deserializer d(data, qstring("graphs"));
    std::vector<gc_ptr<serializable>> roots;
    while (!d.decoder().is_end())
        roots.push_back(d.read_object_ptr());
    d.finish();
    return roots;
}

// The type name "graphs" has to match the one read() expects. The text is returned after finish(),
// once the serializer is done with it.
std::string write(std::vector<gc_ptr<serializable>> const& roots, serialization_format format) {
    std::string out;
    tavrenk::serializer s(out, "graphs", format);
    for (auto const& root : roots)
        s.write_object_ptr(root);
    s.finish();
    return out;
}

TEST(graph_conformance, the_reference_writers_text_and_compact_graphs) {
    // Declared first so that it is destroyed last: the collection at the end of the test still
    // needs it.
    serialization_test::running_services services;
    test_support::temp_dir dir;
    auto const folder = dir.path.string();
    test_support::run_command(std::string("python3 ") + std::getenv("TAVRENK_SOURCE_DIR") +
                              "/tests/serialization/graph_reference.py gen 44 " + std::to_string(count) +
                              " " + folder);
    for (int i = 0; i < count; ++i) {
        auto const name = folder + "/graph" + std::to_string(i);
        auto const text = test_support::read_file(name + ".txt");
        auto const canonical = test_support::read_file(name + ".canon.tvss");
        auto const roots = std::stoul(test_support::read_file(name + ".roots"));
        ASSERT_FALSE(text.empty()) << name;

        auto const from_text = read(text);
        EXPECT_EQ(from_text.size(), roots) << name;
        EXPECT_EQ(write(from_text, serialization_format::text), text) << name;
        EXPECT_EQ(write(from_text, serialization_format::compact), canonical) << name;

        // This form may differ from the canonical bytes, so the graph is compared through the text
        // it writes.
        auto const from_compact = read(test_support::read_file(name + ".tvss"));
        EXPECT_EQ(write(from_compact, serialization_format::text), text) << name;
    }
    // The vectors are gone with the loop body, but objects that point at each other need a
    // collection before the live count can reach zero.
    tavrenk::collect_garbage();
    EXPECT_EQ(graph_test::live, 0);
}

} // namespace
