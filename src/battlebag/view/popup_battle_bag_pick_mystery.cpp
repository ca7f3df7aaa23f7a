// The mystery box in the loot pick popup: showing its bubble, opening it (free for the introduction, else for a
// ticket or a rewarded ad) and the reveal of its items: copies pop out of the opened box into a row in the middle,
// hold there, then fly one after another along an arc into their new rows, which show as their copies land.
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "battlebag/view/popup_battle_bag_pick.h"
#include "battlebag/view/ui_battle_bag_item_view.h"
#include "engine/anim/ease.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "foundation/sound/sound_manager.h"
#include "rooms/mysterybox/view/ui_mystery_box_bubble.h"
#include "ui/effects/collect_fly_fx_system.h"
#include "ui/popups/popup_message.h"
#include "ui/widgets/mw_module_bridge.h"

namespace marlow {

namespace {

using engine::tween::Ease;
using engine::ui::RectTransform;
namespace tween = engine::tween;

constexpr const char* RevealLayerName = "MysteryBoxRevealLayer";
// The copies start this small at the box.
constexpr float RevealStartScale = 0.2f;
// The centre row may take this share of the layer's width before it shrinks.
constexpr float RevealRowWidthShare = 0.9f;
constexpr float OpenedBoxGhostEndScale = 0.8f;

// Items are compared position by position, so the same items in another order make a different
// offer. The opening steps use this to notice that the bubble's offer changed during an ad or an
// animation.
bool SameOffer(const MysteryBoxOffer& a, const MysteryBoxOffer& b) {
    if (a.IsIntro != b.IsIntro || a.Items.size() != b.Items.size()) return false;
    for (size_t i = 0; i < a.Items.size(); ++i)
        if (a.Items[i] != b.Items[i]) return false;
    return true;
}

glm::vec3 RectCenterWorld(RectTransform& rect) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre even if the rectangle
    // is rotated or its pivot is off centre.
    const auto corners = rect.WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace

// ---- the bubble

void PopupBattleBagPick::ShowMysteryBox(const MysteryBoxOffer& offer) {
    UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get();
    if (!bubble) {
        engine::Log::Warning("[BattleBag] PopupBattleBagPick: mysteryBoxBubble is not assigned.");
        return;
    }
    if (offer.Items.empty()) return;
    bubble->Show(offer, [this] { OnMysteryBoxClicked(); });
    if (!offer.IsIntro) AdsTracker::SendShow(AdsTracker::MysteryBox);
    // The layout follows Show because the bubble takes part in the row's width only while it is
    // active. Without a grid the rebuild is left out.
    if (gridView && gridView->Grid()) RebuildPickListHorizontalLayout();
}

void PopupBattleBagPick::HideMysteryBox() {
    StopMysteryReveal();
    if (UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get(); bubble && bubble->GetNode().ActiveSelf()) bubble->Hide();
}

// No value means that no bubble stands in the row, while 0 means one whose width is not known:
// MeasurePickListChildren counts the second as a child and not the first.
std::optional<float> PopupBattleBagPick::MysteryBoxBubbleRowWidth() const {
    const UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get();
    if (!bubble || !bubble->IsActive()) return std::nullopt;
    // Its preferred width, or its rectangle's while the layout has none for it yet.
    const float preferred = engine::ui::LayoutSizes::Preferred(bubble->GetNode(), 0);
    if (preferred > 1) return preferred;
    const auto* rect = bubble->GetNode().Get<RectTransform>();
    return rect ? rect->Size().x : 0.0f;
}

void PopupBattleBagPick::OnMysteryBoxClicked() {
    MWModuleBridge::PlayClickSound();
    UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get();
    if (!bubble || !bubble->IsActive()) return;
    // The offer is copied because the bubble may hold another one by the time an ad ends.
    // OpenMysteryBox compares the copy with what is shown then.
    const MysteryBoxOffer offer = *bubble->Offer();
    if (offer.IsIntro) {
        OpenMysteryBox(offer);
        return;
    }
    engine::Ref<PopupBattleBagPick> self(*this);
    TryConsumeRewardedForBag(
        std::string(AdsTracker::MysteryBox),
        [self, offer] {
            if (self) self->OpenMysteryBox(offer);
        },
        // Not ready takes the fail path too, which says so once.
        [] { PopupMessage::ShowAdsNotReady(); }, nullptr);
}

void PopupBattleBagPick::OpenMysteryBox(const MysteryBoxOffer& offer) {
    UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get();
    // The box opens only if the bubble still holds the offer that was tapped. OnMysteryBoxOpened
    // repeats the test, since the opening animation leaves time for another change.
    if (!bubble || !bubble->Offer() || !SameOffer(*bubble->Offer(), offer)) return;
    engine::Log::Info("{}",
                      engine::Format("[MysteryBox] opened intro={0} items={1}", offer.IsIntro, offer.Items.size()));
    engine::Ref<PopupBattleBagPick> self(*this);
    bubble->PlayOpenAndHide([self, offer] {
        if (self) self->OnMysteryBoxOpened(offer);
    });
}

void PopupBattleBagPick::OnMysteryBoxOpened(const MysteryBoxOffer& offer) {
    UI_MysteryBoxBubble* bubble = mysteryBoxBubble.Get();
    if (!bubble || !bubble->Offer() || !SameOffer(*bubble->Offer(), offer)) return;
    // The place and the picture are fetched while the bubble is still showing; the copies start
    // from this point after it is hidden.
    const glm::vec3 origin = bubble->VisualWorldCenter();
    engine::Node* boxPicture = bubble->boxVisual.Get();
    bubble->Hide();
    // This call begins by stopping an earlier reveal, which also destroys box ghosts. The ghost is
    // therefore made afterwards, as one made before would vanish at once.
    AppendMysteryBoxItems(offer.Items, origin);
    if (boxPicture)
        if (RectTransform* layer = EnsureMysteryRevealLayer())
            FadeOutOpenedBoxGhost(UI_CollectFlyFXSystem::CreateGhost(*boxPicture, *layer));
}

// ---- appending and the reveal

void PopupBattleBagPick::AppendMysteryBoxItems(const std::vector<BattleBagItemRef>& items, glm::vec3 originWorld) {
    if (items.empty()) return;
    StopMysteryReveal();
    // Rows from this index on are the new ones: with 4 rows present and 3 items restored, rows 4
    // to 6 get entries. The reveal stopped just above has emptied the entry list, so it holds no
    // older rows.
    const size_t before = _spawnedPickRows.size();
    for (const BattleBagItemRef& item : items)
        RestoreOnePickOfferRow(item);
    for (size_t i = before; i < _spawnedPickRows.size(); ++i) {
        PickRow* row = _spawnedPickRows[i].Get();
        UI_BattleBagItemView* view = RowItemView(row);
        if (!row || !view || !view->IsPickListOffer()) continue;
        auto entry = std::make_shared<MysteryRevealEntry>();
        entry->Row = engine::Ref<PickRow>(*row);
        entry->View = engine::Ref<UI_BattleBagItemView>(*view);
        entry->Group =
            engine::Ref<engine::ui::CanvasGroup>(UI_CollectFlyFXSystem::GetOrAddCanvasGroup(view->GetNode()));
        // The row is made transparent and not deactivated. An active row keeps its place in the
        // layout, which gives the copy a point to land on, and IsMysteryRevealTargetAlive accepts
        // active rows only.
        SetMysteryRevealRowHidden(*entry, true);
        _mysteryRevealEntries.push_back(std::move(entry));
    }
    ResetCloseConfirmState();
    RefreshCoins();
    if (!_mysteryRevealEntries.empty()) _mysteryRevealRoutine = StartRoutine(CoMysteryReveal(originWorld));
}

engine::Routine PopupBattleBagPick::CoMysteryReveal(glm::vec3 originWorld) {
    RectTransform* layer = EnsureMysteryRevealLayer();
    // The new rows are laid out by the next frame.
    co_await engine::NextFrame{};
    if (!layer) layer = EnsureMysteryRevealLayer();
    if (!layer) {
        // Without a layer there is nothing to draw copies on, so the entries land at once and
        // their rows show without a flight.
        for (auto& entry : _mysteryRevealEntries)
            LandMysteryRevealEntry(*entry);
        _mysteryRevealEntries.clear();
        co_return;
    }
    if (pickListRoot) engine::ui::LayoutRebuilder::ForceRebuild(pickListRoot->GetNode());
    // The copies are children of the layer, so the box's world position is converted into the
    // layer's coordinates.
    const glm::vec3 origin = layer->GetNode().InverseTransformPoint(originWorld);

    std::vector<float> widths;
    float total = 0;
    int withWidth = 0;
    // widths runs parallel to the entries: one without a copy still adds a 0, so that index i
    // means the same entry in the placing loop below.
    for (auto& entry : _mysteryRevealEntries) {
        UI_BattleBagItemView* view = entry->View.Get();
        RectTransform* source = view ? view->ItemStackRect() : nullptr;
        engine::Node* fake = source ? UI_CollectFlyFXSystem::CreateGhost(source->GetNode(), *layer) : nullptr;
        if (!fake) {
            widths.push_back(0);
            continue;
        }
        fake->SetActive(true);
        entry->Fake = engine::Ref<engine::Node>(*fake);
        entry->FakeBaseScale = fake->LocalScale();
        fake->SetLocalPosition({origin.x, origin.y, 0});
        fake->SetLocalScale(entry->FakeBaseScale * RevealStartScale);
        const float width =
            RectTransform::Of(*fake).Size().x * std::fabs(entry->FakeBaseScale.x) * mysteryRevealCenterScale;
        widths.push_back(width);
        total += width;
        if (width > 0) ++withWidth;
    }
    total += mysteryRevealCenterSpacing * static_cast<float>(std::max(withWidth - 1, 0));
    const float layerWidth = layer->Size().x;
    // The gaps shrink along with the copies. Three copies of 100 with a spacing of 20 need 340; a
    // layer of 300 allows 270, so fit is 270 / 340, about 0.79. In a layer of 600 the limit is 540
    // and fit stays 1. The 0.01 test keeps a total near zero out of the division.
    const float fit =
        total > RevealRowWidthShare * layerWidth && total > 0.01f ? RevealRowWidthShare * layerWidth / total : 1.0f;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundFX(SoundFXID::SOUND_FX_ChestRewardReveal);

    const engine::ui::Rect bounds = layer->LocalRect();
    const float centreX = bounds.Centre().x;
    const float rowY = bounds.Centre().y + mysteryRevealCenterOffsetY;
    // x is the left edge of the next copy, and a copy is placed by its centre, half its width
    // further on. With a centre of 0, a fit of 1 and three copies of 100 spaced by 20, x starts at
    // -170 and the copies stand at -120, 0 and 120.
    float x = centreX - total * fit * 0.5f;
    int copies = 0;
    for (size_t i = 0; i < _mysteryRevealEntries.size(); ++i) {
        MysteryRevealEntry& entry = *_mysteryRevealEntries[i];
        engine::Node* fake = entry.Fake.Get();
        if (!fake) continue;
        const float width = widths[i];
        // Join makes the scaling run together with the move, after the interval. The first copy
        // starts at once and later ones wait one stagger more than the copy before them.
        auto seq = tween::Sequence();
        seq.AppendInterval(mysteryRevealPopStagger * static_cast<float>(copies));
        seq.Append(tween::MoveLocal(*fake, {x + fit * width * 0.5f, rowY, 0}, mysteryRevealPopDuration)
                       .SetEase(Ease::OutCubic));
        seq.Join(tween::Scale(*fake, entry.FakeBaseScale * fit * mysteryRevealCenterScale, mysteryRevealPopDuration)
                     .SetEase(Ease::OutBack));
        seq.RealTime();
        entry.Tween = seq;
        x += fit * width + fit * mysteryRevealCenterSpacing;
        ++copies;
    }
    // Lasts until the last copy has popped out, plus the hold. With a hold of 1, a pop of 0.3, a
    // stagger of 0.1 and three copies it is 1.5 seconds: the last pop runs from 0.2 to 0.5 and the
    // row then rests for 1.
    co_await engine::RealSeconds(mysteryRevealHoldDuration + mysteryRevealPopDuration +
                                 mysteryRevealPopStagger * static_cast<float>(std::max(copies - 1, 0)));
    // The loop below waits between flights, so it walks its own list of shared entries and does
    // not depend on the member staying unchanged.
    const auto entries = _mysteryRevealEntries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]->Fake) {
            LandMysteryRevealEntry(*entries[i]);
            continue;
        }
        StartMysteryRevealFly(entries[i], _mysteryRevealLayer.Get());
        // There is no wait after the last copy, and a stagger of 0 starts the flights together.
        if (i + 1 < entries.size() && mysteryRevealFlyStagger > 0)
            co_await engine::RealSeconds(mysteryRevealFlyStagger);
    }
    // Flights report their end through Landed. The entries stay in the member until then, so that
    // StopMysteryReveal can still find and undo those in the air.
    co_await engine::Until([this] { return AllMysteryRevealEntriesLanded(); });
    _mysteryRevealEntries.clear();
    _mysteryRevealScrollTween = {};
    _mysteryRevealRoutine = {};
}

void PopupBattleBagPick::StartMysteryRevealFly(const std::shared_ptr<MysteryRevealEntry>& entry, RectTransform* layer) {
    // The pop drives the position and scale of the same node, so it is killed before the flight
    // takes over. The list scrolls towards the row during the flight and for the same length of
    // time.
    entry->Tween.Kill();
    if (PickRow* row = entry->Row.Get()) ScrollPickListToShowRow(row, mysteryRevealFlyDuration);
    engine::Node* fake = entry->Fake.Get();
    if (!fake || !layer) {
        LandMysteryRevealEntry(*entry);
        return;
    }
    const glm::vec3 startPos = fake->LocalPosition();
    const glm::vec3 startScale = fake->LocalScale();
    const glm::vec2 startSize = RectTransform::Of(*fake).SizeDelta();
    engine::Ref<RectTransform> layerRef(*layer);
    engine::Ref<PopupBattleBagPick> self(*this);
    // The entry holds the tween and the tween holds its callbacks, so a shared pointer in them
    // would keep both alive in a ring. A weak one lets the entry go when the reveal drops it.
    std::weak_ptr<MysteryRevealEntry> weak = entry;
    entry->Tween =
        tween::To<float>(
            [] { return 0.0f; },
            [self, weak, layerRef, startPos, startScale, startSize](float t) {
                auto e = weak.lock();
                if (!self || !e || !layerRef || !self->IsMysteryRevealTargetAlive(*e)) return;
                engine::Node* copy = e->Fake.Get();
                UI_BattleBagItemView* view = e->View.Get();
                RectTransform* picture = view ? view->ItemStackRect() : nullptr;
                if (!copy || !picture) return;
                // The end point is worked out again at each step because the row moves while the
                // list scrolls. A point taken at the start would miss it.
                const glm::vec3 end = layerRef->GetNode().InverseTransformPoint(RectCenterWorld(*picture));
                // A straight line with an arc on top: 4 * height * t * (1 - t) is 0 at both ends
                // and equals the height half way. With a height of 100 it adds 75 at t = 0.25 and
                // 100 at t = 0.5.
                copy->SetLocalPosition(
                    {startPos.x + (end.x - startPos.x) * t,
                     startPos.y + (end.y - startPos.y) * t + (1 - t) * self->mysteryRevealArcHeight * 4 * t, 0});
                const engine::Node* parent = picture->GetNode().Parent();
                const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1);
                const glm::vec3 layerScale = layerRef->GetNode().LossyScale();
                // Copy and picture have different parents, so the scale of the picture's parent is
                // expressed in the layer's units: 0.8 over a layer scale of 0.4 makes the copy end
                // at 2. The lower bound keeps a layer scaled to zero out of the division.
                const glm::vec2 target{parentScale.x / std::max(layerScale.x, 1e-6f),
                                       parentScale.y / std::max(layerScale.y, 1e-6f)};
                copy->SetLocalScale({startScale.x + (target.x - startScale.x) * t,
                                     startScale.y + (target.y - startScale.y) * t,
                                     startScale.z + (1 - startScale.z) * t});
                RectTransform::Of(*copy).SetSizeDelta(startSize + (picture->Size() - startSize) * t);
            },
            1.0f, mysteryRevealFlyDuration)
            .SetEase(Ease::InQuad)
            .SetLink(*fake)
            .OnComplete([self, weak] {
                if (auto e = weak.lock(); self && e) self->LandMysteryRevealEntry(*e);
            })
            .RealTime();
}

void PopupBattleBagPick::LandMysteryRevealEntry(MysteryRevealEntry& entry) {
    // Landing can be asked for by a finished flight or by the paths that have no copy or no layer,
    // and a second call does nothing. Landed is set before the target is tested, so an entry whose
    // row has gone does not hold up CoMysteryReveal.
    if (entry.Landed) return;
    entry.Tween = {};
    entry.Landed = true;
    DestroyMysteryRevealFake(entry);
    if (!IsMysteryRevealTargetAlive(entry)) return;
    SetMysteryRevealRowHidden(entry, false);
    if (UI_BattleBagItemView* view = entry.View.Get()) view->PlayPreviewMergeEffect();
}

void PopupBattleBagPick::ScrollPickListToShowRow(PickRow* row, float duration) {
    engine::ui::ScrollView* scroll = pickListScrollRect.Get();
    if (!row || !_pickListAllowsScroll || !scroll) return;
    RectTransform* content = scroll->Content ? scroll->Content.Get() : pickListRoot.Get();
    RectTransform* viewport = ResolvePickListViewport();
    auto* rowRect = row->Get<RectTransform>();
    if (!content || !viewport || !rowRect) return;
    const float v = viewport->Size().x;
    const float c = content->Size().x;
    // Content that exceeds the window by no more than 1 counts as fitting, which also keeps the
    // divisor below away from 0. A row already in view causes no movement.
    if (c - v <= 1 || IsRowHorizontallyInside(rowRect, viewport)) return;
    const glm::vec3 centre = content->GetNode().InverseTransformPoint(RectCenterWorld(*rowRect));
    const float left = content->LocalRect().Min.x;
    // Aims at bringing the row's centre to the middle of the window. With a window of 300, content
    // of 900 and a centre 600 from the left edge, the target is (600 - 150) / 600 = 0.75. Rows
    // near an end are clamped: a centre at 100 gives 0.
    const float target = std::clamp((centre.x - left - v * 0.5f) / (c - v), 0.0f, 1.0f);
    scroll->StopMovement();
    // Flights start one after another, so a scroll for an earlier row may still be running. Two
    // tweens on one position would pull against each other.
    _mysteryRevealScrollTween.Kill();
    engine::Ref<engine::ui::ScrollView> scrollRef(*scroll);
    _mysteryRevealScrollTween =
        tween::To<float>([scrollRef] { return scrollRef ? scrollRef->HorizontalNormalizedPosition() : 0.0f; },
                         [scrollRef](float value) {
                             if (scrollRef) scrollRef->SetHorizontalNormalizedPosition(value);
                         },
                         target, duration)
            .SetEase(Ease::InOutCubic)
            .SetLink(*scroll)
            .RealTime();
}

RectTransform* PopupBattleBagPick::EnsureMysteryRevealLayer() {
    if (!_mysteryRevealLayer)
        _mysteryRevealLayer =
            engine::Ref<RectTransform>(UI_CollectFlyFXSystem::CreateLayer(GetNode(), RevealLayerName));
    // The layer is moved behind its siblings in order at each call, so that it is drawn over parts
    // of the popup added since it was made.
    RectTransform* layer = _mysteryRevealLayer.Get();
    if (layer) layer->GetNode().SetAsLastSibling();
    return layer;
}

void PopupBattleBagPick::FadeOutOpenedBoxGhost(engine::Node* ghost) {
    if (!ghost) return;
    ghost->SetActive(true);
    // The item copies share this layer, and being first puts the fading box beneath them.
    ghost->SetAsFirstSibling();
    _mysteryRevealBoxGhosts.emplace_back(*ghost);
    auto& group = UI_CollectFlyFXSystem::GetOrAddCanvasGroup(*ghost);
    group.SetAlpha(1);
    engine::Ref<engine::Node> ghostRef(*ghost);
    engine::Ref<PopupBattleBagPick> self(*this);
    auto seq = tween::Sequence();
    seq.AppendInterval(mysteryRevealBoxLinger);
    seq.Append(tween::Fade(group, 0, mysteryRevealBoxFadeDuration).SetEase(Ease::InQuad));
    seq.Join(tween::Scale(*ghost, ghost->LocalScale() * OpenedBoxGhostEndScale, mysteryRevealBoxFadeDuration)
                 .SetEase(Ease::InBack));
    // The reference leaves the list before the node is destroyed, so that
    // DestroyMysteryRevealBoxGhosts does not meet a finished ghost. Popup and ghost may each be
    // gone by now and are tested separately.
    seq.AppendCallback([self, ghostRef] {
        if (self) std::erase_if(self->_mysteryRevealBoxGhosts, [&](const auto& ref) { return ref == ghostRef; });
        if (ghostRef) ghostRef->Destroy();
    });
    seq.RealTime();
}

void PopupBattleBagPick::DestroyMysteryRevealBoxGhosts() {
    for (auto& ghost : _mysteryRevealBoxGhosts)
        if (engine::Node* node = ghost.Get()) {
            tween::Kill(node);
            node->Destroy();
        }
    _mysteryRevealBoxGhosts.clear();
}

void PopupBattleBagPick::SetMysteryRevealRowHidden(MysteryRevealEntry& entry, bool hidden) {
    engine::ui::CanvasGroup* group = entry.Group.Get();
    if (!group) return;
    // Touch handling changes together with the alpha, as a transparent row would otherwise still
    // take taps.
    group->SetAlpha(hidden ? 0.0f : 1.0f);
    group->SetBlocksRaycasts(!hidden);
    group->SetInteractable(!hidden);
}

void PopupBattleBagPick::DestroyMysteryRevealFake(MysteryRevealEntry& entry) {
    if (engine::Node* fake = entry.Fake.Get()) {
        tween::Kill(fake);
        fake->Destroy();
    }
    entry.Fake = {};
}

bool PopupBattleBagPick::IsMysteryRevealTargetAlive(const MysteryRevealEntry& entry) const {
    const PickRow* row = entry.Row.Get();
    const UI_BattleBagItemView* view = entry.View.Get();
    if (!row || !view || !row->ActiveSelf() || !view->IsPickListOffer()) return false;
    // An active row is not enough: it must also still belong to the popup's current rows, or a
    // copy would fly to a row that the list has given up.
    return std::any_of(_spawnedPickRows.begin(), _spawnedPickRows.end(),
                       [row](const auto& ref) { return ref.Get() == row; });
}

bool PopupBattleBagPick::AllMysteryRevealEntriesLanded() const {
    return std::all_of(_mysteryRevealEntries.begin(), _mysteryRevealEntries.end(),
                       [](const auto& entry) { return entry->Landed; });
}

void PopupBattleBagPick::StopMysteryReveal() {
    // The routine is stopped first so that it cannot start another flight while the copies are
    // being removed. Calling this with no reveal running finds empty handles and lists.
    _mysteryRevealRoutine.Stop();
    _mysteryRevealRoutine = {};
    _mysteryRevealScrollTween.Kill();
    _mysteryRevealScrollTween = {};
    DestroyMysteryRevealBoxGhosts();
    for (auto& entry : _mysteryRevealEntries) {
        entry->Tween.Kill();
        DestroyMysteryRevealFake(*entry);
        // Rows still waiting for their copy are shown at once and without the merge effect, so an
        // interrupted reveal leaves no offer invisible. Setting Landed makes a late landing call
        // for the entry do nothing.
        if (!entry->Landed) SetMysteryRevealRowHidden(*entry, false);
        entry->Landed = true;
    }
    _mysteryRevealEntries.clear();
}

} // namespace marlow
