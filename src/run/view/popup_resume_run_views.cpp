// The continue-your-run dialog: the building with its lit room, the saved chapter and level, Abandon and Continue.
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "run/view/popup_resume_run.h"
#include "ui/kit/kit.h"

namespace marlow {

namespace {

using engine::Node;

// The sizes fit together vertically: the well spans 130 to 430 from the top, and the buttons, 128
// high and 64 above the bottom, start at 468 of 660, which leaves 38 between them.
constexpr glm::vec2 DialogSize{900, 660};
constexpr glm::vec2 WellSize{780, 300};
constexpr float PictureSize = 240;
constexpr glm::vec2 ButtonSize{340, 128};
constexpr float ChapterTextSize = 52;

using kit::Unkeyed;

// Builds the node tree and hands the popup references to the parts it animates or writes to. The
// names given to Find must match those the kit uses, otherwise the reference stays empty and the
// popup skips that part.
void BuildPopupResumeRun(Node& root) {
    engine::ui::RectTransform::Of(root).Stretch();
    root.Add<engine::ui::CanvasGroup>();
    auto& popup = root.Add<PopupResumeRun>();
    Node& panel = kit::Dialog(root, {.title = "resume_run_continue_battle", .size = DialogSize, .closable = false});
    // The dialog's dimming image serves as the glow, so it fades in with the panel's slide. It is
    // looked up after kit::Dialog has been called on the root.
    if (Node* dim = root.Find("Dim")) popup.backGlow = engine::Ref<engine::ui::Image>(dim->Get<engine::ui::Image>());
    popup.Content = engine::Ref<engine::ui::RectTransform>(&engine::ui::RectTransform::Of(panel));
    if (Node* title = panel.Find("Title/Text"))
        if (auto* label = title->Get<engine::ui::Label>())
            popup.continueBattleTitleText = engine::Ref<engine::ui::Label>(&Unkeyed(*label));

    Node& well = kit::Well(panel, {.at = kit::Top(130), .size = WellSize});
    kit::Icon(well, "resume_run", PictureSize, kit::Left(36));
    // The text starts empty and is filled by ApplyLabels on show. In the 780 wide well the picture
    // ends at 36 + 240 = 276 and this label starts at 780 - 36 - 440 = 304.
    auto& chapter = kit::Label(
        well, "", {.at = kit::Right(36), .width = 440, .height = 180, .size = ChapterTextSize, .heavy = true});
    chapter.GetNode().SetName("TextChapter");
    popup.textChapter = engine::Ref<engine::ui::Label>(&chapter);

    Node& buttons = kit::Row(panel, {.at = kit::Bottom(64), .gap = 48});
    auto abandon = kit::Button(buttons, "resume_run_no", kit::Red, {.size = ButtonSize});
    auto resume = kit::Button(buttons, "resume_run_yes", kit::Yellow, {.size = ButtonSize});
    abandon.GetNode().SetName("Abandon");
    resume.GetNode().SetName("Continue");
    popup.btnAbandon = engine::Ref<engine::ui::Button>(&abandon.Get());
    popup.btnContinue = engine::Ref<engine::ui::Button>(&resume.Get());
    if (abandon.Text()) popup.abandonButtonText = engine::Ref<engine::ui::Label>(&Unkeyed(*abandon.Text()));
    if (resume.Text()) popup.continueButtonText = engine::Ref<engine::ui::Label>(&Unkeyed(*resume.Text()));
}

} // namespace

void RegisterResumeRunViews() {
    // Makes a repeated call harmless, as the template is registered only when its name is still
    // free.
    if (engine::World::HasTemplate("HUD/PopupResumeRun")) return;
    engine::World::RegisterTemplate("HUD/PopupResumeRun", BuildPopupResumeRun);
}

} // namespace marlow
