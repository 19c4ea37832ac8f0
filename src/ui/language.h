#pragma once
// The user's language for the texts of the model, the stores and the
// account source. Those layers write their texts in Chinese (GL_TEXT in
// core/text.h, patterns filled by FillText); the windows pass each one
// through UiText, which finds it, or the pattern it was filled from, among
// the translations and gives it in the user's language. Chinese, the
// laboratory's own language, passes through untouched.
//
// Use from the GUI thread only.

#include <QString>
#include <string_view>

namespace gl {

enum class UiLanguage { Chinese, English };

// The language chosen at start (translations/language set-up); Chinese until
// then.
UiLanguage CurrentUiLanguage();
void SetUiLanguage(UiLanguage language);

// text (UTF-8, as the model writes it) in the user's language. A text that
// is neither a known text nor filled from a known pattern stays as it is;
// the values filled into a pattern are looked up in turn (a message that
// carries another message), and a report of several lines line by line.
QString UiText(std::string_view text);
QString UiText(const QString& text);
inline QString UiText(const char* text) { return UiText(std::string_view(text)); }

}  // namespace gl
