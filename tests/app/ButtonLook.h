#pragma once
// Style and colour of a painted button: what the look sets on it.

#include <utility>

#include "Lbbutton.h"

// What a button shows after the look's two calls in the new or the
// classic look.
inline std::pair<TLbButtonStyle, TColor> LookOf(bool isNew) {
    TLbButton reference;
    reference.SetStyle(isNew ? bsNormal : bsOld);
    reference.SetColorStyle(isNew ? lcsChrome : lcsDefault);
    return {reference.Style(), reference.Color()};
}

inline std::pair<TLbButtonStyle, TColor> LookOf(const TLbButton* button) {
    return {button->Style(), button->Color()};
}
