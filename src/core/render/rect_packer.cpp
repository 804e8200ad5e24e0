/*
 * Places rectangles left to right in rows, starting a new row when the next one would pass the
 * chosen width. That width is estimated from the padded area, and the placing works on sorted
 * indices so each origin still lands in its input slot.
 */
#include "core/render/rect_packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pel {

PackResult PackRects(const std::vector<Vec2i>& sizes, int padding) {
    PackResult r;
    r.origins.resize(sizes.size());
    if (sizes.empty()) {
        r.size = {1, 1};
        return r;
    }
    long long area = 0;
    int widest = 0;
    for (Vec2i s : sizes) {
        area += (long long)(s.x + 2 * padding) * (s.y + 2 * padding);
        widest = std::max(widest, s.x + 2 * padding);
    }
    // Aim for a squarish picture, never narrower than the widest rect; rounded up to a multiple of 8.
    int width = std::max(widest, int(std::ceil(std::sqrt(double(area)) * 1.1)));
    width = (width + 7) / 8 * 8;

    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The stable sort keeps equal heights in input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].y > sizes[b].y; });

    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const int w = sizes[i].x + 2 * padding, h = sizes[i].y + 2 * padding;
        // Four 16x16 rects with padding 1 get width 40, so the third (36 + 18 = 54) opens a shelf
        // at y = 18.
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        r.origins[i] = {x + padding, y + padding};
        x += w;
        shelf = std::max(shelf, h);
    }
    r.size = {width, std::max(y + shelf, 1)};
    return r;
}

}  // namespace pel
