// The interface as paint commands, from a hand-built canvas: what is drawn, where, in what order
// and in which look.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "desktop/ui_layer.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphics.h"
#include "platform/ui/slider.h"

namespace ls {
namespace {

// Without services the screen is 1280 × 720 and a canvas has scale 1.
constexpr glm::vec2 kScreen{1280, 720};

// A world with a scene still under construction. A test adds its elements, calls go() to make the
// scene active, and then paints as often as it likes, changing components in between.
struct Canvas2D {
    World world;
    std::unique_ptr<Scene> building = world.newScene("ui");
    GameObject* root = &building->createRoot("Canvas");
    EventSystem& events = world.addSystem<EventSystem>();

    Canvas2D() { root->addComponent<Canvas>(); }

    GameObject& element(GameObject& parent, std::string name, glm::vec2 at, glm::vec2 size) {
        GameObject& o = parent.createChild(std::move(name));
        UiRect& r = o.addComponent<UiRect>();
        r.setAnchoredPosition(at);
        r.setSize(size);
        return o;
    }
    GameObject& element(std::string name, glm::vec2 at, glm::vec2 size) {
        return element(*root, std::move(name), at, size);
    }
    // building is null after this, so whatever needs the scene itself, such as createRoot, has to
    // come first. References to objects and components remain usable because the scene is moved by
    // pointer.
    void go() { world.setActiveSceneNow(std::move(building)); }
    // Each call fills a new list, so a test can change something and compare two paints.
    PaintList paint(PointerView pointer = {}) {
        PaintList out;
        paintCanvases(world, kScreen, pointer, out);
        return out;
    }
};

// Returns the first command of this kind and colour, or null. The pointer leads into the list and
// is good only until the list is changed or destroyed. Colours are compared within 1e-4 because
// tints and fades are computed.
const PaintCmd* find(const PaintList& list, PaintKind kind, glm::vec4 color) {
    auto it = std::find_if(list.begin(), list.end(), [&](const PaintCmd& c) {
        return c.kind == kind && glm::all(glm::epsilonEqual(c.color, color, 1e-4f));
    });
    return it != list.end() ? &*it : nullptr;
}

TEST(UiLayer, ElementsAreDrawnAtTheirRectanglesInHitTestOrder) {
    Canvas2D ui;
    GameObject& panel = ui.element("Panel", {0, 0}, {400, 300});
    panel.addComponent<Image>().color = {0, 0, 1, 1};
    GameObject& label = ui.element(panel, "Label", {0, 100}, {300, 40});
    Text& text = label.addComponent<Text>();
    text.text = "Hello";
    text.fontSize = 20;
    ui.element("Off", {0, 0}, {50, 50}).addComponent<Image>();
    // Under the canvas root, Panel is child 0 and Off is child 1; Label does not count, being a
    // child of Panel.
    ui.building->root(0).child(1).setActive(false);
    ui.go();

    const PaintList list = ui.paint();
    // Later checks index the list, so a wrong count has to end the test here.
    ASSERT_EQ(list.size(), 2u) << "the inactive element draws nothing";
    EXPECT_EQ(list[0].kind, PaintKind::Fill);
    // Centred on the screen, top-down: 1280/2 - 200, 720/2 - 150.
    EXPECT_EQ(list[0].rect, (Rect{440, 210, 400, 300}));
    // The child comes after its parent and so is painted over it. Its left edge is 640 - 150 = 490
    // and its top is 360 - 100 - 20 = 240.
    EXPECT_EQ(list[1].kind, PaintKind::Text);
    EXPECT_EQ(list[1].text, "Hello");
    // 100 units up from the panel's centre is 100 pixels nearer the top edge.
    EXPECT_EQ(list[1].rect, (Rect{490, 240, 300, 40}));
    EXPECT_FLOAT_EQ(list[1].textSize, 20.0f);
}

TEST(UiLayer, EveryEnabledCanvasIsPaintedInHierarchyOrderNestedOnesInPlace) {
    Canvas2D ui;
    // The text doubles as the element's name, so the painted texts alone show which elements were
    // drawn and in what order. The object is returned so that it can get a canvas or children of
    // its own.
    auto labelled = [&](GameObject& parent, const std::string& text) -> GameObject& {
        GameObject& o = ui.element(parent, text, {0, 0}, {100, 40});
        o.addComponent<Text>().text = text;
        return o;
    };
    labelled(*ui.root, "first");
    GameObject& inner = labelled(*ui.root, "inner");
    inner.addComponent<Canvas>();
    labelled(inner, "in inner");
    labelled(*ui.root, "last of the first");
    // A second canvas whose own canvas is off, with an enabled one inside it.
    GameObject& off = ui.building->createRoot("Off");
    // Turning this canvas off hides its own elements but not those of an enabled canvas further
    // down.
    off.addComponent<Canvas>().setEnabled(false);
    labelled(off, "under the disabled canvas");
    GameObject& on = off.createChild("On");
    on.addComponent<Canvas>();
    labelled(on, "in the enabled one");
    // Elements under no canvas are not painted.
    labelled(ui.building->createRoot("Loose"), "loose");
    ui.go();
    // Canvases that come on later keep their place in the hierarchy.
    inner.getComponent<Canvas>()->setEnabled(false);
    // If painting followed the order in which canvases were enabled, inner and its child would now
    // come last. The expected list has them still between "first" and "last of the first".
    inner.getComponent<Canvas>()->setEnabled(true);

    std::vector<std::string> texts;
    for (const PaintCmd& c : ui.paint()) texts.push_back(c.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "inner", "in inner", "last of the first",
                                               "in the enabled one"}));
}

AssetRef<Sprite> spriteOf(std::string name, glm::vec4 color, std::string image) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->color = color;
    s->image = std::move(image);
    return s;
}

TEST(UiLayer, SpritesTintImagesAndCanvasGroupsFadeWhatIsBelowThem) {
    Canvas2D ui;
    GameObject& group = ui.element("Group", {0, 0}, {200, 200});
    // The group draws nothing itself; its alpha multiplies into both children, which is why two
    // commands are expected.
    group.addComponent<CanvasGroup>().alpha = 0.5f;
    Image& plain = ui.element(group, "Plain", {0, 0}, {10, 10}).addComponent<Image>();
    plain.color = {1, 1, 1, 1};
    plain.sprite = spriteOf("ui/green", {0, 1, 0, 1}, "");
    Image& pictured = ui.element(group, "Pictured", {0, 0}, {10, 10}).addComponent<Image>();
    pictured.color = {1, 0.5f, 1, 1};
    pictured.sprite = spriteOf("ui/icon", {1, 1, 1, 1}, "images/icon.png");
    ui.go();

    const PaintList list = ui.paint();
    ASSERT_EQ(list.size(), 2u);
    // White times the sprite's green gives (0, 1, 0, 1), and the group halves the alpha.
    EXPECT_NE(find(list, PaintKind::Fill, {0, 1, 0, 0.5f}), nullptr);
    ASSERT_EQ(list[1].kind, PaintKind::Image);
    EXPECT_EQ(list[1].image, "images/icon.png");
    // For a picture the colour travels as the tint: the image's (1, 0.5, 1, 1) times the white
    // sprite, with alpha 1 * 0.5.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(list[1].tint, glm::vec4(1, 0.5f, 1, 0.5f), 1e-4f)));
}

TEST(UiLayer, ButtonsLookHoveredPressedAndDisabled) {
    Canvas2D ui;
    GameObject& a = ui.element("A", {-300, 0}, {100, 50});
    // Mid grey leaves room both to lighten on hover and to darken on press. B is white, so its
    // dimmed colour is the disabled factor itself.
    a.addComponent<Image>().color = {0.5f, 0.5f, 0.5f, 1};
    a.addComponent<Button>();
    GameObject& b = ui.element("B", {300, 0}, {100, 50});
    b.addComponent<Image>().color = {1, 1, 1, 1};
    b.addComponent<Button>().interactable = false;
    GameObject& bare = ui.element("Bare", {0, 200}, {100, 50});
    bare.addComponent<Button>();  // no image: drawn with a plain face
    ui.go();

    // Hovering moves a channel part of the way to white: from 0.5, the remaining 0.5 times the
    // lighten factor is added.
    const float hover = 0.5f + 0.5f * ButtonTint::kHoverLighten, dim = ButtonTint::kDisabled;
    PointerView over;
    over.inside = true;
    // A's centre is at 640 - 300 = 340. 360 is half the screen height, so the point is the same
    // whether y counts from the top or the bottom, and it also serves for the press below.
    over.position = {1280 / 2 - 300, 360};  // over A
    PaintList list = ui.paint(over);
    EXPECT_NE(find(list, PaintKind::Fill, {hover, hover, hover, 1}), nullptr) << "A hovered";
    EXPECT_NE(find(list, PaintKind::Fill, {dim, dim, dim, ButtonTint::kDisabledAlpha}), nullptr)
        << "B not interactable";
    // Exactly one outline also shows that the two buttons with an image get no border.
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [](const PaintCmd& c) { return c.kind == PaintKind::Outline; }),
              1)
        << "the bare button's face has a border";

    ui.events.queuePointerDown(over.position);
    // The press is only queued until the world steps; painting before this would still show A
    // hovered.
    ui.world.step();
    const float pressed = 0.5f * ButtonTint::kPressed;
    list = ui.paint(over);
    // The pointer is still over A, so the pressed look has to win over the hovered one.
    EXPECT_NE(find(list, PaintKind::Fill, {pressed, pressed, pressed, 1}), nullptr) << "A pressed";
}

TEST(UiLayer, ASliderFillsUpToItsValue) {
    Canvas2D ui;
    GameObject& s = ui.element("Bar", {0, 0}, {200, 20});
    Slider& slider = s.addComponent<Slider>();
    slider.setMaxValue(10);
    slider.setValue(2.5f);
    ui.go();

    const PaintList list = ui.paint();
    ASSERT_EQ(list.size(), 3u);  // track, fill, knob
    EXPECT_EQ(list[0].rect.width, 200.0f);
    EXPECT_EQ(list[1].rect.x, list[0].rect.x);
    // 2.5 of 10 is a quarter, and a quarter of the 200 wide track is 50. The knob's centre sits at
    // that same point, where the fill ends.
    EXPECT_FLOAT_EQ(list[1].rect.width, 50.0f);
    EXPECT_EQ(list[2].kind, PaintKind::Circle);
    EXPECT_FLOAT_EQ(list[2].rect.center().x, list[0].rect.x + 50.0f);

    slider.direction = SliderDirection::BottomToTop;
    slider.setValue(10);
    const PaintList up = ui.paint();
    // The fill now grows along the height, and at the maximum it covers the track's full height.
    EXPECT_FLOAT_EQ(up[1].rect.height, up[0].rect.height) << "full";
}

TEST(UiLayer, ImmediateModeButtonsAreDrawnAndFoundTopmostFirst) {
    // The rectangles overlap: Back covers x 10 to 110 and y 10 to 40, Over covers x 50 to 150 and
    // y 20 to 50.
    const std::vector<GuiButton> buttons{{{10, 10, 100, 30}, "Back"}, {{50, 20, 100, 30}, "Over"}};
    // (60, 25) lies in both, and the later button wins because it is painted on top.
    EXPECT_EQ(guiButtonAt(buttons, {60, 25})->label, "Over");
    EXPECT_EQ(guiButtonAt(buttons, {15, 15})->label, "Back");
    EXPECT_EQ(guiButtonAt(buttons, {300, 300}), nullptr);

    PaintList list;
    paintGuiButtons(buttons, {}, kScreen, list);
    ASSERT_EQ(list.size(), 6u);  // face, border and label each
    // Each button's three commands stay together, so indices 0 to 2 belong to Back and 3 to 5 to
    // Over, which covers Back's label where they overlap.
    EXPECT_EQ(list[2].text, "Back");
    EXPECT_EQ(list[0].rect, buttons[0].rect) << "already top-down";
}

}  // namespace
}  // namespace ls
