#pragma once
// How a component class binds itself, beside its own code. Declare it in the class (public):
//
//     class Spinner : public ls::Component {
//     public:
//         LS_BINDABLE(Spinner);
//         float speed = 90.0f;
//         void Stop();
//     };
//
// and define it in the class's .cpp (class_builder.h has the builder):
//
//     void Spinner::bind(ClassBuilder<Spinner>& b) {
//         b.field(LS_NAMED(speed)).op(LS_NAMED(Stop)).property("isTurning", &Spinner::isTurning);
//     }
//
// The folder's register function only lists the class: `registry.bindClass<Spinner>("Spinner")`.

namespace ls {
template <class T>
class ClassBuilder;
}  // namespace ls

#define LS_BINDABLE(Class) \
    using Self = Class;    \
    static void bind(::ls::ClassBuilder<Class>& b)

// A member bound under its own name: LS_NAMED(speed) is `"speed", &Self::speed`.
#define LS_NAMED(member) #member, &Self::member

// An enumeration whose values scene files name, with the names written once:
//
//     #define LS_SLIDER_DIRECTIONS(X) X(LeftToRight, 0) X(RightToLeft, 1)
//     enum class SliderDirection { LS_SLIDER_DIRECTIONS(LS_ENUM_VALUE) };
//     inline constexpr std::pair<std::string_view, int> kSliderDirectionNames[] = {
//         LS_SLIDER_DIRECTIONS(LS_ENUM_NAME)};
//
// registered with `registry.enumeration<SliderDirection>("SliderDirection",
// kSliderDirectionNames)`.
#define LS_ENUM_VALUE(name, value) name = value,
#define LS_ENUM_NAME(name, value) {#name, value},
