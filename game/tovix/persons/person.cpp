/*
 * Runs the conversations of the campaign's people. An interact() shows menus or lines of text and
 * may then change the quest stages, the inventory or the player. The stages link the people: the
 * wizard's guild stage opens the teacher's lessons, and the child stage passes from the maiden to
 * the cook, to the freed child and back to the maiden. Goods and gold go through Inventory::add(),
 * whose result decides whether a price or quest item was really handed over. Stages move only
 * forward here, so a reward tied to one is given once.
 */
#include "game/tovix/persons/person.hpp"

#include "core/log.hpp"
#include "game/items/inventory.hpp"
#include "game/items/item_kinds.hpp"
#include "game/shell/graphics.hpp"
#include "game/shell/text_box.hpp"
#include "game/tovix/objects/world_objects.hpp"
#include "game/tovix/player/player.hpp"
#include "game/tovix/quests.hpp"
#include "game/tovix/spells.hpp"
#include "game/tovix/world/levels.hpp"

#include <array>
#include <string>
#include <vector>

namespace tavrenk::korvanthine::tovix {
namespace {

// Prices and rewards in gold.
constexpr int room_price = 2;
constexpr int shaman_potion_price = 15;
constexpr int spellbook_reward = 50;
constexpr int slime_reward = 150;
constexpr int crown_reward = 100;
constexpr int brothers_coins = 10;
constexpr int eggs_wanted = 10;
constexpr int maidens_potions = 5;
constexpr int rest_picture = 53;
constexpr int corpse_picture = 59;

// What the merchant sells: the kind and its price.
struct Ware {
    // An item number as Inventory uses it.
    int kind;
    int price;
};
constexpr std::array<Ware, 4> wares{{{item::healing_potion, 10},
                                     {item::protection_ring_1, 50},
                                     {item::protection_ring_2, 100},
                                     {item::protection_ring_3, 200}}};
// What the merchant pays, for kinds 1 to 6.
constexpr std::array<int, 6> sale_values{3, 25, 50, 100, 200, 400};
// The teacher's spells; the price is 100 times 2 to the power of the index.
constexpr std::array<std::uint16_t, 3> lessons{spell::flame_bolt, spell::lightning_bolt, spell::death_bolt};
constexpr int lesson_price = 100;
// The dragon's gems, in the order it asks for them from stage 2 on.
constexpr std::array<int, 4> dragon_gems{item::ruby_dragon_gem, item::topaz_dragon_gem,
                                         item::emerald_dragon_gem, item::sapphire_dragon_gem};

int gold_held() {
    return Inventory::get_num(item::gold_coin);
}
// Checks and takes the price in one call. Callers read a false result as too little gold, and hand
// over the goods only after a true one.
bool pay(int price) {
    return Inventory::add(item::gold_coin, -price);
}
// Returns a reference into quest_stages, so that assigning to the result moves the quest on for
// everyone who reads it, the quest list and the saved game included.
int& stage(quest::index quest) {
    return quest_stages[static_cast<std::size_t>(quest)];
}

} // namespace

int ask_question(int picture, char const* question, char const** options) {
    return korvanthine::ask_question(picture, question, options, true, true);
}

void say(int picture, char const* text) {
    korvanthine::say(picture, text, true);
}

int speak(int picture, char const* text, int line, int colour) {
    // The campaign's picture number is translated to the shared bitmap number. A number outside
    // the mapping, such as -1, becomes -1 and shows no picture.
    int const bitmap = picture >= 0 && picture < graphics::num_tovix_pictures
                           ? graphics::tovix_mapping[static_cast<std::size_t>(picture)]
                           : -1;
    return korvanthine::speak(bitmap, text, line, static_cast<unsigned short>(colour), 0x8000);
}

void Innkeeper::interact() {
    char const* options[] = {"rent room (2 gold)", "ask about rumors", "nothing", nullptr};
    for (;;) {
        int const answer =
            ask_question(get_picture(), "\"Welcome, traveller! What can I do for you?\"", options);
        if (answer == 2) return;
        if (answer == 0) {
            // The price is due before the player's health is looked at, so a night's rest costs 2
            // gold even for a player in full health.
            if (!pay(room_price)) {
                korvanthine::say(-1, "You notice that you don't have enough gold.", false);
                continue;
            }
            auto* hero = static_cast<Player*>(player);
            // Rest only raises hit points to the full value; a player who already has that many
            // gets the other text.
            if (hero && hero->hit_points < Player::full_health) {
                hero->hit_points = Player::full_health;
                say(rest_picture, "After a good night's rest, you feel much better.");
            } else {
                say(rest_picture, "You sleep comfortably.");
            }
        } else if (answer == 1) {
            say(get_picture(), "\"They say a wise old dragon lives to the south. It knows much, and it "
                               "might help you, if you help it first.\"");
        }
    }
}

// Kinds start at 1 and the table at 0, hence the shift: kind 1 is worth sale_values[0], 3 gold,
// and kind 6 is worth sale_values[5], 400 gold. The range check comes first because any number may
// be passed.
int Merchant1::get_value(int kind) {
    return kind >= 1 && kind <= 6 ? sale_values[static_cast<std::size_t>(kind - 1)] : 0;
}

namespace {

// The menu lines stand in the order of wares, and the prices in their text repeat those of the
// table. A change to one needs the same change in the other, or the player pays for something
// other than the line chosen.
void merchant_buys(int picture) {
    char const* options[] = {"healing potion (10 gold)",
                             "ring of protection +1 (50 gold)",
                             "ring of protection +2 (100 gold)",
                             "ring of protection +3 (200 gold)",
                             "nothing for now",
                             nullptr};
    for (;;) {
        // Built anew on each round, since a purchase changes the gold shown. The string must stay
        // alive while its c_str() is in use, so it is a named variable and not a temporary.
        std::string const question =
            format("\"Which item would you like to buy?\"  (You have %d gold.)", gold_held());
        int const answer = ask_question(picture, question.c_str(), options);
        // With four wares, answers 0 to 3 are goods; \"nothing for now\" gives 4 and ends the
        // loop, as does a negative answer.
        if (answer < 0 || answer >= static_cast<int>(wares.size())) return;
        Ware const& ware = wares[static_cast<std::size_t>(answer)];
        if (pay(ware.price)) {
            Inventory::add(ware.kind, 1);
            std::string const text = format("\"May it give you pleasure.  You now have %d of them.\"",
                                            Inventory::get_num(ware.kind));
            say(picture, text.c_str());
        } else {
            say(picture, "\"I am sorry, you cannot afford that. Perhaps something else?\"");
        }
    }
}

// Offers only the kinds the player holds. The lists are rebuilt on each round because a sale
// changes the counts and may drop a kind from the menu.
void merchant_sells(int picture) {
    for (;;) {
        // kinds and labels grow in step, so an answer that numbers a label also finds its kind.
        // Holding only kinds 2 and 5 makes answer 1 stand for kind 5.
        std::vector<int> kinds;
        std::vector<std::string> labels;
        for (int kind = 1; kind <= 6; ++kind)
            if (int const held = Inventory::get_num(kind); held > 0) {
                kinds.push_back(kind);
                labels.push_back(format("%s for %d gold (you have %d)", Inventory::get_name(kind),
                                        Merchant1::get_value(kind), held));
            }
        if (kinds.empty()) {
            say(picture, "\"You have nothing I would want to buy.\"");
            return;
        }
        // These pointers lead into the strings of labels, so they are collected only after labels
        // is complete; a later push_back could move the strings and leave the pointers dangling.
        std::vector<char const*> options;
        for (auto const& label : labels)
            options.push_back(label.c_str());
        options.push_back("sell nothing");
        // The null pointer marks the end of the menu, as in the fixed option arrays.
        options.push_back(nullptr);
        int const answer = ask_question(picture, "\"What would you like to sell?\"", options.data());
        // \"sell nothing\" follows the last kind, so its answer equals kinds.size().
        if (answer < 0 || answer >= static_cast<int>(kinds.size())) return;
        int const kind = kinds[static_cast<std::size_t>(answer)];
        // One piece is sold per round. The item leaves before the gold is added, and the kind was
        // seen to be held when this round's menu was built.
        Inventory::add(kind, -1);
        Inventory::add(item::gold_coin, Merchant1::get_value(kind));
        // When the last piece of the only kind on offer is gone, the menu closes here. Another
        // round would find nothing to sell and show the refusal, right after a successful sale.
        if (kinds.size() == 1 && Inventory::get_num(kind) == 0) return;
    }
}

} // namespace

void Merchant1::interact() {
    char const* options[] = {"buy something", "sell something", "ask about rumors", "exit", nullptr};
    for (;;) {
        // The inner menus return to this one, so the player can buy and sell in one visit.
        // \"exit\" and any answer without a case of its own leave through the default.
        switch (ask_question(get_picture(), "\"Fine wares for the traveller! Have a look.\"", options)) {
        case 0:
            merchant_buys(get_picture());
            break;
        case 1:
            merchant_sells(get_picture());
            break;
        case 2:
            say(get_picture(),
                "\"There is war in the east: the orcs and the dwarves fight over the mines.\"");
            break;
        default:
            return;
        }
    }
}

void OrcShaman::interact() {
    char const* options[] = {"buy healing potion (15 gold)", "exit", nullptr};
    char const* const question = "\"What you want?\"";
    // Only answer 0 buys and asks again; any other answer ends the talk.
    while (ask_question(get_picture(), question, options) == 0) {
        if (pay(shaman_potion_price)) {
            Inventory::add(item::healing_potion, 1);
            std::string const text = format("\"Ok.  You now got %d potions and %d gold.\"",
                                            Inventory::get_num(item::healing_potion), gold_held());
            say(get_picture(), text.c_str());
        } else {
            say(get_picture(), "\"No gold, no potion. Get gold first.\"");
        }
    }
}

// The talk happens once: it hands over the coins, marks this object as removed and puts a corpse
// in its place.
void DyingDrow::interact() {
    say(get_picture(), "Your brother Luziris lies in his blood. \"Sylizia... they came glowing out of the "
                       "dark. Their light blinded us all, and then they struck. Take my coins... and "
                       "find them.\" With that he breathes his last.");
    Inventory::add(item::gold_coin, brothers_coins);
    removed = true;
    auto* corpse = new Corpse(corpse_picture);
    corpse->x = x;
    corpse->y = y;
    // The corpse is linked into the list before its position is checked. If check_collisions()
    // reports nothing, relocate() completes the placing; Missile::update() does the same with its
    // explosion.
    curr_objects->add(corpse);
    if (!corpse->check_collisions()) corpse->relocate();
}

// Walks through the guild quest, one stage per errand: 0 not asked, 1 fungus wanted, 2 member, 3
// spellbook wanted, 4 slime wanted, 5 done. Most cases handle one talk and return, so the next
// errand is given at the next talk.
void DrowWizard::interact() {
    int const picture = get_picture();
    switch (stage(quest::guild)) {
    case 0: {
        char const* options[] = {"I want to join your guild.", "Nothing", nullptr};
        if (ask_question(picture, "\"What is it now? Speak up, I am busy.\"", options) == 0) {
            say(picture, "\"Join us? Prove your skill first. Bring me a rare fungus that grows in the "
                         "caverns of green stone to the north.\"");
            stage(quest::guild) = 1;
        } else {
            say(picture, "\"Then kindly stop wasting my precious time.\"");
        }
        return;
    }
    case 1:
        // Taking the item is also the test for it: a true result means that the fungus was held
        // and is now gone.
        if (Inventory::add(item::magic_mushroom, -1)) {
            say(picture, "\"The fungus, indeed. I write your name, Sylizia, in the guild's book: you are "
                         "one of us now. Take this key to the teleportation chamber.\"");
            Inventory::add(item::guild_key, 1);
            // Stage 2 is membership; from here on DrowTeacher::interact() agrees to teach.
            stage(quest::guild) = 2;
        } else {
            say(picture, "\"The fungus grows in the caverns of green stone to the north. Go and fetch it.\"");
        }
        return;
    case 2:
        say(picture, "\"Beyond the northern portal lies our secret laboratory. A wizard died there "
                     "summoning an air elemental. Bring me his spellbook and fifty gold are yours.\"");
        // Hearing of the errand is enough to move on. The spellbook is taken only from stage 3, so
        // a player who already carries it must talk once more.
        stage(quest::guild) = 3;
        return;
    case 3:
        if (Inventory::add(item::grimoire, -1)) {
            say(picture, "\"The spellbook! Well done. Here are your fifty gold.\"");
            Inventory::add(item::gold_coin, spellbook_reward);
            stage(quest::guild) = 4;
        } else {
            say(picture, "\"Fetch the spellbook from the laboratory beyond the northern portal.\"");
        }
        return;
    case 4:
        // The filled bottle is looked for first, so a player who brings it is paid before the
        // empty bottles are counted. An empty one is handed out only if none is held, which lets a
        // lost bottle be replaced but not piled up.
        if (Inventory::add(item::slime_in_bottle, -1)) {
            say(picture, "\"An olive slime, bottled! Splendid. Here are one hundred and fifty gold.\"");
            Inventory::add(item::gold_coin, slime_reward);
            stage(quest::guild) = 5;
        } else if (Inventory::get_num(item::empty_slime_bottle) == 0) {
            say(picture, "\"I need an olive slime. Defeat one, then bottle what is left of it with this "
                         "bottle. It is worth one hundred and fifty gold to me.\"");
            Inventory::add(item::empty_slime_bottle, 1);
        } else {
            say(picture, "\"Still no olive slime?\"");
        }
        return;
    case 5:
        say(picture, "\"I have no more work for you.\"");
        return;
    // A saved game may hold any stage number, since the player's record does not limit them; an
    // unknown one does nothing.
    default:
        return;
    }
}

void DrowTeacher::interact() {
    int const picture = get_picture();
    // Stage 2 is where the wizard accepts the player, and all later stages keep the membership.
    if (stage(quest::guild) < 2) {
        say(picture, "\"The rules of the guild forbid me to teach anyone who is not a member.\"");
        return;
    }
    // The prices in the text must agree with lesson_price shifted by the answer: 100 << 0 is 100,
    // 100 << 1 is 200 and 100 << 2 is 400.
    char const* options[] = {"learn flame bolt spell (100 gold)", "learn lightning bolt spell (200 gold)",
                             "learn death bolt spell (400 gold)", "nothing for now", nullptr};
    auto* hero = static_cast<Player*>(player);
    for (;;) {
        int const k = ask_question(picture, "\"Shall I teach you a spell?\"", options);
        if (k < 0 || k >= static_cast<int>(lessons.size())) return;
        // A lesson is a bit of the player's known_spells mask, not a spell number.
        auto const bit = lessons[static_cast<std::size_t>(k)];
        // Tested before pay(), so that a spell already known costs nothing.
        if (hero && (hero->known_spells & bit)) {
            say(picture, "\"You know that spell already.\"");
        } else if (pay(lesson_price << k)) {
            if (hero) hero->known_spells = static_cast<std::uint16_t>(hero->known_spells | bit);
            say(picture, "You quickly learn the spell.");
        } else {
            say(picture, "\"You do not have the gold for that lesson.\"");
        }
    }
}

// The first talk only gives the errand. A crown already carried is taken at the second talk, in
// stage 1, and after the payment the king has nothing more to say.
void OrcKing::interact() {
    int const picture = get_picture();
    switch (stage(quest::crown)) {
    case 0:
        say(picture, "\"Dwarves dig mine in our lair! Bring crown of dwarf king, get hundred gold.\"");
        stage(quest::crown) = 1;
        return;
    case 1:
        if (Inventory::add(item::dwarven_crown, -1)) {
            say(picture, "\"Crown! Good. Here hundred gold.\"");
            Inventory::add(item::gold_coin, crown_reward);
            stage(quest::crown) = 2;
        } else {
            say(picture, "\"Crown first. Then gold.\"");
        }
        return;
    default:
        return;
    }
}

// The cook bargains only in stages 1 and 2. Stage 1 is set by DrowMaiden::interact(), so before
// the maiden has asked for help, and again once the key is handed over, the player is sent away.
void OrcCook::interact() {
    int const picture = get_picture();
    switch (stage(quest::child)) {
    case 1:
        say(picture, "\"Elf child? Maybe I trade. Bring ten beetle eggs from beetle lair in south.\"");
        stage(quest::child) = 2;
        return;
    case 2:
        // The count is checked first and exactly ten are taken: a player with 12 eggs keeps 2.
        if (Inventory::get_num(item::beetle_egg) >= eggs_wanted) {
            Inventory::add(item::beetle_egg, -eggs_wanted);
            say(picture, "\"Eggs! Here key. Child is in dungeon, go take.\"");
            Inventory::add(item::orcish_key, 1);
            stage(quest::child) = 3;
        } else {
            say(picture, "\"Where eggs? Ten eggs!\"");
        }
        return;
    default:
        say(picture, "\"Busy cooking. Go away.\"");
        return;
    }
}

// Stage 0 asks for consent, 1 gives the first errand, 2 to 5 each wait for one gem, and 6 is the
// end. The gems and the tellings are both indexed by the stage less 2, so the two tables must keep
// the same order and length.
void Dragon::interact() {
    int const picture = get_picture();
    // A reference, so the assignments below change the quest stage itself.
    int& gem_stage = stage(quest::gems);
    if (gem_stage == 0) {
        char const* options[] = {"yes", "no", nullptr};
        if (ask_question(picture,
                         "\"Greetings, Sylizia. You seek those who destroyed your village, I think. "
                         "Will you help me first?\"",
                         options) != 0) {
            say(picture, "\"Return when you change your mind.\"");
            return;
        }
        // No return here: a player who agrees hears the first errand in the same talk and leaves
        // with stage 2.
        gem_stage = 1;
    }
    if (gem_stage == 1) {
        say(picture, "\"A large gem lies hidden in a secret chamber of the orc village to the north-east. "
                     "Bring it to me, and I will tell you of the shining ones.\"");
        gem_stage = 2;
        return;
    }
    // Keeps the index below within 0 to 3. It covers the finished stage 6 as well as odd numbers
    // from a saved game.
    if (gem_stage < 2 || gem_stage > 5) return;
    // Stage 2 takes the ruby and stage 5 the sapphire. Another gem in the bag does not help, since
    // the order is fixed.
    if (!Inventory::add(dragon_gems[static_cast<std::size_t>(gem_stage - 2)], -1)) {
        say(picture, "\"Bring me the gem first.\"");
        return;
    }
    static constexpr std::array<char const*, 4> tellings{
        "\"The shining ones are beings of pure light, living north of the orc village. Their light "
        "blinds. A second gem is held by the frostmen in an icy cave north-west of the orc village.\"",
        "\"To the west lies a sunken city. Its sorcerer-king made amulets against the light. A medallion "
        "of underwater breathing would let you in. The third gem lies with the gnomes to the north-east.\"",
        "\"The wizard Gramphel keeps the medallion in the catacombs under the locked temple to the north. "
        "The fourth gem is hidden in a cave next to the temple; bring it and I give you the key.\"",
        "\"My thanks for the last gem. Here is the key to the temple.\"",
    };
    say(picture, tellings[static_cast<std::size_t>(gem_stage - 2)]);
    // Must come before the stage is raised: the key belongs to the last gem, given in stage 5.
    if (gem_stage == 5) Inventory::add(item::tovix_temple_key, 1);
    ++gem_stage;
}

void DrowMaiden::interact() {
    int const picture = get_picture();
    // The stage is shared with the cook, who raises it from 1 to 3, and with the child, who sets
    // it to 4. The branches below test in rising order, so \"up to 3\" covers the whole search.
    int& child_stage = stage(quest::child);
    if (child_stage == 0) {
        say(picture, "\"Please, help me! The orcs took my little brother, and they will eat him. Save "
                     "him!\"");
        child_stage = 1;
    } else if (child_stage <= 3) {
        say(picture, "\"Please rescue my brother!\"");
    } else if (child_stage == 4) {
        say(picture, "\"You saved him! Thank you. Take these potions.\"");
        Inventory::add(item::healing_potion, maidens_potions);
        // Ends the quest, so the potions are given a single time.
        child_stage = 5;
    } else if (child_stage == 5) {
        say(picture, "\"Thank you again.\"");
    }
}

// A freed child vanishes and sets stage 4, which is what the maiden waits for. This works from any
// lower stage, even if the maiden was never asked; she then goes straight to the reward. At stage
// 4 or later a child just gives thanks and stays.
void DrowChild::interact() {
    if (stage(quest::child) >= 4) {
        say(get_picture(), "\"Thanks!\"");
        return;
    }
    say(get_picture(), "\"Thank you for saving me from the orcs!\"");
    removed = true;
    stage(quest::child) = 4;
}

} // namespace tavrenk::korvanthine::tovix
