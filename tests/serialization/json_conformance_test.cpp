// Text documents against python's json module: random documents it writes in several styles (indented or
// not, with various separators, ASCII-only or not, keys repeated) read by us to the same values, and
// what our encoder writes read back by json.loads to the same values.
#include "core/qser/document.hpp"

#include "support/tools.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tavrenk::qser::value;

int const count = 300;

std::string reference_tool() {
    return std::string("python3 ") + std::getenv("TAVRENK_SOURCE_DIR") +
           "/tests/serialization/json_reference.py";
}

// The canonical text json_reference.py compares values in.
class canon : public boost::static_visitor<std::string> {
public:
    std::string operator()(tavrenk::qser::dummy_t) const { return "n"; }
    std::string operator()(bool b) const { return b ? "t" : "f"; }
    std::string operator()(long long v) const { return "i" + std::to_string(v); }
    std::string operator()(tavrenk::qstring const& s) const { return "s" + test_support::hex(s.str()); }
    std::string operator()(tavrenk::qser::value_array const& a) const {
        std::string out = "[";
        for (auto const& v : a)
            out += (out.size() > 1 ? "," : "") + boost::apply_visitor(*this, v);
        return out + "]";
    }
    std::string operator()(tavrenk::qser::value_object const& o) const {
        std::vector<std::pair<std::string, std::string>> members;
        for (auto const& [key, v] : o)
            members.emplace_back(test_support::hex(key.str()), boost::apply_visitor(*this, v));
        std::sort(members.begin(), members.end());
        std::string out = "{";
        for (auto const& [key, v] : members)
            out += (out.size() > 1 ? ",k" : "k") + key + ":" + v;
        return out + "}";
    }
};

TEST(json_conformance, python_documents_both_ways) {
    test_support::temp_dir dir;
    auto const folder = dir.path.string();
    test_support::run_command(reference_tool() + " gen 43 " + std::to_string(count) + " " + folder);
    for (int i = 0; i < count; ++i) {
        auto const name = folder + "/doc" + std::to_string(i);
        tavrenk::qser::istream in(test_support::read_file(name + ".json"));
        value v;
        in >> v;
        EXPECT_EQ(boost::apply_visitor(canon(), v), test_support::read_file(name + ".canon")) << name;
        tavrenk::qser::ostream out(tavrenk::qser::encodings::json);
        out << v;
        dir.write("ours" + std::to_string(i) + ".json", out.result());
    }
    EXPECT_EQ(test_support::run_command(reference_tool() + " check " + std::to_string(count) + " " + folder),
              "");
}

} // namespace
