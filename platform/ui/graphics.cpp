#include "platform/ui/graphics.h"

#include "platform/data/class_builder.h"

namespace ls {

void Image::bind(ClassBuilder<Image>& b) {
    b.field(LS_NAMED(sprite)).field(LS_NAMED(color)).field(LS_NAMED(raycastTarget));
}

void Text::bind(ClassBuilder<Text>& b) {
    b.field(LS_NAMED(text))
        .field(LS_NAMED(color))
        .field(LS_NAMED(fontSize))
        .field(LS_NAMED(font))
        .field(LS_NAMED(shadow));
}

}  // namespace ls
