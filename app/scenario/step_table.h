#pragma once
// Every step a scenario can run after its first `start`, one row each:
//
//   X(Kind, keyword, read, run, counted)
//
// `Kind` names it in Step::Kind; `keyword` starts its line; `read` takes its arguments from the
// line (step_syntax.cpp); `run` is the Runner's member that runs it (runner.cpp); `counted` says
// whether a pass counts on the report's last line. Rows that share a keyword share `read`, which
// tells them apart. Adding a step is a row here and the functions it names.

// clang-format off
#define LS_SCENARIO_STEPS(X)                                                                       \
    /* start [SCENE NAME | FILE] */                                                                \
    X(Start, "start", readStart, start, false)                                                     \
    /* frames N */                                                                                 \
    X(Frames, "frames", readFrames, frames, false)                                                 \
    /* wait SECONDS */                                                                             \
    X(Wait, "wait", readWait, wait, false)                                                         \
    /* until CONDITION [within SECONDS] */                                                         \
    X(Until, "until", readUntil, until, true)                                                      \
    /* click OBJECT */                                                                             \
    X(Click, "click", readObject, click, true)                                                     \
    /* tap OBJECT · tap X Y [canvas] */                                                            \
    X(Tap, "tap", readTap, tap, true)                                                              \
    /* pointer down|move|up X Y [ID]: queued for the next frame, which it does not run */          \
    X(Pointer, "pointer", readPointer, pointer, false)                                             \
    /* stick OBJECT X Y: the joystick's input, held until set again; runs no frame */              \
    X(Stick, "stick", readStick, stick, false)                                                     \
    /* press OBJECT */                                                                             \
    X(Press, "press", readObject, press, false)                                                    \
    /* release OBJECT */                                                                           \
    X(Release, "release", readObject, release, false)                                              \
    /* hold OBJECT SECONDS */                                                                      \
    X(Hold, "hold", readHold, hold, false)                                                         \
    /* drag OBJECT to OBJECT [steps N] [hold SECONDS] */                                           \
    X(DragTo, "drag", readDrag, drag, false)                                                       \
    /* drag OBJECT by DX DY [steps N] [hold SECONDS] */                                            \
    X(DragBy, "drag", readDrag, drag, false)                                                       \
    /* gui "LABEL" */                                                                              \
    X(Gui, "gui", readGui, gui, false)                                                             \
    /* walk OBJECT to OBJECT [within SECONDS] */                                                   \
    X(Walk, "walk", readWalk, walk, true)                                                          \
    /* drive OBJECT at OBJECT for SECONDS */                                                       \
    X(Drive, "drive", readDrive, drive, false)                                                     \
    /* place OBJECT at OBJECT */                                                                   \
    X(Place, "place", readPlace, place, false)                                                     \
    /* call OBJECT Type.operation [ARG] */                                                         \
    X(Call, "call", readCall, call, false)                                                         \
    /* ad close|finish|skip|fail */                                                                \
    X(Ad, "ad", readAd, ad, false)                                                                 \
    /* expect CONDITION */                                                                         \
    X(Expect, "expect", readExpect, expect, true)
// clang-format on

#define LS_STEP_KIND(kind, keyword, read, run, counted) kind,
#define LS_STEP_COUNTED(kind, keyword, read, run, counted) counted,
