// The consent platform's form as this desktop draws it: a dialog over everything that asks whether the game may
// use the player's data for ads, with a button for each answer. The platform stand-in asks for it through its
// presenter and learns the answer from the tap.
#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace KestrelSDK::Public::Consent {

class ConsentFormView : public engine::Component {
public:
    static constexpr const char* ObjectName = "ConsentForm";
    // Above every screen and popup of the game.
    static constexpr int SortOrder = 30000;

    // Opens the form (the privacy-options form when asked) in the active scene.
    static ConsentFormView& Show(bool privacyOptions, std::function<void(bool consent)> answer);
    // Makes the consent platform draw its forms with this view.
    static void Register();

    void Accept() { Answer(true); }
    void Decline() { Answer(false); }

private:
    void Answer(bool consent);
    std::function<void(bool)> answer_;
};

} // namespace KestrelSDK::Public::Consent
