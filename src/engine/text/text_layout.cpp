/*
 * Lays a label's text out into quads, lazily: setters mark the layout stale, and getters call
 * Update, which builds again when something changed or the glyph atlas has a new generation. Build
 * goes through Shape (elements to items with sizes and advances), Measure (items to lines) and
 * Emit (lines to positioned quads). With auto-size on, ChooseSize first repeats Shape and Measure
 * to find a size that fits. Lengths are in design units with y up; fonts work in pixels, and
 * scale_ converts between the two.
 */
#include "engine/text/text_layout.h"

#include "engine/render/atlas.h"
#include "engine/text/text_report.h"
#include "engine/text/utf8.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine::text {
namespace {

constexpr float Slack = 0.00025f;        // of the size: extents within it of a limit still fit (float rounding)
constexpr float OutlinePerSize = 0.08f;  // automatic outline: 6 units at 75 units and above, thinner below
constexpr float MaxAutomaticOutline = 6; // units
constexpr float SpriteHeight = 1.0f;     // an inline sprite's height, in ems
constexpr float SpriteDrop = 0.12f;      // how far an inline sprite reaches below the baseline, in ems
constexpr float AutoSizeStep = 0.5f;     // units: auto-size settles on a multiple of this (less for tiny sizes)
constexpr float AutoSizeSteps = 128;     // at least this many steps between 0 and the largest size
constexpr int TabSpaces = 4;

bool IsBreakingSpace(char32_t code) { return code == U' ' || code == U'\t' || code == U'\u200B'; }
// Characters that take no room and are not drawn (a line break is handled on its own).
bool IsInvisibleControl(char32_t code) {
    return (code < 0x20 && code != U'\n' && code != U'\t') || code == 0x7F || code == U'\u00AD' || code == U'\uFEFF';
}

// For messages only. The limit counts bytes, not characters.
std::string Shorten(const std::string& text) {
    constexpr std::size_t most = 60;
    if (text.size() <= most) return text;
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // keep whole characters
    return text.substr(0, cut) + "...";
}

// Takes units but returns whole pixels; callers divide by the scale to get back to units.
float Snap(float units, float scale) { return std::round(units * scale); }

// A line as measured: items [Begin, End) and the extents of the tallest of them, in units.
struct MeasuredLine {
    int Begin = 0;
    int End = 0;
    float Width = 0;
    float Ascent = 0;
    float Descent = 0;
    float Gap = 0;
};

// From one baseline to the next.
float LineDistance(float spacing, const MeasuredLine& above, const MeasuredLine& below) {
    // Spacing stretches the whole distance, not just the gap: with descent 4, gap 2, ascent 18 and
    // spacing 1.5 it is 36.
    return spacing * (above.Descent + below.Gap + below.Ascent);
}

} // namespace

// One element ready for placing, with its metrics already turned from pixels into units.
struct TextLayout::Item {
    enum class Type : std::uint8_t { Glyph, Space, Break, Sprite };
    Type Kind = Type::Glyph;
    int Element = 0;
    int Character = -1; // -1 for line breaks
    ResolvedGlyph Glyph;
    int Pixels = 0;       // rasterisation size
    float Size = 0;       // units
    float Advance = 0;    // units
    float KernBefore = 0; // units, with the item before on the same line
    float Ascent = 0;
    float Descent = 0;
    float Gap = 0; // the font's space between one line's descent and the next one's ascent
    glm::vec4 Color{1, 1, 1, 1};
    render::Region Sprite;
    // Blanks do not count towards a line's width when they end it, and a line may wrap after one.
    bool Blank() const { return Kind == Type::Space || Kind == Type::Break; }
};

struct TextLayout::Measured {
    std::vector<MeasuredLine> Lines;
    float Width = 0;
    float Height = 0;
    // Judged against the box, not against the width used for wrapping, so it also holds for text
    // that does not wrap.
    bool TooWide = false;
};

namespace {
SpriteResolver& DefaultResolver() {
    // Made on first use, so it is ready even when another file's static initialisation sets the
    // resolver.
    static SpriteResolver resolver;
    return resolver;
}
} // namespace

// Labels already laid out are not told; they use the new resolver from their next build on.
void SetDefaultSpriteResolver(SpriteResolver resolver) { DefaultResolver() = std::move(resolver); }
const SpriteResolver& DefaultSpriteResolver() { return DefaultResolver(); }

TextLayout::TextLayout(FontLibrary& fonts) : fonts_(&fonts) {}

void TextLayout::SetText(std::string text) {
    if (text == text_) return;
    // The elements are parsed from this text, so they go stale along with the layout.
    text_ = std::move(text);
    elementsDirty_ = true;
    Invalidate();
}

template <class T>
static bool Change(T& field, const T& value) {
    // Reports whether the value differed, so that setting the same value again, every frame for
    // instance, costs no new layout.
    if (field == value) return false;
    field = value;
    return true;
}

void TextLayout::SetFont(FontStyle font) {
    if (Change(font_, font)) Invalidate();
}
void TextLayout::SetSize(float units) {
    if (Change(size_, std::max(units, 0.0f))) {
        // Forgets the reported overflow: at another size the same text deserves a fresh report.
        // SetBoxSize does the same.
        lastOverflow_.clear();
        Invalidate();
    }
}
void TextLayout::SetColor(glm::vec4 color) {
    if (Change(color_, color)) Invalidate();
}
void TextLayout::SetBoxSize(glm::vec2 units) {
    // Negative sizes become 0, which means no limit on that axis.
    if (Change(box_, glm::max(units, glm::vec2(0)))) {
        lastOverflow_.clear();
        Invalidate();
    }
}
void TextLayout::SetHorizontalAlign(HorizontalAlignment alignment) {
    if (Change(horizontal_, alignment)) Invalidate();
}
void TextLayout::SetVerticalAlign(VerticalAlignment alignment) {
    if (Change(vertical_, alignment)) Invalidate();
}
void TextLayout::SetWrap(bool wrap) {
    if (Change(wrap_, wrap)) Invalidate();
}
void TextLayout::SetRichText(bool rich) {
    if (Change(rich_, rich)) {
        elementsDirty_ = true;
        Invalidate();
    }
}
void TextLayout::SetUpperCase(bool upper) {
    if (Change(upperCase_, upper)) {
        elementsDirty_ = true;
        Invalidate();
    }
}
void TextLayout::SetLineSpacing(float factor) {
    if (Change(lineSpacing_, factor)) Invalidate();
}
void TextLayout::SetAutoSize(bool on) {
    if (Change(autoSize_, on)) Invalidate();
}
void TextLayout::SetAutoSizeRange(float minUnits, float maxUnits) {
    minUnits = std::max(minUnits, 0.001f);
    // Follows the clamp of the minimum, so the range is never reversed: (50, 20) becomes 50 to 50.
    maxUnits = std::max(maxUnits, minUnits);
    // Stored in a variable so that both fields are updated; joining the two calls with || could
    // skip the second.
    const bool changed = Change(minSize_, minUnits);
    if (Change(maxSize_, maxUnits) || changed) Invalidate();
}
void TextLayout::SetOutline(float units) {
    // A negative width asks for the automatic outline, and 0 turns it off; see OutlineFor.
    if (Change(outline_, units)) Invalidate();
}
void TextLayout::SetOutlineColor(glm::vec4 color) {
    if (Change(outlineColor_, color)) Invalidate();
}
void TextLayout::SetScale(float pixelsPerUnit) {
    // The scale is kept above zero because the layout divides by it.
    if (Change(scale_, std::max(pixelsPerUnit, 0.01f))) Invalidate();
}
void TextLayout::SetSpriteResolver(SpriteResolver resolver) {
    // Resolvers are not compared, so each call leads to a new layout, even with the same one.
    sprites_ = std::move(resolver);
    Invalidate();
}
void TextLayout::SetSpriteAsset(SpriteAssetRef asset) {
    if (asset == spriteAsset_) return;
    spriteAsset_ = std::move(asset);
    Invalidate();
}

bool TextLayout::Update() {
    // The generation is tested as well because another label's glyphs can make the shared atlas
    // grow or clear, which voids the texture coordinates here.
    if (!dirty_ && atlasGeneration_ == fonts_->Atlas().Generation()) return false;
    Build();
    return true;
}

void TextLayout::Release() {
    // Their sprites' regions go with the quads, and so do the places they hold in the atlas.
    std::vector<TextQuad>().swap(quads_);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<TextLine>().swap(lines_);
    std::vector<RichElement>().swap(elements_);
    spritesLent_ = false;
    // The elements were just emptied, so without this the next build would lay out no text at all.
    elementsDirty_ = true;
    Invalidate();
}

std::size_t TextLayout::HeldBytes() const {
    // Counts capacity, since that is what stays allocated. Memory behind the elements' strings is
    // not included.
    std::size_t bytes = quads_.capacity() * sizeof(TextQuad) + lines_.capacity() * sizeof(TextLine) +
                        elements_.capacity() * sizeof(RichElement);
    for (const TextQuad& quad : quads_)
        if (quad.Sprite) bytes += sizeof(render::Region);
    return bytes;
}

void TextLayout::LendSprites() {
    // Only sprites that hold a place can lend it. Setting spritesLent_ tells ReclaimSprites that
    // it has work to do.
    for (TextQuad& quad : quads_)
        if (quad.Sprite && quad.Sprite->Hold) {
            render::PictureStore::Lend(*quad.Sprite);
            // Counted only, it may lend its place once every lender has been counted.
            spritesLent_ = spritesLent_ || quad.Sprite->Lent() || render::PictureStore::LendingShown();
        }
}

void TextLayout::ReclaimSprites() {
    // Spares the usual label a walk over its quads on each draw.
    if (!spritesLent_) return;
    spritesLent_ = false;
    for (TextQuad& quad : quads_) {
        if (!quad.Sprite || !quad.Sprite->Lent()) continue;
        // The same place when no other picture took it, else the picture drawn anew elsewhere.
        render::PictureStore::Reclaim(*quad.Sprite);
        // The quad has its own copy of the texture and coordinates, which must follow the region
        // if the picture moved. Its position stays, so no new layout is needed.
        quad.Texture = quad.Sprite->Texture;
        quad.UvMin = quad.Sprite->UvMin;
        quad.UvMax = quad.Sprite->UvMax;
    }
}

const std::vector<TextQuad>& TextLayout::Quads() {
    // The reference returned is to a member that the next build refills, so callers should not
    // keep it across changes to the label.
    Update();
    return quads_;
}
int TextLayout::CharacterCount() {
    Update();
    return characterCount_;
}
std::span<const TextLine> TextLayout::Lines() {
    Update();
    return lines_;
}
float TextLayout::FinalSize() {
    Update();
    return finalSize_;
}
glm::vec2 TextLayout::TextSize() {
    Update();
    return textSize_;
}
bool TextLayout::Overflows() {
    Update();
    return overflows_;
}
TextBounds TextLayout::InkBounds() {
    Update();
    return ink_;
}

glm::vec2 TextLayout::PreferredSize(float maxWidth) {
    // Measures at the label's set size, without auto-size and without touching the quads or the
    // last layout's results.
    auto items = Shape(size_, 1);
    const auto measured = Measure(items, wrap_ && maxWidth > 0 ? maxWidth : 0);
    return {measured.Width, measured.Height};
}

const std::vector<RichElement>& TextLayout::Elements() {
    if (elementsDirty_) {
        elements_ = rich_ ? ParseRichText(text_) : ParsePlainText(text_);
        // Done after parsing, so tags and sprite names keep their case.
        if (upperCase_)
            for (RichElement& element : elements_)
                element.Code = ToUpper(element.Code);
        elementsDirty_ = false;
    }
    return elements_;
}

float TextLayout::OutlineFor(float size) const {
    // Automatic example: size 50 gives 4 units, while size 100 would give 8 and is held at 6.
    if (outline_ >= 0) return outline_;
    return std::min(MaxAutomaticOutline, size * OutlinePerSize);
}

std::vector<TextLayout::Item> TextLayout::Shape(float size, float unitScale) {
    const auto& elements = Elements();
    std::vector<Item> items;
    items.reserve(elements.size());
    int character = 0;
    // An index into items, not elements, because skipped controls make the two differ. Two letters
    // with a soft hyphen between them therefore still kern.
    int previous = -1; // the glyph before, for kerning
    for (int index = 0; index < static_cast<int>(elements.size()); ++index) {
        const RichElement& element = elements[index];
        if (!element.IsSprite() && IsInvisibleControl(element.Code)) continue;
        Item item;
        item.Element = index;
        item.Size = element.ResolveSize(size, unitScale);
        // Glyphs are rasterised at whole pixel sizes, at least 1: 20 units at scale 1.5 is 30
        // pixels. Metrics for that size are divided by scale_ again below.
        item.Pixels = std::max(1, static_cast<int>(std::lround(item.Size * scale_)));
        item.Color = element.Color.value_or(color_);
        const LineMetrics line = fonts_->Line(font_, element.Bold, item.Pixels);
        item.Ascent = line.Ascent / scale_;
        item.Descent = line.Descent / scale_;
        // What the font's line height leaves beyond ascent and descent, never negative: 24 - 18 -
        // 4 leaves 2 pixels.
        item.Gap = std::max(0.0f, line.Height - line.Ascent - line.Descent) / scale_;
        if (element.IsSprite()) {
            item.Kind = Item::Type::Sprite;
            // Sprites and spaces count as characters for the visible-character count; line breaks
            // and skipped controls do not.
            item.Character = character++;
            float aspect = 1;
            // The label's sprite asset comes first, then its own resolver, then the default one.
            const SpriteResolver& resolver = spriteAsset_ && spriteAsset_->Resolve ? spriteAsset_->Resolve
                                             : sprites_                            ? sprites_
                                                                                   : DefaultSpriteResolver();
            if (resolver) {
                item.Sprite = resolver(element.Sprite);
                if (!item.Sprite) {
                    ReportTextIssue(TextIssue::MissingSprite,
                                    fmt::format("no sprite named \"{}\" in \"{}\"", element.Sprite, Shorten(text_)));
                }
                if (item.Sprite && item.Sprite.PixelSize.y > 0)
                    aspect = item.Sprite.PixelSize.x / item.Sprite.PixelSize.y;
            }
            // Without any resolver (a tool that only measures) a sprite keeps a square's room.
            const float height = item.Size * SpriteHeight;
            // A sprite that a resolver could not find takes no width, so no hole shows. Otherwise,
            // at size 20, a 64x32 picture is 20 high and 40 wide.
            item.Advance = (resolver && !item.Sprite) ? 0 : height * aspect;
            // Of the label's colour only the alpha applies, so icons fade with the text but keep
            // their own colours.
            item.Color = element.Color.value_or(glm::vec4(1, 1, 1, color_.a));
            // The sprite can make its line taller but never lower than the font's own metrics: at
            // size 20 it needs 17.6 above the baseline and 2.4 below.
            item.Ascent = std::max(item.Ascent, height - item.Size * SpriteDrop);
            item.Descent = std::max(item.Descent, item.Size * SpriteDrop);
            previous = -1;
        } else if (element.Code == U'\n') {
            item.Kind = Item::Type::Break;
            previous = -1;
        } else {
            const bool tab = element.Code == U'\t';
            item.Kind = IsBreakingSpace(element.Code) ? Item::Type::Space : Item::Type::Glyph;
            item.Character = character++;
            // A tab borrows the space's glyph and takes four times its advance; it does not align
            // to columns.
            item.Glyph = fonts_->Resolve(tab ? U' ' : element.Code, font_, element.Bold, item.Pixels);
            item.Advance = item.Glyph.Advance / scale_ * (tab ? TabSpaces : 1);
            // Kerning values belong to one face at one size, so a change of either between
            // neighbours means none.
            if (previous >= 0 && items[previous].Glyph.Face == item.Glyph.Face &&
                items[previous].Pixels == item.Pixels) {
                item.KernBefore =
                    fonts_->Kerning(item.Glyph.Face, items[previous].Glyph.Index, item.Glyph.Index, item.Pixels) /
                    scale_;
            }
        }
        const bool kernable = item.Kind == Item::Type::Glyph || item.Kind == Item::Type::Space;
        items.push_back(std::move(item));
        if (kernable) previous = static_cast<int>(items.size()) - 1;
    }
    return items;
}

TextLayout::Measured TextLayout::Measure(std::vector<Item>& items, float maxWidth) const {
    Measured measured;
    const int count = static_cast<int>(items.size());
    // The first item of a line has nothing before it, so its kerning is left out. Emit must add
    // kerning by the same rule, or lines would not match their measured width.
    auto advanceOf = [&](int i, int begin) { return items[i].Advance + (i > begin ? items[i].KernBefore : 0); };
    auto close = [&](int begin, int end) {
        MeasuredLine line{begin, end, 0, 0, 0, 0};
        float pen = 0;
        for (int i = begin; i < end; ++i) {
            pen += advanceOf(i, begin);
            // The width stops at the last visible item, so spaces at the end of a line do not
            // shift centred or right-aligned text.
            if (!items[i].Blank()) line.Width = pen;
            line.Ascent = std::max(line.Ascent, items[i].Ascent);
            line.Descent = std::max(line.Descent, items[i].Descent);
            line.Gap = std::max(line.Gap, items[i].Gap);
        }
        measured.Lines.push_back(line);
    };

    int begin = 0;
    int lastSpace = -1; // the last blank on the current line, after which it may break
    float pen = 0;
    for (int i = 0; i < count; ++i) {
        const Item& item = items[i];
        if (item.Kind == Item::Type::Break) {
            // The break belongs to the line it ends, which gives an otherwise empty line that
            // item's height.
            close(begin, i + 1);
            begin = i + 1, lastSpace = -1, pen = 0;
            continue;
        }
        // Blanks never wrap, and the first item of a line stays even if too wide, so each pass
        // moves forward. With advances of 10 and a limit of 35, "ab cdef" breaks at 'c' after the
        // space, then at 'f' inside the word: "ab ", "cde", "f".
        while (maxWidth > 0 && !item.Blank() && i > begin && pen + advanceOf(i, begin) > maxWidth + Slack * size_) {
            // Break after the last blank; a word longer than the whole line breaks before this character.
            const int end = lastSpace >= begin ? lastSpace + 1 : i;
            close(begin, end);
            begin = end, lastSpace = -1, pen = 0;
            // Items after the blank move to the new line, so the pen is summed again without the
            // first one's kerning. The loop then tests once more, as that part may still be too
            // wide.
            for (int j = begin; j < i; ++j)
                pen += advanceOf(j, begin);
        }
        pen += advanceOf(i, begin);
        if (item.Blank()) lastSpace = i;
    }
    // Empty text still gets one line, and text ending in a line break gets an empty last line, so
    // there is always a last line to read below.
    if (begin < count || measured.Lines.empty() || items.back().Kind == Item::Type::Break) close(begin, count);

    // An empty line takes the height of the label's own size.
    const LineMetrics base = fonts_->Line(font_, false, std::max(1, static_cast<int>(std::lround(size_ * scale_))));
    for (auto& line : measured.Lines) {
        if (line.Ascent <= 0 && line.Descent <= 0) {
            line.Ascent = base.Ascent / scale_;
            line.Descent = base.Descent / scale_;
            line.Gap = std::max(0.0f, base.Height - base.Ascent - base.Descent) / scale_;
        }
        measured.Width = std::max(measured.Width, line.Width);
    }
    for (std::size_t i = 0; i < measured.Lines.size(); ++i) {
        const auto& line = measured.Lines[i];
        // The height runs from the first line's ascent through the distances between baselines to
        // the last line's descent; line spacing leaves both ends alone.
        measured.Height += i == 0 ? line.Ascent : LineDistance(lineSpacing_, measured.Lines[i - 1], line);
    }
    measured.Height += measured.Lines.back().Descent;
    measured.TooWide = box_.x > 0 && measured.Width > box_.x + Slack * size_;
    return measured;
}

bool TextLayout::Fits(const Measured& measured) const {
    // A box without a height accepts any height.
    return !measured.TooWide && (box_.y <= 0 || measured.Height <= box_.y + Slack * size_);
}

float TextLayout::ChooseSize() {
    const float wrapWidth = wrap_ ? box_.x : 0;
    auto fitsAt = [&](float size) {
        // Sizes given in units shrink by the same ratio: for a label of 40 tried at 20, <size=60>
        // counts as 30.
        auto items = Shape(size, size / std::max(size_, 1.0f));
        return Fits(Measure(items, wrapWidth));
    };
    // Largest multiple of the step in [min, max] that fits; the smallest when nothing does.
    // World text is sized in world units, where half a unit is far too coarse a step.
    const float step = std::min(AutoSizeStep, maxSize_ / AutoSizeSteps);
    // The search runs over whole multiples of the step. A range of 10 to 72 has step 0.5, so low
    // is 20 and high is 144.
    int low = static_cast<int>(std::ceil(minSize_ / step));
    int high = static_cast<int>(std::floor(maxSize_ / step));
    // The largest size is tried first because it need not be a multiple of the step, and text that
    // fits there needs no search.
    if (high < low || fitsAt(maxSize_)) return maxSize_;
    if (!fitsAt(low * step)) return minSize_;
    // From here on `low` is known to fit. The search relies on smaller sizes fitting whenever a
    // larger one does.
    while (low < high) {
        // Rounds up so that the range shrinks: with 20 and 21 the middle is 21, whereas rounding
        // down would give 20 forever.
        const int middle = (low + high + 1) / 2;
        if (fitsAt(middle * step)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low * step;
}

void TextLayout::Build() {
    // Rasterising can fill the atlas and clear it; lay out again so that no quad points at cleared pixels.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Taken before any glyph work, so that a change during this attempt shows in the
        // comparison at the end.
        const std::uint32_t generation = fonts_->Atlas().Generation();
        ++builds_;
        finalSize_ = autoSize_ ? ChooseSize() : size_;
        auto items = Shape(finalSize_, finalSize_ / std::max(size_, 1.0f));
        const auto measured = Measure(items, wrap_ ? box_.x : 0);
        textSize_ = {measured.Width, measured.Height};
        overflows_ = !Fits(measured);
        characterCount_ = 0;
        for (const auto& item : items)
            if (item.Character >= 0) characterCount_ = item.Character + 1;
        Emit(items, measured);
        if (generation == fonts_->Atlas().Generation()) break;
    }
    // Update compares against this to notice later changes to the atlas.
    atlasGeneration_ = fonts_->Atlas().Generation();
    dirty_ = false;

    if (!overflows_) {
        lastOverflow_.clear();
    } else if (lastOverflow_ != text_) {
        lastOverflow_ = text_;
        ReportTextIssue(TextIssue::Overflow,
                        fmt::format("text overflows its {:.0f}x{:.0f} box (needs {:.0f}x{:.0f}): \"{}\"", box_.x,
                                    box_.y, textSize_.x, textSize_.y, Shorten(text_)));
    }
}

void TextLayout::Emit(std::vector<Item>& items, const Measured& measured) {
    quads_.clear();
    lines_.clear();
    // Fills and sprites wait here while outlines go straight into quads_, so that all outlines
    // come first.
    std::vector<TextQuad> fills;
    GlyphAtlas& atlas = fonts_->Atlas();

    float top = 0;
    switch (vertical_) {
    case VerticalAlignment::Top:
        top = box_.y;
        break;
    case VerticalAlignment::Middle:
        // Centres the block: a box 100 high and text 40 high give a top of 70 and a bottom of 30.
        // Text too tall sticks out equally on both sides.
        top = box_.y / 2 + measured.Height / 2;
        break;
    case VerticalAlignment::Bottom:
        top = measured.Height;
        break;
    }
    float baseline = top;
    for (std::size_t l = 0; l < measured.Lines.size(); ++l) {
        const auto& line = measured.Lines[l];
        baseline -= l == 0 ? line.Ascent : LineDistance(lineSpacing_, measured.Lines[l - 1], line);
        float pen = 0;
        switch (horizontal_) {
        case HorizontalAlignment::Left:
            pen = 0;
            break;
        case HorizontalAlignment::Center:
            // Negative when the line is wider than the box; with no box width, the line is centred
            // on x = 0.
            pen = (box_.x - line.Width) / 2;
            break;
        case HorizontalAlignment::Right:
            pen = box_.x - line.Width;
            break;
        }
        TextLine info{-1, 0, line.Width, baseline};
        // Glyph bitmaps stay sharp only on whole pixels. The unrounded baseline goes on to the
        // next line, so rounding errors do not add up.
        const float baselinePixels = Snap(baseline, scale_);
        for (int i = line.Begin; i < line.End; ++i) {
            Item& item = items[i];
            if (i > line.Begin) pen += item.KernBefore;
            if (item.Character >= 0) {
                if (info.FirstCharacter < 0) info.FirstCharacter = item.Character;
                ++info.CharacterCount;
            }
            if (item.Kind == Item::Type::Sprite && item.Sprite) {
                TextQuad quad;
                quad.Kind = TextQuad::Layer::Sprite;
                // Sprites are placed without snapping and reach below the baseline by the drop
                // that Shape allowed for.
                quad.Min = {pen, baseline - item.Size * SpriteDrop};
                quad.Max = {pen + item.Advance, quad.Min.y + item.Size * SpriteHeight};
                quad.UvMin = item.Sprite.UvMin;
                quad.UvMax = item.Sprite.UvMax;
                quad.Texture = item.Sprite.Texture;
                // Shared by the copies of this quad, so lending and reclaiming act on one region.
                // It also keeps the sprite's place until the quads go.
                quad.Sprite = std::make_shared<render::Region>(item.Sprite);
                quad.Color = item.Color;
                quad.Character = item.Character;
                fills.push_back(quad);
            } else if (item.Kind == Item::Type::Glyph && item.Glyph.Face >= 0) {
                // Only the drawn position is rounded. With advances of 10.4 pixels glyphs start at
                // 0, 10, 21 and 31, never more than half a pixel off.
                const float penPixels = Snap(pen, scale_);
                auto place = [&](const RasterGlyph& glyph, TextQuad::Layer layer, glm::vec4 color) {
                    TextQuad quad;
                    quad.Kind = layer;
                    // Offset leads from the pen to the bitmap's top left. With baseline 20, offset
                    // 12, height 15 and scale 2, the top is 16 and the bottom 8.5 units.
                    quad.Min = {(penPixels + glyph.Offset.x) / scale_,
                                (baselinePixels + glyph.Offset.y - static_cast<float>(glyph.Rect.Height)) / scale_};
                    quad.Max = {quad.Min.x + static_cast<float>(glyph.Rect.Width) / scale_,
                                (baselinePixels + glyph.Offset.y) / scale_};
                    // Coordinates depend on the page's size at this moment. If a later glyph makes
                    // the page grow, the generation changes and Build repeats the layout.
                    quad.UvMin = atlas.UvMin(glyph.Rect);
                    quad.UvMax = atlas.UvMax(glyph.Rect);
                    quad.Color = color;
                    quad.Character = item.Character;
                    return quad;
                };
                const float outline = OutlineFor(item.Size) * scale_;
                if (outline > 0) {
                    if (const auto glyph = fonts_->Raster(item.Glyph.Face, item.Glyph.Index, item.Pixels, outline)) {
                        glm::vec4 color = outlineColor_;
                        // The outline fades along with its character, so transparent text does not
                        // leave a solid outline behind.
                        color.a *= item.Color.a;
                        quads_.push_back(place(*glyph, TextQuad::Layer::Outline, color));
                    }
                }
                if (const auto glyph = fonts_->Raster(item.Glyph.Face, item.Glyph.Index, item.Pixels, 0))
                    fills.push_back(place(*glyph, TextQuad::Layer::Fill, item.Color));
            }
            // Also for items that draw nothing, such as spaces or glyphs without a bitmap.
            pen += item.Advance;
        }
        // A line without characters starts where the line before ended: in "ab\n\nc" the middle
        // line has first character 2 and count 0.
        if (info.FirstCharacter < 0)
            info.FirstCharacter = lines_.empty() ? 0 : lines_.back().FirstCharacter + lines_.back().CharacterCount;
        lines_.push_back(info);
    }
    // With every outline drawn before every fill, a letter's outline cannot cover the neighbour's
    // face.
    quads_.insert(quads_.end(), fills.begin(), fills.end());
    ink_ = {};
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        // The first quad sets the bounds; joining it to the zero rectangle would pull the origin
        // in. Outlines and sprites count, and without quads the bounds stay empty.
        ink_.Min = i == 0 ? quads_[i].Min : glm::min(ink_.Min, quads_[i].Min);
        ink_.Max = i == 0 ? quads_[i].Max : glm::max(ink_.Max, quads_[i].Max);
    }
}

} // namespace engine::text
