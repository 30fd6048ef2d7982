/*
 * Draws small pictures by adding filled shapes and strokes to an ImGui draw list. drawIcon looks
 * the name up in a table, builds a Pen for the target box and hands it to the matching shape
 * function. The shape functions give positions, radii and widths as fractions of a square; Pen
 * turns these into draw-list points and derives shades from the one colour. ImGui paints shapes in
 * the order they are added, so a later part covers an earlier one and the order of calls within a
 * shape matters.
 */
#include "desktop/icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ls {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Drawing in the icon's unit square: (0, 0) top-left, (1, 1) bottom-right.
class Pen {
public:
    Pen(ImDrawList& list, ImVec2 min, ImVec2 max, ImVec4 color) : list_(list), color_(color) {
        // The shorter side sets the square, and the spare length of the longer side is split
        // evenly. A box from (0, 0) to (100, 60) gives size 60 and origin (20, 0), so at(0.5, 0.5)
        // is (50, 30), the middle of the box.
        size_ = std::min(max.x - min.x, max.y - min.y);
        origin_ = {(min.x + max.x - size_) * 0.5f, (min.y + max.y - size_) * 0.5f};
    }

    ImVec2 at(float x, float y) const { return {origin_.x + x * size_, origin_.y + y * size_}; }
    float len(float u) const { return u * size_; }
    // The icon's colour darkened (f < 1) or lightened towards white (f > 1).
    ImU32 shade(float f = 1.0f) const {
        // Works on a copy and leaves alpha as given. Darkening multiplies: at f = 0.55 a channel
        // of 0.8 becomes 0.44.
        ImVec4 c = color_;
        if (f <= 1.0f) {
            c.x *= f, c.y *= f, c.z *= f;
        } else {
            // Moves each channel a share of the way to 1, so it cannot overshoot: f = 1.6 gives t
            // = 0.6, and 0.5 becomes 0.8. From f = 2 on the result is white.
            const float t = std::min(f - 1.0f, 1.0f);
            c.x += (1 - c.x) * t, c.y += (1 - c.y) * t, c.z += (1 - c.z) * t;
        }
        return ImGui::ColorConvertFloat4ToU32(c);
    }

    void box(float x0, float y0, float x1, float y1, float round, ImU32 c) const {
        list_.AddRectFilled(at(x0, y0), at(x1, y1), c, len(round));
    }
    void disc(float x, float y, float r, ImU32 c) const {
        list_.AddCircleFilled(at(x, y), len(r), c, 32);
    }
    void triangle(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 col) const {
        // ImGui's anti-aliased fill expects the corners clockwise on screen, an order the shapes
        // below keep to.
        list_.AddTriangleFilled(at(a.x, a.y), at(b.x, b.y), at(c.x, c.y), col);
    }
    void line(ImVec2 a, ImVec2 b, float width, ImU32 c) const {
        list_.AddLine(at(a.x, a.y), at(b.x, b.y), c, len(width));
    }
    // An open path through unit points, stroked with round-ish joints.
    void polyline(std::initializer_list<ImVec2> points, float width, ImU32 c) const {
        for (const ImVec2& p : points) list_.PathLineTo(at(p.x, p.y));
        list_.PathStroke(c, 0, len(width));
        // Discs as wide as the stroke round off the corners and both ends; a width of 0.15 gives a
        // radius of 0.075.
        for (const ImVec2& p : points) list_.AddCircleFilled(at(p.x, p.y), len(width) * 0.5f, c);
    }
    void arc(float x, float y, float r, float a0, float a1, float width, ImU32 c) const {
        list_.PathArcTo(at(x, y), len(r), a0, a1, 32);
        // The 0 leaves the path open. Stroking also empties the list's path, so the next shape
        // starts a new one.
        list_.PathStroke(c, 0, len(width));
    }
    // An open path from `from` along the arc (centre, radius, angles a0 to a1) to `to`, stroked as
    // one line so its joints close.
    void arcBetween(ImVec2 from, ImVec2 centre, float r, float a0, float a1, ImVec2 to, float width,
                    ImU32 c) const {
        list_.PathLineTo(at(from.x, from.y));
        list_.PathArcTo(at(centre.x, centre.y), len(r), a0, a1, 32);
        list_.PathLineTo(at(to.x, to.y));
        list_.PathStroke(c, 0, len(width));
    }
    void convex(std::initializer_list<ImVec2> points, ImU32 c) const {
        // Room for eight points, the most a caller may pass. The shapes here pass four, clockwise
        // as for triangle().
        ImVec2 p[8];
        int n = 0;
        for (const ImVec2& q : points) p[n++] = at(q.x, q.y);
        list_.AddConvexPolyFilled(p, n, c);
    }

private:
    ImDrawList& list_;
    ImVec4 color_;
    ImVec2 origin_;
    float size_ = 0;
};

void speaker(const Pen& p) {
    const ImU32 c = p.shade();
    p.box(0.12f, 0.37f, 0.33f, 0.63f, 0.03f, c);
    // The cone starts at 0.30, inside the box that ends at 0.33, so no gap shows between them.
    p.convex({{0.30f, 0.37f}, {0.54f, 0.17f}, {0.54f, 0.83f}, {0.30f, 0.63f}}, c);
}

void soundOn(const Pen& p) {
    speaker(p);
    // Angles run clockwise from the right because y grows downwards, so both arcs reach 54 degrees
    // to either side of straight right.
    p.arc(0.56f, 0.5f, 0.16f, -0.3f * kPi, 0.3f * kPi, 0.07f, p.shade());
    p.arc(0.56f, 0.5f, 0.30f, -0.3f * kPi, 0.3f * kPi, 0.07f, p.shade());
}

void soundOff(const Pen& p) {
    speaker(p);
    p.line({0.64f, 0.36f}, {0.9f, 0.64f}, 0.09f, p.shade());
    p.line({0.64f, 0.64f}, {0.9f, 0.36f}, 0.09f, p.shade());
}

void pause(const Pen& p) {
    p.box(0.24f, 0.18f, 0.42f, 0.82f, 0.05f, p.shade());
    p.box(0.58f, 0.18f, 0.76f, 0.82f, 0.05f, p.shade());
}

void play(const Pen& p) {
    p.triangle({0.3f, 0.16f}, {0.84f, 0.5f}, {0.3f, 0.84f}, p.shade());
}

void skip(const Pen& p) {
    p.triangle({0.12f, 0.2f}, {0.46f, 0.5f}, {0.12f, 0.8f}, p.shade());
    p.triangle({0.44f, 0.2f}, {0.78f, 0.5f}, {0.44f, 0.8f}, p.shade());
    p.box(0.78f, 0.2f, 0.88f, 0.8f, 0.02f, p.shade());
}

void home(const Pen& p) {
    p.triangle({0.5f, 0.1f}, {0.92f, 0.5f}, {0.08f, 0.5f}, p.shade());
    p.box(0.2f, 0.46f, 0.8f, 0.88f, 0.03f, p.shade());
    p.box(0.42f, 0.62f, 0.58f, 0.88f, 0.02f, p.shade(0.55f));
}

void restart(const Pen& p) {
    // From -63 to 234 degrees, clockwise on screen: a sweep of 297 degrees that leaves a gap of 63
    // at the top for the arrow head.
    const float a0 = -0.35f * kPi, a1 = 1.3f * kPi;
    p.arc(0.5f, 0.52f, 0.3f, a0, a1, 0.11f, p.shade());
    // The head at the arc's start, pointing along it against the way it was drawn.
    const ImVec2 at{0.5f + 0.3f * std::cos(a0), 0.52f + 0.3f * std::sin(a0)};
    const ImVec2 radial{std::cos(a0), std::sin(a0)};
    const ImVec2 back{std::sin(a0), -std::cos(a0)};
    p.triangle({at.x + radial.x * 0.16f, at.y + radial.y * 0.16f},
               {at.x - radial.x * 0.16f, at.y - radial.y * 0.16f},
               {at.x + back.x * 0.2f, at.y + back.y * 0.2f}, p.shade());
}

void next(const Pen& p) {
    p.box(0.12f, 0.4f, 0.56f, 0.6f, 0.04f, p.shade());
    p.triangle({0.48f, 0.16f}, {0.9f, 0.5f}, {0.48f, 0.84f}, p.shade());
}

void coin(const Pen& p) {
    // The rim is slightly larger than the face and sits 0.03 lower, so its dark edge shows mostly
    // below: the rim ends at 0.94, the face at 0.89.
    p.disc(0.5f, 0.5f, 0.44f, p.shade(0.72f));
    p.disc(0.5f, 0.47f, 0.42f, p.shade());
    p.disc(0.5f, 0.47f, 0.3f, p.shade(0.85f));
    p.disc(0.5f, 0.47f, 0.26f, p.shade());
    p.box(0.46f, 0.3f, 0.54f, 0.64f, 0.03f, p.shade(0.8f));
    p.box(0.3f, 0.2f, 0.36f, 0.34f, 0.03f, p.shade(1.6f));
}

void star(const Pen& p) {
    const ImVec2 c{0.5f, 0.54f};
    auto point = [&](int i, float r) {
        // Steps of 36 degrees from straight up: even i are the tips, odd i the notches between
        // them, and i = -1 is the notch before the first tip.
        const float a = -0.5f * kPi + static_cast<float>(i) * kPi / 5.0f;
        return ImVec2{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    };
    // Five convex kites from the centre, one per point.
    for (int i = 0; i < 10; i += 2) {
        p.convex({c, point(i - 1, 0.2f), point(i, 0.47f), point(i + 1, 0.2f)}, p.shade());
    }
    // Darkens the half of each point on the clockwise side of its tip, over the kites already
    // drawn, which makes the star look folded.
    for (int i = 0; i < 10; i += 2) {
        p.triangle(c, point(i, 0.47f), point(i + 1, 0.2f), p.shade(0.82f));
    }
}

void lock(const Pen& p) {
    // The angles pi to 2 pi pass over the top, as y grows downwards. The legs end at 0.5, below
    // the body's top edge at 0.47, so the body drawn next hides their ends.
    p.arcBetween({0.31f, 0.5f}, {0.5f, 0.42f}, 0.19f, kPi, 2.0f * kPi, {0.69f, 0.5f}, 0.09f,
                 p.shade());
    p.box(0.2f, 0.47f, 0.8f, 0.9f, 0.07f, p.shade());
    p.disc(0.5f, 0.63f, 0.065f, p.shade(0.45f));
    p.box(0.47f, 0.64f, 0.53f, 0.78f, 0.02f, p.shade(0.45f));
}

void arrowLeft(const Pen& p) {
    p.polyline({{0.64f, 0.16f}, {0.3f, 0.5f}, {0.64f, 0.84f}}, 0.15f, p.shade());
}

void arrowRight(const Pen& p) {
    p.polyline({{0.36f, 0.16f}, {0.7f, 0.5f}, {0.36f, 0.84f}}, 0.15f, p.shade());
}

// A hand pointing up, as a "tap here" hint: drawn once dark and a little larger as its outline,
// then in its colour.
void hand(const Pen& p) {
    auto shape = [&](float grow, ImU32 c) {
        auto b = [&](float x0, float y0, float x1, float y1, float r) {
            p.box(x0 - grow, y0 - grow, x1 + grow, y1 + grow, r + grow, c);
        };
        b(0.4f, 0.06f, 0.56f, 0.6f, 0.08f);    // index finger
        b(0.55f, 0.36f, 0.68f, 0.62f, 0.06f);  // middle
        b(0.67f, 0.42f, 0.79f, 0.66f, 0.06f);  // ring
        b(0.3f, 0.48f, 0.79f, 0.94f, 0.14f);   // palm
        b(0.17f, 0.5f, 0.4f, 0.66f, 0.08f);    // thumb
    };
    // The whole outline goes down before the coloured pass, so the overlapping parts join without
    // dark lines between them.
    shape(0.04f, p.shade(0.25f));
    shape(0.0f, p.shade());
}

}  // namespace

bool drawIcon(std::string_view name, ImDrawList& list, ImVec2 min, ImVec2 max, ImVec4 color) {
    using Draw = void (*)(const Pen&);
    // A new icon needs a function taking a Pen and a row here. Names must match exactly, case
    // included.
    static constexpr std::pair<std::string_view, Draw> kIcons[] = {
        {"sound-on", soundOn},
        {"sound-off", soundOff},
        {"pause", pause},
        {"play", play},
        {"skip", skip},
        {"home", home},
        {"restart", restart},
        {"next", next},
        {"coin", coin},
        {"star", star},
        {"lock", lock},
        {"arrow-left", arrowLeft},
        {"arrow-right", arrowRight},
        {"hand", hand},
    };
    for (const auto& [n, draw] : kIcons) {
        if (n == name) {
            draw(Pen(list, min, max, color));
            return true;
        }
    }
    return false;
}

}  // namespace ls
