// Reading rig documents. The format is described in docs/engine-anim.md.
#include <algorithm>
#include <charconv>

#include "engine/anim/rig.h"
#include "engine/json/json.h"

namespace engine {

namespace {

// Collects the first error with the member path it was found at.
class DocumentReader {
public:
    // Only a view of the source name is kept, so the caller's text must outlive the reader.
    explicit DocumentReader(std::string_view source) : source_(source) {}

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Later errors are dropped because they often follow from the first. A name that is not a text
    // is reported as such, and the complaint about an empty name that comes after it is ignored.
    void Fail(const std::string& path, std::string_view what) {
        if (error_.empty()) error_ = fmt::format("{}: {}: {}", source_, path, what);
    }

    // A missing value quietly gives the fallback. A value of the wrong type is recorded and gives
    // the fallback as well, so callers can read several members in a row and check Failed
    // afterwards.
    float Number(json::View value, const std::string& path, float fallback) {
        if (!value.Present()) return fallback;
        if (!value.IsNumber()) {
            Fail(path, "expected a number");
            return fallback;
        }
        return float(value.Number());
    }

    // [x, y] or one number for both.
    glm::vec2 Vec2(json::View value, const std::string& path, glm::vec2 fallback) {
        if (!value.Present()) return fallback;
        if (value.IsNumber()) return glm::vec2(float(value.Number()));
        if (!value.IsArray() || value.Size() != 2 || !value.At(0).IsNumber() || !value.At(1).IsNumber()) {
            Fail(path, "expected [x, y]");
            return fallback;
        }
        return {float(value.At(0).Number()), float(value.At(1).Number())};
    }

    // "#rrggbb", "#rrggbbaa" or [r, g, b, a] from 0 to 1.
    glm::vec4 Color(json::View value, const std::string& path, glm::vec4 fallback) {
        if (!value.Present()) return fallback;
        if (value.IsString()) {
            std::string_view text = value.String();
            // The leading # is optional, so the length test below counts digits only.
            if (!text.empty() && text[0] == '#') text.remove_prefix(1);
            if (text.size() != 6 && text.size() != 8) {
                Fail(path, "expected a colour like #ffc533");
                return fallback;
            }
            // Alpha starts at 1, so six digits give an opaque colour.
            glm::vec4 color(1);
            for (size_t i = 0; i * 2 < text.size(); ++i) {
                unsigned byte = 0;
                auto [end, status] = std::from_chars(text.data() + i * 2, text.data() + i * 2 + 2, byte, 16);
                // from_chars stops at the first character that is not a hex digit and still
                // reports success if it has read one. "5g" would pass as 5 without the test that
                // both characters were used.
                if (status != std::errc() || end != text.data() + i * 2 + 2) {
                    Fail(path, "expected a colour like #ffc533");
                    return fallback;
                }
                // #ffc533 gives 255, 197 and 51, which become 1, about 0.773 and 0.2.
                color[int(i)] = float(byte) / 255.0f;
            }
            return color;
        }
        if (value.IsArray() && (value.Size() == 3 || value.Size() == 4)) {
            glm::vec4 color(1);
            for (size_t i = 0; i < value.Size(); ++i) {
                // An item that is not a number leaves the loop for the shared error below; a good
                // list returns from inside the loop at its last item.
                if (!value.At(i).IsNumber()) break;
                color[int(i)] = float(value.At(i).Number());
                if (i + 1 == value.Size()) return color;
            }
        }
        Fail(path, "expected a colour like #ffc533 or [r, g, b, a]");
        return fallback;
    }

    // A missing text is not an error here but comes back empty; callers that require one test for
    // that.
    std::string Text(json::View value, const std::string& path) {
        if (!value.Present()) return {};
        if (!value.IsString()) {
            Fail(path, "expected a text");
            return {};
        }
        return std::string(value.String());
    }

private:
    std::string_view source_;
    std::string error_;
};

// Parts are required and come first, since skins and animations name them and are checked against
// this list.
void ReadParts(DocumentReader& in, json::View parts, RigDefinition& rig) {
    if (!parts.IsArray() || parts.Size() == 0) {
        in.Fail("parts", "expected a list of parts");
        return;
    }
    for (size_t i = 0; i < parts.Size() && !in.Failed(); ++i) {
        json::View value = parts.At(i);
        std::string path = fmt::format("parts[{}]", i);
        if (!value.IsObject()) {
            in.Fail(path, "expected an object");
            return;
        }
        RigPart part;
        part.Name = in.Text(value.Find("name"), path + ".name");
        if (part.Name.empty()) in.Fail(path + ".name", "every part needs a name");
        // Names must be unique because parents, skins and tracks find a part by name, and FindPart
        // stops at the first match.
        if (rig.FindPart(part.Name) >= 0) in.Fail(path + ".name", fmt::format("a second part named '{}'", part.Name));
        if (json::View parent = value.Find("parent"); parent.Present() && !parent.IsNull()) {
            std::string name = in.Text(parent, path + ".parent");
            // Only the parts already added are searched, and this one is not among them yet. A
            // parent therefore has a lower index, and a part cannot be its own ancestor, which
            // ComputeWorld relies on.
            part.Parent = rig.FindPart(name);
            if (part.Parent < 0 && !in.Failed())
                in.Fail(path + ".parent", fmt::format("no part named '{}' before this one", name));
        }
        part.Position = in.Vec2(value.Find("position"), path + ".position", part.Position);
        part.Rotation = in.Number(value.Find("rotation"), path + ".rotation", part.Rotation);
        part.Scale = in.Vec2(value.Find("scale"), path + ".scale", part.Scale);
        part.Color = in.Color(value.Find("color"), path + ".color", part.Color);
        // Without an order a part takes its place in the list, so parts with no orders at all draw
        // in document order. A fraction is cut off: 2.5 becomes 2.
        part.DrawOrder = int(in.Number(value.Find("order"), path + ".order", float(i)));
        rig.Parts.push_back(std::move(part));
    }
}

void ReadSkins(DocumentReader& in, json::View skins, RigDefinition& rig) {
    if (!skins.Present()) return;
    if (!skins.IsObject()) {
        in.Fail("skins", "expected skins by name");
        return;
    }
    for (size_t s = 0; s < skins.Size() && !in.Failed(); ++s) {
        RigSkin skin{std::string(skins.Key(s))};
        json::View pictures = skins.At(s);
        std::string skinPath = fmt::format("skins.{}", skins.Key(s));
        if (!pictures.IsObject()) {
            in.Fail(skinPath, "expected pictures by part name");
            return;
        }
        for (size_t p = 0; p < pictures.Size() && !in.Failed(); ++p) {
            std::string part(pictures.Key(p));
            std::string path = skinPath + "." + part;
            // A misspelt part name is refused here; otherwise its picture would be stored and
            // never found by the drawing side's lookup by part name.
            if (rig.FindPart(part) < 0) {
                in.Fail(path, fmt::format("no part named '{}'", part));
                return;
            }
            json::View value = pictures.At(p);
            RigPicture picture;
            if (value.IsNull()) {
                // The empty picture is stored rather than skipped, since a part absent from this
                // skin would let the base's picture through in a merge.
                skin.Set(part, picture); // hides the part when merged over another skin
                continue;
            }
            if (!value.IsObject()) {
                in.Fail(path, "expected {\"picture\": ..., \"size\": [w, h]}");
                return;
            }
            picture.Path = in.Text(value.Find("picture"), path + ".picture");
            picture.Size = in.Vec2(value.Find("size"), path + ".size", picture.Size);
            picture.Pivot = in.Vec2(value.Find("pivot"), path + ".pivot", picture.Pivot);
            // An entry without a picture path also shows nothing, so it may leave out the size,
            // which then stays 0 by 0.
            if (!picture.Path.empty() && (picture.Size.x <= 0 || picture.Size.y <= 0))
                in.Fail(path + ".size", "a picture needs a size above zero");
            skin.Set(part, std::move(picture));
        }
        rig.Skins.push_back(std::move(skin));
    }
}

// A key: [time, value] or [time, value, "Curve"].
bool ReadKey(DocumentReader& in, json::View key, const std::string& path, RigProperty property, bool alpha,
             RigKey& out) {
    // The size is tested before the first item is read. The time must be a number; the value is
    // checked below according to the property.
    if (!key.IsArray() || key.Size() < 2 || key.Size() > 3 || !key.At(0).IsNumber()) {
        in.Fail(path, "expected [time, value] or [time, value, \"Curve\"]");
        return false;
    }
    out.Time = float(key.At(0).Number());
    json::View value = key.At(1);
    switch (property) {
    case RigProperty::Position:
        // Every property shares one vec4: position and scale use x and y, rotation uses x, and
        // colour uses all four. RigDefinition::Sample reads them back the same way.
        out.Value = glm::vec4(in.Vec2(value, path, glm::vec2(0)), 0, 0);
        break;
    case RigProperty::Rotation:
        out.Value = glm::vec4(in.Number(value, path, 0), 0, 0, 0);
        break;
    case RigProperty::Scale:
        out.Value = glm::vec4(in.Vec2(value, path, glm::vec2(1)), 1, 1);
        break;
    case RigProperty::Color:
        // An alpha key becomes white with that alpha, so multiplying by it leaves red, green and
        // blue as they are.
        out.Value = alpha ? glm::vec4(1, 1, 1, in.Number(value, path, 1)) : in.Color(value, path, glm::vec4(1));
        break;
    }
    // A key of two items keeps the Linear default.
    if (key.Size() == 3) {
        std::string curve = in.Text(key.At(2), path);
        if (!tween::ParseEase(curve.c_str(), out.Curve)) in.Fail(path, fmt::format("unknown curve '{}'", curve));
    }
    // The value and curve readers above only record their errors, so this is where they turn into
    // a refused key.
    return !in.Failed();
}

void ReadAnimation(DocumentReader& in, std::string name, json::View value, RigDefinition& rig) {
    // The path is built before the name is moved into the animation.
    std::string path = "animations." + name;
    if (!value.IsObject()) {
        in.Fail(path, "expected an object");
        return;
    }
    RigAnimation animation;
    animation.Name = std::move(name);
    animation.Loop = value.Find("loop").Bool();
    // The latest key or event time seen, used as the duration when the document gives none.
    float latest = 0;
    json::View parts = value.Find("parts");
    if (parts.Present() && !parts.IsObject()) in.Fail(path + ".parts", "expected tracks by part name");
    for (size_t p = 0; p < parts.Size() && !in.Failed(); ++p) {
        std::string partName(parts.Key(p));
        std::string partPath = path + ".parts." + partName;
        int part = rig.FindPart(partName);
        if (part < 0) {
            in.Fail(partPath, fmt::format("no part named '{}'", partName));
            return;
        }
        json::View tracks = parts.At(p);
        if (!tracks.IsObject()) {
            in.Fail(partPath, "expected keys by property");
            return;
        }
        for (size_t t = 0; t < tracks.Size() && !in.Failed(); ++t) {
            std::string_view property = tracks.Key(t);
            std::string trackPath = partPath + "." + std::string(property);
            RigTrack track;
            track.Part = part;
            bool alpha = false;
            if (property == "position")
                track.Property = RigProperty::Position;
            else if (property == "rotation")
                track.Property = RigProperty::Rotation;
            else if (property == "scale")
                track.Property = RigProperty::Scale;
            else if (property == "color" || property == "alpha") {
                track.Property = RigProperty::Color;
                // Alpha is read as a colour track of its own. A part with both gets two tracks
                // that multiply: a colour alpha of 0.5 and an alpha of 0.5 show as 0.25 over an
                // opaque part.
                alpha = property == "alpha";
            } else {
                in.Fail(trackPath, "expected position, rotation, scale, color or alpha");
                return;
            }
            json::View keys = tracks.At(t);
            if (!keys.IsArray() || keys.Size() == 0) {
                in.Fail(trackPath, "expected a list of keys");
                return;
            }
            for (size_t k = 0; k < keys.Size(); ++k) {
                RigKey key;
                if (!ReadKey(in, keys.At(k), fmt::format("{}[{}]", trackPath, k), track.Property, alpha, key)) return;
                // Equal times are allowed and make the value jump. Going backwards is refused
                // because SampleKeys does a binary search.
                if (!track.Keys.empty() && key.Time < track.Keys.back().Time) {
                    in.Fail(fmt::format("{}[{}]", trackPath, k), "keys must be in time order");
                    return;
                }
                latest = std::max(latest, key.Time);
                track.Keys.push_back(key);
            }
            animation.Tracks.push_back(std::move(track));
        }
    }
    json::View events = value.Find("events");
    if (events.Present() && !events.IsArray()) in.Fail(path + ".events", "expected a list of events");
    for (size_t e = 0; e < events.Size() && !in.Failed(); ++e) {
        std::string eventPath = fmt::format("{}.events[{}]", path, e);
        RigEventKey event;
        // An event with no time sits at 0, the start of the animation.
        event.Time = in.Number(events.At(e).Find("time"), eventPath + ".time", 0);
        event.Name = in.Text(events.At(e).Find("name"), eventPath + ".name");
        if (event.Name.empty()) in.Fail(eventPath + ".name", "an event needs a name");
        latest = std::max(latest, event.Time);
        animation.Events.push_back(std::move(event));
    }
    // Unlike keys, events may be listed in any order. The player stops at the first one past its
    // step, so they must be sorted; a stable sort keeps events at the same time in document order.
    std::stable_sort(animation.Events.begin(), animation.Events.end(),
                     [](const RigEventKey& a, const RigEventKey& b) { return a.Time < b.Time; });
    // With the last key at 0.8 and an event at 1.2, the default is 1.2. A shorter duration given
    // in the document wins, and events beyond it are not reached in play.
    animation.Duration = in.Number(value.Find("duration"), path + ".duration", latest);
    if (animation.Duration < 0) in.Fail(path + ".duration", "a duration cannot be negative");
    rig.Animations.push_back(std::move(animation));
}

} // namespace

// Gives a complete rig or null with the error set; a partly filled rig is dropped. On success the
// error text is left untouched.
std::shared_ptr<RigDefinition> ReadRig(std::string_view text, std::string_view source, std::string& error) {
    json::Value document;
    if (auto status = json::Parse(text, document, source); !status) {
        error = status.Message();
        return nullptr;
    }
    // The views read from the parsed document, so names are copied into strings before it goes
    // away at the end of this call.
    json::View root = document;
    DocumentReader in(source);
    auto rig = std::make_shared<RigDefinition>();
    if (!root.IsObject()) in.Fail("(document)", "expected an object");
    if (!in.Failed()) {
        rig->Name = in.Text(root.Find("name"), "name");
        rig->PixelsPerUnit = in.Number(root.Find("pixelsPerUnit"), "pixelsPerUnit", rig->PixelsPerUnit);
        // Bounds are scaled by 1 / PixelsPerUnit, so zero would divide by zero and a negative
        // value would turn the box inside out.
        if (rig->PixelsPerUnit <= 0) in.Fail("pixelsPerUnit", "must be above zero");
        ReadParts(in, root.Find("parts"), *rig);
    }
    if (!in.Failed()) ReadSkins(in, root.Find("skins"), *rig);
    json::View animations = root.Find("animations");
    if (!in.Failed() && animations.Present() && !animations.IsObject())
        in.Fail("animations", "expected animations by name");
    for (size_t a = 0; !in.Failed() && a < animations.Size(); ++a)
        ReadAnimation(in, std::string(animations.Key(a)), animations.At(a), *rig);
    if (in.Failed()) {
        error = in.Error();
        return nullptr;
    }
    // Without this the rig would be returned with an empty draw order.
    rig->Finish();
    return rig;
}

} // namespace engine
