/*
 * Runs a debugging overlay of two ImGui windows, rebuilt from the live world on each call to draw.
 * The left one holds the time controls and the object tree, the right one the selected object's
 * fields, live reload results, preferences and the log. Both work on one selection, kept as a
 * reference and as a path so that it can be found again after a rebuild. takeFrame tells the
 * caller whether to advance the game, and draw records the window rectangles that covers later
 * tests.
 */
#include "desktop/inspector.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/level.h"
#include "desktop/inspector_fields.h"
#include "desktop/inspector_pick.h"
#include "desktop/live_reload.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/scene_manager.h"
#include "platform/services/services.h"
#include "platform/ui/event_system.h"

namespace ls {

namespace {

// "Go to activity": the preference the gameplay scene reads its activity from, and that scene.
constexpr const char* kActivityKey = "Activity";
constexpr const char* kGameplayScene = "GamePlayScene 1";

// How many activities the running level has (0 outside the gameplay scene).
int activityCount() {
    // The level and its activities object can each be absent, so both steps check for null before
    // children are counted.
    const Level* level = Level::current.get();
    const GameObject* activities = level != nullptr ? level->activities.get() : nullptr;
    return activities != nullptr ? static_cast<int>(activities->childCount()) : 0;
}

constexpr float kFontScale = 0.55f;  // the window font is sized for the game's own labels
constexpr float kPanelWidth = 400.0f;
constexpr std::size_t kLogLines = 200;

const ImVec4 kQuiet{0.6f, 0.6f, 0.65f, 1.0f};
const ImVec4 kError{1.0f, 0.45f, 0.4f, 1.0f};
const ImVec4 kWarning{1.0f, 0.8f, 0.35f, 1.0f};

ImVec4 levelColor(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return kError;
        case LogLevel::Warning:
            return kWarning;
        case LogLevel::Debug:
            return kQuiet;
        default:
            return ImVec4(0.9f, 0.9f, 0.9f, 1.0f);
    }
}

bool isAncestorOf(const GameObject& maybeAncestor, const GameObject* obj) {
    // Starts at the parent, so an object is not its own ancestor, and a null object has none.
    for (const GameObject* o = obj != nullptr ? obj->parent() : nullptr; o != nullptr;
         o = o->parent()) {
        if (o == &maybeAncestor) return true;
    }
    return false;
}

}  // namespace

Inspector::Inspector(World& world, Registry& registry, SceneManager& scenes, Services& services)
    : world_(world), registry_(registry), scenes_(scenes), services_(services) {}

bool Inspector::takeFrame() {
    if (!paused_) return true;
    // The call that reads a step request also uses it up, so one press of the button lets one
    // frame through. Ask once per pass of the loop: a second call would get false.
    const bool step = stepOnce_;
    stepOnce_ = false;
    return step;
}

bool Inspector::capturesPointer() const {
    // GetIO needs an ImGui context, so that is tested first; without one the answer is false.
    return visible_ && ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}

bool Inspector::capturesKeyboard() const {
    return visible_ && ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureKeyboard;
}

bool Inspector::covers(glm::vec2 screenPoint, glm::vec2 screen) const {
    if (!visible_) return false;
    // Flips y, since the point counts from the bottom and the panels from the top: on a screen 720
    // high, y = 700 becomes 20. A panel's right and bottom edges lie outside it.
    const glm::vec2 p{screenPoint.x, screen.y - screenPoint.y};
    for (const Panel& panel : panels_) {
        if (glm::all(glm::greaterThanEqual(p, panel.min)) && glm::all(glm::lessThan(p, panel.max)))
            return true;
    }
    return false;
}

void Inspector::pickAt(glm::vec2 screenPoint, glm::vec2 screen,
                       const std::optional<CameraView>& camera) {
    // On-screen elements are asked before the 3D view. A click that hits neither leaves the
    // current selection alone.
    GameObject* hit = EventSystem::raycast(world_, screenPoint);
    if (hit == nullptr && camera) hit = pickObject(world_, *camera, screen, screenPoint);
    if (hit == nullptr) return;
    select(hit);
    revealSelected_ = true;
}

void Inspector::select(GameObject* obj) {
    selected_ = obj;
    // The path is taken now, while the object is there to ask. Selecting null clears it too, so
    // draw() does not bring the old object back.
    selectedPath_ = obj != nullptr ? obj->path() : std::string();
}

void Inspector::draw(glm::vec2 screen) {
    // A requested path is tried on each draw until an object is found there. This lookup and the
    // next come before the visibility test, so the selection is kept up while the windows are
    // hidden.
    if (!wanted_.empty()) {
        if (GameObject* obj = world_.find(wanted_)) {
            select(obj);
            revealSelected_ = true;
            wanted_.clear();
        }
    }
    // The reference is empty but a path is remembered, so whatever object now has that path takes
    // its place. If there is none yet, the next draw tries again.
    if (!selected_ && !selectedPath_.empty()) {
        if (GameObject* obj = world_.find(selectedPath_)) selected_ = obj;
    }
    if (!visible_) return;
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(kPanelWidth * 0.8f, screen.y), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.88f);
    // Reads the current ImGui window, so it has to be called between Begin and End.
    const auto keepRect = [](Panel& panel) {
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        panel = {{at.x, at.y}, {at.x + size.x, at.y + size.y}};
    };
    if (ImGui::Begin("Scene", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse)) {
        keepRect(panels_[0]);
        ImGui::SetWindowFontScale(kFontScale);
        drawControls();
        // The tree scrolls under the controls, which stay in view.
        if (ImGui::BeginChild("tree")) drawTree();
        // ImGui wants EndChild and End called whatever BeginChild and Begin returned, so both
        // stand outside their ifs.
        ImGui::EndChild();
    }
    ImGui::End();

    // Placed from the right edge on each draw, so it follows a resized window: on a screen 1280
    // wide it starts at 880.
    ImGui::SetNextWindowPos(ImVec2(screen.x - kPanelWidth, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(kPanelWidth, screen.y), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.88f);
    if (ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse)) {
        keepRect(panels_[1]);
        ImGui::SetWindowFontScale(kFontScale);
        drawSelected();
        drawReload();
        drawPrefs();
        drawLog();
    }
    ImGui::End();
}

void Inspector::drawControls() {
    // Read afresh on each draw, so the slider also follows a scale set by the game.
    float scale = world_.time().timeScale;
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f, "%.3f")) world_.setTimeScale(scale);
    ImGui::Checkbox("pause", &paused_);
    ImGui::SameLine();
    ImGui::BeginDisabled(!paused_);
    if (ImGui::Button("step one frame")) stepOnce_ = true;
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextColored(kQuiet, "frame %lld, %.2f s",
                       static_cast<long long>(world_.time().frameCount), world_.time().time);

    ImGui::SetNextItemWidth(120.0f);
    ImGui::InputInt("##activity", &activity_);
    // InputInt takes whatever number is typed, so the range is enforced afterwards: with 12
    // activities it is 0 to 11. A count of 0 sets no upper limit, so an activity can be chosen
    // before the gameplay scene is loaded.
    activity_ = std::max(activity_, 0);
    if (const int count = activityCount(); count > 0) activity_ = std::min(activity_, count - 1);
    ImGui::SameLine();
    if (ImGui::Button("go to activity")) {
        // Stored before the load is requested, so the scene finds the new number when it reads the
        // preference.
        services_.prefs.setInt(kActivityKey, activity_);
        scenes_.loadSceneAsync(kGameplayScene);
    }
    ImGui::Separator();
}

void Inspector::drawTree() {
    ImGui::Text("scene \"%s\"", scenes_.activeSceneName().c_str());
    const Scene& active = world_.activeScene();
    for (std::size_t i = 0; i < active.rootCount(); ++i) drawNode(active.root(i));
    const Scene& kept = world_.keptScene();
    if (kept.rootCount() > 0) {
        ImGui::Spacing();
        ImGui::TextColored(kQuiet, "kept across loads");
        for (std::size_t i = 0; i < kept.rootCount(); ++i) drawNode(kept.root(i));
    }
    // Cleared after both walks, so a reveal lasts one pass and the user can close the opened
    // branches again.
    revealSelected_ = false;
}

void Inspector::drawNode(GameObject& obj) {
    if (obj.isDestroyed()) return;
    // The widget labels below are the same for each node, so the object's address keeps their
    // ImGui state apart. It also works for siblings that share a name.
    ImGui::PushID(&obj);
    bool active = obj.activeSelf();
    if (ImGui::Checkbox("##active", &active)) obj.setActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (obj.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &obj) flags |= ImGuiTreeNodeFlags_Selected;
    // Children are drawn only under an open node, so each ancestor is forced open on the way down;
    // otherwise the walk would not reach the selected object to scroll to it.
    if (revealSelected_ && isAncestorOf(obj, selected_.get())) ImGui::SetNextItemOpen(true);
    // The checkbox above has already taken effect, so this test and the one after the node see the
    // same state and the push is matched by a pop.
    if (!obj.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kQuiet);
    const bool open = ImGui::TreeNodeEx("node", flags, "%s", obj.name().c_str());
    if (!obj.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the node without selecting it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(&obj);
    if (revealSelected_ && selected_.get() == &obj) ImGui::SetScrollHereY();
    if (open) {
        for (std::size_t i = 0; i < obj.childCount(); ++i) drawNode(obj.child(i));
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::drawSelected() {
    GameObject* obj = selected_.get();
    if (obj == nullptr) {
        ImGui::TextColored(kQuiet, "Select an object in the tree, or right-click it in the game.");
        return;
    }
    // A press here changes selected_, but obj stays the former object for the rest of this call;
    // the new one's fields appear on the next draw.
    drawPathButtons(*obj);
    const FieldEditContext ctx{registry_, scenes_.assets(), world_, editError_};
    drawObjectFields(*obj, ctx);
}

void Inspector::drawPathButtons(GameObject& obj) {
    std::vector<GameObject*> chain;
    // Collected from the object up to its root, then walked in reverse so that the root comes
    // first.
    for (GameObject* o = &obj; o != nullptr; o = o->parent()) chain.push_back(o);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* o = *it;
        const std::string label = "/" + o->name();
        const float width = ImGui::CalcTextSize(label.c_str()).x + style.FramePadding.x * 2.0f;
        // Side by side, wrapped where the panel ends.
        if (it != chain.rbegin()) {
            ImGui::SameLine(0.0f, 2.0f);
            // SameLine has already moved the cursor, so its position shows where the label would
            // start. If the label would pass the right edge, NewLine takes it to the next row.
            if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();
        }
        // Objects along a path can share a name, and so a label; the address keeps their buttons
        // apart.
        ImGui::PushID(o);
        if (o == &obj) {
            ImGui::TextUnformatted(label.c_str());
        } else if (ImGui::SmallButton(label.c_str())) {
            select(o);
            revealSelected_ = true;
        }
        ImGui::PopID();
    }
}

void Inspector::drawReload() {
    if (!ImGui::CollapsingHeader("Live reload", ImGuiTreeNodeFlags_DefaultOpen)) return;
    if (reload_ == nullptr) {
        ImGui::TextColored(kQuiet, "off (on with --dev)");
        return;
    }
    const auto& last = reload_->last();
    if (!last) {
        ImGui::TextColored(kQuiet, "watching scenes/ and assets/: nothing changed yet");
        return;
    }
    // Reads, for example, "2 reloads; the last: scene rebuilt".
    ImGui::Text("%d reload%s; the last:%s%s", reload_->reloads(),
                reload_->reloads() == 1 ? "" : "s", last->sceneRebuilt ? " scene rebuilt" : "",
                last->assetsReloaded ? " assets reloaded" : "");
    for (const std::string& e : last->errors) {
        ImGui::PushTextWrapPos();
        ImGui::TextColored(kError, "not applied: %s", e.c_str());
        ImGui::PopTextWrapPos();
    }
    // What `lifesim check` says of the files changed: the game goes on with them.
    for (const std::string& c : last->checks) {
        ImGui::PushTextWrapPos();
        ImGui::TextColored(kWarning, "check: %s", c.c_str());
        ImGui::PopTextWrapPos();
    }
}

void Inspector::drawPrefs() {
    if (!ImGui::CollapsingHeader("Preferences")) return;
    for (const PrefEntry& e : services_.prefs.entries()) {
        // The type says which of the entry's value members to show. The values are displayed, not
        // edited.
        switch (e.type) {
            case PrefType::Int:
                ImGui::Text("%s = %lld", e.key.c_str(), static_cast<long long>(e.intValue));
                break;
            case PrefType::Float:
                ImGui::Text("%s = %g", e.key.c_str(), e.floatValue);
                break;
            case PrefType::Text:
                ImGui::Text("%s = \"%s\"", e.key.c_str(), e.textValue.c_str());
                break;
        }
    }
}

void Inspector::drawLog() {
    if (!ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const std::vector<LogEntry> entries = logRecord::entries();
    ImGui::BeginChild("log", ImVec2(0, 0), true);
    // Shows the newest lines: 250 entries start at index 50. Comparing before subtracting keeps
    // the unsigned result from wrapping when there are fewer than 200.
    const std::size_t first = entries.size() > kLogLines ? entries.size() - kLogLines : 0;
    for (std::size_t i = first; i < entries.size(); ++i) {
        ImGui::PushTextWrapPos();
        ImGui::TextColored(levelColor(entries[i].level), "%-7s %s", logLevelName(entries[i].level),
                           entries[i].text.c_str());
        ImGui::PopTextWrapPos();
    }
    // Follows new lines only while the view is already at the bottom, so scrolling up to read is
    // not undone.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

}  // namespace ls
