/*
 * Files padded leaf boxes in a binary tree whose inner nodes have two children and a box covering
 * both. Inserting a leaf picks a sibling by perimeter cost and joins the two under a new inner
 * node; removing one drops that node and lifts the sibling into its place. Where nodes above are
 * affected, Refit walks up to the root, rotating and recomputing heights and boxes. Nodes link by
 * index within one array, and freed slots are chained for reuse.
 */
#include "platform/physics2d/AabbTree.h"

#include <algorithm>
#include <cmath>

namespace {
// Padding around each leaf, so small moves do not re-file it.
constexpr float kMargin = 0.1f;
// How far ahead of a move the padding stretches.
constexpr float kMoveAhead = 2.f;

Aabb2D Union(const Aabb2D& a, const Aabb2D& b) {
    Aabb2D u = a;
    u.Add(b);
    return u;
}
}  // namespace

// Growing the array can move the nodes, so no reference to one may be kept across this call;
// indices stay valid.
int AabbTree::Allocate() {
    if (_free == Null) {
        _nodes.emplace_back();
        return static_cast<int>(_nodes.size()) - 1;
    }
    int id = _free;
    _free = _nodes[id].nextFree;
    _nodes[id] = Node{};
    return id;
}

void AabbTree::Free(int id) {
    _nodes[id].height = -1;
    _nodes[id].user = nullptr;
    _nodes[id].nextFree = _free;
    _free = id;
}

int AabbTree::CreateProxy(const Aabb2D& box, void* user) {
    int id = Allocate();
    _nodes[id].box = box.Inflated(kMargin);
    _nodes[id].user = user;
    _nodes[id].height = 0;
    InsertLeaf(id);
    ++_leafCount;
    return id;
}

void AabbTree::DestroyProxy(int proxy) {
    RemoveLeaf(proxy);
    Free(proxy);
    --_leafCount;
}

bool AabbTree::MoveProxy(int proxy, const Aabb2D& box, Vector2 displacement) {
    if (_nodes[proxy].box.Contains(box)) return false;
    // The leaf keeps its index while it is taken out and put back, so the caller's proxy number
    // stays valid.
    RemoveLeaf(proxy);
    Aabb2D fat = box.Inflated(kMargin);
    // A box with x from 0 to 1 and a displacement of 0.5 gets a padded x range of -0.1 to 2.1.
    Vector2 ahead = displacement * kMoveAhead;
    if (ahead.x < 0.f)
        fat.min.x += ahead.x;
    else
        fat.max.x += ahead.x;
    if (ahead.y < 0.f)
        fat.min.y += ahead.y;
    else
        fat.max.y += ahead.y;
    _nodes[proxy].box = fat;
    InsertLeaf(proxy);
    return true;
}

void AabbTree::InsertLeaf(int leaf) {
    if (_root == Null) {
        _root = leaf;
        _nodes[leaf].parent = Null;
        return;
    }
    // Descend towards the sibling that grows the tree's total perimeter least.
    const Aabb2D box = _nodes[leaf].box;
    int index = _root;
    while (_nodes[index].left != Null) {
        const Node& n = _nodes[index];
        float area = n.box.Perimeter();
        float combined = Union(n.box, box).Perimeter();
        // Stopping here pairs the leaf with this whole subtree. Going down enlarges this box
        // instead, and that growth is charged to either child as inherit.
        float cost = 2.f * combined;
        float inherit = 2.f * (combined - area);
        auto childCost = [&](int c) {
            const Node& cn = _nodes[c];
            float grown = Union(box, cn.box).Perimeter();
            // A leaf child would need a new parent covering both, so the full union counts; an
            // inner child is charged only its growth.
            return cn.left == Null ? grown + inherit : (grown - cn.box.Perimeter()) + inherit;
        };
        float costLeft = childCost(n.left), costRight = childCost(n.right);
        if (cost < costLeft && cost < costRight) break;
        index = costLeft < costRight ? n.left : n.right;
    }
    int sibling = index;
    int oldParent = _nodes[sibling].parent;
    int parent = Allocate();
    _nodes[parent].parent = oldParent;
    _nodes[parent].box = Union(box, _nodes[sibling].box);
    _nodes[parent].height = _nodes[sibling].height + 1;
    _nodes[parent].left = sibling;
    _nodes[parent].right = leaf;
    _nodes[sibling].parent = parent;
    _nodes[leaf].parent = parent;
    if (oldParent != Null) {
        if (_nodes[oldParent].left == sibling)
            _nodes[oldParent].left = parent;
        else
            _nodes[oldParent].right = parent;
    } else {
        _root = parent;
    }
    Refit(_nodes[leaf].parent);
}

void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == _root) {
        _root = Null;
        return;
    }
    int parent = _nodes[leaf].parent;
    int grand = _nodes[parent].parent;
    int sibling = _nodes[parent].left == leaf ? _nodes[parent].right : _nodes[parent].left;
    if (grand != Null) {
        if (_nodes[grand].left == parent)
            _nodes[grand].left = sibling;
        else
            _nodes[grand].right = sibling;
        _nodes[sibling].parent = grand;
        Free(parent);
        Refit(grand);
    } else {
        // Nothing lies above the sibling and its own subtree is unchanged, so no refit is needed.
        _root = sibling;
        _nodes[sibling].parent = Null;
        Free(parent);
    }
}

void AabbTree::Refit(int index) {
    while (index != Null) {
        // Balance may put another node in this place, so height and box are recomputed for the
        // index it returns.
        index = Balance(index);
        Node& n = _nodes[index];
        n.height = 1 + std::max(_nodes[n.left].height, _nodes[n.right].height);
        n.box = Union(_nodes[n.left].box, _nodes[n.right].box);
        index = n.parent;
    }
}

// One rotation where the children's heights differ by more than one; returns the subtree's root.
int AabbTree::Balance(int iA) {
    Node& A = _nodes[iA];
    if (A.left == Null || A.height < 2) return iA;
    int iB = A.left, iC = A.right;
    int balance = _nodes[iC].height - _nodes[iB].height;
    auto rotate = [&](int iUp, int iStay) {
        // iUp (a child of A) moves up to A's place; its taller child stays under it.
        Node& U = _nodes[iUp];
        int iF = U.left, iG = U.right;
        U.left = iA;
        U.parent = A.parent;
        A.parent = iUp;
        if (U.parent != Null) {
            if (_nodes[U.parent].left == iA)
                _nodes[U.parent].left = iUp;
            else
                _nodes[U.parent].right = iUp;
        } else {
            _root = iUp;
        }
        // Say B has height 0 and C height 2, with children of 1 and 0. C moves up and keeps the
        // child of 1, A takes the other, and the heights become 1 for A and 2 for C.
        int keep = _nodes[iF].height > _nodes[iG].height ? iF : iG;
        int give = keep == iF ? iG : iF;
        U.right = keep;
        if (A.left == iUp)
            A.left = give;
        else
            A.right = give;
        _nodes[give].parent = iA;
        (void)iStay;
        // A now lies below U, so its box and height must be ready before U's are derived from
        // them.
        A.box = Union(_nodes[A.left].box, _nodes[A.right].box);
        A.height = 1 + std::max(_nodes[A.left].height, _nodes[A.right].height);
        U.box = Union(A.box, _nodes[keep].box);
        U.height = 1 + std::max(A.height, _nodes[keep].height);
        return iUp;
    };
    if (balance > 1) return rotate(iC, iB);
    if (balance < -1) return rotate(iB, iC);
    return iA;
}

bool AabbTree::RayMeets(const Aabb2D& b, Vector2 o, Vector2 d, Vector2 inv, float tmax) {
    float t0 = 0.f, t1 = tmax;
    // The inverse is 0 on this axis and gives no distances, so a parallel ray passes only if its
    // origin lies within the range.
    if (d.x == 0.f) {
        if (o.x < b.min.x || o.x > b.max.x) return false;
    } else {
        // From x = 0 with d.x = 2, a box from 4 to 6 is entered at t = 2 and left at t = 3. A
        // negative direction yields them reversed, hence the swap.
        float ta = (b.min.x - o.x) * inv.x, tb = (b.max.x - o.x) * inv.x;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    if (d.y == 0.f) {
        if (o.y < b.min.y || o.y > b.max.y) return false;
    } else {
        float ta = (b.min.y - o.y) * inv.y, tb = (b.max.y - o.y) * inv.y;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}
