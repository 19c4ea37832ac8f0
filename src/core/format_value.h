#pragma once
// The one number-to-text rule of every screen.

#include <string>

namespace gl {

// 0 decimals truncates toward zero; 1..4 round half away from zero; others give "".
std::string FormatValue(double x, unsigned decimals);

}  // namespace gl
