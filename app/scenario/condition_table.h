#pragma once
// Every condition a scenario can check after `expect` and `until`, one row each:
//
//   X(Kind, keyword, read, describe, find)
//
// `Kind` names it in Condition::Kind; `keyword` starts it (two words for "count event"); `read`
// takes its arguments from the line (condition_syntax.cpp); `describe` says what it asks for, as
// a report's "expected …" shows it, and `find` looks for it in the running game (both in
// conditions.cpp). Rows that share a one-word keyword share `read`, which tells them apart.
// Adding a condition is a row here and the functions it names.

#include <algorithm>
#include <cstddef>
#include <string_view>

// clang-format off
#define LS_SCENARIO_CONDITIONS(X)                                                                  \
    /* active OBJECT */                                                                            \
    X(Active, "active", readObject, saying<"active">, onObject<activeNow>)                         \
    /* inactive OBJECT */                                                                          \
    X(Inactive, "inactive", readObject, saying<"inactive">, onObject<inactiveNow>)                 \
    /* exists OBJECT */                                                                            \
    X(Exists, "exists", readObject, saying<"an object">, onObject<existing>)                       \
    /* scene "NAME" */                                                                             \
    X(Scene, "scene", readName<"the scene name">, quotedName<"scene">, sceneShown)                 \
    /* pref KEY == VALUE */                                                                        \
    X(Pref, "pref", readPref, nameCompared, prefValue)                                             \
    /* text OBJECT == "S" */                                                                       \
    X(Text, "text", readText, compared<"text">, onObject<textShown>)                               \
    /* value OBJECT == N: a slider's value */                                                      \
    X(Value, "value", readValue, compared<"value">, onObject<sliderValue>)                         \
    /* interactable OBJECT: a button's or a slider's */                                            \
    X(Interactable, "interactable", readObject,                                                    \
      saying<"interactable">, onObject<interactableNow>)                                           \
    /* reachable OBJECT: a tap at its centre would land on it */                                   \
    X(Reachable, "reachable", readObject, saying<"reachable by a tap">, onObject<reachableByTap>)  \
    /* seen OBJECT: its position shows through the camera, on the screen, under no interface */   \
    X(Seen, "seen", readObject, saying<"seen on the screen, clear of the interface">,              \
      onObject<seenOnScreen>)                                                                      \
    /* screen OBJECT x|y < N: where it shows through the camera, 0..1 across or up the screen */ \
    X(ScreenAt, "screen", readScreenAt, nameCompared, onObject<screenPlace>)                       \
    /* field OBJECT Type.field == VALUE */                                                         \
    X(Field, "field", readField, fieldCompared, onObject<fieldValue>)                              \
    /* timescale == N */                                                                           \
    X(TimeScale, "timescale", readCompared<"timescale">, compared<"timescale">, timeScale)         \
    /* volume == N */                                                                              \
    X(Volume, "volume", readCompared<"volume">, compared<"volume">, volume)                        \
    /* anim OBJECT PARAM == true|false|N */                                                        \
    X(Anim, "anim", readAnim, nameCompared, onObject<animParameter>)                               \
    /* anim OBJECT state NAME [layer N]: the layer's current state */                              \
    X(AnimState, "anim", readAnim, animStateWanted, onObject<animState>)                           \
    /* weight OBJECT LAYER == N */                                                                 \
    X(Weight, "weight", readWeight, weightWanted, onObject<layerWeight>)                           \
    /* sky "NAME" */                                                                               \
    X(Sky, "sky", readName<"the sky material's name">, quotedName<"sky">, skyShown)                \
    /* material "NAME" PROPERTY == N */                                                            \
    X(Material, "material", readMaterial, materialWanted, materialProperty)                        \
    /* playing OBJECT: an AudioSource, ParticleSystem or TimelinePlayer on it plays */             \
    X(Playing, "playing", readObject, saying<"playing">, onObject<playingNow>)                     \
    /* event "NAME": logged to analytics */                                                        \
    X(Event, "event", readName<"the event name">, quotedName<"event">, withEvents<eventLogged>)    \
    /* events "A" "B" ...: logged in this order, others between */                                 \
    X(Events, "events", readEvents, eventsWanted, withEvents<eventsInOrder>)                       \
    /* log [LEVEL] "TEXT" */                                                                       \
    X(Log, "log", readLog, logWanted, logLine)                                                     \
    /* count event "NAME" == N */                                                                  \
    X(CountEvent, "count event", readCountEvent, eventCountWanted, withEvents<eventCount>)         \
    /* count log [LEVEL] "TEXT" == N */                                                            \
    X(CountLog, "count log", readCountLog, logCountWanted, logCount)                               \
    /* banner TL|TR|BL|BR|PANEL shown|hidden */                                                    \
    X(Banner, "banner", readBanner, bannerWanted, bannerShown)                                     \
    /* ad showing|none: a full-screen ad */                                                        \
    X(Ad, "ad", readAd, adWanted, adShowing)                                                       \
    /* url "TEXT": the address last opened */                                                      \
    X(Url, "url", readName<"the address">, quotedName<"url">, urlOpened)
// clang-format on

#define LS_CONDITION_KIND(kind, keyword, read, describe, find) kind,

namespace ls::scenario {

// A text as a template argument, so that rows alike share one function: readName<"the scene name">.
template <std::size_t N>
struct FixedText {
    char chars[N]{};
    constexpr FixedText(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

}  // namespace ls::scenario
