// The daily reward library's own screens: the popup with the cycle's day cells and the countdown, the optional claim
// popup with a normal and an ad claim, the day cells, the reward cells, and the entry button. Templates place them
// and fill their layout roles; the code only reads them, and skips any role left empty.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dailylibs/dailyreward/daily_reward_types.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Label;
class Image;
} // namespace engine::ui

namespace MW::DailyRewards {

class DailyRewardService;

// Base of both popups.
class DailyRewardPopupBase : public engine::Component {
public:
    // A modal popup ignores the back action.
    bool isModal = false;
    bool addToBackStack = true;
    // Closing destroys the popup; when false it is only hidden.
    bool hideIsDestroy = true;
    // On enable, every button inside loses the click handlers added at run time.
    bool IsRemoveAllListeners = true;
    engine::Event<DailyRewardPopupBase&> OnClosed;

    virtual void OnBackBtnClick();
    virtual void Close();
    virtual void OnCleanUp() {}

protected:
    void OnEnable() override;
};

// One row of the popup's frame table.
struct RewardFrameSprite {
    std::string Key;
    std::string Sprite; // a picture path
};

class DailyRewardItemUI : public engine::Component {
public:
    static constexpr const char* KEY_DAY = "POP_DAILY_DAY";

    int DayId = 0;
    engine::Ref<engine::ui::Label> TextDay;
    engine::Ref<engine::Node> RewardView;
    engine::Ref<engine::ui::Button> BtnClickClaim;
    engine::Ref<engine::Node> ContainerClaimed;
    engine::Ref<engine::Node> EffectView;
    engine::Ref<engine::Node> NotiClaim;
    const ItemDailyRewardSpecialData* CurrentData = nullptr;

    void InitLoadData(int dayId, const ItemDailyRewardSpecialData* data);
    void OnActiveClaimed(bool claimed);
    void OnActiveEffect(bool active);
    void OnClick();
};

// The cell of the last day, with up to three rewards.
class DailyRewardItemUISpecial : public engine::Component {
public:
    int DayId = 0;
    engine::Ref<engine::ui::Label> TextDay;
    engine::Ref<engine::Node> RewardView1;
    engine::Ref<engine::Node> RewardView2;
    engine::Ref<engine::Node> RewardViewChest;
    engine::Ref<engine::ui::Button> BtnClickClaim;
    engine::Ref<engine::Node> ContainerClaimed;
    engine::Ref<engine::Node> EffectView;
    engine::Ref<engine::Node> NotiClaim;
    const std::vector<ItemDailyRewardSpecialData>* CurrentRewards = nullptr;

    void InitLoadData(int dayId, const std::vector<ItemDailyRewardSpecialData>* items);
    void CreateListRewardItem(const std::vector<ItemDailyRewardSpecialData>* items);
    void OnActiveClaimed(bool claimed);
    void OnActiveEffect(bool active);
    void OnClick();
};

// A reward view the library can fill itself (offered to hosts' binders).
class RewardItemDailyUI : public engine::Component {
public:
    engine::Ref<engine::ui::Image> ImageFrame;
    engine::Ref<engine::ui::Image> ImageIcon;
    engine::Ref<engine::ui::Label> TextValue;
    const ItemDailyRewardSpecialData* CurrentData = nullptr;

    void InitLoadItemRewardView(const ItemDailyRewardSpecialData* data);
    void SetFrame(const std::string& sprite);
};

class PopupDailyReward : public DailyRewardPopupBase {
public:
    static constexpr const char* KEY_TITLE = "POPUP_DAILYREWARDS_TITLE";
    static constexpr const char* KEY_DESC = "POPUP_DAILYREWARDS_DES";
    // Seconds between countdown refreshes.
    static constexpr float TimerInterval = 0.25f;

    // The popup currently enabled.
    static PopupDailyReward* Instance() { return instance_.Get(); }

    std::vector<engine::Ref<DailyRewardItemUI>> DailyRewardItemUIs;
    engine::Ref<DailyRewardItemUISpecial> DailyRewardItemUISpecial_;
    engine::Ref<engine::ui::Button> BtnClose;
    engine::Ref<engine::ui::Button> BtnCloseBackGround;
    engine::Ref<engine::ui::Label> TextNextTimeCurrentShow;
    engine::Ref<engine::Node> ViewTimerContainer;
    engine::Ref<engine::ui::Label> TextTitle;
    engine::Ref<engine::Node> ViewTextDesContainer;
    engine::Ref<engine::ui::Label> TextDes;
    std::vector<RewardFrameSprite> RewardFrames;

    // True while no day cell is highlighted as claimable.
    bool IsUpdateNextTime = true;
    int SpecialDayId() const { return config_ ? config_->DayCount() : 7; }
    int CountClaimed() const { return countClaimed_; }
    int IdCanClaim() const { return idCanClaim_; }

    void InitLoad(std::shared_ptr<DailyRewardConfigs> config, int countClaimed, int idCanClaim);
    void UpdateDataUI(int countClaimed, int idCanClaim);
    void RefreshTexts();
    void CreateView();
    void UpdateDataToView();
    std::string GetRewardFrame(const ItemDailyRewardSpecialData* data);
    std::string GetRewardFrame(const std::string& key);
    void UpdateNextTime(const std::string& timeContent);
    void HandleChangeStatusUpdateTimer(bool isReadyToClaim);
    void HandleStateChanged();
    void OnClickClose();
    void Unsubscribe();
    void OnCleanUp() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    static engine::Ref<PopupDailyReward> instance_;
    std::shared_ptr<DailyRewardConfigs> config_;
    int countClaimed_ = 0;
    int idCanClaim_ = -1;
    bool viewBuilt_ = false;
    float timer_ = 0;
    bool subscribed_ = false;
    engine::ListenerToken languageToken_{};
    engine::ListenerToken readyToken_{};
    engine::ListenerToken stateToken_{};
};

class DailyRewardClaimItemUI : public engine::Component {
public:
    engine::Ref<engine::ui::Image> imageIcon;
    engine::Ref<engine::ui::Label> textValue;
    float chestScale = 1.5f;

    void InitLoadUI(const std::string& icon, const std::string& content, bool isChest);
};

class PopupDailyRewardClaim : public DailyRewardPopupBase {
public:
    static constexpr const char* KEY_TITLE = "POPUP_DAILYREWARD_CLAIM_TITLE";
    static constexpr const char* KEY_CLAIM_X = "CLAIM_X";
    static constexpr const char* KEY_AD_NOT_READY = "NotFoundRewardAd";

    engine::Ref<engine::Node> parentContent;
    engine::Ref<DailyRewardClaimItemUI> ItemRewardUI;
    // Builds one more reward item like ItemRewardUI (set by the template).
    std::function<void(engine::Node&)> ItemRewardTemplate;
    std::vector<engine::Ref<DailyRewardClaimItemUI>> ItemRewardUIs;
    engine::Ref<engine::ui::Button> btnClaim;
    engine::Ref<engine::ui::Button> btnClaimAds;
    engine::Ref<engine::ui::Label> titleText;
    engine::Ref<engine::ui::Label> textClaimAds;

    int DayId() const { return dayId_; }
    bool IsClaimed() const { return isClaimed_; }

    void InitLoad(int dayId, const std::vector<ItemDailyRewardSpecialData>* rewards,
                  std::function<void(bool)> callback);
    void RefreshTexts();
    void CreateView(const std::vector<ItemDailyRewardSpecialData>* rewards);
    void OnClickClaim();
    void OnClickClaimAds();
    void Complete(bool watchedAd);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::function<void(bool)> callback_;
    int dayId_ = 0;
    bool isClaimed_ = false;
    engine::ListenerToken languageToken_{};
};

// A home-screen button that opens the popup and shows a badge while a day can be claimed.
class DailyRewardEntryButton : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Node> notiBadge;

    void SetBadge(bool ready);
    void Open();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerToken readyToken_{};
    std::weak_ptr<DailyRewardService> subscribedService_;
};

} // namespace MW::DailyRewards
