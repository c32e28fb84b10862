#include "core/input_set.hpp"
#include "support/fuzz_target.hpp"

std::vector<fuzz::seed> fuzz::fuzz_seeds() {
    using c = tavrenk::raw_input_channel;
    std::vector<fuzz::seed> seeds;
    int n = 0;
    for (auto const& channel : {c(c::key, 0, 'a', 0), c(c::key, 0, 0x400000E1, 0), c(c::raw_key, 0, 44, 0),
                                c(c::mouse_button, 0, 3, 0), c(c::joystick_button, 1, 2, 0),
                                c(c::joystick_hat, 0, 1, 9), c(c::joystick_axis_direction, 0, 1, -1),
                                c(c::joystick_axis_stepped, 2, 0, 1), c(c::joystick_axis_range, 0, 3, 0)})
        seeds.emplace_back("channel" + std::to_string(n++), channel.to_string());
    tavrenk::input set(c(c::key, 0, 0x400000E1, 0));
    set.add(c(c::joystick_axis_direction, 0, 1, 1));
    set.add(c(c::mouse_button, 0, 1, 0));
    seeds.emplace_back("set", set.to_string());
    return seeds;
}

// One text read as a channel and as a set. What parses writes a text that reads back as the same value,
// with two exceptions where the written text need only settle after one round: key names go through
// SDL, which may write a name other than the one it read ("\xC1I" reads as the code of "I", which
// writes "I", which reads as "i"), and an axis read without a sign ("joy2.a0s") writes one.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    using tavrenk::raw_input_channel;
    auto const text = fuzz::bytes_of(data, size);
    raw_input_channel const channel(text);
    channel.to_presentation_string(raw_input_channel::words);
    channel.to_presentation_string(raw_input_channel::arrows);
    raw_input_channel const again(channel.to_string());
    bool const signed_axis = channel.type == raw_input_channel::joystick_axis_direction ||
                             channel.type == raw_input_channel::joystick_axis_stepped;
    if (channel.type == raw_input_channel::key || (signed_axis && channel.extra != 1 && channel.extra != -1))
        fuzz::check(raw_input_channel(again.to_string()) == again, "a channel's text settles");
    else if (channel.type != raw_input_channel::none)
        fuzz::check(again == channel, "a channel's text reads back as the channel");

    auto const set_text = tavrenk::input(tavrenk::input(text).to_string()).to_string();
    fuzz::check(tavrenk::input(set_text).to_string() == set_text, "a set's text settles");
    return 0;
}
