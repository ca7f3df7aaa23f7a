// Walks and searches over a node's children. Walks that may destroy, despawn or move children run from the last
// child to the first, so that none is skipped while the list changes under them.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace marlow {

// The direct children of a node in index order, read lazily: each walk starts anew and sees the current children.
class ChildRange {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = engine::Node;
        using difference_type = std::ptrdiff_t;
        using pointer = engine::Node*;
        using reference = engine::Node&;

        iterator() = default;
        iterator(const engine::Node* parent, size_t index) : parent_(parent), index_(index) {}
        engine::Node& operator*() const { return parent_->Child(index_); }
        engine::Node* operator->() const { return &parent_->Child(index_); }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        void operator++(int) { ++index_; }
        bool operator==(const iterator& other) const {
            return AtEnd() == other.AtEnd() && (AtEnd() || index_ == other.index_);
        }

    private:
        bool AtEnd() const { return !parent_ || index_ >= parent_->ChildCount(); }
        const engine::Node* parent_ = nullptr;
        size_t index_ = 0;
    };

    explicit ChildRange(const engine::Node& parent) : parent_(&parent) {}
    iterator begin() const { return {parent_, 0}; }
    iterator end() const { return {}; }

private:
    const engine::Node* parent_;
};

struct TransformExtensions {
    // The action on every direct child from the last to the first; the count is read once, at the start.
    static void ForEveryChild(engine::Node& parent, const std::function<void(engine::Node&)>& action);

    // Destruction marks the children now and frees them at the end of the frame, as everywhere in the engine. The
    // immediate form is the same: until the frame ends the children still count in ChildCount and are still found by
    // Child and Find (each IsDestroying), so code that refills the parent in the same frame must skip them.
    static void DestroyChildren(engine::Node& parent);
    static void DestroyChildrenImmediate(engine::Node& parent);
    static void EnableChildren(engine::Node& parent);
    static void DisableChildren(engine::Node& parent);
    // Returns every direct child to its pool (or destroys it when no pool handed it out), last child first.
    static void DespawnChildren(engine::Node& parent);

    static ChildRange Children(const engine::Node& parent) { return ChildRange(parent); }

    // World position zero, local rotation identity, local scale one.
    static void Reset(engine::Node& transform);

    // The direct lookup (a name, or a path with "/"); failing that, the same search in each child in order.
    static engine::Node* FindDeepChild(const engine::Node& parent, std::string_view name);
    // The parent itself when tagged; else, children from the last to the first, each child or a match inside it.
    static engine::Node* FindChildByTag(engine::Node& parent, std::string_view tag);
    // Children from the last to the first: the child when tagged, then the matches inside it. Never the parent.
    static std::vector<engine::Node*> FindChildrenByTag(const engine::Node& parent, std::string_view tag);

    // A vision cone on the ground plane: the target within maxDistance of the source, ignoring height, and within
    // half of maxAngle (degrees) of the source's forward direction. A target straight above counts as ahead.
    static bool InRangeOf(const engine::Node& source, const engine::Node& target, float maxDistance, float maxAngle);
};

} // namespace marlow
