/*
 * Looks for layout problems in a scene on a list of screens. Checker gathers the objects in
 * pre-order, then on each screen looks at the scene as it opens and at each inactive object that
 * holds elements, as if that object were shown. A look computes the rectangles for that screen,
 * checks elements singly, works out which controls are within reach, and compares those with each
 * other, the safe area and the reserved areas. Findings merges a problem seen on several screens
 * into one report.
 */
#include "platform/ui/layout_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/graphics.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text_metrics.h"

namespace ls {

namespace {

constexpr float kSlack = 1.0f;  // pixels of overlap or overhang that are rounding, not a fault

// Disabled components are passed over, so an object whose handlers are all switched off does not
// count as a control.
bool takesPointer(const GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const Component& c = o.component(i);
        if (!c.enabled()) continue;
        if (dynamic_cast<const PointerDownHandler*>(&c) != nullptr ||
            dynamic_cast<const PointerUpHandler*>(&c) != nullptr ||
            dynamic_cast<const PointerClickHandler*>(&c) != nullptr ||
            dynamic_cast<const DragHandler*>(&c) != nullptr)
            return true;
    }
    return false;
}

// An Image decides alone: if it is disabled or its raycastTarget is off, the object catches
// nothing even with a handler. Handlers matter just for objects without an Image.
bool catchesRays(const GameObject& o) {
    if (CanvasGroup::raysPassThrough(o)) return false;
    if (const Image* image = o.getComponent<Image>())
        return image->enabled() && image->raycastTarget;
    return takesPointer(o);
}

bool ancestorOrSelf(const GameObject* a, const GameObject* of) {
    for (const GameObject* o = of; o != nullptr; o = o->parent()) {
        if (o == a) return true;
    }
    return false;
}

// Length shared by two spans, negative when a gap parts them: 0..10 and 8..20 give 10 - 8 = 2,
// while 0..10 and 15..20 give 10 - 15 = -5.
float overlap(float a0, float a1, float b0, float b1) {
    return std::min(a1, b1) - std::max(a0, b0);
}

// Both axes must share more than kSlack, so neighbours that merely touch do not intersect, and
// neither does anything with a rectangle one pixel wide or less.
bool intersects(const Rect& a, const Rect& b) {
    return overlap(a.x, a.x + a.width, b.x, b.x + b.width) > kSlack &&
           overlap(a.y, a.y + a.height, b.y, b.y + b.height) > kSlack;
}

// Each edge may stick out by up to kSlack: with a slack of 1, a rectangle starting at x = -1 still
// counts as inside one starting at 0.
bool inside(const Rect& r, const Rect& in) {
    return r.x >= in.x - kSlack && r.y >= in.y - kSlack &&
           r.x + r.width <= in.x + in.width + kSlack && r.y + r.height <= in.y + in.height + kSlack;
}

// Colour and fading are not considered here: an enabled image counts even when fully transparent,
// and a control counts without any graphics.
bool showsSomething(const GameObject& o) {
    const Image* image = o.getComponent<Image>();
    const Text* text = o.getComponent<Text>();
    return (image != nullptr && image->enabled()) ||
           (text != nullptr && text->enabled() && !text->text.empty()) || takesPointer(o);
}

bool showsText(const GameObject& o) {
    const Text* text = o.getComponent<Text>();
    return text != nullptr && text->enabled() && !text->text.empty();
}

// Where a label's letters lie in its box: lines centred across it and the block centred down it.
Rect inkRect(const GameObject& o, const Rect& box, const Screen& screen) {
    // The object must have a Text, which is not checked here; checkSafeArea makes sure of it with
    // showsText.
    const Text& text = *o.getComponent<Text>();
    const Canvas* canvas = Canvas::of(o);
    // The font size is in canvas units and the box in pixels, so the size is scaled first: 14 at a
    // factor of 2 is measured as 28.
    const float size =
        static_cast<float>(text.fontSize) * (canvas ? canvas->scaleFactorOn(screen) : 1.0f);
    const TextFit fit = fitText(text.text, text.font, size, {box.width, box.height});
    float widest = 0;
    for (const std::string& line : fit.lines)
        widest = std::max(widest, FontMetrics::of(text.font).width(line, size));
    // Capped at the box, so the result never reaches outside it. A box at x 100, 200 wide, whose
    // widest line is 80 gives letters at 100 + (200 - 80) / 2 = 160, 80 wide.
    const float w = std::min(widest, box.width);
    const float h = std::min(fit.height, box.height);
    return {box.x + (box.width - w) * 0.5f, box.y + (box.height - h) * 0.5f, w, h};
}

// One element during a single look. The rectangle is in pixels of the screen being checked, and
// interactable is set only together with catches.
struct Element {
    const GameObject* object;
    Rect rect;
    bool interactable = false;
    bool catches = false;
};

// Problems keyed by object and wording, with the screens they show on and the first details.
class Findings {
public:
    void add(const GameObject& o, std::string what, const std::string& screen,
             std::string details) {
        auto [it, fresh] = found_.try_emplace({o.path(), std::move(what)});
        // The map sorts its keys, so this list keeps the order in which problems were first found.
        if (fresh) order_.push_back(it->first);
        Entry& e = it->second;
        // Several views can meet the same problem on one screen; the screen is still named once.
        if (std::find(e.screens.begin(), e.screens.end(), screen) == e.screens.end())
            e.screens.push_back(screen);
        if (e.details.empty()) e.details = std::move(details);
    }
    std::vector<LayoutProblem> take() const {
        std::vector<LayoutProblem> out;
        for (const auto& key : order_) {
            const Entry& e = found_.at(key);
            std::string screens;
            for (const std::string& s : e.screens) screens += (screens.empty() ? "" : ", ") + s;
            // A message reads, for example, "is not wholly on the screen at 4:3, 16:9 (x -20..100,
            // y 0..50 on 960 x 720)", with the numbers of the first screen.
            out.push_back(
                {key.first, fmt::format("{} at {} ({})", key.second, screens, e.details)});
        }
        return out;
    }

private:
    struct Entry {
        std::vector<std::string> screens;
        std::string details;
    };
    std::map<std::pair<std::string, std::string>, Entry> found_;
    std::vector<std::pair<std::string, std::string>> order_;
};

std::string describeRect(const Rect& r) {
    return fmt::format("x {:.0f}..{:.0f}, y {:.0f}..{:.0f}", r.x, r.x + r.width, r.y,
                       r.y + r.height);
}

// Keeps pointers into the scene and a reference to the options, so both must outlive it and the
// objects must stay in place until run returns.
class Checker {
public:
    Checker(const Scene& scene, const LayoutOptions& options) : options_(options) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) collect(scene.root(i));
    }

    std::vector<LayoutProblem> run() {
        // The null view stands for the scene as it opens.
        std::vector<const GameObject*> views{nullptr};
        for (const GameObject* o : objects_) {
            // Inactive objects nested in one another each get a view of their own. Those without
            // elements below them are left out, as showing them would add nothing to check.
            if (!o->activeSelf() && holdsElements(*o)) views.push_back(o);
        }
        for (const LayoutScreen& screen : options_.screens) {
            for (const GameObject* view : views) look(view, screen);
        }
        return findings_.take();
    }

private:
    // Parents go in before their children and earlier siblings before later ones. look relies on
    // this: a higher index means drawn on top.
    void collect(const GameObject& o) {
        objects_.push_back(&o);
        for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(i));
    }

    // Searches the object and everything below it, whether active or not, for a UiRect under a
    // canvas.
    static bool holdsElements(const GameObject& o) {
        if (o.getComponent<UiRect>() != nullptr && Canvas::of(o) != nullptr) return true;
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (holdsElements(o.child(i))) return true;
        }
        return false;
    }

    // Visible with `view` shown: active as authored, or forced on by showing the view.
    static bool visible(const GameObject& o, const GameObject* view) {
        for (const GameObject* a = &o; a != nullptr; a = a->parent()) {
            // Showing a view forces on the view itself and its ancestors. An inactive object
            // further down inside it stays hidden.
            if (!a->activeSelf() && !(view != nullptr && ancestorOrSelf(a, view))) return false;
        }
        return true;
    }

    // Whether the view's own checks cover the element: everything for the scene as it opens,
    // the shown object's subtree otherwise.
    static bool ours(const GameObject& o, const GameObject* view) {
        return view == nullptr || ancestorOrSelf(view, &o);
    }

    // One view on one screen. Elements outside the view are still collected, because they can
    // cover or collide with those inside it, but they get no checks of their own.
    void look(const GameObject* view, const LayoutScreen& s) {
        std::vector<Element> elements;
        for (const GameObject* o : objects_) {
            const UiRect* rect = o->getComponent<UiRect>();
            const Canvas* canvas = rect != nullptr ? Canvas::of(*o) : nullptr;
            if (canvas == nullptr || !canvas->enabled() || !visible(*o, view)) continue;
            Element e{o, rect->screenRectOn(s.screen)};
            e.catches = catchesRays(*o);
            // The callback can widen what counts as a control, but just among elements that catch
            // rays; it is asked only when no handler is found.
            e.interactable =
                e.catches &&
                (takesPointer(*o) || (options_.alsoInteractable && options_.alsoInteractable(*o)));
            elements.push_back(e);
            if (ours(*o, view)) checkElement(*o, e.rect, *canvas, s);
        }

        // Out of reach: wholly under a later element that catches rays.
        std::vector<const Element*> reachable;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Element& e = elements[i];
            if (!e.interactable) continue;
            bool covered = false;
            for (std::size_t j = i + 1; j < elements.size() && !covered; ++j) {
                const Element& over = elements[j];
                // The cover must be a single element that holds the whole rectangle; two that hide
                // half each leave the control in reach. A control's own descendants do not count
                // as covers, since an event on a child can climb to the handler above it.
                covered = over.catches && !ancestorOrSelf(e.object, over.object) &&
                          !ancestorOrSelf(over.object, e.object) && inside(e.rect, over.rect);
            }
            // These pointers lead into elements, which must not grow or be reordered from here on.
            if (!covered) reachable.push_back(&e);
        }
        for (std::size_t i = 0; i < reachable.size(); ++i) {
            const Element& a = *reachable[i];
            for (std::size_t j = i + 1; j < reachable.size(); ++j) {
                const Element& b = *reachable[j];
                // One of the two being in the view is enough. The problem is filed under the
                // earlier element, even when it is the other one that belongs to the view.
                if (!ours(*a.object, view) && !ours(*b.object, view)) continue;
                // A control nested in another is expected to share its area.
                if (ancestorOrSelf(a.object, b.object) || ancestorOrSelf(b.object, a.object))
                    continue;
                // Overlaps are judged within one canvas; controls on different canvases may lie
                // over one another without a report.
                if (Canvas::of(*a.object) != Canvas::of(*b.object)) continue;
                if (intersects(a.rect, b.rect)) {
                    findings_.add(*a.object,
                                  "overlaps " + b.object->path() + ", which also takes the pointer",
                                  s.name, describeRect(a.rect) + " and " + describeRect(b.rect));
                }
            }
        }
        checkSafeArea(elements, reachable, view, s);
        // The safe area check comes before this return, as it does not need the reserved areas.
        if (!options_.reserved) return;
        for (const ReservedArea& area : options_.reserved(view, s.screen)) {
            for (const Element* e : reachable) {
                if (ours(*e->object, view) && intersects(e->rect, area.rect)) {
                    findings_.add(*e->object, "takes the pointer under " + area.name, s.name,
                                  describeRect(e->rect) + " and " + describeRect(area.rect));
                }
            }
            // What is merely shown is checked only for areas that ask for it and only when a view
            // is opened; for the scene as it opens, controls alone are judged.
            if (!area.coversShown || view == nullptr) continue;
            for (const Element& e : elements) {
                // A backdrop (it ignores the safe area) lies under everything by design.
                if (!ours(*e.object, view) || e.interactable || !showsSomething(*e.object) ||
                    e.object->getComponent<UiRect>()->ignoreSafeArea ||
                    !intersects(e.rect, area.rect))
                    continue;
                findings_.add(*e.object, "shows under " + area.name, s.name,
                              describeRect(e.rect) + " and " + describeRect(area.rect));
            }
        }
    }

    // On a screen with an inset, a control in reach or a text under it, unless the element says
    // it ignores the safe area (a backdrop). One off the screen is reported as that already.
    void checkSafeArea(const std::vector<Element>& elements,
                       const std::vector<const Element*>& reachable, const GameObject* view,
                       const LayoutScreen& s) {
        const Rect safe = s.screen.safeArea();
        // A safe area that spans the full screen, give or take the slack, leaves nothing to check.
        if (inside(s.screen.full(), safe)) return;
        for (const Element& e : elements) {
            if (!ours(*e.object, view) || e.rect.width <= 0 || e.rect.height <= 0) continue;
            if (e.object->getComponent<UiRect>()->ignoreSafeArea) continue;
            // The search compares addresses, so reachable must point into this very vector, not
            // into a copy of it.
            const bool control =
                std::find(reachable.begin(), reachable.end(), &e) != reachable.end();
            if (!control && !showsText(*e.object)) continue;
            // A control takes presses over its whole rectangle, but a label is judged by its
            // letters. With 132 pixels kept free on the left, a box at x 0..1000 passes across
            // when its widest line is 400, as the letters lie at 300..700.
            const Rect r = control ? e.rect : inkRect(*e.object, e.rect, s.screen);
            if (inside(r, safe) || !inside(e.rect, s.screen.full())) continue;
            findings_.add(
                *e.object,
                control ? "takes the pointer under the notch" : "shows text under the notch",
                s.name, describeRect(r) + " outside the safe area " + describeRect(safe));
        }
    }

    void checkElement(const GameObject& o, const Rect& r, const Canvas& canvas,
                      const LayoutScreen& s) {
        // A rectangle without width or height has nothing to see, so it is not reported as off the
        // screen.
        if (showsSomething(o) && r.width > 0 && r.height > 0 && !inside(r, s.screen.full())) {
            findings_.add(o, "is not wholly on the screen", s.name,
                          fmt::format("{} on {:.0f} x {:.0f}", describeRect(r), s.screen.size.x,
                                      s.screen.size.y));
        }
        const Text* text = o.getComponent<Text>();
        if (text == nullptr || !text->enabled() || text->text.empty()) return;
        // The scale depends on the screen, so a label can fit its box on one and overflow on
        // another.
        const float size = static_cast<float>(text->fontSize) * canvas.scaleFactorOn(s.screen);
        const TextFit fit = fitText(text->text, text->font, size, {r.width, r.height});
        if (!fit.fits) {
            findings_.add(o, fmt::format("text \"{}\" does not fit its box", text->text), s.name,
                          fmt::format("{} line{} {:.0f} high, widest word {:.0f} wide, in {:.0f} x "
                                      "{:.0f}",
                                      fit.lines.size(), fit.lines.size() == 1 ? "" : "s",
                                      fit.height, fit.widestWord, r.width, r.height));
        }
    }

    const LayoutOptions& options_;
    std::vector<const GameObject*> objects_;
    Findings findings_;
};

}  // namespace

// The wide screens share a height of 720 and take their width from the shape: 720 * 4 / 3 = 960,
// 720 * 19.5 / 9 = 1560, 720 * 21 / 9 = 1680.
std::vector<LayoutScreen> standardLayoutScreens() {
    auto screen = [](float w) {
        Screen s;
        s.size = {w, 720.0f};
        return s;
    };
    Screen upright;
    upright.size = {720.0f, 1280.0f};
    return {{"4:3", screen(960)},
            {"16:9", screen(1280)},
            {"19.5:9", screen(1560)},
            {"21:9", screen(1680)},
            {"9:16 upright", upright}};
}

std::vector<LayoutScreen> notchedLayoutScreens() {
    struct Phone {
        const char* shape;
        glm::vec2 size;
        float inset;
        float bottom;
    };
    // A 19.5:9 phone with a notch 44 points deep at 3 pixels a point and a home indicator whose
    // 21 points at the bottom take a swipe up as going home; a 21:9 phone whose camera cut-out
    // keeps 110 pixels of its long side (its navigation hides while a game plays).
    constexpr Phone kPhones[] = {{"19.5:9", {2436, 1125}, 132, 63}, {"21:9", {2520, 1080}, 110, 0}};
    std::vector<LayoutScreen> out;
    for (const Phone& phone : kPhones) {
        Screen left;
        left.size = phone.size;
        left.safeLeft = phone.inset;
        left.safeBottom = phone.bottom;
        Screen right = left;
        // The copy starts with the notch on the left; swapping the side insets moves it to the
        // right, as when the phone is turned round, and leaves the bottom inset alone.
        std::swap(right.safeLeft, right.safeRight);
        out.push_back({fmt::format("{} notch left", phone.shape), left});
        out.push_back({fmt::format("{} notch right", phone.shape), right});
    }
    // The 19.5:9 phone upright: the notch at the top, the home indicator (34 points) below.
    Screen upright;
    upright.size = {1125.0f, 2436.0f};
    // The same 3 pixels a point as above: 44 * 3 = 132 at the top and 34 * 3 = 102 at the bottom.
    upright.safeTop = 132.0f;
    upright.safeBottom = 102.0f;
    out.push_back({"19.5:9 upright", upright});
    return out;
}

std::vector<LayoutScreen> allLayoutScreens() {
    // The plain screens come first, so a problem found on both kinds is described with the numbers
    // of a plain one.
    std::vector<LayoutScreen> out = standardLayoutScreens();
    for (LayoutScreen& s : notchedLayoutScreens()) out.push_back(std::move(s));
    return out;
}

std::vector<LayoutProblem> checkLayout(const Scene& scene, const LayoutOptions& options) {
    return Checker(scene, options).run();
}

}  // namespace ls
