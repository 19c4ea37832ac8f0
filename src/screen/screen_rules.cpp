#include "screen/screen_rules.h"

#include <algorithm>

#include "core/format_value.h"

namespace gl {

int HitTest(const GRAPHICGROUP& page, int x, int y)
{
    for (const BUTTONDATA& b : page.Buttons) {
        if (b.Left < x && x < b.Left + b.Width && b.Top < y && y < b.Top + b.Height) return b.Id;
    }
    return -1;
}

int ChoiceItemCount(const COMBOBOXDATA& c)
{
    return std::clamp(c.ItemCount, 0, static_cast<int>(c.Items.size()));
}

bool ChoiceInRange(const COMBOBOXDATA& c, int index)
{
    return index >= 0 && index < ChoiceItemCount(c);
}

std::string ChoiceBuildText(const COMBOBOXDATA& c)
{
    if (ChoiceItemCount(c) == 0) return {};
    const int v = c.Bound ? *c.Bound : 0;
    return c.Items[static_cast<size_t>(ChoiceInRange(c, v) ? v : 0)];
}

int ChoiceClick(COMBOBOXDATA& c)
{
    const int n = ChoiceItemCount(c);
    if (n == 0) return -1;
    c.Cursor += 1;
    if (c.Cursor > n - 1 || c.Cursor < 0) c.Cursor = 0;
    if (c.Bound) *c.Bound = c.Cursor;
    return c.Cursor;
}

std::string ValueText(const VALUEDATA& v, double x)
{
    return FormatValue(x, static_cast<unsigned>(std::clamp(v.Decimals, 0, 4)));
}

std::string ValueBuildText(const VALUEDATA& v)
{
    return ValueText(v, v.Bound ? *v.Bound : 0.0);
}

}  // namespace gl
