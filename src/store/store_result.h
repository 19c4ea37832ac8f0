#pragma once
// How every store operation answers: whether it did what was asked and, when
// not, why, in words for the user. Answers that carry more (rows read, the
// key of a new row, the settings found) add it to this.
//
// The messages are texts the user reads: written with GL_TEXT, and with
// FillText when they carry values (core/text.h, brought here for the store
// and the account source alike), so the windows can give them in the user's
// language.

#include <string>
#include <utility>

#include "core/text.h"

namespace gl {

struct StoreResult {
    bool Ok = false;
    std::string Message;   // why it failed; some operations also leave a note here on success

    static StoreResult Done() { return {true, {}}; }
    static StoreResult Failed(std::string message) { return {false, std::move(message)}; }
};

}  // namespace gl
