#include "foundation/core/random_helper.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>

#include "engine/core/clock.h"
#include "platform/uuid.h"

namespace marlow {

std::mutex RandomHelper::randomLocker;

SeededRandom& RandomHelper::Shared() {
    // Made on the first draw, on whatever thread rolls first: so its seed comes from the operating system rather
    // than from the engine's source, which belongs to the main thread.
    static std::optional<SeededRandom> random;
    if (!random) random.emplace(static_cast<int32_t>(std::random_device()()));
    return *random;
}

void RandomHelper::Seed(int32_t seed) {
    std::lock_guard lock(randomLocker);
    Shared() = SeededRandom(seed);
}

int32_t RandomHelper::Next(int32_t min, int32_t max) {
    std::lock_guard lock(randomLocker);
    return Shared().Next(min, max);
}

int32_t RandomHelper::Next(int32_t max) {
    std::lock_guard lock(randomLocker);
    return Shared().Next(max);
}

double RandomHelper::NextDouble() {
    std::lock_guard lock(randomLocker);
    return Shared().NextDouble();
}

double RandomHelper::NextDouble(double min, double max) { return NextDouble(min, max, nullptr); }

double RandomHelper::NextDouble(double min, double max, SeededRandom* random) {
    std::lock_guard lock(randomLocker);
    SeededRandom& source = random ? *random : Shared();
    return (max - min) * source.NextDouble() + min;
}

float RandomHelper::GetRandomFloat() { return static_cast<float>(NextDouble()); }

float RandomHelper::GetRandomFloat(float min, float max) { return static_cast<float>(NextDouble(min, max)); }

float RandomHelper::GetRandomRoundedFloat(float min, float max) {
    return std::nearbyint(GetRandomFloat(min, max)); // the default rounding mode sends ties to the even neighbour
}

int RandomHelper::GetRandomIndexInList(const std::vector<float>& chances) {
    float sum = 0;
    for (float chance : chances)
        sum += chance;
    if (sum <= 0) return -1;
    const float target = sum * GetRandomFloat();
    float total = 0;
    for (size_t i = 0; i < chances.size(); ++i) {
        if (chances[i] <= 0) continue;
        total += chances[i];
        if (target < total) return static_cast<int>(i);
    }
    // Only when negative weights shrank the sum below the positive total, or through rounding at the very end.
    return -1;
}

std::vector<int> RandomHelper::GetRandomIndexesInList(std::vector<float>& chances, int count) {
    std::vector<int> result;
    std::vector<int> positions;
    for (size_t i = 0; i < chances.size(); ++i)
        positions.push_back(static_cast<int>(i));
    for (int pass = 0; pass < count; ++pass) {
        int index = GetRandomIndexInList(chances);
        if (index < 0) continue;
        result.push_back(positions[static_cast<size_t>(index)]);
        chances.erase(chances.begin() + index);
        positions.erase(positions.begin() + index);
    }
    return result;
}

bool RandomHelper::CheckRandomChancePercent(float percent) {
    if (percent <= 0) return false;
    return NextDouble() * 100 < static_cast<double>(percent);
}

double RandomHelper::GaussianDistribution(double mean, double std) {
    const double u1 = NextDouble();
    const double u2 = NextDouble();
    return mean + std * std::sqrt(-2.0 * std::log(1.0 - u1)) * std::cos(2.0 * M_PI * (1.0 - u2));
}

double RandomHelper::RandomGaussian(double min, double max) {
    const double draw = GaussianDistribution((min + max) / 2, std::fabs(max - min) / 4);
    if (min > max) throw std::invalid_argument("RandomGaussian: min is above max");
    return std::clamp(draw, min, max);
}

// From the platform, not the shared generator: the keys neither take its lock nor move its sequence.
std::string RandomHelper::RandomUuid() { return platform::Uuid::Random(); }

SeededRandom RandomHelper::MillisecondGenerator() {
    using namespace std::chrono;
    auto sinceEpoch = duration_cast<milliseconds>(engine::Clock::Main().UtcNow().time_since_epoch()).count();
    // Zones differ from UTC by whole minutes, so the millisecond of the local time is that of UTC.
    return SeededRandom(static_cast<int32_t>(((sinceEpoch % 1000) + 1000) % 1000));
}

namespace EnumUtils {
namespace detail {
SeededRandom& Generator() {
    static SeededRandom random(static_cast<int32_t>(engine::Random::Bits32()));
    return random;
}

void ThrowPrefixOutOfRange(int prefix, size_t valueCount) {
    throw std::invalid_argument(
        fmt::format("EnumUtils.RandomValue: prefix {} must be at least 0 and below the {} values", prefix, valueCount));
}
} // namespace detail

void Seed(int32_t seed) { detail::Generator() = SeededRandom(seed); }
} // namespace EnumUtils

bool Extensions_Number::RandomBool(float Chance) {
    if (Chance <= 0) return false;
    return engine::Random::Value() <= std::min(Chance, 1.0f);
}

glm::vec3 VectorExtensions::RandomPointInAnnulus(glm::vec3 origin, float minRadius, float maxRadius) {
    constexpr float Pi = 3.1415927f;
    const float u = engine::Random::Value();
    const float v = engine::Random::Value();
    const float angle = u * 2 * Pi;
    const float radius = std::sqrt(minRadius * minRadius + (maxRadius * maxRadius - minRadius * minRadius) * v);
    return origin + glm::vec3(radius * std::cos(angle), 0, radius * std::sin(angle));
}

} // namespace marlow
