#include "Sawfishapphook.h"

namespace {
bool installed = false;
}

bool InstallSawfishHook() {
    if (installed)
        return false;
    installed = true;
    return true;
}

bool RemoveSawfishHook(bool) {
    if (!installed)
        return false;
    installed = false;
    return true;
}
