// The consent platform as the SDK needs it: refresh what the player agreed to, say whether ads may be requested,
// load and show the consent form, and show the privacy-options form. The stand-in of this desktop answers "not
// required" at once; tests script it (a required form, silence, errors), and a screen of the game draws its form
// through the presenter, so that the platform layer never draws.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"

namespace platform::vendors {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
ENUM_NAMES(ConsentStatus, Unknown, NotRequired, Required, Obtained)
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };
ENUM_NAMES(PrivacyOptionsRequirementStatus, Unknown, NotRequired, Required)

struct FormError {
    std::string Message;
};
using ErrorCallback = std::function<void(std::optional<FormError> error)>;

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    std::vector<std::string> TestDeviceHashedIds;
    bool DebugGeographyEnabled = false;
};

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Shows the form; the callback runs once the player dismissed it.
    virtual void Show(ErrorCallback onDismissed) = 0;
};

class ConsentPlatform {
public:
    virtual ~ConsentPlatform() = default;
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ErrorCallback done) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() const = 0;
    virtual void Reset() = 0;
    virtual void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) = 0;
    virtual void ShowPrivacyOptionsForm(ErrorCallback done) = 0;

    // The platform in use: the stand-in unless a test put another.
    static ConsentPlatform& Current();
    static void Use(std::unique_ptr<ConsentPlatform> platform);
};

class ConsentStandIn : public ConsentPlatform {
public:
    enum class Behaviour {
        NotRequired, // the player's region asks for nothing
        Required,    // a form must be shown (until it is answered)
        Silence,     // the update never answers
        UpdateError, // the update fails
        LoadError,   // the form does not load
        SilentLoad,  // the form never loads
        ShowError,   // the form fails to show
    };
    void Script(Behaviour behaviour);
    Behaviour Scripted() const { return behaviour_; }

    // Draws the form and calls `answer` with the player's choice (true: ads may be requested). Set by the game.
    using Presenter = std::function<void(bool privacyOptions, std::function<void(bool consent)> answer)>;
    static void SetPresenter(Presenter presenter);
    // Answers the form on screen, as the player's tap would (tests without a screen).
    void AnswerForm(bool consent);
    bool FormShowing() const { return static_cast<bool>(pending_); }
    int UpdateCount() const { return updates_; }

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ErrorCallback done) override;
    ConsentStatus Status() const override { return status_; }
    bool IsConsentFormAvailable() const override;
    bool CanRequestAds() const override;
    PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() const override;
    void Reset() override;
    void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) override;
    void ShowPrivacyOptionsForm(ErrorCallback done) override;

    // The stand-in of Current(), or null when a test put another platform.
    static ConsentStandIn* Main();

private:
    class Form;
    void Present(bool privacyOptions, ErrorCallback onDismissed);

    Behaviour behaviour_ = Behaviour::NotRequired;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<bool> answer_; // the player's choice once the form was answered
    ErrorCallback pending_;      // the form on screen waits for this dismissal
    int updates_ = 0;
};

} // namespace platform::vendors
