#pragma once
// Texts the user reads. The model writes them in Chinese, the laboratory's
// own language; the windows show them in the user's language by looking each
// one up in the translations (ui/language.h). GL_TEXT marks a text for the
// translation tools and leaves it as it is; a text with values in it is
// written as a pattern with %1 … %9 and filled by FillText, so the windows can
// find the pattern again and fill its translation with the same values.

#include <initializer_list>
#include <string>
#include <string_view>

#define GL_TEXT(text) text

namespace gl {

// pattern with each %1 … %9 replaced by the argument of that number; a %
// followed by anything else, or by a number without an argument, stays as
// it is.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace gl
