#pragma once

#include <cstdint>

#include "framework/gfx/Rect.h"

class Image;

// One draw of a frame as the display device keeps it: enough to make it again, and to tell
// whether another frame makes the same draw. Two draws are the same when all but the image
// pointer match: the image's look names the picture it shows.
struct DrawOp {
    enum class Kind : uint8_t { Image, KeyedImage, Fill, Blend };

    Kind kind = Kind::Image;
    Image* image = nullptr;
    uint64_t look = 0;
    Rect source;  // images: the picture rectangle drawn
    int32_t x = 0;
    int32_t y = 0;
    int32_t scaleX = 100;
    int32_t scaleY = 100;
    int32_t alpha = 255;
    uint32_t colour = 0;  // the key of a keyed image, the colour of a fill or a blend
    Rect area;            // the frame pixels it may change: within the frame, never empty

    bool SameAs(const DrawOp& other) const {
        return kind == other.kind && look == other.look && area == other.area && x == other.x &&
               y == other.y && source == other.source && scaleX == other.scaleX && scaleY == other.scaleY &&
               alpha == other.alpha && colour == other.colour;
    }
};
