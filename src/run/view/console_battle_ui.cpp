/*
 * Collects damage per source for the main player's squad and shows it in two ranked lists of
 * pooled row views. BeginBattle clears the meter and makes the first rows; RecordDamage adds to a
 * row and calls RefreshRows, which recomputes every bar, amount, share and rank and then lets
 * ApplyRowOrder slide the rows to their new places. Update refreshes again when the turn count
 * changes. Both lists read the same _rows vector, so pointers into it hold only until a row is
 * added or the meter is cleared. The last part builds the row template that the lists spawn.
 */
#include "run/view/console_battle_ui.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "battlebag/battle_bag_item_so.h"
#include "campaign/model/weapon_pool_system.h"
#include "combat/battle/battle_instance.h"
#include "combat/units/agent.h"
#include "combat/units/unit_base.h"
#include "combat/weapons/weapon.h"
#include "engine/anim/tween.h"
#include "engine/core/format.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "foundation/core/number_format.h"
#include "foundation/core/spawn.h"
#include "items/rarity_set_up.h"
#include "progression/profile/user_profile_module.h"
#include "run/game_play_manager.h"
#include "run/player_instance.h"
#include "telemetry/trackers/run_analytics_tracker.h"
#include "ui/kit/kit.h"
#include "ui/sprites/sprite_store_config.h"

namespace marlow {
namespace {

namespace tw = engine::tween;
using engine::Node;
using engine::ui::Image;
using engine::ui::RectTransform;

// ---- the row template's geometry (design units)
constexpr glm::vec2 RowSize{404, 52};
// The columns have to add up to the row's width: rank 0 to 60, icon frame 60 to 108, bar 116 to
// 312. The share is 86 wide and 6 from the right edge, so it starts at 404 - 6 - 86 = 312, just
// where the bar ends.
constexpr float RankWidth = 60;
constexpr float IconFrameSize = 48;
constexpr float IconSize = 38;
constexpr float BarLeft = 116;
constexpr glm::vec2 BarSize{196, 40};
constexpr float ShareWidth = 86;
// The rank pictures are drawn at this size, their rounded ends kept by the border.
constexpr glm::vec2 BarPictureSize{48, 30};
// Of the 48 by 30 picture the borders take 28 and 26, which leaves a middle of 20 by 4 to stretch.
constexpr glm::vec4 BarPictureBorder{14, 13, 14, 13};
constexpr glm::vec4 TrackBorder{18, 16, 18, 16};
constexpr glm::vec4 FrameBorder{14, 14, 14, 14};
// Icons are drawn at a size that stays sharp in their frame.
constexpr glm::vec2 IconPictureSize{96, 96};
// A row that moves less than this (squared distance) is not animated.
constexpr float MinMoveSquared = 0.01f;

// Alpha is left out of the comparison.
bool SameColor(const glm::vec4& a, const glm::vec4& b) {
    return std::fabs(a.r - b.r) <= 0.01f && std::fabs(a.g - b.g) <= 0.01f && std::fabs(a.b - b.b) <= 0.01f;
}

// Takes hue, saturation and value in 0..1. The hue times 6 picks one of six sectors, c is the
// spread between the strongest and weakest channel, x the channel in between, and m lifts all
// three to the wanted value. For (0.04, 0.55, 0.92): c = 0.506, hp = 0.24, x = 0.121, m = 0.414,
// giving about (0.92, 0.54, 0.41).
glm::vec4 Hsv(float h, float s, float v) {
    const float c = v * s;
    const float hp = h * 6;
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    glm::vec3 rgb{0};
    if (hp < 1)
        rgb = {c, x, 0};
    else if (hp < 2)
        rgb = {x, c, 0};
    else if (hp < 3)
        rgb = {0, c, x};
    else if (hp < 4)
        rgb = {0, x, c};
    else if (hp < 5)
        rgb = {x, 0, c};
    else
        rgb = {c, 0, x};
    const float m = v - c;
    return {rgb + glm::vec3(m), 1};
}

PlayerInstance* MainPlayer() {
    GamePlayManager* run = GamePlayManager::Instance();
    return run ? run->MainPlayer() : nullptr;
}

// The leader counts even when the unit list does not hold it, and a rescue NPC never counts, even
// when the list does.
bool InMainSquad(const UnitBase* unit, const PlayerInstance* main) {
    if (!unit || !main || unit->UnitType == UnitType::RescueNpc) return false;
    if (unit == main->Leader()) return true;
    for (const auto& member : main->ListUnits())
        if (member.Get() == unit) return true;
    return false;
}

// An empty path gives an empty region, which tests false; ResolveIcon relies on that to go on to
// its fallback.
engine::render::Region IconPicture(const std::string& path) {
    return path.empty() ? engine::render::Region{} : kit::Picture(path, IconPictureSize);
}

} // namespace

// ---- row view

void UI_DpsLog::Awake() { FindFillImage(); }

void UI_DpsLog::OnDisable() { KillValueTweens(false); }

// Called from several places because the fill may be needed before or after Awake. The start
// colour is recorded once only, so later changes to the image do not replace it.
void UI_DpsLog::FindFillImage() {
    if (!fillImage && dpsBar && dpsBar->FillRect)
        if (Image* image = dpsBar->FillRect->GetNode().Get<Image>()) fillImage = engine::Ref<Image>(*image);
    if (fillImage && !_fillColorRecorded) {
        _fillStartColor = fillImage->Color;
        _fillColorRecorded = true;
    }
}

// The ratio serves as both fill and share, and the amount starts at 0. Of the content only a "/t"
// ending matters: "0/t" shows as "0/t", while "250" would show as "0".
void UI_DpsLog::Setup(const engine::render::Region& icon, float ratio, const std::string& content, glm::vec4 fillColor,
                      bool useCustomFillColor, const BattleBagItemSO* iconItem) {
    SetRank(0);
    if (Image* image = iconWeapon.Get()) {
        image->Sprite = icon;
        // Without a picture the image is switched off instead of being drawn empty.
        image->SetEnabled(bool(icon));
        RectTransform* rect = &RectTransform::Of(image->GetNode());
        // Views come from a pool, so a pose left by an earlier item has to be reset when this row
        // has none.
        if (iconItem)
            iconItem->ApplyIconPresentation(rect);
        else
            BattleBagItemSO::ResetIconPresentation(rect);
    }
    SetFillColor(fillColor, useCustomFillColor);
    SetValues(ratio, 0, ratio, content.ends_with("/t") ? "/t" : "");
}

void UI_DpsLog::SetValues(float fillRatio, float amount, float shareRatio, std::string amountSuffix, bool animate,
                          float duration, engine::tween::Ease ease) {
    // Stored before any value is shown, since ShowAmount reads it at each step of the tween.
    _suffix = std::move(amountSuffix);
    const float fill = std::clamp(fillRatio, 0.0f, 1.0f);
    const float share = std::clamp(shareRatio, 0.0f, 1.0f);
    amount = std::max(0.0f, amount);
    // Written as a negated comparison so that a NaN duration also takes the immediate path.
    // Running tweens are killed first, or they would overwrite the values set here.
    if (!animate || !(duration > 0)) {
        KillValueTweens(false);
        if (dpsBar) dpsBar->SetValueWithoutNotify(fill);
        ShowAmount(amount);
        ShowShare(share);
        return;
    }
    // The bar's tween has the slider as its target, apart from the two text tweens, so
    // KillValueTweens has to kill both targets.
    if (engine::ui::Slider* slider = dpsBar.Get()) {
        tw::Kill(slider);
        tw::To([slider] { return slider->Value(); }, [slider](float v) { slider->SetValueWithoutNotify(v); }, fill,
               duration)
            .SetEase(ease)
            .SetTarget(slider)
            .SetLink(*slider);
    }
    // One kill covers amount and share, which have the same target. It must come before both are
    // created: a kill between them would drop the new amount tween.
    tw::Kill(this);
    // Starts from the amount now shown, not the last goal, so damage arriving in mid-tween carries
    // on without a jump.
    tw::To([this] { return _amount; }, [this](float v) { ShowAmount(v); }, amount, duration)
        .SetEase(ease)
        .SetTarget(this)
        .SetLink(*this);
    tw::To([this] { return _share; }, [this](float v) { ShowShare(v); }, share, duration)
        .SetEase(ease)
        .SetTarget(this)
        .SetLink(*this);
}

void UI_DpsLog::ShowAmount(float amount) {
    _amount = amount;
    if (textDps) textDps->SetText(AmountText(_amount, _suffix));
}

void UI_DpsLog::ShowShare(float share) {
    _share = share;
    if (textRatio) textRatio->SetText(ShareText(_share));
}

void UI_DpsLog::KillValueTweens(bool complete) {
    if (dpsBar) tw::Kill(dpsBar.Get(), complete);
    tw::Kill(this, complete);
}

// With no rank the bar keeps the picture it had; only the label changes.
void UI_DpsLog::SetRank(int rank) {
    _rank = rank;
    if (rank <= 0) {
        if (sdText) {
            sdText->SetText(std::string());
            sdText->GetNode().SetActive(false);
        }
        return;
    }
    if (sdText) {
        sdText->GetNode().SetActive(true);
        sdText->SetText(Ordinal(rank));
    }
    const std::string& picture = rank == 1   ? dpsBarSprite1sd
                                 : rank == 2 ? dpsBarSprite2sd
                                 : rank == 3 ? dpsBarSprite3sd
                                             : dpsBarSpriteOther;
    FindFillImage();
    if (fillImage && !picture.empty()) fillImage->Sprite = kit::Picture(picture, BarPictureSize, BarPictureBorder);
}

void UI_DpsLog::SetHumanPresentation(bool isHuman) {
    if (panelHuman) panelHuman->SetActive(isHuman);
}

void UI_DpsLog::SetPanelIconRarity(Rarity rarity) {
    Image* frame = panelIcon.Get();
    if (!frame) return;
    const std::string picture = RaritySetUp::GetRarityFrame(static_cast<int>(rarity) < 0 ? Rarity::Common : rarity);
    // Without a frame picture for the rarity, the frame keeps its present look.
    if (picture.empty()) return;
    frame->Sprite = kit::Picture(picture, RectTransform::Of(frame->GetNode()).Size(), FrameBorder);
    frame->Type = engine::ui::ImageType::Sliced;
    frame->PreserveAspect = false;
    frame->Color = kit::White;
}

void UI_DpsLog::SetFillColor(glm::vec4 colour, bool useCustom) {
    FindFillImage();
    // Only recorded: the rank pictures give the bar its look, and the icon tells the sources apart.
    _fillColor = useCustom ? colour : _fillStartColor;
}

// 11, 12 and 13 take "th" in every hundred, so the last two digits are tested first: 112 gives 12
// and "112th", while 21 falls through to its last digit and gives "21st".
std::string UI_DpsLog::Ordinal(int rank) {
    const int lastTwo = rank % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return fmt::format("{}th", rank);
    switch (rank % 10) {
    case 1:
        return fmt::format("{}st", rank);
    case 2:
        return fmt::format("{}nd", rank);
    case 3:
        return fmt::format("{}rd", rank);
    default:
        return fmt::format("{}th", rank);
    }
}

// Under the default rounding mode 2.5 shows as "2" and 3.5 as "4".
std::string UI_DpsLog::AmountText(float amount, const std::string& suffix) {
    return fmt::format("{}{}", static_cast<long long>(std::nearbyint(amount)), suffix);
}

std::string UI_DpsLog::ShareText(float share) {
    // One decimal at most, a tie rounded away from zero as every number the game writes.
    return engine::FormatValue(static_cast<double>(share) * 100.0, "0.#") + "%";
}

// ---- the meter

std::vector<glm::vec4> ConsoleBattleUI::DefaultFillColors() {
    return {{0.95f, 0.78f, 0.22f, 1}, {0.95f, 0.48f, 0.18f, 1}, {0.52f, 0.86f, 0.32f, 1}, {0.90f, 0.28f, 0.32f, 1},
            {0.28f, 0.72f, 0.55f, 1}, {0.72f, 0.48f, 0.92f, 1}, {0.82f, 0.62f, 0.38f, 1}, {0.92f, 0.32f, 0.68f, 1},
            {0.25f, 0.48f, 0.95f, 1}, {0.68f, 0.90f, 0.22f, 1}, {0.42f, 0.28f, 0.82f, 1}, {0.98f, 0.55f, 0.48f, 1}};
}

// Compares against the rows already in _rows, so the new row must not be among them yet. The
// squad's row takes its own colour without a search.
glm::vec4 ConsoleBattleUI::AssignUniqueFillColor(const std::string& typeKey) const {
    if (typeKey == PlayerSourceKey) return playerFillColor;
    for (const glm::vec4& color : fillColors) {
        const bool used =
            std::ranges::any_of(_rows, [&](const SourceRow& row) { return SameColor(row.FillColor, color); });
        if (!used) return color;
    }
    // With the palette used up, the hue steps by 0.17 for each weapon row and wraps at 1: the 13th
    // weapon row sees n = 12, and 2.04 wraps to a hue of 0.04.
    const auto n = std::ranges::count_if(_rows, [](const SourceRow& row) { return row.TypeKey != PlayerSourceKey; });
    return Hsv(std::fmod(static_cast<float>(n) * 0.17f, 1.0f), 0.55f, 0.92f);
}

// For type key "bow" at level 3 the ids tried are "bow_3", "bow_1" and "bow"; only then does the
// weapon's unit id get its turn. The first id found wins, so the order sets which picture is
// preferred. Levels below 1 count as 1.
const BattleBagItemSO* ConsoleBattleUI::ResolveWeaponItem(const std::string& typeKey, const Weapon* weapon) {
    const int level = weapon ? std::max(1, weapon->Level()) : 1;
    for (const std::string& id : {fmt::format("{}_{}", typeKey, level), typeKey + "_1", typeKey})
        if (const BattleBagItemSO* item = BattleBagItemSO::GetFromID(id)) return item;
    if (!weapon) return nullptr;
    const std::string& unitId = weapon->UnitID;
    for (const std::string& id : {fmt::format("{}_{}", unitId, level), unitId, unitId + "_1"})
        if (const BattleBagItemSO* item = BattleBagItemSO::GetFromID(id)) return item;
    return nullptr;
}

// Rows are made up front, so the squad and its weapons are listed with 0 before they deal any
// damage. _battle has to be set before the refresh at the end, which reads its turns.
void ConsoleBattleUI::BeginBattle(BattleInstance* battle) {
    Clear();
    _battle = battle;
    _tracking = true;
    _displayedTurnCount = -1;
    if (PlayerInstance* main = MainPlayer()) {
        std::vector<UnitBase*> units;
        for (const auto& unit : main->ListUnits())
            units.push_back(unit.Get());
        // A player without listed units still gets a row through the leader; the loop skips a null
        // one.
        if (units.empty()) units.push_back(main->Leader());
        for (UnitBase* unit : units) {
            if (!unit || unit->UnitType == UnitType::RescueNpc) continue;
            // Every unit that is not a weapon maps to the same "Player" key, so a squad of several
            // units makes one row, with the icon resolved from the first.
            GetOrCreateRow(unit);
            if (auto* agent = dynamic_cast<Agent*>(unit))
                for (const auto& weapon : agent->GetListWeapons())
                    if (weapon) GetOrCreateRow(weapon.Get());
        }
    }
    RefreshRows(false);
}

// The rows and their totals stay in the lists until the next Clear. With _battle null, GetTotalDps
// answers 0 and Update does nothing.
void ConsoleBattleUI::EndBattle() {
    _tracking = false;
    _battle = nullptr;
    _displayedTurnCount = -1;
    StopReorderAnimations();
}

void ConsoleBattleUI::RecordDamage(UnitBase* source, float damage) {
    // The negated comparison drops NaN as well as zero and negative damage, which would otherwise
    // spoil the row's total for good.
    if (!_tracking || !(damage > 0) || !source) return;
    auto* weapon = dynamic_cast<Weapon*>(source);
    // Damage of an equipment proxy is credited to its owner, so it lands in the squad's row and
    // the proxy gets none of its own.
    if (weapon && weapon->IsEquipmentProxy() && weapon->Owner()) {
        source = weapon->Owner();
        weapon = nullptr;
    }
    // A weapon is judged by its owner. One without an owner gives null here, which InMainSquad
    // refuses.
    const UnitBase* judged = weapon ? weapon->Owner() : source;
    if (!InMainSquad(judged, MainPlayer())) return;
    if (SourceRow* row = GetOrCreateRow(source)) {
        // The row pointer points into _rows; it stays good here because RefreshRows adds no rows.
        row->TotalDamage += damage;
        RefreshRows(true);
    }
}

// Slides and value tweens are stopped before the views are despawned, so that none goes on driving
// a view that has left the list.
void ConsoleBattleUI::Clear() {
    StopReorderAnimations();
    for (SourceRow& row : _rows)
        for (UI_DpsLog* view : {row.TotalRow.Get(), row.DpsRow.Get()})
            if (view) view->KillValueTweens(false);
    _rows.clear();
    for (Node* container : {totalDmgContainer.Get(), dpsDmgContainer.Get()}) {
        if (!container) continue;
        // The children are gathered first, because despawning while walking the container by index
        // could shift the children and skip some.
        std::vector<Node*> children;
        for (size_t i = 0; i < container->ChildCount(); ++i)
            children.push_back(&container->Child(i));
        for (Node* child : children)
            Despawn(child, true);
    }
    FitHeight();
}

// At least one turn, which avoids a division by zero and keeps an opening hit from being blown up:
// 300 damage after 0.5 turns reads 300 per turn, and after 3 turns 100.
float ConsoleBattleUI::ElapsedTurns() const { return _battle ? std::max(1.0f, _battle->ElapsedTurns) : 1.0f; }

float ConsoleBattleUI::GetTotalDps() const {
    if (!_battle) return 0;
    float total = 0;
    for (const SourceRow& row : _rows)
        total += row.TotalDamage;
    return total / ElapsedTurns();
}

// The pointers lead into _rows and must not be kept past the next added row or Clear. During a
// battle both orders agree, as all totals are divided by the same turns; without one every
// per-turn value is 0 and the keys alone decide.
std::vector<const ConsoleBattleUI::SourceRow*> ConsoleBattleUI::Ranked(bool perTurn) const {
    std::vector<const SourceRow*> order;
    for (const SourceRow& row : _rows)
        order.push_back(&row);
    const float turns = ElapsedTurns();
    auto value = [&](const SourceRow* row) {
        if (!perTurn) return row->TotalDamage;
        return row->TotalDamage > 0 && _battle ? row->TotalDamage / turns : 0.0f;
    };
    std::ranges::stable_sort(order, [&](const SourceRow* a, const SourceRow* b) {
        const float va = value(a), vb = value(b);
        if (va != vb) return va > vb;
        // Keys compare as text, so "Player" comes before any "Weapon:" key. A fixed tie order
        // keeps equal rows from swapping places between refreshes.
        return a->Key < b->Key;
    });
    return order;
}

UI_DpsLog* ConsoleBattleUI::SpawnRowView(Node* container) {
    if (!container) return nullptr;
    // At the list's own origin: the layout's next pass, or the reorder slide, takes it to its place from there.
    Node* node = PoolManager::Instance().Spawn(uiDpsLogPrefab, glm::vec3(0), NoRotation, container, true, true);
    UI_DpsLog* view = node ? node->Get<UI_DpsLog>() : nullptr;
    if (!view) return nullptr;
    node->SetLocalScale(glm::vec3(1));
    // The rectangle takes in the new position now, so that its anchored position already reads it.
    RectTransform::Of(*node).Apply();
    return view;
}

// A weapon's icon comes from its bag item, else from the first sprite found under its node; the
// squad's comes from playerIcon. TypeKey must be set before this call.
void ConsoleBattleUI::ResolveIcon(SourceRow& row, UnitBase* source) const {
    auto* weapon = dynamic_cast<Weapon*>(source);
    if (row.TypeKey != PlayerSourceKey) {
        const BattleBagItemSO* item = ResolveWeaponItem(row.TypeKey, weapon);
        if (item && !item->Icon().empty()) {
            row.Icon = IconPicture(item->Icon());
            row.IconItem = item;
        } else if (auto* sprite = source ? source->GetNode().GetInChildren<engine::SpriteRenderer>(true) : nullptr;
                   sprite && sprite->Sprite()) {
            row.Icon = sprite->Sprite();
        }
    } else if (!playerIcon.empty()) {
        row.Icon = IconPicture(playerIcon);
    }
    if (row.Icon) return;
    // The fallback picture is an avatar, so an item set above must not lend it its pose.
    row.IconItem = nullptr;
    const std::string avatar = source ? SpriteStoreConfig::GetAgentAvatarByKey(source->UnitID) : std::string();
    row.Icon = IconPicture(!avatar.empty() ? avatar : UserProfileModule::GetAvatarSprite());
}

void ConsoleBattleUI::ApplyPanelIconRarity(UI_DpsLog& view, const SourceRow& row) const {
    const bool human = row.TypeKey == PlayerSourceKey;
    view.SetHumanPresentation(human);
    view.SetPanelIconRarity(human ? Rarity::Common : RaritySetUp::FromTierLevel(row.Level));
}

// The key holds the weapon's instance id, so two weapons of one type get a row each while sharing
// a TypeKey. The returned pointer is valid only until another row is added.
ConsoleBattleUI::SourceRow* ConsoleBattleUI::GetOrCreateRow(UnitBase* source) {
    auto* weapon = dynamic_cast<Weapon*>(source);
    const std::string key = weapon ? fmt::format("Weapon:{}", weapon->InstanceId()) : std::string(PlayerSourceKey);
    for (SourceRow& row : _rows)
        if (row.Key == key) return &row;
    SourceRow row;
    row.Key = key;
    if (weapon) {
        // The type key falls back from the inventory id to the unit id and then to a fixed word,
        // so it is not left empty.
        const std::string inventoryId = WeaponInventoryIdHelper::ResolveInventoryId(weapon->UnitID);
        row.TypeKey = !inventoryId.empty()      ? inventoryId
                      : !weapon->UnitID.empty() ? weapon->UnitID
                                                : std::string("Weapon");
    } else {
        row.TypeKey = PlayerSourceKey;
    }
    // Icon and colour both depend on TypeKey. The row is pushed into _rows only at the end, after
    // the colour search has looked at the others.
    ResolveIcon(row, source);
    row.FillColor = AssignUniqueFillColor(row.TypeKey);
    row.Level = weapon ? weapon->Level() : 0;
    // A new row's views start at their list's origin and slide to their rank with the next refresh, as the others do.
    if (UI_DpsLog* total = SpawnRowView(totalDmgContainer.Get())) row.TotalRow = engine::Ref<UI_DpsLog>(*total);
    if (UI_DpsLog* dps = SpawnRowView(dpsDmgContainer.Get())) row.DpsRow = engine::Ref<UI_DpsLog>(*dps);
    if (UI_DpsLog* view = row.TotalRow.Get()) {
        view->Setup(row.Icon, 0, "0", row.FillColor, useTypeFillColors, row.IconItem);
        ApplyPanelIconRarity(*view, row);
    }
    if (UI_DpsLog* view = row.DpsRow.Get()) {
        view->Setup(row.Icon, 0, "0/t", row.FillColor, useTypeFillColors, row.IconItem);
        ApplyPanelIconRarity(*view, row);
    }
    _rows.push_back(std::move(row));
    FitHeight();
    return &_rows.back();
}

// Bars are measured against the top row and shares against the sum. With totals 300 and 100 the
// bars fill 1 and 0.33 and the shares read 75% and 25%; over 4 turns the second list shows 75/t
// and 25/t with the same bars and shares.
void ConsoleBattleUI::RefreshRows(bool allowTween) {
    // Without a configuration both tween flags are false, so the zero durations and OutQuad below
    // are mere placeholders.
    const ConsoleBattleDpsLogAnimConfig* config = AnimConfig.get();
    const bool tweenValues = allowTween && config && config->ShouldTweenValues();
    const bool tweenRank = allowTween && config && config->ShouldTweenRank();
    const float valueDuration = config ? config->ValueDuration() : 0;
    const float rankDuration = config ? config->RankDuration() : 0;
    const tw::Ease valueEase = config ? config->ValueEase() : tw::Ease::OutQuad;
    const tw::Ease rankEase = config ? config->RankEase() : tw::Ease::OutQuad;

    float total = 0;
    for (const SourceRow& row : _rows)
        total += row.TotalDamage;
    const auto byTotal = Ranked(false);
    const float top = byTotal.empty() ? 0 : byTotal.front()->TotalDamage;
    for (size_t i = 0; i < byTotal.size(); ++i) {
        UI_DpsLog* view = byTotal[i]->TotalRow.Get();
        if (!view) continue;
        const float damage = byTotal[i]->TotalDamage;
        // The tests for a top and a sum above 0 avoid dividing by zero while nobody has dealt
        // damage.
        view->SetValues(top > 0 ? damage / top : 0, damage, total > 0 ? damage / total : 0, "", tweenValues,
                        valueDuration, valueEase);
        view->SetFillColor(byTotal[i]->FillColor, useTypeFillColors);
        ApplyPanelIconRarity(*view, *byTotal[i]);
        view->SetRank(static_cast<int>(i) + 1);
    }
    ApplyRowOrder(totalDmgContainer.Get(), true, byTotal, tweenRank, rankDuration, rankEase);

    const float turns = ElapsedTurns();
    const float totalPerTurn = _battle ? total / turns : 0;
    const auto byTurn = Ranked(true);
    auto perTurn = [&](const SourceRow* row) { return row->TotalDamage > 0 && _battle ? row->TotalDamage / turns : 0; };
    const float topPerTurn = byTurn.empty() ? 0 : perTurn(byTurn.front());
    for (size_t i = 0; i < byTurn.size(); ++i) {
        UI_DpsLog* view = byTurn[i]->DpsRow.Get();
        if (!view) continue;
        const float value = perTurn(byTurn[i]);
        view->SetValues(topPerTurn > 0 ? value / topPerTurn : 0, value, totalPerTurn > 0 ? value / totalPerTurn : 0,
                        "/t", tweenValues, valueDuration, valueEase);
        view->SetFillColor(byTurn[i]->FillColor, useTypeFillColors);
        ApplyPanelIconRarity(*view, *byTurn[i]);
        view->SetRank(static_cast<int>(i) + 1);
    }
    ApplyRowOrder(dpsDmgContainer.Get(), false, byTurn, tweenRank, rankDuration, rankEase);

    if (textTotalDps) textTotalDps->SetText(Extensions_Number::FormatShortNumber(totalPerTurn) + "/t");
    RunAnalyticsTracker::OnBattleDpsUpdated(totalPerTurn);
    // Remembering the turn shown keeps Update from refreshing again until the count changes.
    _displayedTurnCount = _battle ? _battle->TurnCount : 0;
}

// Slides rows by noting where they are, letting the layout place them in the new order, noting
// where they end up, then putting them back and tweening across. The index in the views,
// _orderFrom and _orderTo must stay in step, so a missing view still takes an entry in each.
void ConsoleBattleUI::ApplyRowOrder(Node* container, bool useTotalRows, const std::vector<const SourceRow*>& order,
                                    bool animate, float duration, tw::Ease ease) {
    if (!container) return;
    auto* layout = container->Get<engine::ui::VerticalLayoutGroup>();
    const char* id = useTotalRows ? TotalOrderTweenId : DpsOrderTweenId;
    std::vector<RectTransform*> views;
    _orderFrom.clear();
    for (const SourceRow* row : order) {
        UI_DpsLog* view = useTotalRows ? row->TotalRow.Get() : row->DpsRow.Get();
        RectTransform* rect = view ? &RectTransform::Of(view->GetNode()) : nullptr;
        views.push_back(rect);
        // Read before the running slide is killed and the layout is back on, so a row caught
        // half-way starts its next slide from that spot.
        _orderFrom.push_back(rect ? rect->AnchoredPosition() : glm::vec2(0));
    }
    tw::KillById(id);
    // A slide in progress had switched the layout off; it has to be on again for the new order to
    // take effect.
    if (layout) layout->SetEnabled(true);
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i]) views[i]->GetNode().SetSiblingIndex(i);
    // Without animation the enabled layout places the rows by their sibling order.
    if (!animate || !(duration > 0)) return;

    // Forces the layout to run now, since the end positions are read right below.
    engine::ui::LayoutRebuilder::ForceRebuild(*container);
    _orderTo.clear();
    bool moved = false;
    for (size_t i = 0; i < views.size(); ++i) {
        _orderTo.push_back(views[i] ? views[i]->AnchoredPosition() : glm::vec2(0));
        const glm::vec2 d = _orderTo[i] - _orderFrom[i];
        // The distance is squared: the limit of 0.01 means a move of 0.1 units.
        if (views[i] && glm::dot(d, d) > MinMoveSquared) moved = true;
    }
    if (!moved) return;
    // Left on, the layout could put the rows back at their end positions during the slide.
    if (layout) layout->SetEnabled(false);
    tw::SequenceTween sequence = tw::Sequence();
    for (size_t i = 0; i < views.size(); ++i) {
        if (!views[i]) continue;
        // The rebuild has already moved the row to its goal, so it goes back to its start before
        // the tween begins.
        views[i]->SetAnchoredPosition(_orderFrom[i]);
        sequence.Join(tw::MoveAnchored(*views[i], _orderTo[i], duration).SetEase(ease));
    }
    engine::Ref<engine::ui::VerticalLayoutGroup> layoutRef =
        layout ? engine::Ref<engine::ui::VerticalLayoutGroup>(*layout) : engine::Ref<engine::ui::VerticalLayoutGroup>();
    // The layout takes over again once the slide ends. It is held by a Ref and tested, as it may
    // be gone by then. The id lets the next reorder or StopReorderAnimations find this sequence.
    sequence.SetId(id).SetLink(*this).OnComplete([layoutRef] {
        if (engine::ui::VerticalLayoutGroup* group = layoutRef.Get()) group->SetEnabled(true);
    });
}

void ConsoleBattleUI::StopReorderAnimations() {
    tw::KillById(TotalOrderTweenId);
    tw::KillById(DpsOrderTweenId);
    // A row stopped half-way goes back to its place in the list.
    for (Node* container : {totalDmgContainer.Get(), dpsDmgContainer.Get()})
        if (auto* layout = container ? container->Get<engine::ui::VerticalLayoutGroup>() : nullptr)
            layout->SetEnabled(true);
}

// The inner max keeps the clamp's upper bound from falling below its lower one. With a header of
// 60, a step of 56, 10 rows and a maximum of 6, the height is 60 + 6 * 56 = 396; an empty meter
// keeps room for one row.
void ConsoleBattleUI::FitHeight() {
    if (!(rowStep > 0)) return;
    const int shown = std::clamp(static_cast<int>(_rows.size()), 1, std::max(1, maxShownRows));
    auto& rect = RectTransform::Of(GetNode());
    rect.SetSizeDelta({rect.SizeDelta().x, headerHeight + static_cast<float>(shown) * rowStep});
}

// Damage per turn falls as turns pass even when nobody hits, so a new turn needs a refresh of its
// own.
void ConsoleBattleUI::Update() {
    if (_tracking && _battle && _battle->TurnCount != _displayedTurnCount) RefreshRows(true);
}

void ConsoleBattleUI::OnDisable() { StopReorderAnimations(); }

namespace {

// The size is the one the picture is drawn at, not the node's. Row images take no raycasts, so
// they do not catch input meant for what lies behind.
Image& AddImage(Node& node, std::string_view picture, glm::vec2 size, glm::vec4 border) {
    auto& image = node.Add<Image>();
    image.Sprite = kit::Picture(picture, size, border);
    image.Type = engine::ui::ImageType::Sliced;
    image.RaycastTarget = false;
    return image;
}

Node& Placed(Node& parent, const char* name, kit::At at, glm::vec2 size) {
    Node& node = parent.AddChild(name);
    at.Apply(RectTransform::Of(node), size);
    return node;
}

// Builds one row and hands its parts to the view's references. Children added later draw over
// earlier ones, so the strip comes first and the amount label is added after the bar's fill.
void BuildDpsLog(Node& root) {
    auto& rootRect = RectTransform::Of(root);
    rootRect.SetSizeDelta(RowSize);
    auto& view = root.Add<UI_DpsLog>();
    view.dpsBarSprite1sd = "ui/dps/bar_1st.svg";
    view.dpsBarSprite2sd = "ui/dps/bar_2nd.svg";
    view.dpsBarSprite3sd = "ui/dps/bar_3rd.svg";
    view.dpsBarSpriteOther = "ui/dps/bar_other.svg";

    // The squad's own row stands out on a lighter strip.
    Node& human = root.AddChild("PanelHuman");
    RectTransform::Of(human).Stretch();
    AddImage(human, "ui/dps/row_human.svg", {96, 52}, {24, 24, 24, 24});
    // Hidden until SetHumanPresentation shows it for the squad's row.
    human.SetActive(false);
    view.panelHuman = engine::Ref<Node>(human);

    auto& rank =
        kit::Label(root, "", {.at = kit::Left(4), .width = RankWidth - 4, .size = 28, .wrap = false, .heavy = true});
    rank.GetNode().SetName("Rank");
    view.sdText = engine::Ref<engine::ui::Label>(rank);

    Node& frame = Placed(root, "PanelIcon", kit::Left(RankWidth), {IconFrameSize, IconFrameSize});
    view.panelIcon =
        engine::Ref<Image>(AddImage(frame, "ui/frame_grey.svg", {IconFrameSize, IconFrameSize}, FrameBorder));
    Node& icon = Placed(frame, "Icon", kit::Centre(), {IconSize, IconSize});
    auto& iconImage = icon.Add<Image>();
    iconImage.PreserveAspect = true;
    iconImage.RaycastTarget = false;
    view.iconWeapon = engine::Ref<Image>(iconImage);

    Node& bar = Placed(root, "DpsBar", kit::Left(BarLeft), BarSize);
    AddImage(bar, kit::art::BarTrack, {64, 48}, TrackBorder);
    Node& area = bar.AddChild("FillArea");
    // The inset keeps the fill inside the track's outline.
    RectTransform::Of(area).Stretch(glm::vec4(kit::OutlineWidth));
    Node& fill = area.AddChild("Fill");
    RectTransform::Of(fill).Stretch();
    AddImage(fill, view.dpsBarSpriteOther, BarPictureSize, BarPictureBorder);
    auto& slider = bar.Add<engine::ui::Slider>();
    // This link also serves the view: its fillImage is not set here, and FindFillImage reaches the
    // picture through it.
    slider.FillRect = engine::Ref<RectTransform>(RectTransform::Of(fill));
    // The slider only displays a value, so the player must not be able to drag it.
    slider.SetInteractable(false);
    view.dpsBar = engine::Ref<engine::ui::Slider>(slider);
    auto& amount =
        kit::Label(bar, "0", {.at = kit::Centre(), .width = BarSize.x - 24, .size = 28, .wrap = false, .heavy = true});
    amount.GetNode().SetName("Amount");
    view.textDps = engine::Ref<engine::ui::Label>(amount);

    auto& share = kit::Label(root, "0%",
                             {.at = kit::Right(6),
                              .width = ShareWidth,
                              .size = 28,
                              .align = kit::Align::Right,
                              .wrap = false,
                              .heavy = true});
    share.GetNode().SetName("Share");
    view.textRatio = engine::Ref<engine::ui::Label>(share);
}

} // namespace

void RegisterConsoleBattleTemplates() {
    // Repeated calls do nothing. uiDpsLogPrefab defaults to this same path, so the template has to
    // be registered before the first row is spawned.
    if (engine::World::HasTemplate(UI_DpsLog::TemplatePath)) return;
    engine::World::RegisterTemplate(UI_DpsLog::TemplatePath, BuildDpsLog);
}

} // namespace marlow
