// One resource amount of the profile (coins, gems, tickets...): an observable float that resource bars and screens
// watch. Whoever changes Value calls SetChanged so that they hear of it.
#pragma once

#include "foundation/core/observable.h"
#include "items/game_resource_type.h"

namespace engine::json {
class Reader;
class Writer;
} // namespace engine::json

namespace marlow {

class GameResource : public Observable {
public:
    GameResource() = default;
    explicit GameResource(GameResourceType type, float value = 0) : Value(value), resourceType(type) {}

    float Value = 0;
    GameResourceType resourceType = GameResourceType::Gold;
};

// Stored as "Value", "resourceType" and the observable's "IsChanged" flag, which is written but never read back.
void JsonRead(const engine::json::Reader& in, GameResource& out);
void JsonWrite(engine::json::Writer out, const GameResource& value);

} // namespace marlow
