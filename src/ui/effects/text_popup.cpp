/*
 * Animates pooled world texts and registers the templates they are spawned from. Setup reads the
 * node's world position as the start of the flight, so the node has to be placed before that call.
 * OnTick then moves the text toward the target and raises the remove flag, which the next Setup
 * lowers again. TextDamage works out its pose from the total elapsed time, while TextFly steps on
 * from wherever the node and its colour are now.
 */
#include "ui/effects/text_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/text/text_mesh.h"
#include "foundation/core/prefab_manager.h"

namespace marlow {

namespace {

// Compared with a sum of squares, so a single channel counts as set from about 0.00001 upward.
constexpr float TransparentBlackEpsilon = 1e-10f;
constexpr float CentreEpsilon = 1e-5f;
// TextFly closes this fraction of the remaining way per second of tick, and fades as fast.
constexpr float FlyFollowRate = 10;
constexpr float FlyFadeRate = 10;

// The texts' look: Lato Black, white with the ink outline, over the units and rooms.
// World units: about half a figure's height, so a crit at its largest still sits over one figure.
constexpr float TextSize = 0.26f;
constexpr int TextSortingOrder = 500;
// World units of the templates' flight.
constexpr float FlySpread = 0.45f;
constexpr float FlyRise = 0.7f;

// The square root spreads points evenly over the disc's area; a plain random radius would crowd
// them at the centre. A value of 0.25 gives radius 0.5, and that inner disc holds a quarter of the
// area.
glm::vec2 RandomInUnitDisc() {
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    const float radius = std::sqrt(engine::Random::Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

void BuildText(engine::Node& root) {
    auto& text = root.Add<engine::TextMesh>();
    text.SetFont(engine::text::FontStyle::Title);
    text.SetSize(TextSize);
    text.SetPivot({0.5f, 0.5f});
    text.SetSortingOrder(TextSortingOrder);
}

} // namespace

// Opaque black has a sum of 1 and stays black, and transparent white has a sum of 3 and stays
// transparent. Only a colour with all four channels near zero is replaced.
glm::vec4 TextPopupBase::ApplyColorRule(glm::vec4 color) {
    const float squares = color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a;
    return squares < TransparentBlackEpsilon ? glm::vec4(1) : color;
}

void TextPopupBase::Awake() {
    if (!textMesh)
        if (auto* own = GetNode().Get<engine::TextMesh>()) textMesh = engine::Ref<engine::TextMesh>(*own);
}

// ---- damage numbers

void TextDamage::OnCreated() {
    // Called by hand so that textMesh is bound before its size is read. A repeated call changes
    // nothing, since Awake binds only while the reference is unset.
    Awake();
    // Recorded at creation because Setup may overwrite the mesh's size on any later use.
    if (auto* text = Text()) defaultFontSize = text->Size();
}

glm::vec3 TextDamage::BuildMoveVector(int horizontalFlySign) const {
    if (horizontalFlySign != 0) {
        // Only the sign counts, not its size. With a spread of 0.45 and a rise of 0.7, x falls
        // between 0.4425 and 0.6925 and y between 0.85 and 1.15, so a sided number always leaves
        // the centre.
        float x = RandomRange * 0.65f + engine::Random::Range(0.15f, 0.4f);
        if (horizontalFlySign < 0) x = -x;
        const float y = HeightFly + engine::Random::Range(0.15f, 0.45f);
        return {x, y, 0};
    }
    glm::vec2 direction = RandomInUnitDisc();
    const float length = glm::length(direction);
    // A point at the very centre has no direction and would divide by zero, so it becomes a
    // straight rise. Otherwise the absolute value below keeps the flight upward: (0.6, -0.8) with
    // spread 0.45 and rise 0.7 gives (0.27, 1.06).
    direction = length < CentreEpsilon ? glm::vec2(0) : direction / length;
    return {direction.x * RandomRange, HeightFly + std::abs(direction.y * RandomRange), 0};
}

void TextDamage::Setup(const std::string& text, glm::vec4 color, float fontSize, int horizontalFlySign) {
    // Zero scale hides the text until the first tick gives it a size, so it never flashes at the
    // scale of its last use.
    GetNode().SetLocalScale(glm::vec3(0));
    textColor = ApplyColorRule(color);
    if (auto* mesh = Text()) {
        mesh->SetText(text);
        mesh->SetSize(fontSize > 0 ? fontSize : defaultFontSize);
        mesh->SetColor(textColor);
    }
    initialPosition = GetNode().WorldPosition();
    targetPosition = initialPosition + BuildMoveVector(horizontalFlySign);
    elapsedTime = 0;
    SetIsRemove(false);
}

void TextDamage::OnTick(float tickTime) {
    elapsedTime += tickTime;
    float scale;
    if (elapsedTime < PopDuration) {
        // Fast at first, then slowing: with the default values, 0.1 s in leaves rest at 0.5 and
        // gives a scale of 1.5 * 0.875 = 1.3125.
        const float rest = 1 - elapsedTime / PopDuration;
        scale = MaxScale * (1 - rest * rest * rest);
    } else {
        const float span = LifeTime - PopDuration;
        // Shrinks evenly from MaxScale to 1 over the rest of the life; with the defaults, 0.6 s
        // gives 1.25. A pop as long as the life or longer leaves no span, and the scale goes
        // directly to 1.
        const float shrink = span > 0 ? std::clamp((elapsedTime - PopDuration) / span, 0.0f, 1.0f) : 1.0f;
        scale = MaxScale + (1 - MaxScale) * shrink;
    }
    GetNode().SetLocalScale(glm::vec3(scale));

    const float t = LifeTime > 0 ? elapsedTime / LifeTime : 1.0f;
    // The flight slows toward its end: at half the life, three quarters of the way is done.
    const float eased = std::clamp(1 - (1 - t) * (1 - t), 0.0f, 1.0f);
    GetNode().SetWorldPosition(initialPosition + (targetPosition - initialPosition) * eased);
    if (t > 0.5f)
        if (auto* mesh = Text()) {
            // Alpha is full through the first half and falls evenly in the second, so t = 0.75
            // gives 0.5.
            const float alpha = 1 - std::clamp((t - 0.5f) * 2, 0.0f, 1.0f);
            mesh->SetColor({textColor.r, textColor.g, textColor.b, alpha});
        }
    if (t >= 1) SetIsRemove(true);
}

// ---- drifting text

void TextFly::Setup(const std::string& text, glm::vec4 color) {
    GetNode().SetLocalScale(glm::vec3(1));
    textColor = ApplyColorRule(color);
    if (auto* mesh = Text()) {
        mesh->SetText(text);
        mesh->SetColor(textColor);
    }
    glm::vec2 direction = RandomInUnitDisc();
    const float length = glm::length(direction);
    direction = length < CentreEpsilon ? glm::vec2(0) : direction / length;
    moveVector = {direction.x * RandomRange, HeightFly + std::abs(direction.y * RandomRange), 0};
    TargetPosition = GetNode().WorldPosition() + moveVector;
    timeTick = Timer;
    SetIsRemove(false);
}

void TextFly::OnTick(float tickTime) {
    const glm::vec3 position = GetNode().WorldPosition();
    // Covers a share of what remains, so the text slows as it nears the target. A tick of 1/30 s
    // closes a third of the gap: 0.9 becomes 0.6, then 0.4. The clamp keeps a tick longer than 0.1
    // s from overshooting.
    GetNode().SetWorldPosition(position +
                               (TargetPosition - position) * std::clamp(tickTime * FlyFollowRate, 0.0f, 1.0f));
    timeTick -= tickTime;
    if (timeTick >= 0) return;
    auto* mesh = Text();
    // With no mesh there is no alpha to run out, so the text is removed as soon as its timer ends.
    if (!mesh) {
        SetIsRemove(true);
        return;
    }
    glm::vec4 color = mesh->Color();
    // Starts from the mesh's current alpha, so each tick continues the last one. At 1/30 s a third
    // goes per tick, and an opaque text is gone in about three.
    color.a -= tickTime * FlyFadeRate;
    mesh->SetColor(color);
    if (color.a <= 0) SetIsRemove(true);
}

// ---- templates

void RegisterTextPopupTemplates() {
    const std::string folder = PrefabManager::Folder;
    // The check lets this function be called again without registering a name twice.
    if (!engine::World::HasTemplate(folder + "TextDamage"))
        engine::World::RegisterTemplate(folder + "TextDamage", [](engine::Node& root) {
            root.SetName("TextDamage");
            BuildText(root);
            // Scaled to the figures (about 1.3 units tall): a number rises about half a figure over its target
            // and spreads no wider than the squad's line.
            auto& damage = root.Add<TextDamage>();
            damage.RandomRange = FlySpread;
            damage.HeightFly = FlyRise;
        });
    if (!engine::World::HasTemplate(folder + "TextFly"))
        engine::World::RegisterTemplate(folder + "TextFly", [](engine::Node& root) {
            root.SetName("TextFly");
            BuildText(root);
            auto& fly = root.Add<TextFly>();
            fly.Timer = 0.6f;
            fly.RandomRange = FlySpread;
            fly.HeightFly = FlyRise;
        });
}

} // namespace marlow
