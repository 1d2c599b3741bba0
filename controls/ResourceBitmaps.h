#pragma once
// The bitmaps compiled into the program: button glyphs, check-box images,
// the pop-up arrow.

#include "Bitmap.h"

// The bitmap of that name ("LBOK", "CHECKED", "LBARROW", ...). Throws
// Exception when there is none: a missing picture is a build fault.
const TBitmap& LoadBitmapResource(const char* name);
