#pragma once

// The one depth limit of every recursive reader of outside data (documents, object graphs, their text
// forms), so that damaged or hostile input cannot exhaust the stack.
namespace tavrenk {

inline constexpr int max_nesting_depth = 1000;
inline constexpr char nesting_too_deep[] = "Nesting too deep.";

// One level of a recursive reader: it counts itself in `depth` for as long as it lives.
class nesting_level {
public:
    explicit nesting_level(int& depth) : depth_(depth) { ++depth_; }
    ~nesting_level() { --depth_; }
    nesting_level(nesting_level const&) = delete;
    nesting_level& operator=(nesting_level const&) = delete;

    bool too_deep() const { return depth_ > max_nesting_depth; }

private:
    int& depth_;
};

} // namespace tavrenk
