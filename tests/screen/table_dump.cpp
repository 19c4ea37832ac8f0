/*
 * Renders a screen's page tables as text by walking the pages in order and, within a page, clock,
 * buttons, values, choices, pictures and strings. Names first indexes the plant's registry by
 * address, and each bound pointer is then looked up there; the quantity behind it is not read, so
 * the dump shows what a widget is tied to rather than its current value. What a button does comes
 * from the caller's callback, because the tables hold only its look and id. Widgets keep their
 * table order, so swapping two of them changes the dump as well.
 */
#include "table_dump.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "sim/quantity_names.h"

namespace gl::test {

namespace {

// Registry names by address. Where two names share an address the first in
// name order is taken, so the dump does not depend on registration order.
class Names {
public:
    // The plant must be the one the tables were built on: lookups compare addresses, so bindings
    // into another plant would find no name.
    explicit Names(Plant& p) : registry_(BuildRegistry(p))
    {
        // emplace leaves an existing entry alone, which is what lets the first name win at a
        // shared address.
        for (const std::string& n : registry_.Names()) byAddress_.emplace(registry_.Find(n)->Pointer, n);
    }

    std::string Of(const void* address) const
    {
        if (!address) return "(none)";
        auto it = byAddress_.find(address);
        if (it != byAddress_.end()) return it->second;
        // A non-fatal failure: the test is marked failed, yet the dump runs on and shows which
        // widget has the unnamed binding.
        ADD_FAILURE() << "a widget is bound to a quantity without a name";
        return "(unnamed)";
    }

private:
    QuantityRegistry registry_;
    std::map<const void*, std::string> byAddress_;
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }
const char* YesNo(bool b) { return b ? "yes" : "no"; }

std::string Colour(const RGB& c)
{
    return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B);
}

std::string Font(const std::string& name, int size, const RGB& colour)
{
    return "font=" + Quoted(name) + " size=" + std::to_string(size) + " colour=" + Colour(colour);
}

// Brings its own leading space, so a widget without a label leaves no gap or empty field in its
// line.
std::string Label(const std::string& label) { return label.empty() ? std::string() : " label=" + Quoted(label); }

}  // namespace

std::string DumpTables(const ScreenTables& t, Plant& p, const PageAfterPress& pageAfterPress)
{
    const Names names(p);
    std::ostringstream o;
    o << "screen caption=" << Quoted(t.Caption) << " pages=" << t.Pages.size() << '\n';
    for (std::size_t n = 0; n < t.Pages.size(); ++n) {
        const GRAPHICGROUP& g = t.Pages[n];
        const int page = static_cast<int>(n);
        o << "\npage " << page << " title=" << Quoted(g.Title) << " background=" << Quoted(g.Background)
          << " clock=" << YesNo(g.HasClock) << '\n';
        if (g.HasClock) {
            // The first pair spells out its type because the braces of the second take theirs from
            // it.
            for (const auto& [what, c] : {std::pair<const char*, const DATEDATA&>{"date", g.Date}, {"time", g.Time}})
                o << "  " << what << " text=" << Quoted(c.Text) << " top=" << c.Top << " left=" << c.Left << ' '
                  << Font(c.FontName, c.FontSize, c.Color) << '\n';
        }
        for (const BUTTONDATA& b : g.Buttons) {
            o << "  button id=" << b.Id << " text=" << Quoted(b.Text) << " top=" << b.Top << " left=" << b.Left
              << " height=" << b.Height << " width=" << b.Width;
            // A result equal to the page itself means the press stays there and adds nothing: on
            // page 0, a result of 1 prints goes-to=1, a result of 0 prints no target.
            const int after = pageAfterPress(page, b.Id);
            if (after != page) o << " goes-to=" << after;
            o << '\n';
        }
        for (const VALUEDATA& v : g.Values)
            o << "  value tag=" << v.Tag << " caption=" << Quoted(v.Caption) << Label(v.Label)
              << " bound=" << names.Of(v.Bound) << " decimals=" << v.Decimals << " text=" << Quoted(v.Text)
              << " editable=" << YesNo(v.Editable) << " top=" << v.Top << " left=" << v.Left << ' '
              << Font(v.FontName, v.FontSize, v.Color) << '\n';
        for (const COMBOBOXDATA& c : g.Choices) {
            o << "  choice tag=" << c.Tag << " caption=" << Quoted(c.Caption) << Label(c.Label)
              << " bound=" << names.Of(c.Bound) << " count=" << c.ItemCount << " items=";
            // The comma goes before each item but the first. The count above is printed from its
            // own field, so a mismatch with the items listed here stays visible.
            for (std::size_t i = 0; i < c.Items.size(); ++i) o << (i ? "," : "") << Quoted(c.Items[i]);
            o << " clickable=" << YesNo(c.Clickable) << " top=" << c.Top << " left=" << c.Left << ' '
              << Font(c.FontName, c.FontSize, c.Color) << '\n';
        }
        for (const IMAGEDATA& i : g.Images)
            o << "  picture tag=" << i.Tag << " caption=" << Quoted(i.Caption) << Label(i.Label)
              << " bound=" << names.Of(i.Bound) << " on=" << Quoted(i.OnPicture) << " off=" << Quoted(i.OffPicture)
              << " clickable=" << YesNo(i.Clickable) << " top=" << i.Top << " left=" << i.Left
              << " height=" << i.Height << " width=" << i.Width << '\n';
        for (const STRINGDATA& s : g.Strings)
            o << "  string tag=" << s.Tag << " caption=" << Quoted(s.Caption) << " bound=" << names.Of(s.Bound)
              << " top=" << s.Top << " left=" << s.Left << ' ' << Font(s.FontName, s.FontSize, s.Color) << '\n';
    }
    return o.str();
}

}  // namespace gl::test
