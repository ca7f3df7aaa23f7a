// Damages a JSON file the way a full disk, a bad migration or a tampered file would: cut short, a value of the wrong
// type, a null, a huge number, an id that nothing knows, a member gone. One damage at a time, chosen by the seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace soak {

enum class Damage { CutShort, WrongType, Null, HugeNumber, UnknownId, Dropped };

struct Damaged {
    std::string Text;
    Damage Kind = Damage::CutShort;
    // What was damaged and how, for the report: "cut at byte 812 of 21273", "PlayerData.Obj.Coin.Value -> null".
    std::string What;
};

// Damages a document. Text that is not JSON can only be cut short.
Damaged DamageJson(std::string_view text, std::mt19937_64& random);
// The same damage at a given place: the node's index in document order (the root is 0) or, cut short, the length.
Damaged DamageJsonAt(std::string_view text, Damage kind, uint64_t where, uint64_t variant);

} // namespace soak
