/*
 * Turns layout documents into JSON and back, and converts between a rectangle in parent units and
 * the anchors, pivot and offsets of a RectTransform. Placing and measuring both count from the
 * parent's bottom-left corner with y upwards. Constraint names go through the normalizers before
 * they choose a placement. Every placement yields the same rectangle at the parent's present size;
 * they differ in how it follows a later resize. Margins come from the parent's size at the time of
 * the call, so a parent has to be sized before its children.
 */
#include "ui/effects/layout_document.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/json/json.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace marlow::AgenticUI {

namespace {

// Turns of this size or less count as none, so rounding noise in a document does not cost an
// element its constraints.
constexpr float RotationEpsilonDegrees = 0.001f;

// Tells WriteSet which member types have an unset state: optionals and shared pointers do,
// everything else is always written.
template <class T>
struct Nullable : std::false_type {};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {};
template <class T>
struct Nullable<std::shared_ptr<T>> : std::true_type {};

// Writes a record's members in order, leaving out the unset ones.
template <class T>
void WriteSet(engine::json::Writer out, const T& value) {
    out.SetObject();
    auto visitor = [&out](std::string_view name, const auto& member, engine::json::MemberOptions options) {
        using M = std::decay_t<decltype(member)>;
        // The test is made at compile time because a plain member has no unset state: a run-time
        // check would drop a number that is 0 and would not compile for a type without a
        // conversion to bool.
        if constexpr (Nullable<M>::value)
            if (!member) return;
        out.Member(options.JsonName.empty() ? name : options.JsonName).Write(member);
    };
    T::EngineVisitMembers(value, visitor);
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // The cast matters: isspace is undefined for a negative char, which bytes outside ASCII can
    // be. Text of nothing but spaces moves begin up to end and gives an empty string.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Missing, empty and all-space names all count as not given.
bool Blank(const std::optional<std::string>& text) { return !text || Trimmed(*text).empty(); }

// The anchor, pivot and anchored position of one pinned axis.
struct AxisPin {
    float Anchor;
    float Pivot;
    float Position;
};

// Gives the pin for one horizontal name; a name that is neither Right nor Center pins left. In a
// parent 100 wide, with l 70, w 20 and r 10, Right gives -30 from the right edge and Center gives
// 30 from the middle.
AxisPin PinHorizontal(const std::string& h, float l, float w, float r, float pw) {
    // The pivot is the element's left edge even though the anchor is the parent's right one, so
    // the position spans the width as well as the margin. Changing the pivot alone would shift the
    // element by its width.
    if (h == AgenticUILayoutConstraintValues::Right) return {1, 0, -(w + r)};
    if (h == AgenticUILayoutConstraintValues::Center) return {0.5f, 0.5f, l + w / 2 - pw / 2};
    return {0, 0, l};
}

AxisPin PinVertical(const std::string& v, float b, float h, float ph) {
    // The pivot is the bottom edge here too: b 70 in a parent 100 high gives -30 from the top,
    // whatever the element's height.
    if (v == AgenticUILayoutConstraintValues::Top) return {1, 0, b - ph};
    if (v == AgenticUILayoutConstraintValues::Center) return {0.5f, 0.5f, b + h / 2 - ph / 2};
    return {0, 0, b};
}

} // namespace

void JsonWrite(engine::json::Writer out, const AgenticUILayoutConstraints& value) { WriteSet(out, value); }
void JsonWrite(engine::json::Writer out, const AgenticUILayoutNode& value) { WriteSet(out, value); }
void JsonWrite(engine::json::Writer out, const AgenticUILayoutDocument& value) { WriteSet(out, value); }

std::string AgenticUILayoutJson::Serialize(const AgenticUILayoutDocument& doc) { return engine::json::ToText(doc); }

std::shared_ptr<AgenticUILayoutDocument> AgenticUILayoutJson::Deserialize(const std::string& json) {
    auto doc = std::make_shared<AgenticUILayoutDocument>();
    // A failed read is logged and the partly filled document dropped, so callers have to check for
    // null.
    if (auto status = engine::json::Populate(*doc, json); !status) {
        status.Log();
        return nullptr;
    }
    return doc;
}

// ---- names

std::optional<std::string>
AgenticUILayoutTransformUtil::NormalizeHorizontalFromFigma(const std::optional<std::string>& raw) {
    // Blank and unknown names both give nothing, so a caller that treats them differently has to
    // test for blank first. Otherwise case and outer spaces do not matter: " min " becomes "LEFT".
    if (Blank(raw)) return std::nullopt;
    const std::string name = Upper(Trimmed(*raw));
    // The names returned here have to equal the AgenticUILayoutConstraintValues, since the stretch
    // tests and pins compare against those; a name that matches none of them is pinned left.
    if (name == "LEFT" || name == "RIGHT" || name == "CENTER" || name == "LEFT_RIGHT" || name == "SCALE") return name;
    if (name == "MIN") return "LEFT";
    if (name == "MAX") return "RIGHT";
    if (name == "STRETCH") return "LEFT_RIGHT";
    return std::nullopt;
}

std::optional<std::string>
AgenticUILayoutTransformUtil::NormalizeVerticalFromFigma(const std::optional<std::string>& raw) {
    if (Blank(raw)) return std::nullopt;
    const std::string name = Upper(Trimmed(*raw));
    if (name == "TOP" || name == "BOTTOM" || name == "CENTER" || name == "TOP_BOTTOM" || name == "SCALE") return name;
    // Figma counts y downwards, so its minimum is the top edge, although the rectangles in this
    // code count upwards.
    if (name == "MIN") return "TOP";
    if (name == "MAX") return "BOTTOM";
    if (name == "STRETCH") return "TOP_BOTTOM";
    return std::nullopt;
}

bool AgenticUILayoutTransformUtil::IsHorizontalStretch(const std::string& name) {
    // Scale is laid out exactly like a stretch, with fixed margins to both sides.
    return name == AgenticUILayoutConstraintValues::LeftRight || name == AgenticUILayoutConstraintValues::Scale;
}

bool AgenticUILayoutTransformUtil::IsVerticalStretch(const std::string& name) {
    return name == AgenticUILayoutConstraintValues::TopBottom || name == AgenticUILayoutConstraintValues::Scale;
}

float AgenticUILayoutTransformUtil::HorizontalConstraintToAnchor01(const std::string& name) {
    if (name == AgenticUILayoutConstraintValues::Right) return 1;
    if (name == AgenticUILayoutConstraintValues::Center) return 0.5f;
    // Stretch names and unknown ones end up here as well as Left.
    return 0;
}

float AgenticUILayoutTransformUtil::VerticalConstraintToAnchor01(const std::string& name) {
    if (name == AgenticUILayoutConstraintValues::Top) return 1;
    if (name == AgenticUILayoutConstraintValues::Center) return 0.5f;
    return 0;
}

AgenticLayoutRect AgenticUILayoutTransformUtil::SanitizeLayoutRect(const AgenticLayoutRect& layout) {
    // Only the sizes lose their sign; the corner stays put, so {10, 20, -30, 5} becomes {10, 20,
    // 30, 5}.
    if (layout.Width >= 0 && layout.Height >= 0) return layout;
    return {layout.X, layout.Y, std::abs(layout.Width), std::abs(layout.Height)};
}

// ---- placing

void AgenticUILayoutTransformUtil::ApplyParentRelativePixels(engine::ui::RectTransform* rt,
                                                             engine::ui::RectTransform* parent,
                                                             const AgenticLayoutRect* layout,
                                                             const AgenticUILayoutConstraints* constraints,
                                                             std::optional<float> layoutRotationDegrees) {
    if (!rt || !parent || !layout) return;
    const AgenticLayoutRect rect = SanitizeLayoutRect(*layout);
    const float x = rect.X, y = rect.Y, w = rect.Width, h = rect.Height;
    const glm::vec2 parentSize = parent->Size();
    const float pw = parentSize.x, ph = parentSize.y;
    // The gaps to the parent's right and top edges; they are negative when the element sticks out
    // there.
    const float r = pw - x - w;
    const float t = ph - y - h;

    // One given axis is enough to enter. The axis left blank is then pinned left or top, as is one
    // with an unknown name. With no name on either axis the element stretches both ways.
    if (constraints && (!Blank(constraints->Horizontal) || !Blank(constraints->Vertical))) {
        const bool horizontalBlank = Blank(constraints->Horizontal);
        const bool verticalBlank = Blank(constraints->Vertical);
        const std::string hName = horizontalBlank
                                      ? (verticalBlank ? "LEFT_RIGHT" : "LEFT")
                                      : NormalizeHorizontalFromFigma(constraints->Horizontal).value_or("LEFT");
        const std::string vName = verticalBlank ? (horizontalBlank ? "TOP_BOTTOM" : "TOP")
                                                : NormalizeVerticalFromFigma(constraints->Vertical).value_or("TOP");
        const bool hStretch = IsHorizontalStretch(hName);
        const bool vStretch = IsVerticalStretch(vName);
        if (!(hStretch && vStretch)) {
            // A turned element gives up its pins and is placed by its centre, the point that a
            // turn about the pivot leaves in place. The rotation itself is not applied here. An
            // element that stretches on both axes does not come this way, turned or not.
            if (layoutRotationDegrees && std::abs(*layoutRotationDegrees) > RotationEpsilonDegrees) {
                ApplyLayoutCenterPivotParentBottomLeft(*rt, x, y, w, h);
                return;
            }
            if (!hStretch && !vStretch)
                ApplyPinnedBothAxes(*rt, hName, vName, x, y, w, h, r, pw, ph);
            else if (hStretch)
                ApplyHorizontalStretchVerticalPin(*rt, x, y, r, t, vName, pw, ph, w, h);
            else
                ApplyVerticalStretchHorizontalPin(*rt, x, y, r, t, hName, pw);
            return;
        }
    }
    // Reached without constraints and when both axes stretch.
    ApplyFullStretchAnchors(*rt, *parent, rect);
}

void AgenticUILayoutTransformUtil::ApplyFullStretchAnchors(engine::ui::RectTransform& rt,
                                                           const engine::ui::RectTransform& parent,
                                                           const AgenticLayoutRect& layout) {
    const glm::vec2 parentSize = parent.Size();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetOffsetMin({layout.X, layout.Y});
    // The upper offset runs back from the parent's top-right corner, hence the minus: X 10 and
    // width 150 in a parent 200 wide give -40.
    rt.SetOffsetMax({-(parentSize.x - layout.X - layout.Width), -(parentSize.y - layout.Y - layout.Height)});
}

void AgenticUILayoutTransformUtil::ApplyLayoutCenterPivotParentBottomLeft(engine::ui::RectTransform& rt, float l,
                                                                          float b, float w, float h) {
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({l + w / 2, b + h / 2});
}

void AgenticUILayoutTransformUtil::ApplyPinnedBothAxes(engine::ui::RectTransform& rt, const std::string& h,
                                                       const std::string& v, float l, float b, float w, float hgt,
                                                       float r, float pw, float ph) {
    const AxisPin x = PinHorizontal(h, l, w, r, pw);
    const AxisPin y = PinVertical(v, b, hgt, ph);
    rt.SetAnchors({x.Anchor, y.Anchor}, {x.Anchor, y.Anchor});
    rt.SetPivot({x.Pivot, y.Pivot});
    rt.SetSizeDelta({w, hgt});
    rt.SetAnchoredPosition({x.Position, y.Position});
}

void AgenticUILayoutTransformUtil::ApplyHorizontalStretchVerticalPin(engine::ui::RectTransform& rt, float l, float b,
                                                                     float r, float /*t*/, const std::string& v,
                                                                     float pw, float ph, float w, float hgt) {
    const AxisPin y = PinVertical(v, b, hgt, ph);
    rt.SetAnchors({0, y.Anchor}, {1, y.Anchor});
    rt.SetPivot({0.5f, y.Pivot});
    // With the anchors on both sides, the size delta is added to the parent's width. For l 10, w
    // 60 and r 30 in a parent 100 wide it is -40, which leaves 60, and the centre sits at -10 from
    // the middle.
    rt.SetSizeDelta({-(l + r), hgt});
    rt.SetAnchoredPosition({l + w / 2 - pw / 2, y.Position});
}

void AgenticUILayoutTransformUtil::ApplyVerticalStretchHorizontalPin(engine::ui::RectTransform& rt, float l, float b,
                                                                     float r, float t, const std::string& h, float pw) {
    const float a = HorizontalConstraintToAnchor01(h);
    rt.SetAnchors({a, 0}, {a, 1});
    // Right keeps its pivot on the left edge, as in PinHorizontal; for the others the pivot equals
    // the anchor.
    rt.SetPivot(h == AgenticUILayoutConstraintValues::Right ? glm::vec2(0, 0.5f) : glm::vec2(a, 0.5f));
    // Both horizontal offsets start from the one anchor line at a * pw, so their difference is the
    // width. The vertical ones are plain margins from the bottom and top.
    rt.SetOffsetMin({l - a * pw, b});
    rt.SetOffsetMax({pw - r - a * pw, -t});
}

// ---- measuring

bool AgenticUILayoutTransformUtil::TryGetLayoutRelativeToParent(const engine::ui::RectTransform* child,
                                                                const engine::ui::RectTransform* parent,
                                                                std::optional<AgenticLayoutRect>& layout) {
    // Cleared first, so a null child leaves no old value behind. A null parent is no failure: the
    // size is still reported, at 0, 0.
    layout.reset();
    if (!child) return false;
    const glm::vec2 size = child->Size();
    float x = 0, y = 0;
    if (parent) {
        // The centre is carried over rather than a corner, so neither the child's pivot nor its
        // rotation disturbs the result. The size stays in the child's own units.
        const glm::vec3 centre = child->GetNode().TransformPoint(glm::vec3(child->LocalRect().Centre(), 0));
        const glm::vec3 local = parent->GetNode().InverseTransformPoint(centre);
        const engine::ui::Rect parentRect = parent->LocalRect();
        // Moves the origin from the parent's pivot to its corner: with Min.x at -100, a centre at
        // 30 and a width of 40 give 110.
        x = local.x - size.x / 2 - parentRect.Min.x;
        y = local.y - size.y / 2 - parentRect.Min.y;
    }
    layout = AgenticLayoutRect{x, y, size.x, size.y};
    return true;
}

} // namespace marlow::AgenticUI
