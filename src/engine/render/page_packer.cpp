#include "engine/render/page_packer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::render {

Atlas::Atlas(int pageSize, int padding) : pageSize_(std::max(pageSize, 16)), padding_(std::max(padding, 0)) {}

Region Atlas::Add(int width, int height, std::span<const uint8_t> rgba, glm::vec4 border) {
    const Region region = Reserve(width, height, border);
    if (region) Fill(region, rgba);
    return region;
}

Region Atlas::Reserve(int width, int height, glm::vec4 border) {
    if (std::optional<Region> region = TryReserve(width, height, border)) return *region;
    pages_.push_back(
        {std::make_shared<Texture>(pageSize_, pageSize_, Texture::Filter::Linear), {Step{0, pageSize_, 0}}});
    // Once drawn, a page's pixels live on the GPU alone; pictures added later go up as patches.
    pages_.back().Texture->SetKeepsPixels(false);
    const int w = width + 2 * padding_, h = height + 2 * padding_;
    const std::optional<Spot> spot = Fit(PageCount() - 1, w, h);
    Place(*spot, w, h);
    return At(spot->SheetIndex, spot->X, spot->Y, width, height, border);
}

std::optional<Region> Atlas::TryReserve(int width, int height, glm::vec4 border) {
    if (width <= 0 || height <= 0) return Region{};
    // Too big to share a page: it gets a texture of its own.
    if (width + 2 * padding_ > pageSize_ || height + 2 * padding_ > pageSize_) return OwnTexture(width, height, border);
    const int w = width + 2 * padding_, h = height + 2 * padding_;
    // The first page with room, so that the gaps of older pages fill up with small pictures.
    std::optional<Spot> best;
    for (int page = 0; page < PageCount() && !best; ++page)
        best = Fit(page, w, h);
    if (best) {
        Place(*best, w, h);
    } else {
        best = TakeFreed(w, h);
        if (!best) return std::nullopt;
    }
    return At(best->SheetIndex, best->X, best->Y, width, height, border);
}

Region Atlas::At(int page, int x, int y, int width, int height, glm::vec4 border) const {
    const TextureRef& texture = pages_[size_t(page)].Texture;
    x += padding_, y += padding_;
    const float size = float(pageSize_);
    return {texture, glm::vec2(float(x), float(y)) / size, glm::vec2(float(x + width), float(y + height)) / size,
            glm::vec2(width, height), border};
}

bool Atlas::OnPage(const Region& region) const {
    return region.Texture &&
           std::ranges::any_of(pages_, [&](const Sheet& page) { return page.Texture == region.Texture; });
}

void Atlas::Release(const Region& region) {
    const auto page = std::ranges::find_if(pages_, [&](const Sheet& sheet) { return sheet.Texture == region.Texture; });
    if (page == pages_.end()) return;
    // Its padding goes with it.
    const Rect freed = PlaceOf(region);
    if (freed.Width > 0 && freed.Height > 0) page->Freed.push_back(freed);
}

Atlas::Rect Atlas::PlaceOf(const Region& region) const {
    const auto pixel = [&](float uv) { return int(std::lround(uv * float(pageSize_))); };
    return {pixel(region.UvMin.x) - padding_, pixel(region.UvMin.y) - padding_,
            pixel(region.UvMax.x) - pixel(region.UvMin.x) + 2 * padding_,
            pixel(region.UvMax.y) - pixel(region.UvMin.y) + 2 * padding_};
}

namespace {

// Neighbouring steps of a skyline at the same height become one, so that wide pictures find their room.
template <class Steps>
void JoinLevelSteps(Steps& skyline) {
    for (size_t i = 1; i < skyline.size();) {
        if (skyline[i - 1].Top == skyline[i].Top) {
            skyline[i - 1].Width += skyline[i].Width;
            skyline.erase(skyline.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

} // namespace

Region Atlas::TakeAt(int page, int x, int y, int width, int height, glm::vec4 border) {
    Sheet& sheet = pages_.at(size_t(page));
    const Rect taken{x, y, width + 2 * padding_, height + 2 * padding_};
    // What was given back under it is taken; the rest of each such piece stays free.
    std::vector<Rect> freed;
    for (const Rect& rect : sheet.Freed) {
        if (!Overlap(rect, taken)) {
            freed.push_back(rect);
            continue;
        }
        const int top = std::max(rect.Y, taken.Y), bottom = std::min(rect.Y + rect.Height, taken.Y + taken.Height);
        const Rect pieces[] = {
            {rect.X, rect.Y, rect.Width, taken.Y - rect.Y},
            {rect.X, taken.Y + taken.Height, rect.Width, rect.Y + rect.Height - (taken.Y + taken.Height)},
            {rect.X, top, taken.X - rect.X, bottom - top},
            {taken.X + taken.Width, top, rect.X + rect.Width - (taken.X + taken.Width), bottom - top},
        };
        for (const Rect& piece : pieces)
            if (piece.Width > 0 && piece.Height > 0) freed.push_back(piece);
    }
    // Where the page was filled less far down, it is filled down to the picture now; the room above it stays free.
    std::vector<Step> skyline;
    const int left = taken.X, right = taken.X + taken.Width, bottom = taken.Y + taken.Height;
    for (const Step& step : sheet.Skyline) {
        const int end = step.X + step.Width;
        if (end <= left || step.X >= right || step.Top >= bottom) {
            skyline.push_back(step);
            continue;
        }
        if (step.X < left) skyline.push_back({step.X, left - step.X, step.Top});
        const int from = std::max(step.X, left), to = std::min(end, right);
        if (step.Top < taken.Y) freed.push_back({from, step.Top, to - from, taken.Y - step.Top});
        skyline.push_back({from, to - from, bottom});
        if (end > right) skyline.push_back({right, end - right, step.Top});
    }
    JoinLevelSteps(skyline);
    sheet.Skyline = std::move(skyline);
    sheet.Freed = std::move(freed);
    const std::vector<uint8_t> clear(size_t(taken.Width) * size_t(taken.Height) * 4, 0);
    sheet.Texture->Update(taken.X, taken.Y, taken.Width, taken.Height, clear);
    return At(page, taken.X, taken.Y, width, height, border);
}

std::optional<Atlas::Spot> Atlas::TakeFreed(int w, int h) {
    Sheet* bestPage = nullptr;
    size_t bestIndex = 0;
    long long bestArea = 0;
    for (Sheet& page : pages_)
        for (size_t i = 0; i < page.Freed.size(); ++i) {
            const Rect& rect = page.Freed[i];
            const long long area = (long long)rect.Width * rect.Height;
            if (rect.Width >= w && rect.Height >= h && (!bestPage || area < bestArea))
                bestPage = &page, bestIndex = i, bestArea = area;
        }
    if (!bestPage) return std::nullopt;
    const Rect rect = bestPage->Freed[bestIndex];
    bestPage->Freed.erase(bestPage->Freed.begin() + std::ptrdiff_t(bestIndex));
    // The picture takes the top-left corner; what is left is cut in two along the longer leftover, so that the
    // larger piece stays whole.
    const int right = rect.Width - w, below = rect.Height - h;
    const Rect beside =
        right > below ? Rect{rect.X + w, rect.Y, right, rect.Height} : Rect{rect.X + w, rect.Y, right, h};
    const Rect under = right > below ? Rect{rect.X, rect.Y + h, w, below} : Rect{rect.X, rect.Y + h, rect.Width, below};
    for (const Rect& piece : {beside, under})
        if (piece.Width > 0 && piece.Height > 0) bestPage->Freed.push_back(piece);
    // The old pixels go where the new picture and its padding will be; what is left free is never drawn.
    const std::vector<uint8_t> clear(size_t(w) * size_t(h) * 4, 0);
    bestPage->Texture->Update(rect.X, rect.Y, w, h, clear);
    return Spot{int(bestPage - pages_.data()), 0, rect.X, rect.Y};
}

Region Atlas::OwnTexture(int width, int height, glm::vec4 border) {
    Region region{std::make_shared<Texture>(width, height, Texture::Filter::Linear),
                  {0, 0},
                  {1, 1},
                  glm::vec2(width, height),
                  border};
    region.Texture->SetKeepsPixels(false);
    return region;
}

void Atlas::Fill(const Region& region, std::span<const uint8_t> rgba) {
    Texture& texture = *region.Texture;
    const int x = int(std::lround(region.UvMin.x * float(texture.Width())));
    const int y = int(std::lround(region.UvMin.y * float(texture.Height())));
    texture.Update(x, y, int(region.PixelSize.x), int(region.PixelSize.y), rgba);
}

void Atlas::Fill(const Region& region, const Texture::RowWriter& write) {
    Texture& texture = *region.Texture;
    const int x = int(std::lround(region.UvMin.x * float(texture.Width())));
    const int y = int(std::lround(region.UvMin.y * float(texture.Height())));
    texture.Write(x, y, int(region.PixelSize.x), int(region.PixelSize.y), write);
}

std::optional<Atlas::Spot> Atlas::Fit(int page, int w, int h) const {
    const std::vector<Step>& skyline = pages_[size_t(page)].Skyline;
    std::optional<Spot> best;
    for (size_t first = 0; first < skyline.size(); ++first) {
        const int x = skyline[first].X;
        if (x + w > pageSize_) break;
        // The rectangle rests on the highest step under its width.
        int y = 0;
        for (size_t i = first; i < skyline.size() && skyline[i].X < x + w; ++i)
            y = std::max(y, skyline[i].Top);
        if (y + h > pageSize_) continue;
        if (!best || y < best->Y) best = Spot{page, int(first), x, y};
    }
    return best;
}

void Atlas::Place(const Spot& spot, int w, int h) {
    std::vector<Step>& skyline = pages_[size_t(spot.SheetIndex)].Skyline;
    const int right = spot.X + w;
    // The steps under the new one's width give way; the last of them may keep what sticks out on the right.
    size_t end = size_t(spot.Step);
    while (end < skyline.size() && skyline[end].X + skyline[end].Width <= right)
        ++end;
    if (end < skyline.size() && skyline[end].X < right) {
        skyline[end].Width -= right - skyline[end].X;
        skyline[end].X = right;
    }
    skyline.erase(skyline.begin() + spot.Step, skyline.begin() + std::ptrdiff_t(end));
    skyline.insert(skyline.begin() + spot.Step, Step{spot.X, w, spot.Y + h});
    JoinLevelSteps(skyline);
}

} // namespace engine::render
