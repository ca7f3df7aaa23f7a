/*
 * Plays the consent flow from a scripted behaviour: an update sets the status, a form is loaded
 * and shown, and the player's answer decides whether ads may be requested. Both the consent form
 * and the privacy options end in Present, which parks the dismissal callback in pending_ until
 * AnswerForm runs it. Callbacks of the update and the load run inside the call itself, so callers
 * must be ready for an answer before the call returns.
 */
#include "platform/vendors/consent/consent_platform.h"

namespace platform::vendors {
namespace {

std::unique_ptr<ConsentPlatform>& Slot() {
    static std::unique_ptr<ConsentPlatform> platform = std::make_unique<ConsentStandIn>();
    return platform;
}

ConsentStandIn::Presenter& ThePresenter() {
    static ConsentStandIn::Presenter presenter;
    return presenter;
}

} // namespace

ConsentPlatform& ConsentPlatform::Current() { return *Slot(); }

void ConsentPlatform::Use(std::unique_ptr<ConsentPlatform> platform) {
    Slot() = platform ? std::move(platform) : std::make_unique<ConsentStandIn>();
}

ConsentStandIn* ConsentStandIn::Main() { return dynamic_cast<ConsentStandIn*>(Slot().get()); }

void ConsentStandIn::SetPresenter(Presenter presenter) { ThePresenter() = std::move(presenter); }

class ConsentStandIn::Form : public ConsentForm {
public:
    explicit Form(ConsentStandIn& owner) : owner_(&owner) {}
    void Show(ErrorCallback onDismissed) override {
        if (owner_->behaviour_ == Behaviour::ShowError) {
            if (onDismissed) onDismissed(FormError{"the form could not be shown"});
            return;
        }
        owner_->Present(false, std::move(onDismissed));
    }

private:
    ConsentStandIn* owner_;
};

// Starts the scenario over. A form still waiting is dropped without its callback being run, and
// the update count carries on.
void ConsentStandIn::Script(Behaviour behaviour) {
    behaviour_ = behaviour;
    status_ = ConsentStatus::Unknown;
    answer_.reset();
    pending_ = nullptr;
}

void ConsentStandIn::RequestConsentInfoUpdate(const ConsentRequestParameters&, ErrorCallback done) {
    ++updates_;
    switch (behaviour_) {
    case Behaviour::Silence:
        return;
    case Behaviour::UpdateError:
        if (done) done(FormError{"the consent information could not be updated"});
        return;
    case Behaviour::NotRequired:
        status_ = ConsentStatus::NotRequired;
        break;
    default:
        // An earlier answer survives a repeated update, so the player is not asked again until
        // Reset or Script clears it. The load and show error behaviours come through here too,
        // since they need a form to be required first.
        status_ = answer_ ? ConsentStatus::Obtained : ConsentStatus::Required;
        break;
    }
    if (done) done(std::nullopt);
}

// Depends on the script alone, so a form still counts as available after it was answered, and also
// when loading or showing it is going to fail.
bool ConsentStandIn::IsConsentFormAvailable() const {
    return behaviour_ != Behaviour::NotRequired && behaviour_ != Behaviour::Silence &&
           behaviour_ != Behaviour::UpdateError;
}

bool ConsentStandIn::CanRequestAds() const {
    if (status_ == ConsentStatus::NotRequired) return true;
    // Obtained means only that the player answered: a refusal has this status as well, and then
    // the stored false keeps ads off.
    if (status_ == ConsentStatus::Obtained) return answer_.value_or(false);
    return false;
}

PrivacyOptionsRequirementStatus ConsentStandIn::PrivacyOptionsRequirement() const {
    if (status_ == ConsentStatus::Unknown) return PrivacyOptionsRequirementStatus::Unknown;
    // Obtained counts as Required here, so a player who has answered can still come back and
    // change the choice.
    return status_ == ConsentStatus::NotRequired ? PrivacyOptionsRequirementStatus::NotRequired
                                                 : PrivacyOptionsRequirementStatus::Required;
}

void ConsentStandIn::Reset() {
    status_ = ConsentStatus::Unknown;
    answer_.reset();
}

void ConsentStandIn::LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
    if (behaviour_ == Behaviour::SilentLoad) return;
    if (behaviour_ == Behaviour::LoadError) {
        if (done) done(nullptr, FormError{"the form could not be loaded"});
        return;
    }
    if (done) done(std::make_shared<Form>(*this), std::nullopt);
}

void ConsentStandIn::ShowPrivacyOptionsForm(ErrorCallback done) { Present(true, std::move(done)); }

void ConsentStandIn::Present(bool privacyOptions, ErrorCallback onDismissed) {
    // An empty callback is replaced by one that does nothing, because a filled pending_ is what
    // marks a form as showing and lets AnswerForm accept the answer.
    pending_ = onDismissed ? std::move(onDismissed) : ErrorCallback([](std::optional<FormError>) {});
    if (ThePresenter())
        ThePresenter()(privacyOptions, [](bool consent) {
            if (ConsentStandIn* standIn = Main()) standIn->AnswerForm(consent);
        });
}

void ConsentStandIn::AnswerForm(bool consent) {
    // With no form waiting the answer is ignored, so a second tap cannot change the choice.
    if (!pending_) return;
    answer_ = consent;
    status_ = ConsentStatus::Obtained;
    ErrorCallback done = std::move(pending_);
    // pending_ is cleared before the callback runs, so a callback that opens another form does not
    // have its new pending_ wiped. The status is already set too, so CanRequestAds gives the new
    // result inside it.
    pending_ = nullptr;
    done(std::nullopt);
}

} // namespace platform::vendors
