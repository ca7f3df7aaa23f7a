/*
 * Finds four font files, gets glyphs and metrics for them from FreeType and caches the results. A
 * character goes through Resolve to become a face and glyph index, Line and Kerning give the
 * spacing, and Raster turns the glyph into a rectangle in the atlas. The caches use one packed
 * 64-bit key layout. A face keeps the pixel size last set on it, so code here that loads a glyph
 * or asks for kerning sets the size first. Raster may clear a full atlas, which makes rectangles
 * it returned earlier stale.
 */
#include "engine/text/font_library.h"

#include "engine/core/log.h"
#include "engine/text/text_report.h"
#include "engine/text/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace engine::text {
namespace {

// The faces in a fixed order; a FaceId is an index into it.
enum FaceSlot : int { LatoBlack, LatoBold, DejaVu, DejaVuBold, FaceCount };

// Indexed by FaceSlot, so the two lists must keep the same order.
constexpr const char* FaceFiles[FaceCount] = {"Lato-Black.ttf", "Lato-Bold.ttf", "DejaVuSans.ttf",
                                              "DejaVuSans-Bold.ttf"};

// Outline widths are cached in quarter pixels.
constexpr float OutlineSteps = 4;

// FreeType objects must be released by FreeType's own functions, so each kind of handle gets a
// deleter for its unique_ptr.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct StrokerDeleter {
    void operator()(FT_Stroker stroker) const { FT_Stroker_Done(stroker); }
};
struct GlyphDeleter {
    void operator()(FT_Glyph glyph) const { FT_Done_Glyph(glyph); }
};

// Looks directly inside the folders first and walks their subfolders only when that finds nothing,
// so a file lying directly in the last folder wins over a nested one in the first. The error_code
// overloads keep a missing or unreadable folder from throwing; an error during a walk ends that
// folder's search and the next one is tried.
std::optional<std::filesystem::path> Locate(const std::vector<std::filesystem::path>& folders, const char* file) {
    std::error_code error;
    for (const auto& folder : folders) {
        if (std::filesystem::is_regular_file(folder / file, error)) return folder / file;
    }
    for (const auto& folder : folders) {
        if (!std::filesystem::is_directory(folder, error)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->path().filename() == file) return it->path();
        }
    }
    return std::nullopt;
}

// Packs the face into the top 8 bits, the index into 24, the size into 16 and the outline steps
// into the low 16. Face 1, index 36, size 32 and 5 steps give 0x0100002400200005. Values wider
// than their field are cut, so two of them could share a key.
std::uint64_t GlyphKey(FaceId face, std::uint32_t index, int pixelSize, int outlineSteps) {
    return (static_cast<std::uint64_t>(face) << 56) | (static_cast<std::uint64_t>(index & 0xFFFFFF) << 32) |
           (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 16) | static_cast<std::uint64_t>(outlineSteps & 0xFFFF);
}

} // namespace

struct FontLibrary::Impl {
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> Library;
    std::unique_ptr<FT_StrokerRec_, StrokerDeleter> Stroker;
    std::unique_ptr<FT_FaceRec_, FaceDeleter> Faces[FaceCount];
    int FaceSizes[FaceCount] = {};
    GlyphAtlas Atlas;
    std::unordered_map<std::uint64_t, float> Advances;
    std::unordered_map<std::uint64_t, std::optional<RasterGlyph>> Rasters;
    // Keyed by character code, where the two maps above use a glyph index, so the same number
    // means different things and the maps must stay apart. Unicode ends at 0x10FFFF, which fits
    // the key's 24 bits.
    std::unordered_map<std::uint64_t, ResolvedGlyph> Resolved;
    std::unordered_set<char32_t> ReportedMissing;
    std::uint32_t RasterGeneration = 0;

    Impl(int atlasSize, int largestAtlasSize) : Atlas(atlasSize, largestAtlasSize) {}

    // Null for a face that failed to load and for an id out of range, so callers may pass the -1
    // that stands for no face.
    FT_Face Face(FaceId id) const { return id >= 0 && id < FaceCount ? Faces[id].get() : nullptr; }

    // The face must be loaded. The size is state of the FreeType face, and remembering it here
    // avoids setting it again for a run of glyphs of one size; setting it elsewhere would make
    // FaceSizes wrong.
    void SetSize(FaceId id, int pixelSize) {
        if (FaceSizes[id] == pixelSize) return;
        FT_Set_Pixel_Sizes(Faces[id].get(), 0, static_cast<FT_UInt>(pixelSize));
        FaceSizes[id] = pixelSize;
    }

    // The faces to try for a style, best first.
    static std::array<FaceId, 4> Chain(FontStyle style, bool bold) {
        // Plain body text tries Lato Bold, Lato Black, then DejaVu Sans twice; the repeat is
        // harmless and keeps the length fixed. Titles and bold text start with Lato Black and try
        // DejaVu Sans Bold before DejaVu Sans.
        const bool heavy = style == FontStyle::Title || bold;
        return {heavy ? LatoBlack : LatoBold, heavy ? LatoBold : LatoBlack, heavy ? DejaVuBold : DejaVu, DejaVu};
    }

    FaceId FirstLoaded(std::initializer_list<FaceId> ids) const {
        for (FaceId id : ids)
            if (Face(id)) return id;
        return -1;
    }

    // The linear advance is a 16.16 fixed-point number that hinting does not round, so 622592
    // becomes 9.5 pixels. A glyph that fails to load is cached with advance 0 and is not tried
    // again.
    float Advance(FaceId id, std::uint32_t index, int pixelSize) {
        const auto key = GlyphKey(id, index, pixelSize, 0);
        if (const auto found = Advances.find(key); found != Advances.end()) return found->second;
        SetSize(id, pixelSize);
        float advance = 0;
        if (FT_Load_Glyph(Faces[id].get(), index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0)
            advance = static_cast<float>(Faces[id]->glyph->linearHoriAdvance) / 65536.0f;
        Advances.emplace(key, advance);
        return advance;
    }

    // Loads the glyph's outline, grows it if asked, turns it into a coverage bitmap and copies
    // that into the atlas. The caller must have checked that the face is loaded and the size is
    // positive.
    std::optional<RasterGlyph> Render(FaceId id, std::uint32_t index, int pixelSize, float outline) {
        SetSize(id, pixelSize);
        FT_Face face = Faces[id].get();
        if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
        FT_Glyph raw = nullptr;
        // Takes a copy, because the face's glyph slot is overwritten by the next load.
        if (FT_Get_Glyph(face->glyph, &raw) != 0) return std::nullopt;
        std::unique_ptr<FT_GlyphRec_, GlyphDeleter> glyph(raw);
        if (outline > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            // The stroker takes its radius in 1/64 pixel: an outline of 1.25 becomes 80.
            FT_Stroker_Set(Stroker.get(), static_cast<FT_Fixed>(outline * 64), FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border alone is the glyph grown by the outline width, filled: the fill is drawn over it.
            raw = glyph.release();
            FT_Glyph_StrokeBorder(&raw, Stroker.get(), false, true);
            glyph.reset(raw);
        }
        // The conversion frees the outline glyph and puts the bitmap glyph in raw; on failure raw
        // still holds the old one. Releasing before and resetting after gives the pointer one
        // owner in both cases.
        raw = glyph.release();
        const bool rendered = FT_Glyph_To_Bitmap(&raw, FT_RENDER_MODE_NORMAL, nullptr, true) == 0;
        glyph.reset(raw);
        if (!rendered) return std::nullopt;
        const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph.get());
        const int width = static_cast<int>(bitmap->bitmap.width);
        const int rows = static_cast<int>(bitmap->bitmap.rows);
        if (width == 0 || rows == 0) return std::nullopt;
        auto rect = Atlas.Allocate(width, rows);
        if (!rect) {
            // The largest page is full: start it afresh. Layouts notice the new generation and rasterise again.
            Log::Info("[Text] glyph atlas full; clearing it");
            Atlas.Clear();
            // The cached rectangles point at space that is about to be handed out again, so they
            // must go together with the page. Advances and resolved glyphs hold no atlas positions
            // and stay.
            Rasters.clear();
            rect = Atlas.Allocate(width, rows);
            if (!rect) return std::nullopt;
        }
        Atlas.Write(*rect, bitmap->bitmap.buffer, bitmap->bitmap.pitch);
        return RasterGlyph{*rect, {static_cast<float>(bitmap->left), static_cast<float>(bitmap->top)}};
    }
};

FontLibrary::FontLibrary(std::vector<std::filesystem::path> folders, int atlasSize, int largestAtlasSize)
    : impl_(std::make_unique<Impl>(atlasSize, largestAtlasSize)) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        Log::Error("[Text] FreeType failed to start; no text will be drawn");
        // With no faces loaded, Resolve returns face -1, Raster returns nothing and Line gives its
        // nominal metrics.
        return;
    }
    impl_->Library.reset(library);
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) == 0) impl_->Stroker.reset(stroker);
    for (int slot = 0; slot < FaceCount; ++slot) {
        const auto path = Locate(folders, FaceFiles[slot]);
        FT_Face face = nullptr;
        if (path && FT_New_Face(library, path->c_str(), 0, &face) == 0) {
            impl_->Faces[slot].reset(face);
        } else if (slot != DejaVuBold) {
            // DejaVu Sans Bold is a nicety: bold fallback glyphs then come from DejaVu Sans.
            Log::Error("[Text] font {} not found (install fonts-lato and fonts-dejavu-core)", FaceFiles[slot]);
        }
    }
}

FontLibrary::~FontLibrary() {
    if (!impl_) return;
    // Faces and the stroker belong to the library: release them first.
    for (auto& face : impl_->Faces)
        face.reset();
    impl_->Stroker.reset();
    impl_->Library.reset();
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

std::vector<std::filesystem::path> FontLibrary::DefaultFolders() {
    return {"data/fonts", "/usr/share/fonts/truetype/lato", "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts"};
}

// Both Lato faces are required; the DejaVu fallbacks do not count.
bool FontLibrary::HasFonts() const { return impl_->Faces[LatoBlack] && impl_->Faces[LatoBold]; }

std::string FontLibrary::FaceName(FaceId face) const {
    return face >= 0 && face < FaceCount ? FaceFiles[face] : "none";
}

// Walks the chain until a face maps the character to a nonzero index, since FreeType returns 0 for
// a character the face lacks.
ResolvedGlyph FontLibrary::Resolve(char32_t code, FontStyle style, bool bold, int pixelSize) {
    const auto chain = impl_->Chain(style, bold);
    const auto key = GlyphKey(chain[0], code, pixelSize, 0); // the first face decides the whole chain
    if (const auto found = impl_->Resolved.find(key); found != impl_->Resolved.end()) return found->second;
    ResolvedGlyph glyph;
    for (FaceId id : chain) {
        FT_Face face = impl_->Face(id);
        if (!face) continue;
        if (const FT_UInt index = FT_Get_Char_Index(face, code); index != 0) {
            glyph.Face = id;
            glyph.Index = index;
            break;
        }
    }
    if (glyph.Face < 0) {
        glyph.Missing = true;
        glyph.Face = impl_->FirstLoaded({chain[0], chain[1], DejaVu});
        // The set holds characters alone, while the cache key includes style and size, so a
        // character missing in several sizes is still reported once.
        if (impl_->ReportedMissing.insert(code).second) {
            std::string character;
            AppendUtf8(character, code);
            ReportTextIssue(TextIssue::MissingGlyph, fmt::format("no font has the character U+{:04X} \"{}\"",
                                                                 static_cast<std::uint32_t>(code), character));
        }
    }
    if (glyph.Face >= 0) glyph.Advance = impl_->Advance(glyph.Face, glyph.Index, pixelSize);
    impl_->Resolved.emplace(key, glyph);
    return glyph;
}

// Metrics are scaled from font design units, so the face's current size does not matter. With 2000
// units per em at 40 pixels, one unit is 0.02 pixels and an ascender of 1600 gives 32.
LineMetrics FontLibrary::Line(FontStyle style, bool bold, int pixelSize) {
    const auto chain = impl_->Chain(style, bold);
    const FaceId id = impl_->FirstLoaded({chain[0], chain[1], chain[2], chain[3]});
    FT_Face face = impl_->Face(id);
    if (!face) return {0.8f * pixelSize, 0.2f * pixelSize, 1.2f * pixelSize};
    const float perUnit = static_cast<float>(pixelSize) / static_cast<float>(face->units_per_EM);
    // FreeType's descender is normally negative, below the baseline; the sign is flipped to give a
    // depth.
    return {face->ascender * perUnit, -face->descender * perUnit, face->height * perUnit};
}

float FontLibrary::Kerning(FaceId id, std::uint32_t left, std::uint32_t right, int pixelSize) {
    FT_Face face = impl_->Face(id);
    if (!face || !FT_HAS_KERNING(face)) return 0;
    // Unfitted kerning is scaled to the face's current size, in 1/64 pixel: a delta of -32 moves
    // the next glyph half a pixel closer.
    impl_->SetSize(id, pixelSize);
    FT_Vector delta{};
    if (FT_Get_Kerning(face, left, right, FT_KERNING_UNFITTED, &delta) != 0) return 0;
    return static_cast<float>(delta.x) / 64.0f;
}

std::optional<RasterGlyph> FontLibrary::Raster(FaceId id, std::uint32_t index, int pixelSize, float outlinePixels) {
    if (!impl_->Face(id) || pixelSize <= 0) return std::nullopt;
    // Rounding lets nearly equal widths share one entry: 1.3 pixels becomes 5 steps and is drawn
    // as 1.25. A negative width counts as 0, the plain fill.
    const int steps = static_cast<int>(std::lround(std::max(0.0f, outlinePixels) * OutlineSteps));
    const auto key = GlyphKey(id, index, pixelSize, steps);
    if (const auto found = impl_->Rasters.find(key); found != impl_->Rasters.end()) return found->second;
    auto glyph = impl_->Render(id, index, pixelSize, static_cast<float>(steps) / OutlineSteps);
    // Stored after Render, which may have emptied the map. An empty result is stored too, so a
    // space is not rendered again.
    impl_->Rasters.emplace(key, glyph);
    return glyph;
}

GlyphAtlas& FontLibrary::Atlas() { return impl_->Atlas; }

} // namespace engine::text
