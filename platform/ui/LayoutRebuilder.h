#pragma once

class Transform;

// Runs the content size fitters (deepest first, so parents see their children's new sizes) and
// then the layout groups (outermost first) under a root.
class LayoutRebuilder {
public:
    static void Rebuild(Transform* root);
};
