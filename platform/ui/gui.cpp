/*
 * Carries a queued press to the immediate-mode button that takes it. Presses wait in the pending
 * members until input arms them; button uses up an armed press and records what was drawn; gui
 * publishes that record and drops leftover presses. The order within a frame must be input,
 * lateUpdate, the button calls, then gui.
 */
#include "platform/ui/gui.h"

#include <algorithm>

#include "platform/core/log.h"

namespace ls {
namespace {
GuiSystem* currentGui = nullptr;
}

GuiSystem::GuiSystem() : previous_(currentGui) {
    currentGui = this;
}

GuiSystem::~GuiSystem() {
    if (currentGui == this) currentGui = previous_;
}

GuiSystem* GuiSystem::current() {
    return currentGui;
}

void GuiSystem::pressLabel(std::string label) {
    pendingLabels_.push_back(std::move(label));
}

void GuiSystem::clickAt(glm::vec2 position) {
    pendingClick_ = position;
}

bool GuiSystem::button(const Rect& rect, std::string_view label) {
    bool pressed = false;
    // Labels are tried before the click, and one entry is erased per call, so a label queued twice
    // needs two matching calls in the pass.
    if (auto it = std::find(armedLabels_.begin(), armedLabels_.end(), label);
        it != armedLabels_.end()) {
        armedLabels_.erase(it);
        pressed = true;
    } else if (armedClick_ && rect.contains(*armedClick_)) {
        armedClick_.reset();
        pressed = true;
    }
    building_.push_back({rect, std::string(label), pressed});
    return pressed;
}

void GuiSystem::input(World&) {
    armedLabels_.insert(armedLabels_.end(), pendingLabels_.begin(), pendingLabels_.end());
    pendingLabels_.clear();
    // Labels add up, but a newer click replaces an older one.
    if (pendingClick_) armedClick_ = pendingClick_;
    pendingClick_.reset();
}

void GuiSystem::lateUpdate(World&) {
    building_.clear();
}

void GuiSystem::gui(World&) {
    buttons_ = std::move(building_);
    // A moved-from vector has an unspecified state, so it is cleared before it is filled again.
    building_.clear();
    for (const std::string& label : armedLabels_)
        log::warning("no immediate-mode button \"{}\" was drawn to press", label);
    armedLabels_.clear();
    armedClick_.reset();
}

const GuiButton* guiButtonAt(const std::vector<GuiButton>& buttons, glm::vec2 point) {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (it->rect.contains(point)) return &*it;
    }
    return nullptr;
}

namespace gui {

bool button(const Rect& rect, std::string_view label) {
    GuiSystem* g = GuiSystem::current();
    return g != nullptr && g->button(rect, label);
}

}  // namespace gui

}  // namespace ls
