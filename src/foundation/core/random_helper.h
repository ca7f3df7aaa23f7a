// The game's shared source of chance for rolls that need no replay (chest tiers, gear rarities, reward pools, offer
// rarities): one generator for the whole app, every draw under one lock so that any thread may roll. Seeded streams
// (layouts, run content) bring their own SeededRandom; the operations that take one use it without the lock.
#pragma once

#include <glm/vec3.hpp>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/json/record.h"
#include "foundation/core/list_utils.h"
#include "foundation/core/seeded_random.h"

namespace marlow {

class RandomHelper {
public:
    // Locked draws from the shared generator; an argument error (std::invalid_argument) reaches the caller.
    static int32_t Next(int32_t min, int32_t max);
    static int32_t Next(int32_t max);
    static double NextDouble();
    static double NextDouble(double min, double max);
    // The same with the given generator, or the shared one when none is given; the shared lock is held either way.
    static double NextDouble(double min, double max, SeededRandom* random);
    static float GetRandomFloat();
    static float GetRandomFloat(float min, float max);
    // Rounded to a whole number, ties to the even one.
    static float GetRandomRoundedFloat(float min, float max);

    // A weighted index: entries at or below zero never come; -1 when the weights sum to zero or less.
    static int GetRandomIndexInList(const std::vector<float>& chances);
    // Up to `count` distinct weighted positions; each picked entry is removed from `chances`.
    static std::vector<int> GetRandomIndexesInList(std::vector<float>& chances, int count);
    // True with the given chance in percent: never at 0 or less, always at 100 or more.
    static bool CheckRandomChancePercent(float percent);
    // A normal draw clamped to [min, max], with the mean in the middle and a quarter of the range as deviation;
    // std::invalid_argument when min > max.
    static double RandomGaussian(double min, double max);
    static double GaussianDistribution(double mean, double std);

    // One element chosen uniformly, or a default value when there is none.
    template <class T>
    static T PickRandom(const std::vector<T>& source);
    // Up to `count` distinct elements in random order.
    template <class T>
    static std::vector<T> PickRandom(const std::vector<T>& source, int count);
    // With the given generator; `source` itself ends up shuffled.
    template <class T>
    static T PickRandom(std::vector<T>& source, SeededRandom& random);
    template <class T>
    static std::vector<T> PickRandom(std::vector<T>& source, int count, SeededRandom& random);

    // A partial shuffle: the list's first `count` places end up holding the picked elements.
    template <class T>
    static T PickRandomFromList(std::vector<T>& source);
    template <class T>
    static std::vector<T> PickRandomFromList(std::vector<T>& source, int count);
    template <class T>
    static std::vector<T> PickRandomFromList(const std::vector<T>& source, int count);

    // A copy in random order: each element gets a random UUID as its key and the copy is sorted by key.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& source);
    // Shuffles in place, drawing from the last place down. Without a generator, one is seeded with the millisecond
    // of the current time, so two calls in the same millisecond shuffle alike.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list, SeededRandom* random);

    template <class T>
    static int GetMaxElementCount(const std::vector<T>& source, int numberElementDesireToGet) {
        return std::min(static_cast<int>(source.size()), numberElementDesireToGet);
    }

    // Reseeds the shared generator (tests); until then it is seeded by the operating system on its first draw.
    static void Seed(int32_t seed);

private:
    template <class T>
    static void ShuffleWith(std::vector<T>& list, SeededRandom& random) {
        for (int n = static_cast<int>(list.size()); n > 1;) {
            int k = random.Next(n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
    static SeededRandom MillisecondGenerator();
    // A version-4 UUID in lower case from the platform's source, which any thread may ask.
    static std::string RandomUuid();

    // The shared generator; the caller holds randomLocker.
    static SeededRandom& Shared();
    static std::mutex randomLocker;
    friend struct ListUtils;
};

template <class T>
T RandomHelper::PickRandom(const std::vector<T>& source) {
    if (source.empty()) return T{};
    return source[static_cast<size_t>(Next(static_cast<int32_t>(source.size())))];
}

template <class T>
std::vector<T> RandomHelper::PickRandom(const std::vector<T>& source, int count) {
    std::vector<T> shuffled = Shuffle(source);
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) < shuffled.size()) shuffled.resize(static_cast<size_t>(count));
    return shuffled;
}

template <class T>
T RandomHelper::PickRandom(std::vector<T>& source, SeededRandom& random) {
    if (source.empty()) return T{};
    return PickRandom(source, 1, random).front();
}

template <class T>
std::vector<T> RandomHelper::PickRandom(std::vector<T>& source, int count, SeededRandom& random) {
    Shuffle(source, &random);
    size_t take = std::min(source.size(), static_cast<size_t>(std::max(count, 0)));
    return std::vector<T>(source.begin(), source.begin() + static_cast<ptrdiff_t>(take));
}

template <class T>
T RandomHelper::PickRandomFromList(std::vector<T>& source) {
    auto picked = PickRandomFromList(source, 1);
    return picked.empty() ? T{} : picked.front();
}

template <class T>
std::vector<T> RandomHelper::PickRandomFromList(std::vector<T>& source, int count) {
    std::vector<T> picked;
    const int n = static_cast<int>(source.size());
    if (count < 1 || n == 0) return picked;
    count = std::min(count, n);
    for (int i = 0; i < count; ++i) {
        int j = Next(i, n);
        std::swap(source[static_cast<size_t>(i)], source[static_cast<size_t>(j)]);
        picked.push_back(source[static_cast<size_t>(i)]);
    }
    return picked;
}

template <class T>
std::vector<T> RandomHelper::PickRandomFromList(const std::vector<T>& source, int count) {
    std::vector<T> copy = source;
    return PickRandomFromList(copy, count);
}

template <class T>
std::vector<T> RandomHelper::Shuffle(const std::vector<T>& source) {
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i)
        keyed.emplace_back(RandomUuid(), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> result;
    result.reserve(source.size());
    for (const auto& [key, index] : keyed)
        result.push_back(source[index]);
    return result;
}

template <class T>
std::vector<T>& RandomHelper::Shuffle(std::vector<T>& list, SeededRandom* random) {
    if (random) {
        ShuffleWith(list, *random);
    } else {
        SeededRandom own = MillisecondGenerator();
        ShuffleWith(list, own);
    }
    return list;
}

// The random picks and shuffles of lists, with exactly RandomHelper's behaviour.
namespace ListExtensions {
template <class T>
T PickRandom(const std::vector<T>& source) {
    return RandomHelper::PickRandom(source);
}
template <class T>
T PickRandom(std::vector<T>& source, SeededRandom& random) {
    return RandomHelper::PickRandom(source, random);
}
template <class T>
std::vector<T> PickRandom(const std::vector<T>& source, int count) {
    return RandomHelper::PickRandom(source, count);
}
template <class T>
std::vector<T> PickRandom(std::vector<T>& source, int count, SeededRandom& random) {
    return RandomHelper::PickRandom(source, count, random);
}
template <class T>
std::vector<T> Shuffle(const std::vector<T>& source) {
    return RandomHelper::Shuffle(source);
}
template <class T>
std::vector<T>& Shuffle(std::vector<T>& list, SeededRandom* random) {
    return RandomHelper::Shuffle(list, random);
}
} // namespace ListExtensions

struct ListUtils : SafeListAccess {
    // Shuffles in place with a generator of its own, made afresh for each call.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        SeededRandom own(static_cast<int32_t>(engine::Random::Bits32()));
        RandomHelper::ShuffleWith(list, own);
    }
};

namespace EnumUtils {
namespace detail {
// Main thread only, like every use of EnumUtils.
SeededRandom& Generator();
[[noreturn]] void ThrowPrefixOutOfRange(int prefix, size_t valueCount);
} // namespace detail
// Reseeds the generator of RandomValue (tests); it starts from the engine's random source otherwise.
void Seed(int32_t seed);
// A random value of the enumeration, skipping the first `prefix` values in order of their underlying value read as
// unsigned (so negative values come last). std::invalid_argument unless 0 <= prefix < the number of values.
template <engine::NamedEnum T>
T RandomValue(int prefix) {
    auto entries = engine::EnumEntries<T>();
    using U = std::make_unsigned_t<std::underlying_type_t<T>>;
    std::vector<T> values;
    for (const auto& entry : entries)
        values.push_back(entry.Value);
    if (prefix < 0 || static_cast<size_t>(prefix) >= values.size())
        detail::ThrowPrefixOutOfRange(prefix, values.size());
    std::stable_sort(values.begin(), values.end(), [](T a, T b) { return static_cast<U>(a) < static_cast<U>(b); });
    return values[static_cast<size_t>(detail::Generator().Next(prefix, static_cast<int32_t>(values.size())))];
}
} // namespace EnumUtils

namespace Extensions_Number {
// True with the given chance (0 to 1) from the engine's random source: never at 0 or less, always at 1 or more.
bool RandomBool(float Chance);
} // namespace Extensions_Number

namespace VectorExtensions {
// A point spread evenly over the ring between the two radii, on the horizontal plane through the origin.
glm::vec3 RandomPointInAnnulus(glm::vec3 origin, float minRadius, float maxRadius);
} // namespace VectorExtensions

} // namespace marlow
