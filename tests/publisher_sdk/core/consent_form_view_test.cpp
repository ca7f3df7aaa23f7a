// The consent form as the player sees it: drawn offscreen and saved as consent_form.png in the test's temporary
// folder, to look at beside the style sheet; its buttons answer the platform.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/atlas.h"
#include "engine/render/camera_component.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "platform/resource_store.h"
#include "platform/window.h"
#include "publisher_sdk/core/consent/view/consent_form_view.h"
#include "publisher_sdk/core/sdk_test_support.h"
#include "ui/kit/kit.h"

namespace {

using namespace testsupport;
using Consent::ConsentFormView;
using platform::vendors::ConsentStandIn;

// The English words of the shipped texts.
std::map<std::string, std::string> EnglishTexts() {
    std::map<std::string, std::string> texts;
    auto csv = platform::ResourceStore::Main().ReadText("Localization/Localization.csv");
    // With no table the map stays empty, and the lookup below then shows the keys themselves as
    // texts.
    if (!csv) return texts;
    std::istringstream lines(*csv);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        std::string rest = line.substr(comma + 1);
        std::string english;
        if (!rest.empty() && rest[0] == '"')
            english = rest.substr(1, rest.find('"', 1) - 1);
        else
            english = rest.substr(0, rest.find(','));
        texts[line.substr(0, comma)] = english;
    }
    return texts;
}

TEST(ConsentFormView, TheRequiredFormIsDrawnAndItsTapsAnswerThePlatform) {
    SdkWorld sdk;
    std::string error;
    auto window = platform::Window::Open({.FixedSize = glm::ivec2{540, 960}}, error);
    ASSERT_TRUE(window) << error;
    engine::render::SceneRenderer renderer(*window);
    engine::ui::Screen::SetSize(window->DrawableSize());
    // The picture store is reached through Main() and outlives this test, so it is emptied before
    // the reader and scale for this window are set.
    engine::render::PictureStore::Main().Clear();
    engine::render::PictureStore::Main().SetReader(
        [](const std::string& path) { return platform::ResourceStore::Main().ReadText(path); });
    // The window is 960 pixels high, so pictures are scaled by its ratio to the design height; a
    // design height of 1920 would give 0.5.
    engine::render::PictureStore::Main().SetScale(960.0f / marlow::kit::DesignSize.y);
    const auto texts = EnglishTexts();
    // The lambda holds texts by reference, so the lookup has to be taken away before texts goes
    // out of scope. An unknown key comes back unchanged, which makes it visible in the picture.
    marlow::kit::SetTextLookup([&](std::string_view key) -> std::string {
        auto found = texts.find(std::string(key));
        return found == texts.end() ? std::string(key) : found->second;
    });
    auto& camera = sdk.world.ActiveScene().CreateNode("Camera").Add<engine::Camera>();
    camera.SetClearFlags(engine::CameraClear::Color);
    camera.SetBackgroundColor(marlow::kit::Backdrop);

    ConsentFormView::Register();
    // The script is set before the request, because this test needs the platform to ask for a form
    // instead of answering at once.
    ConsentStandIn::Main()->Script(ConsentStandIn::Behaviour::Required);
    bool answered = false, consent = false;
    Consent::KSConsentManager::Instance().RequestConsent([&](bool isConsent, bool) {
        answered = true;
        consent = isConsent;
    });
    sdk.Frames(2);
    engine::Node* form = sdk.world.FindNode(ConsentFormView::ObjectName);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(renderer.Screenshot(testing::TempDir() + "consent_form.png", error)) << error;

    engine::Node* accept = form->FindDeep("consent_accept");
    ASSERT_NE(accept, nullptr);
    auto* button = accept->Get<engine::ui::Button>();
    ASSERT_NE(button, nullptr);
    // The click handler is invoked directly, with no pointer input. No frame runs before the next
    // two checks, so the answer has to arrive inside this call.
    button->OnClick.Invoke();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(consent);
    sdk.Frames(1);
    EXPECT_EQ(sdk.world.FindNode(ConsentFormView::ObjectName), nullptr) << "the form closes with the answer";
    // Both hooks are static and would carry over into later tests of the same process.
    marlow::kit::SetTextLookup(nullptr);
    platform::vendors::ConsentStandIn::SetPresenter(nullptr);
}

} // namespace
