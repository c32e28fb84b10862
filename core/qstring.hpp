/*
 * Provides string handles that are cheap to copy and compare, because the text is looked up once,
 * at construction. Copying and destroying handles adjust a count in the shared body, and the last
 * one to go deletes it. Sizes and subscripts are in bytes, while iteration yields code points and
 * throws on malformed UTF-8.
 */
#pragma once

#include <boost/operators.hpp>
#include <utf8.h>

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace tavrenk {

struct qstring_impl {
    qstring_impl(std::string const& text, std::uint32_t hash) : text(text), hash(hash) {}
    qstring_impl(std::string&& text, std::uint32_t hash) : text(std::move(text)), hash(hash) {}
    qstring_impl(char const* text, std::uint32_t hash) : text(text), hash(hash) {}
    ~qstring_impl();

    std::atomic<std::int32_t> ref_count{0};
    std::string const text;
    std::uint32_t const hash;
    // Numbers bodies in order of creation; a text that is dropped and interned again gets a new
    // one.
    std::uint32_t serial = 0;
};

// A handle to an interned, immutable string: equal texts share one body.
class qstring : boost::totally_ordered1<qstring> {
public:
    using iterator = utf8::iterator<std::string::const_iterator>;

    qstring();
    explicit qstring(int serial);
    qstring(std::string const& text);
    qstring(std::string&& text);
    qstring(char const* text);

    qstring(qstring const& other) noexcept;
    // The source is left without a body: it may be destroyed, copied or assigned to, but its
    // accessors would dereference null.
    qstring(qstring&& other) noexcept : body_(other.body_) { other.body_ = nullptr; }
    qstring& operator=(qstring const& other) noexcept;
    qstring& operator=(qstring&& other) noexcept;
    ~qstring() { release(); }

    std::uint32_t hash() const { return body_->hash; }
    std::uint32_t serial() const { return body_->serial; }
    std::size_t size() const { return body_->text.size(); }
    char operator[](unsigned long i) const { return body_->text[i]; }
    std::string const& str() const { return body_->text; }
    // The reference stays valid only while some handle keeps the body alive.
    operator std::string const&() const { return body_->text; }
    iterator begin() const;
    iterator end() const;
    bool empty() const;
    qstring quote(char q, bool bytes) const;

    friend bool operator==(qstring const& a, qstring const& b) { return a.body_ == b.body_; }
    friend bool operator<(qstring const& a, qstring const& b);

private:
    friend qstring intern_qstring(struct qstring_registry& registry, std::string const& text);
    struct adopt_t {};
    // Takes over a reference the caller has already counted.
    qstring(qstring_impl* adopted, adopt_t) : body_(adopted) {}
    void release() noexcept;

    qstring_impl* body_;
};

qstring operator+(qstring const& a, qstring const& b);
qstring operator-(qstring const& a, qstring const& b);
std::ostream& operator<<(std::ostream& out, qstring const& s);

// The hash of a text as the intern table keys it.
std::uint32_t qstring_hash(std::string const& text);

// Found by boost::hash through argument-dependent lookup, so qstring keys reuse the stored hash.
inline std::size_t hash_value(qstring const& s) {
    return s.hash();
}

} // namespace tavrenk
