#pragma once
// Small value types of the display tree: points, rectangles and the
// translate-and-scale transform (the tree has no rotation).

#include <algorithm>
#include <cmath>

namespace platform::display {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool empty() const { return !(width > 0) || !(height > 0); }
    // Half-open: the right and bottom edges are outside.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    // Empty when they do not overlap.
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t)
            return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    // The smallest rectangle holding both; an empty side is ignored.
    Rect united(const Rect& o) const {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// p' = (p.x * scaleX + tx, p.y * scaleY + ty)
struct Transform {
    double scaleX = 1;
    double scaleY = 1;
    double tx = 0;
    double ty = 0;

    static Transform translation(double x, double y) { return {1, 1, x, y}; }
    static Transform scaling(double sx, double sy) { return {sx, sy, 0, 0}; }

    Point apply(Point p) const { return {p.x * scaleX + tx, p.y * scaleY + ty}; }
    // Bounds of the transformed rectangle (normalised for negative scales).
    Rect apply(const Rect& r) const {
        Point a = apply(Point{r.x, r.y}), b = apply(Point{r.right(), r.bottom()});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    // (*this * inner)(p) == apply(inner.apply(p))
    Transform operator*(const Transform& inner) const {
        return {scaleX * inner.scaleX, scaleY * inner.scaleY, scaleX * inner.tx + tx, scaleY * inner.ty + ty};
    }
    // A zero scale has no inverse: it maps everything to the origin.
    Transform inverted() const {
        double ix = scaleX != 0 ? 1 / scaleX : 0, iy = scaleY != 0 ? 1 / scaleY : 0;
        return {ix, iy, -tx * ix, -ty * iy};
    }
    friend bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace platform::display
