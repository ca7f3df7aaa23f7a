// Layout documents: a JSON description of a tree of UI nodes (containers, images, texts, sprite fills) with their
// rectangles in pixels from the parent's bottom-left corner and per-axis constraints named as design tools export
// them; the reader and writer of that document; placing a UI rectangle inside its parent from a node's rectangle and
// constraints, and measuring one back; and a component that ties a UI object to the node it stands for. Tooling for
// building screens from exported designs: the game itself reads no such document.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "engine/scene/component.h"

namespace engine::json {
class Writer;
}
namespace engine::ui {
class RectTransform;
}

namespace marlow::AgenticUI {

struct Vector2Serializable {
    float X = 0;
    float Y = 0;
    RECORD((X, "x"), (Y, "y"))
};

// The node's bottom-left corner measured from the parent's bottom-left corner, and its size; pixels.
struct AgenticLayoutRect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    RECORD((X, "x"), (Y, "y"), (Width, "width"), (Height, "height"))
};

struct AgenticUILayoutConstraints {
    std::optional<std::string> Horizontal;
    std::optional<std::string> Vertical;
    RECORD((Horizontal, "horizontal"), (Vertical, "vertical"))
};

// Channels 0..1.
struct AgenticUIColorRGBA {
    float R = 1;
    float G = 1;
    float B = 1;
    float A = 1;
    RECORD((R, "r"), (G, "g"), (B, "b"), (A, "a"))
    glm::vec4 ToEngineColor() const { return {R, G, B, A}; }
};

struct AgenticUIKinds {
    static constexpr const char* Container = "container";
    static constexpr const char* Image = "image";
    static constexpr const char* Text = "text";
    static constexpr const char* SpriteFill = "spriteFill";
};

struct AgenticUILayoutConstraintValues {
    static constexpr const char* Left = "LEFT";
    static constexpr const char* Right = "RIGHT";
    static constexpr const char* Center = "CENTER";
    static constexpr const char* LeftRight = "LEFT_RIGHT";
    static constexpr const char* Top = "TOP";
    static constexpr const char* Bottom = "BOTTOM";
    static constexpr const char* TopBottom = "TOP_BOTTOM";
    static constexpr const char* Scale = "SCALE";
};

struct AgenticUILayoutNode {
    std::optional<std::string> Id;
    std::optional<std::string> ParentId; // none for the root
    int SiblingIndex = 0;
    std::optional<std::string> Name;
    std::optional<std::string> NodeKind; // one of AgenticUIKinds
    bool Active = true;
    std::shared_ptr<AgenticLayoutRect> Layout;
    std::shared_ptr<AgenticUILayoutConstraints> Constraints;
    std::optional<std::string> SpriteName;
    std::optional<std::string> Text;
    std::optional<float> FontSize;
    std::optional<std::string> TextAlign;
    std::shared_ptr<AgenticUIColorRGBA> Color;
    std::optional<bool> ImageSliced;
    std::optional<float> Rotation; // degrees
    RECORD((Id, "id"), (ParentId, "parentId"), (SiblingIndex, "siblingIndex"), (Name, "name"), (NodeKind, "nodeKind"),
           (Active, "active"), (Layout, "layout"), (Constraints, "constraints"), (SpriteName, "spriteName"),
           (Text, "text"), (FontSize, "fontSize"), (TextAlign, "textAlign"), (Color, "color"),
           (ImageSliced, "imageSliced"), (Rotation, "rotation"))
};

struct AgenticUILayoutDocument {
    int SchemaVersion = 1;
    std::shared_ptr<Vector2Serializable> ReferenceResolution;
    std::string CoordinateSpace = "pixels_parent_bottom_left";
    std::optional<std::string> RootNodeId;
    std::optional<std::string> SpriteLookupRoot;
    std::vector<AgenticUILayoutNode> Nodes; // flat; the tree is given by ParentId and SiblingIndex
    RECORD((SchemaVersion, "schemaVersion"), (ReferenceResolution, "referenceResolution"),
           (CoordinateSpace, "coordinateSpace"), (RootNodeId, "rootNodeId"), (SpriteLookupRoot, "spriteLookupRoot"),
           (Nodes, "nodes"))
};

// Members that are not set are left out of the written document.
void JsonWrite(engine::json::Writer out, const AgenticUILayoutConstraints& value);
void JsonWrite(engine::json::Writer out, const AgenticUILayoutNode& value);
void JsonWrite(engine::json::Writer out, const AgenticUILayoutDocument& value);

class AgenticUILayoutJson {
public:
    // Indented, unset members left out.
    static std::string Serialize(const AgenticUILayoutDocument& doc);
    // None (the problems logged) when the text is not a layout document.
    static std::shared_ptr<AgenticUILayoutDocument> Deserialize(const std::string& json);
};

class AgenticUILayoutTransformUtil {
public:
    static void ApplyParentRelativePixels(engine::ui::RectTransform* rt, engine::ui::RectTransform* parent,
                                          const AgenticLayoutRect* layout,
                                          const AgenticUILayoutConstraints* constraints,
                                          std::optional<float> layoutRotationDegrees);
    static void ApplyParentRelativePixels(engine::ui::RectTransform* rt, engine::ui::RectTransform* parent,
                                          const AgenticLayoutRect* layout) {
        ApplyParentRelativePixels(rt, parent, layout, nullptr, std::nullopt);
    }
    // The child's rectangle measured from the parent's bottom-left corner; false without a child.
    static bool TryGetLayoutRelativeToParent(const engine::ui::RectTransform* child,
                                             const engine::ui::RectTransform* parent,
                                             std::optional<AgenticLayoutRect>& layout);

    static AgenticLayoutRect SanitizeLayoutRect(const AgenticLayoutRect& layout);
    // Design-tool constraint names to ours; none for blank or unknown names.
    static std::optional<std::string> NormalizeHorizontalFromFigma(const std::optional<std::string>& raw);
    static std::optional<std::string> NormalizeVerticalFromFigma(const std::optional<std::string>& raw);
    static bool IsHorizontalStretch(const std::string& name);
    static bool IsVerticalStretch(const std::string& name);
    static float HorizontalConstraintToAnchor01(const std::string& name);
    static float VerticalConstraintToAnchor01(const std::string& name);

private:
    static void ApplyFullStretchAnchors(engine::ui::RectTransform& rt, const engine::ui::RectTransform& parent,
                                        const AgenticLayoutRect& layout);
    static void ApplyLayoutCenterPivotParentBottomLeft(engine::ui::RectTransform& rt, float l, float b, float w,
                                                       float h);
    static void ApplyPinnedBothAxes(engine::ui::RectTransform& rt, const std::string& h, const std::string& v, float l,
                                    float b, float w, float hgt, float r, float pw, float ph);
    static void ApplyHorizontalStretchVerticalPin(engine::ui::RectTransform& rt, float l, float b, float r, float t,
                                                  const std::string& v, float pw, float ph, float w, float hgt);
    static void ApplyVerticalStretchHorizontalPin(engine::ui::RectTransform& rt, float l, float b, float r, float t,
                                                  const std::string& h, float pw);
};

// Ties a UI object to the id of the layout node it stands for.
class AgenticUINodeBinding : public engine::Component {
public:
    std::string layoutNodeId;
};

} // namespace marlow::AgenticUI
