#pragma once

#include "game/tovix/objects/object.hpp"
#include "game/tovix/type_codes.hpp"

#include <vector>

namespace tavrenk::korvanthine::tovix {

// The campaign's people. They block the way, are talked to with the interact key, and keep no
// state of their own: what they change lives in the quest stages, the inventory and the player.
// Their saved record is the plain object record.
class Character : public TovixObject {
public:
    Character() = default;
    explicit Character(std::istream& in) : TovixObject(in) {}

    bool is_solid() const override { return true; }
};

// One kind of person: its type code and picture.
template <int code, int picture> class CharacterOf : public Character {
public:
    static constexpr int type_code = code;
    using Character::Character;
    int get_picture() const override { return picture; }
    int get_type() const override { return type_code; }
};

class Innkeeper : public CharacterOf<type::innkeeper, 12> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class Merchant1 : public CharacterOf<type::merchant, 49> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;

    // What the merchant pays for one potion or ring of protection; 0 for anything else.
    static int get_value(int kind);
};
class DyingDrow : public CharacterOf<type::dying_drow, 58> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class DrowWizard : public CharacterOf<type::drow_wizard, 116> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class OrcKing : public CharacterOf<type::orc_king, 99> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class OrcShaman : public CharacterOf<type::orc_shaman, 98> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class OrcCook : public CharacterOf<type::orc_cook, 101> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class DrowTeacher : public CharacterOf<type::drow_teacher, 70> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class Dragon : public CharacterOf<type::dragon, 192> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class DrowMaiden : public CharacterOf<type::drow_maiden, 194> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};
class DrowChild : public CharacterOf<type::drow_child, 195> {
public:
    using CharacterOf::CharacterOf;
    void interact() override;
};

// Message boxes and menus in the campaign's look; the picture is one of the campaign's.
int ask_question(int picture, char const* question, char const** options);
void say(int picture, char const* text);
// Text beside a campaign picture (-1 for none) on no background; returns the line after it.
int speak(int picture, char const* text, int line, int colour);

// The texts of the open quests, in the list's order.
std::vector<char const*> open_quests();

} // namespace tavrenk::korvanthine::tovix
