#pragma once

#include "core/serialization/codec.hpp"
#include "core/serialization/serializable_class.hpp"

#include <boost/function.hpp>
#include <boost/intrusive_ptr.hpp>

#include <concepts>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrenk {

class istring;

// 1 is the compact byte form; every other value the text form.
enum class serialization_format : int { text = 0, compact = 1 };

namespace serialization_detail {

struct target_hash {
    std::size_t operator()(base_ptr const& p) const { return std::hash<managed_object*>()(p.get()); }
};

// Objects the embedding program makes itself: documents name them instead of holding a copy.
class static_object_tables {
public:
    void add_static_object(std::string const& name, gc_ptr<serializable> const& object);
    // Null when no object has the name.
    gc_ptr<serializable> find_static_object(std::string const& name) const;

protected:
    std::unordered_map<std::string, gc_ptr<serializable>> static_objects_;
    std::unordered_map<gc_ptr<serializable>, std::string, target_hash> static_names_;
};

} // namespace serialization_detail

// Writes one document: construct (the header is written at once), write the values in order, finish.
// Objects are written by value the first time and by number after that. Once an exception has left a
// write, finish refuses to hand over the half-written document.
class serializer : public serialization_detail::static_object_tables {
public:
    serializer(std::string& out, std::string const& doc_type, bool compact);
    serializer(std::string& out, std::string const& doc_type, serialization_format format);
    serializer(serializer const&) = delete;
    serializer& operator=(serializer const&) = delete;

    void write_object_ptr(gc_ptr<serializable> const& p);
    void write_byte(unsigned char b) { encoder_->write_byte(b); }
    void write_bytes(unsigned char const* bytes, int n) { encoder_->write_bytes(bytes, n); }
    // Closes the document and appends it to the output; tavrenk::serialization_error when spoiled.
    void finish();

    // Integers, arrays and member names go straight to the encoder.
    serialization_detail::encoder& encoder() { return *encoder_; }

    // Only a bool itself: a pointer would convert to one.
    template <std::same_as<bool> Bool> serializer& operator<<(Bool b) {
        encoder_->write_bool(b);
        return *this;
    }
    serializer& operator<<(std::string const& s);
    serializer& operator<<(qstring const& s);
    serializer& operator<<(istring const& s);
    serializer& operator<<(double x);

private:
    std::string& output_;
    boost::intrusive_ptr<serialization_detail::encoder> encoder_;
    std::vector<gc_ptr<serializable>> written_;
    // The numbers of the written objects by address.
    std::unordered_map<managed_object const*, int> numbers_;
    // Objects by value and istring arguments nest independently: neither holds the other.
    int object_depth_ = 0;
    int istring_depth_ = 0;
    bool spoiled_ = false;
};

// Reads one document in the order it was written. The decoder is the text one when the data starts
// with "[", the compact one otherwise. Decoder failures throw tavrenk::parse_error; a reference to an
// object not yet read throws std::out_of_range. Every object read is held until the deserializer goes.
class deserializer : public serialization_detail::static_object_tables {
public:
    deserializer(std::string const& data, qstring doc_type);
    deserializer(deserializer const&) = delete;
    deserializer& operator=(deserializer const&) = delete;

    gc_ptr<serializable> read_object_ptr();
    // Fills the slot reserved for the object now being read, if it is still empty.
    void register_object(gc_ptr<serializable> const& p);
    // Run by finish, in order, after every post_load.
    void add_deferred_action(boost::function<void()> action) { deferred_.push_back(std::move(action)); }
    void finish();

    serialization_detail::decoder& decoder() { return *decoder_; }

    deserializer& operator>>(bool& b);
    deserializer& operator>>(std::string& s);
    deserializer& operator>>(qstring& s);
    deserializer& operator>>(istring& s);
    deserializer& operator>>(double& x);

private:
    boost::intrusive_ptr<serialization_detail::decoder> decoder_;
    std::vector<gc_ptr<serializable>> objects_;
    std::vector<boost::function<void()>> deferred_;
    // The slots of the objects being read, innermost last.
    std::vector<std::size_t> reserved_;
    int istring_depth_ = 0;
};

} // namespace tavrenk
