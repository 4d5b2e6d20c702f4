#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics2d/Aabb2D.h"

// The broad phase: a balanced tree of padded boxes, one leaf per collider. Moving a leaf
// costs nothing while its shape stays inside the padding; queries visit only the branches
// whose boxes they touch.
class AabbTree {
public:
    static constexpr int Null = -1;

    int CreateProxy(const Aabb2D& box, void* user);
    void DestroyProxy(int proxy);
    // Re-files the leaf when `box` left its padded box; returns whether it did.
    bool MoveProxy(int proxy, const Aabb2D& box, Vector2 displacement);
    void* user(int proxy) const { return _nodes[proxy].user; }
    const Aabb2D& fatBox(int proxy) const { return _nodes[proxy].box; }
    int proxyCount() const { return _leafCount; }
    int height() const { return _root == Null ? 0 : _nodes[_root].height; }

    // f(proxy) for every leaf whose padded box overlaps `box`; f returns true to stop.
    template <class F>
    void Query(const Aabb2D& box, F&& f) const {
        // Boxes are tested before their nodes are stacked: the leaves come in the same order as
        // when every child is stacked and tested on the way out.
        Stack stack;
        if (_root != Null && _nodes[_root].box.Overlaps(box)) stack.Push(_root);
        while (!stack.Empty()) {
            const Node& n = _nodes[stack.Pop()];
            if (n.left == Null) {
                if (f(static_cast<int>(&n - _nodes.data()))) return;
                continue;
            }
            if (_nodes[n.left].box.Overlaps(box)) stack.Push(n.left);
            if (_nodes[n.right].box.Overlaps(box)) stack.Push(n.right);
        }
    }

    // f(proxy) for every leaf whose padded box the ray o + d t (0 <= t <= tmax) meets.
    template <class F>
    void Ray(Vector2 o, Vector2 d, float tmax, F&& f) const {
        Vector2 inv = InverseDirection(d);
        Stack stack;
        if (_root != Null && RayMeets(_nodes[_root].box, o, d, inv, tmax)) stack.Push(_root);
        while (!stack.Empty()) {
            const Node& n = _nodes[stack.Pop()];
            if (n.left == Null) {
                f(static_cast<int>(&n - _nodes.data()));
                continue;
            }
            if (RayMeets(_nodes[n.left].box, o, d, inv, tmax)) stack.Push(n.left);
            if (RayMeets(_nodes[n.right].box, o, d, inv, tmax)) stack.Push(n.right);
        }
    }

    // Whether the ray o + d t (0 <= t <= tmax) meets box b; inv holds 1 / d per axis (0 where d is 0).
    static bool RayMeets(const Aabb2D& b, Vector2 o, Vector2 d, Vector2 inv, float tmax);
    static Vector2 InverseDirection(Vector2 d) {
        return {d.x != 0.f ? 1.f / d.x : 0.f, d.y != 0.f ? 1.f / d.y : 0.f};
    }

private:
    // Depth-first work list; the tree stays balanced, so the fixed part nearly always suffices.
    // Forced inline: the walks push and pop every node they enter.
    struct Stack {
        int fixed[64];
        int* data = fixed;
        int top = 0;
        int capacity = 64;
        std::vector<int> spill;
        [[gnu::always_inline]] bool Empty() const { return top == 0; }
        [[gnu::always_inline]] void Push(int v) {
            if (top == capacity) [[unlikely]]
                Grow();
            data[top++] = v;
        }
        [[gnu::always_inline]] int Pop() { return data[--top]; }
        void Grow() {
            if (data == fixed) spill.assign(fixed, fixed + top);
            capacity *= 2;
            spill.resize(static_cast<size_t>(capacity));
            data = spill.data();
        }
    };
    struct Node {
        Aabb2D box;
        void* user = nullptr;
        int parent = Null;
        int left = Null;
        int right = Null;
        int height = -1;  // -1 for a free node
        int nextFree = Null;
    };
    int Allocate();
    void Free(int id);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int a);
    void Refit(int from);

    std::vector<Node> _nodes;
    int _root = Null;
    int _free = Null;
    int _leafCount = 0;
};
