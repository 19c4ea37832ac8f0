#pragma once
// How every store operation answers: whether it did what was asked and, when
// not, why, in words for the user. Answers that carry more (rows read, the
// key of a new row, the settings found) add it to this.

#include <string>
#include <utility>

namespace gl {

struct StoreResult {
    bool Ok = false;
    std::string Message;   // why it failed; some operations also leave a note here on success

    static StoreResult Done() { return {true, {}}; }
    static StoreResult Failed(std::string message) { return {false, std::move(message)}; }
};

}  // namespace gl
