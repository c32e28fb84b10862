/*
 * Turns a text and its arguments into final text for one string table. The text is translated
 * first and then scanned once, character by character, with directives expanded on the way.
 * Arguments are istrings themselves, so each is resolved through the same call against the same
 * table. Plural choices are kept on a stack, and output is held back while any open choice is at
 * an alternative that was not selected.
 */
#include "util/i18n/istring.hpp"

#include "core/exception.hpp"
#include "util/i18n/plural.hpp"
#include "util/i18n/string_table.hpp"

#include <boost/lexical_cast.hpp>

#include <ostream>
#include <sstream>
#include <stdexcept>

namespace tavrenk {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Expands the directives of one text against its arguments.
class expander {
public:
    expander(std::vector<istring> const& arguments, string_table const& table)
        : arguments_(arguments), table_(table) {}

    // Output and the argument counter are not reset here, so an expander serves one text. A lone
    // percent sign at the very end is dropped.
    std::string run(std::string const& text) {
        text_ = &text;
        pos_ = 0;
        while (pos_ < text.size()) {
            char const c = text[pos_++];
            if (c != '%')
                write(c);
            else if (pos_ < text.size())
                directive();
        }
        return std::move(out_).str();
    }

private:
    // One open choice: the alternative being scanned and the plural form whose alternative is to
    // be kept.
    struct level {
        std::uint64_t current, selected;
    };

    bool more() const { return pos_ < text_->size(); }
    char peek() const { return (*text_)[pos_]; }

    void write(char c) {
        if (!suppressed_) out_ << c;
    }

    void directive() {
        char const c = (*text_)[pos_++];
        if (c == '%') {
            write('%');
        } else if (c == 's') {
            // The counter moves only when the argument is written, so "%s" in a rejected
            // alternative uses up nothing.
            if (!suppressed_) out_ << final_text(sequential_++);
        } else if (is_digit(c)) {
            // Steps back so that number() sees the first digit too.
            --pos_;
            std::size_t const n = number();
            if (more() && peek() == '#') {
                ++pos_;
                std::string gender;
                while (more() && peek() >= 'a' && peek() <= 'z')
                    gender += (*text_)[pos_++];
                if (!suppressed_) out_ << ordinal(count(n), table_.language(), gender);
            } else if (!suppressed_) {
                out_ << final_text(n - 1);
            }
            if (more()) ++pos_; // the character that ends the directive
        } else if (c == '&') {
            std::size_t const n = number();
            if (!more() || peek() != '[') BOOST_THROW_EXCEPTION(parse_error());
            ++pos_;
            // For "%&1[file%|files%]" with 5 in English the form is 1: "file" is held back, "%|"
            // raises current to 1 and "files" is written. The count is evaluated even inside a
            // rejected alternative.
            levels_.push_back({0, get_plural_form(count(n), table_.language())});
            update();
        } else if (c == '|') {
            if (!levels_.empty()) ++levels_.back().current;
            update();
        } else if (c == ']') {
            if (!levels_.empty()) levels_.pop_back();
            update();
        }
    }

    // An argument number; one too large to be an argument number stays out of range.
    std::size_t number() {
        std::size_t n = 0;
        while (more() && is_digit(peek())) {
            // The cap also prevents overflow on long digit runs. With two arguments, "%12%" goes
            // 1, then 3, and final_text() refuses index 2.
            n = std::min<std::size_t>(n * 10 + std::size_t(peek() - '0'), arguments_.size() + 1);
            ++pos_;
        }
        return n;
    }

    // Argument n (1-based) read as a 32-bit integer and widened with its sign.
    std::uint64_t count(std::size_t n) {
        return std::uint64_t(std::int64_t(boost::lexical_cast<std::int32_t>(final_text(n - 1).str())));
    }

    // Argument number 0 is refused as well, because 0 - 1 wraps to the largest index.
    qstring final_text(std::size_t index) {
        if (index >= arguments_.size())
            throw std::out_of_range("istring: no argument " + std::to_string(index + 1));
        return arguments_[index](table_);
    }

    // Recomputed over all levels, so closing an inner choice cannot switch output on while an
    // outer one is still rejected.
    void update() {
        suppressed_ = false;
        for (auto const& l : levels_)
            suppressed_ |= l.current != l.selected;
    }

    std::vector<istring> const& arguments_;
    string_table const& table_;
    std::string const* text_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t sequential_ = 0;
    std::vector<level> levels_;
    bool suppressed_ = false;
    std::ostringstream out_;
};

} // namespace

// Returns this same object, so a chain begun on a temporary must be used or copied within that
// expression.
istring& istring::operator[](istring const& argument) {
    arguments.push_back(argument);
    return *this;
}

qstring istring::operator()(string_table const& table) const {
    qstring const& t = translate ? table.translate(text) : text;
    // Without arguments nothing is expanded, and even "%%" stays as written.
    if (arguments.empty()) return t;
    return qstring(expander(arguments, table).run(t.str()));
}

istring _(qstring const& text) {
    return istring(text, true);
}
istring _(char const* text) {
    return istring(qstring(text), true);
}

std::ostream& operator<<(std::ostream& out, istring const& s) {
    return out << "_(\"" << s.text << "\")";
}

} // namespace tavrenk
