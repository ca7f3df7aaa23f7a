/*
 * Makes one damaged copy of a JSON text, with the random choices kept apart from the damage so
 * that the same numbers give the same result again. The text is parsed, its nodes are counted, and
 * a target is picked among them by remainder. A recursive copier then walks the document,
 * numbering nodes parent first, and alters the one whose number matches. Counting and copying must
 * visit nodes in the same order, since the target is nothing but a position in that order. Text
 * that does not parse skips all this and loses its tail instead.
 */
#include "soak/mutator.h"

#include <fmt/format.h>

#include <array>

#include "engine/json/json.h"

namespace soak {
namespace {

using engine::json::Kind;
using engine::json::View;
using engine::json::Writer;

// A random number picks by position here, so reordering or adding entries changes which damage a
// given seed produces.
constexpr std::array AllDamages{Damage::CutShort,   Damage::WrongType, Damage::Null,
                                Damage::HugeNumber, Damage::UnknownId, Damage::Dropped};

// Counts the node itself and everything below it: {"a":[1,2],"b":3} gives 5, being the root, a,
// its two elements and b.
size_t CountNodes(View node) {
    size_t count = 1;
    for (size_t i = 0; i < node.Size(); ++i)
        count += CountNodes(node.At(i));
    return count;
}

// Copies the document, damaging the node numbered `target` in document order.
class Copier {
public:
    Copier(Damage kind, uint64_t target, uint64_t variant) : kind_(kind), target_(target), variant_(variant) {}

    void Copy(View from, Writer to, const std::string& path) {
        // The node takes its number before its children take theirs, so the root is 0 and a parent
        // always comes before its contents.
        const uint64_t index = next_++;
        if (index == target_) {
            Replace(from, to, path);
            // The node itself is already counted, so only its descendants are added; the numbering
            // then stays in step with the source although they were never visited.
            next_ += CountNodes(from) - 1;
            return;
        }
        if (from.IsObject()) {
            to.SetObject();
            for (size_t i = 0; i < from.Size(); ++i) {
                const std::string name(from.Key(i));
                const std::string childPath = path.empty() ? name : path + "." + name;
                // Dropping has to be decided by the parent, before to.Member() creates the key. At
                // this point next_ is the number the child would get, and moving it past the whole
                // subtree means that no later node matches.
                if (next_ == target_ && kind_ == Damage::Dropped) {
                    what_ = childPath + " dropped";
                    next_ += CountNodes(from.At(i));
                    continue;
                }
                // Members holding a text are left out: they go on to Copy and Replace, where the
                // text itself becomes the unknown id and the key stays.
                if (next_ == target_ && kind_ == Damage::UnknownId && !from.At(i).IsString()) {
                    // The member's name becomes one that nothing knows (a key of a map of ids); its value stays.
                    const std::string unknown = fmt::format("no_such_id_{}", variant_ % 1000);
                    what_ = fmt::format("{} renamed {}", childPath, unknown);
                    next_ += CountNodes(from.At(i));
                    to.Member(unknown).Copy(from.At(i));
                    continue;
                }
                Copy(from.At(i), to.Member(name), childPath);
            }
        } else if (from.IsArray()) {
            to.SetArray();
            for (size_t i = 0; i < from.Size(); ++i) {
                const std::string childPath = fmt::format("{}[{}]", path, i);
                // A dropped element leaves no gap, so the elements after it move down one index in
                // the copy. The path in the report is the index in the source.
                if (next_ == target_ && kind_ == Damage::Dropped) {
                    what_ = childPath + " dropped";
                    next_ += CountNodes(from.At(i));
                    continue;
                }
                Copy(from.At(i), to.Append(), childPath);
            }
        } else {
            to.Copy(from);
        }
    }

    const std::string& What() const { return what_; }

private:
    // Writes the substitute for the target node and records what was done. Each branch must write
    // something to `to`, as the caller has already made the slot for it.
    void Replace(View from, Writer to, const std::string& path) {
        const std::string where = path.empty() ? "the document" : path;
        switch (kind_) {
        case Damage::Null:
            to.SetNull();
            what_ = where + " -> null";
            break;
        case Damage::WrongType:
            // A value of another kind than the one that stood there.
            if (from.IsString()) {
                to.SetInt(int64_t(variant_ % 100));
                what_ = where + " -> a number";
            } else if (from.IsObject() || from.IsArray()) {
                // The variant's lowest bit picks between the two wrong types: odd gives a text,
                // even gives the other kind of container.
                if (variant_ % 2) {
                    to.SetString("not a record");
                    what_ = where + " -> a text";
                } else if (from.IsObject()) {
                    to.SetArray();
                    to.Append().SetInt(1);
                    what_ = where + " -> an array";
                } else {
                    to.SetObject();
                    to.Member("x").SetInt(1);
                    what_ = where + " -> an object";
                }
            } else {
                // Numbers, booleans and nulls all come here, and a text is a wrong type for each
                // of them.
                to.SetString("not a number");
                what_ = where + " -> a text";
            }
            break;
        case Damage::HugeNumber: {
            static const std::array<double, 5> huge{1e308, -1e308, 3.5e38, 9.3e18, -2.2e9};
            // The variant wraps around the table: 7 gives entry 2, which is 3.5e38.
            const double value = huge[variant_ % huge.size()];
            to.SetDouble(value);
            what_ = fmt::format("{} -> {:g}", where, value);
            break;
        }
        case Damage::UnknownId:
            // A text becomes an id that nothing knows; an element that is not a text becomes -1 (an index out of
            // range).
            if (from.IsString()) {
                to.SetString(fmt::format("no_such_id_{}", variant_ % 1000));
                what_ = where + " -> an unknown id";
            } else {
                to.SetInt(-1);
                what_ = where + " -> -1";
            }
            break;
        // Neither kind is carried out here: a cut never reaches the copier, and a drop is done by
        // the parent's loop. The value is copied so that the slot is filled all the same.
        case Damage::CutShort:
        case Damage::Dropped:
            to.Copy(from);
            break;
        }
    }

    Damage kind_;
    uint64_t target_;
    uint64_t variant_;
    uint64_t next_ = 0;
    std::string what_;
};

// The remainder keeps the cut below the full size, so a text that is not empty loses at least its
// last byte: length 25000 on 21273 bytes keeps 3727. An empty text stays empty, and the test also
// avoids a remainder by zero.
Damaged CutShort(std::string_view text, uint64_t length) {
    const size_t kept = text.empty() ? 0 : size_t(length % text.size());
    return {std::string(text.substr(0, kept)), Damage::CutShort,
            fmt::format("cut at byte {} of {}", kept, text.size())};
}

} // namespace

// The result's Kind can differ from the one asked for: text that does not parse is cut short
// whatever `kind` says, and `where` is then taken as a length.
Damaged DamageJsonAt(std::string_view text, Damage kind, uint64_t where, uint64_t variant) {
    engine::json::Value document;
    if (kind == Damage::CutShort || !engine::json::Parse(text, document)) return CutShort(text, where);
    const size_t nodes = CountNodes(document.Read());
    // Dropping or renaming needs a member: never the root.
    const uint64_t target = kind == Damage::Dropped || kind == Damage::UnknownId
                                ? 1 + where % std::max<size_t>(1, nodes - 1)
                                : where % nodes;
    Copier copier(kind, target, variant);
    engine::json::Value damaged;
    copier.Copy(document.Read(), damaged.Write(), "");
    // The whole document is written anew with indentation, so its layout may differ from the
    // source even far from the damage.
    return {damaged.Dump(engine::json::Style::Indented), kind, copier.What()};
}

Damaged DamageJson(std::string_view text, std::mt19937_64& random) {
    // The three draws stand in separate statements because the order in which function arguments
    // are evaluated is not fixed; a seed would otherwise not replay the same damage everywhere.
    // All three are drawn whatever the kind, so each call moves the generator on equally.
    const Damage kind = AllDamages[random() % AllDamages.size()];
    const uint64_t where = random();
    const uint64_t variant = random();
    return DamageJsonAt(text, kind, where, variant);
}

} // namespace soak
