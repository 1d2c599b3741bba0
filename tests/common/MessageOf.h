#pragma once
// The message of the Exception that f raises, "" when it raises none.

#include <string>

#include "Exceptions.h"

template <typename F> std::string messageOf(F f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "";
}
