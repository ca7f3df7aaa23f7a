// Large pictures in textures of their own. A picture wider or taller than half a page takes a texture of its own, as
// do those asked for with GetOwnTexture and those put apart because the pages had their room only in pieces. This
// decides what such a picture keeps and for how long: which textures frames show in view; that one no frame has shown
// for ForgetAfterSeconds lets its pixels go (here and from the driver) and keeps them packed as runs when they pack,
// to be laid out again from them; that one shown again, or asked for again by a screen being built, is laid out or
// drawn anew (on the workers when there are any); and that one no screen wants at its size goes once nothing holds it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/atlas.h"

namespace engine::render {

// Whether any of the quad can show in the pass's view: one wholly beyond an edge of it (a curtain waiting above the
// screen to slide in) shows nothing yet.
inline bool InView(const QueuedQuad& quad, const Pass& pass) {
    std::array<glm::vec4, 4> clip;
    for (size_t corner = 0; corner < clip.size(); ++corner)
        clip[corner] = pass.ViewProjection() * glm::vec4(quad.Shape.Corners[corner], 1);
    for (int axis = 0; axis < 2; ++axis) {
        const auto beyond = [&](float side) {
            return std::ranges::all_of(clip, [&](const glm::vec4& at) { return at[axis] * side > at.w; });
        };
        if (beyond(1) || beyond(-1)) return false;
    }
    return true;
}

class LargePictures {
public:
    // A large picture, by its texture: what to draw it anew from, and when a frame last showed it.
    struct Large {
        std::weak_ptr<Texture> Texture;
        std::string Path;
        int Width = 0, Height = 0;
        double LastDrawn = 0;
        bool Forgotten = false;
        // Drawing anew on the workers since a screen asked for it again.
        std::shared_ptr<PictureJob> Redraw;
        // When a screen last asked for it so, or negative when only a warm-up did: a copy laid out for a frame that
        // has not come ForgetAfterSeconds later (a card dealt and taken before its intro drew) is let go again.
        double RedrawWanted = -1;
        // The transparent pixels around the picture in its texture.
        int Padding = 0;
        // No screen wants it any more (LetGo): it goes once nothing outside the store holds it.
        bool Unwanted = false;
        // Its pixels packed as runs of equal pixels, when they pack into half the room or less (a backdrop's into a
        // fiftieth): shown again after they were let go, it is laid out from them rather than drawn anew, in a few
        // milliseconds instead of the tens that a full-screen picture takes to draw. A picture asked for with
        // GetOwnTexture keeps them only while it is not let go; one put apart, let go, only while a graphic names it
        // (see Settle).
        std::vector<uint32_t> Packed;
    };

    explicit LargePictures(PictureStore& store) : store_(store) {}

    // A picture wider or taller than half a page takes a texture of its own: beside it a page keeps only a strip.
    bool IsLarge(int width, int height) const;
    // A large picture's texture of its own, with the atlas's transparent padding around it, so that it draws at its
    // edges exactly as it would on a page.
    Region Place(int width, int height);
    // Keeps what a large picture in a texture of its own is drawn anew from.
    void Note(const std::string& path, const Region& region);
    // The large picture in this texture, or none.
    Large* Find(uint32_t texture);
    const Large* Find(uint32_t texture) const;
    // Notes which large pictures the passes show in view, draws anew those that were let go, and lets go of those
    // not shown for a while.
    void Keep(std::span<const Pass* const> passes);
    // The large pictures that the passes showed in view when Keep last looked.
    const std::vector<uint32_t>& Shown() const { return drawnLarge_; }
    // A screen asks for one whose pixels were let go: drawn anew, or laid out from its runs, on the workers. Later:
    // behind every other picture, as a warmed one is.
    void StartRedraw(uint32_t texture, bool later = false);
    // Whether any is being drawn anew on the workers.
    bool Redrawing() const;
    // Drawing anew goes with the threads.
    void DropRedraws();
    // The driver lets a picture put apart go at once, with its pixels here; its runs too, unless kept.
    void LetGoApart(Large& picture, bool keepRuns);
    // Keeps the runs of a job that drew a picture in a texture of its own.
    void KeepPacked(const TextureRef& texture, PictureJob& job);
    // A picture in a texture of its own gets its texture's whole pixels from the workers.
    void LayWholeFor(const Region& place, const std::shared_ptr<PictureJob>& job);
    // Whether a picture of its own keeps its pixels packed as runs, or its texture still holds them here.
    bool KeepsItsPixels(const Region& apart) const;
    // Writes its pixels into a place on a page from those runs or that texture; false when it keeps neither.
    bool LayOutKept(const Region& spot, const Region& apart);
    // The textures whose pixels were let go since the last call (see PictureStore::TakeForgotten).
    std::vector<uint32_t> TakeForgotten() { return std::exchange(forgotten_, {}); }
    // Each picture being drawn anew, for the store's count of what it holds.
    template <class Visit>
    void ForEachRedraw(const Visit& visit) const {
        for (const auto& [texture, picture] : pictures_)
            if (picture.Redraw) visit(*picture.Redraw);
    }
    void Clear();
    // A new world's clock: what was timed by the old one starts now.
    void Restart(double now);

private:
    std::shared_ptr<PictureJob> RedrawJob(const Large& picture) const;

    PictureStore& store_;
    std::map<uint32_t, Large> pictures_;
    std::vector<uint32_t> forgotten_;
    std::vector<uint32_t> drawnLarge_; // scratch of Keep
};

} // namespace engine::render
