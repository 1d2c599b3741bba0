#pragma once
// What an edit of the event reports back to the window that asked for it.

#include <cstdint>
#include <functional>

#include "Ansi.h"

class PostenData;

struct EditResult {
    // False when nothing was changed; Message then says why, in German.
    bool Ok = true;
    AnsiString Message;
    // The patrol or the post that was changed, for the lists to select.
    int32_t Id = 0;
    PostenData* Post = nullptr;

    static EditResult Refused(AnsiString message) { return {false, std::move(message)}; }
};

// Asked with a German question before an edit leaves entered results not
// entered; false leaves everything as it was.
using ConfirmEdit = std::function<bool(const AnsiString& question)>;
