// A laid-out block of text: rich text set in a box with wrapping, alignment, auto-size and an outline, as quads in
// the glyph atlas (and inline sprites) ready to be drawn. Layouts are cached: the quads are rebuilt only when the
// text, a setting, the scale or the atlas changes, so a label that stays the same costs nothing to keep.
//
// Units: sizes, the box and the quads are in design units (the 1080x1920 design); Scale() is the window's pixels per
// unit, and glyphs are rasterised at size x scale pixels. The box runs from (0, 0) at its bottom-left corner to
// BoxSize() at its top-right, y up. A box side of 0 is unbounded: no wrapping across it, no overflow, and the
// alignment then refers to the origin (centred text is centred on x = 0, top-aligned text hangs from y = 0).
#pragma once

#include "engine/render/batch.h"
#include "engine/text/font_library.h"
#include "engine/text/rich_text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };

inline constexpr glm::vec4 InkColor{0x1b / 255.0f, 0x17 / 255.0f, 0x33 / 255.0f, 1.0f};

// Turns an inline sprite's name into its picture in a sprite atlas; an empty region when there is no such sprite
// (reported, and left out). Layouts without a resolver of their own use the default one, which the game sets once.
using SpriteResolver = std::function<render::Region(std::string_view name)>;
// The game's sprite store sets it at start-up, from the inline sprites' names.
void SetDefaultSpriteResolver(SpriteResolver resolver);
const SpriteResolver& DefaultSpriteResolver();

// A named table of inline sprites that labels share: a label given one draws its sprite tags from it, and another
// label can be given the same one.
struct SpriteAsset {
    std::string Name;
    SpriteResolver Resolve;
};
using SpriteAssetRef = std::shared_ptr<const SpriteAsset>;

// One quad to draw. Outlines come first in the list, so no glyph's outline covers a neighbour's fill.
struct TextQuad {
    enum class Layer : std::uint8_t { Outline, Fill, Sprite };
    Layer Kind = Layer::Fill;
    glm::vec2 Min{0, 0}; // design units in the box, y up
    glm::vec2 Max{0, 0};
    glm::vec2 UvMin{0, 0}; // v down; in the glyph atlas, or in the sprite's texture
    glm::vec2 UvMax{0, 0};
    glm::vec4 Color{1, 1, 1, 1};
    render::TextureRef Texture; // sprites only; glyphs use the atlas's texture
    // Sprites only: the picture, which keeps its place in its atlas while the text holds it (TextLayout::LendSprites).
    std::shared_ptr<render::Region> Sprite;
    int Character = 0; // the index of the character among those a reveal counts
};

struct TextLine {
    int FirstCharacter = 0;
    int CharacterCount = 0;
    float Width = 0;    // units, trailing blanks excluded
    float Baseline = 0; // units, y up in the box
};

struct TextBounds {
    glm::vec2 Min{0, 0};
    glm::vec2 Max{0, 0};
};

class TextLayout {
public:
    explicit TextLayout(FontLibrary& fonts = FontLibrary::Shared());

    FontLibrary& Fonts() const { return *fonts_; }

    static constexpr float AutomaticOutline = -1;

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    FontStyle Font() const { return font_; }
    void SetFont(FontStyle font);
    // The size in design units (the em), before auto-size.
    float Size() const { return size_; }
    void SetSize(float units);
    glm::vec4 Color() const { return color_; }
    void SetColor(glm::vec4 color);
    glm::vec2 BoxSize() const { return box_; }
    void SetBoxSize(glm::vec2 units);
    HorizontalAlignment HorizontalAlign() const { return horizontal_; }
    void SetHorizontalAlign(HorizontalAlignment alignment);
    VerticalAlignment VerticalAlign() const { return vertical_; }
    void SetVerticalAlign(VerticalAlignment alignment);
    // Wrapping at word boundaries, and inside a word too long for a line.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap);
    // When off, tags are shown as written.
    bool RichText() const { return rich_; }
    void SetRichText(bool rich);
    // Every letter drawn as its capital (tags and sprite names untouched); the text itself keeps its case.
    bool UpperCase() const { return upperCase_; }
    void SetUpperCase(bool upper);
    // A factor on the distance between lines (1: the font's own).
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float factor);
    // Shrinks the size from the largest to the smallest until the text fits its box; sizes given in units inside
    // the text shrink with it.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    float MinSize() const { return minSize_; }
    float MaxSize() const { return maxSize_; }
    // Sizes settle on multiples of half a unit (finer for sizes under 64 units).
    void SetAutoSizeRange(float minUnits, float maxUnits);
    // Width of the ink outline drawn under the fill, in units; AutomaticOutline follows the size (6 units at title
    // sizes, thinner below), 0 draws none.
    float Outline() const { return outline_; }
    void SetOutline(float units);
    glm::vec4 OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(glm::vec4 color);
    // Pixels per design unit.
    float Scale() const { return scale_; }
    void SetScale(float pixelsPerUnit);
    // Replaces the default sprite resolver for this layout.
    void SetSpriteResolver(SpriteResolver resolver);
    // The sprite asset the sprite tags are drawn from, before the layout's own resolver and the default one; none
    // when unset.
    const SpriteAssetRef& GetSpriteAsset() const { return spriteAsset_; }
    void SetSpriteAsset(SpriteAssetRef asset);
    // How many characters show, from the first (a typewriter reveal); -1 shows all. Changes no layout.
    int VisibleCharacters() const { return visible_; }
    void SetVisibleCharacters(int count) { visible_ = count; }

    // Lays out now when something changed since the last time; true when it did.
    bool Update();
    // Lets go of what the last layout built (its quads, lines and parsed text), for a text that nothing will draw for
    // a while (its object parked in a pool, or switched off); the next use lays it out again as it was.
    void Release();
    // The bytes that the laid-out text keeps, to judge its memory by.
    std::size_t HeldBytes() const;
    // The text that nothing shows lends its sprites' places back (PictureStore::Lend); the quads keep their places
    // in the text, and ReclaimSprites asks for the pictures again before they are drawn (DrawText does).
    void LendSprites();
    void ReclaimSprites();

    // The results, laid out first when needed.
    const std::vector<TextQuad>& Quads();
    // Whether a quad shows under the visible-character count.
    bool Shows(const TextQuad& quad) const { return visible_ < 0 || quad.Character < visible_; }
    // The characters that a reveal counts: every character but line breaks, sprites included.
    int CharacterCount();
    std::span<const TextLine> Lines();
    // The size that auto-size chose (Size() when it is off).
    float FinalSize();
    // The laid-out text's width and height in units.
    glm::vec2 TextSize();
    // Overflow is reported (text_report.h) once per text, and again after the box or the size changes.
    bool Overflows();
    // The rectangle that the quads cover, in units (outlines and sprites included); zero for empty text.
    TextBounds InkBounds();

    // The width and height that the text needs at Size(), wrapped to `maxWidth` units when it is above 0; for
    // layouts that fit their content.
    glm::vec2 PreferredSize(float maxWidth = 0);

    // Counts the times a layout was built, to show that unchanged text is not laid out again.
    std::uint64_t BuildCount() const { return builds_; }

private:
    struct Item;
    struct Measured;

    void Invalidate() { dirty_ = true; }
    void Build();
    const std::vector<RichElement>& Elements();
    std::vector<Item> Shape(float size, float unitScale);
    Measured Measure(std::vector<Item>& items, float maxWidth) const;
    bool Fits(const Measured& measured) const;
    float ChooseSize();
    float OutlineFor(float size) const;
    void Emit(std::vector<Item>& items, const Measured& measured);

    FontLibrary* fonts_; // not owned; outlives its layouts
    std::string text_;
    FontStyle font_ = FontStyle::Body;
    float size_ = 40;
    glm::vec4 color_{1, 1, 1, 1};
    glm::vec2 box_{0, 0};
    HorizontalAlignment horizontal_ = HorizontalAlignment::Left;
    VerticalAlignment vertical_ = VerticalAlignment::Top;
    bool wrap_ = true;
    bool rich_ = true;
    bool upperCase_ = false;
    float lineSpacing_ = 1;
    bool autoSize_ = false;
    float minSize_ = 28;
    float maxSize_ = 72;
    float outline_ = AutomaticOutline;
    glm::vec4 outlineColor_ = InkColor;
    float scale_ = 1;
    SpriteResolver sprites_;
    SpriteAssetRef spriteAsset_;
    int visible_ = -1;

    bool dirty_ = true;
    bool elementsDirty_ = true;
    bool spritesLent_ = false;
    std::string lastOverflow_; // the text last reported as overflowing, so that a rebuild does not repeat it
    std::uint32_t atlasGeneration_ = 0;
    std::uint64_t builds_ = 0;
    std::vector<RichElement> elements_;
    std::vector<TextQuad> quads_;
    std::vector<TextLine> lines_;
    int characterCount_ = 0;
    float finalSize_ = 40;
    glm::vec2 textSize_{0, 0};
    TextBounds ink_;
    bool overflows_ = false;
};

} // namespace engine::text
