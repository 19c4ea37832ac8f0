// The field actions of the four device screens as the model takes them: a
// keypad number, a choice click and a plate click reach only the fields of
// the page shown, only fields that take them, and only numbers the keypad can
// enter. Run over every field of every device.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "device_param.h"
#include "screen/keypad_rules.h"

namespace gl::test {
namespace {

// Each test body runs once per device. Cases never share a plant, so a value stored for one field
// can't hide a fault in the next.
class FieldActions : public ::testing::TestWithParam<Device> {
protected:
    // A fresh plant showing `page`, and its tables.
    struct Fresh {
        // The plant stays on the heap because the Bound pointers in T lead into it; moving a Fresh
        // moves only the pointer, and those addresses stay valid.
        std::unique_ptr<Plant> P = std::make_unique<Plant>();
        ScreenTables T;
    };
    Fresh At(int page)
    {
        Fresh f;
        f.T = BuildScreenTables(*f.P, GetParam());
        // ShownPage returns a reference, so this assignment turns the page directly, without a
        // button press.
        ShownPage(*f.P, GetParam()) = page;
        return f;
    }
    int PageCount() { return static_cast<int>(At(0).T.Pages.size()); }
    // Gives a page that differs from n, which needs a screen with at least two pages.
    static int OtherPage(int n) { return n == 0 ? 1 : 0; }
};

TEST_P(FieldActions, AnEditableValueTakesTheNumberOnItsPageOnly)
{
    const Device d = GetParam();
    int editable = 0;
    for (int n = 0; n < PageCount(); ++n) {
        // This plant only supplies the list of fields; the edits go to other plants. It has to
        // outlive the inner loop, which holds references into its tables.
        const Fresh layout = At(n);
        for (const VALUEDATA& v : layout.T.Pages[static_cast<std::size_t>(n)].Values) {
            if (!v.Editable) continue;
            ++editable;
            Fresh away = At(OtherPage(n));
            double& awayBound = *FindValueField(away.T, v.Tag).Widget->Bound;
            // 3.0 is neither the fresh value 0.0 nor the 12.5 sent next, so both a stored number
            // and a reset would show.
            awayBound = 3.0;
            EXPECT_EQ(EditValueField(*away.P, d, v.Tag, 12.5), FieldAction::NotOnPage) << v.Caption;
            EXPECT_EQ(awayBound, 3.0) << v.Caption;

            Fresh here = At(n);
            // Refers to the setting inside the plant, so it shows the new value after each edit
            // without another lookup.
            const double& bound = *FindValueField(here.T, v.Tag).Widget->Bound;
            EXPECT_EQ(EditValueField(*here.P, d, v.Tag, 12.5), FieldAction::Done) << v.Caption;
            EXPECT_EQ(bound, 12.5) << v.Caption;
            EXPECT_EQ(EditValueField(*here.P, d, v.Tag, -0.25), FieldAction::Done) << v.Caption;
            EXPECT_EQ(bound, -0.25) << v.Caption << ": no range check, any number is stored";
        }
    }
    // Without this, a device with no editable field would pass with nothing checked.
    EXPECT_GT(editable, 0);
}

TEST_P(FieldActions, AValueThatOnlyShowsTakesNoNumber)
{
    const Device d = GetParam();
    for (int n = 0; n < PageCount(); ++n) {
        const Fresh layout = At(n);
        for (const VALUEDATA& v : layout.T.Pages[static_cast<std::size_t>(n)].Values) {
            if (v.Editable) continue;
            // The field's own page is shown, so the refusal can only come from the field being
            // display-only.
            Fresh here = At(n);
            const double& bound = *FindValueField(here.T, v.Tag).Widget->Bound;
            EXPECT_EQ(EditValueField(*here.P, d, v.Tag, 12.5), FieldAction::NotEditable) << v.Caption;
            EXPECT_EQ(bound, 0.0) << v.Caption;
        }
    }
}

TEST_P(FieldActions, OnlyNumbersTheKeypadCanEnterAreStored)
{
    const Device d = GetParam();
    for (int n = 0; n < PageCount(); ++n) {
        const Fresh layout = At(n);
        for (const VALUEDATA& v : layout.T.Pages[static_cast<std::size_t>(n)].Values) {
            if (!v.Editable) continue;
            Fresh here = At(n);
            const double& bound = *FindValueField(here.T, v.Tag).Widget->Bound;
            // One value just past the limit, one well below the negative limit, and two that are
            // not finite. A stored NaN would also fail the comparison with 0.0 below.
            for (double x : {kKeypadLargestEntry + 1.0, -1e16, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
                EXPECT_EQ(EditValueField(*here.P, d, v.Tag, x), FieldAction::OutOfReach) << v.Caption << " " << x;
                EXPECT_EQ(bound, 0.0) << v.Caption << " " << x;
            }
            // The limit itself is still accepted, and the refusals before it must not have blocked
            // the field.
            EXPECT_EQ(EditValueField(*here.P, d, v.Tag, -kKeypadLargestEntry), FieldAction::Done) << v.Caption;
            EXPECT_EQ(bound, -kKeypadLargestEntry) << v.Caption;
            break;  // one field a page is enough for the reach
        }
    }
}

TEST_P(FieldActions, TagsTheScreenDoesNotHaveAreRefused)
{
    const Device d = GetParam();
    Fresh f = At(0);
    // Tags are collected over all pages, since a field on a hidden page exists and gets a
    // different answer. Each kind has its own set because the same number may be a tag in one kind
    // and not in another.
    std::set<int> values, choices, pictures;
    for (const GRAPHICGROUP& g : f.T.Pages) {
        for (const VALUEDATA& v : g.Values) values.insert(v.Tag);
        for (const COMBOBOXDATA& c : g.Choices) choices.insert(c.Tag);
        for (const IMAGEDATA& i : g.Images) pictures.insert(i.Tag);
    }
    for (int tag : {-1, 999}) {
        EXPECT_EQ(EditValueField(*f.P, d, tag, 1.0), FieldAction::NoSuchField) << tag;
        EXPECT_EQ(ClickChoiceField(*f.P, d, tag), FieldAction::NoSuchField) << tag;
        EXPECT_EQ(TogglePlate(*f.P, d, tag), FieldAction::NoSuchField) << tag;
    }
    // The sets are ordered, so rbegin is the highest tag and one more is the first unused number
    // above it. Dereferencing it needs a non-empty set, which values and choices must provide.
    EXPECT_EQ(EditValueField(*f.P, d, *values.rbegin() + 1, 1.0), FieldAction::NoSuchField);
    EXPECT_EQ(ClickChoiceField(*f.P, d, *choices.rbegin() + 1), FieldAction::NoSuchField);
    // A device may have no pictures at all; then 0 is already a tag it lacks.
    const int nextPicture = pictures.empty() ? 0 : *pictures.rbegin() + 1;
    EXPECT_EQ(TogglePlate(*f.P, d, nextPicture), FieldAction::NoSuchField);
}

// A click steps from the item the field shows: from every item to the next,
// the last wrapping to the first, whatever the field's counter held; a
// field that only shows takes no click, and off its page a field is out of
// reach.
TEST_P(FieldActions, AChoiceClickStepsFromTheItemShown)
{
    const Device d = GetParam();
    int clickable = 0;
    for (int n = 0; n < PageCount(); ++n) {
        const Fresh layout = At(n);
        for (const COMBOBOXDATA& c : layout.T.Pages[static_cast<std::size_t>(n)].Choices) {
            Fresh here = At(n);
            // A writable reference into the plant, so the test can change the setting without
            // going through a click.
            int& bound = *FindChoiceField(here.T, c.Tag).Widget->Bound;
            if (!c.Clickable) {
                // Starting from 1 rather than 0 makes a reset to the first item visible as well as
                // a step.
                bound = 1;
                EXPECT_EQ(ClickChoiceField(*here.P, d, c.Tag), FieldAction::NotEditable) << c.Caption;
                EXPECT_EQ(bound, 1) << c.Caption;
                continue;
            }
            ++clickable;
            for (int shown = 0; shown < c.ItemCount; ++shown) {
                bound = shown;  // set elsewhere (a store, a script): the click starts from it
                EXPECT_EQ(ClickChoiceField(*here.P, d, c.Tag), FieldAction::Done) << c.Caption;
                // With three items the steps are 0 to 1, 1 to 2 and 2 back to 0.
                EXPECT_EQ(bound, (shown + 1) % c.ItemCount) << c.Caption << " from item " << shown;
                // The cursor array is indexed by tag, not by position on the page, and has to
                // follow the setting after each click.
                EXPECT_EQ(ChoiceCursors(*here.P, d)[static_cast<std::size_t>(c.Tag)], bound) << c.Caption;
            }
            // The step must start from the item shown, not from the raw number: with four items
            // the setting is 7, and wrapping 8 would give 0, while a step from the first item
            // gives 1.
            bound = c.ItemCount + 3;  // out of range: the field shows its first item
            ClickChoiceField(*here.P, d, c.Tag);
            EXPECT_EQ(bound, 1) << c.Caption;

            // On another page the field is out of reach.
            Fresh away = At(OtherPage(n));
            int& awayBound = *FindChoiceField(away.T, c.Tag).Widget->Bound;
            awayBound = 0;
            EXPECT_EQ(ClickChoiceField(*away.P, d, c.Tag), FieldAction::NotOnPage) << c.Caption;
            EXPECT_EQ(awayBound, 0) << c.Caption;
            // Turning the same plant to the field's page shows that the refused click left nothing
            // behind: one click now moves 0 to 1, not further.
            ShownPage(*away.P, d) = n;
            ClickChoiceField(*away.P, d, c.Tag);
            EXPECT_EQ(awayBound, 1) << c.Caption;
        }
    }
    EXPECT_GT(clickable, 0) << "every device has a choice that takes clicks";
}

// Two fields bound to different settings step each from its own value.
TEST_P(FieldActions, EveryChoiceFieldStepsItsOwnSetting)
{
    const Device d = GetParam();
    for (int n = 0; n < PageCount(); ++n) {
        Fresh here = At(n);
        std::vector<int> before;
        for (COMBOBOXDATA& c : here.T.Pages[static_cast<std::size_t>(n)].Choices) {
            // The position on the page picks the starting item, so neighbours tend to differ: with
            // three items each, they start at 0, 1, 2, 0.
            if (c.Clickable) *c.Bound = static_cast<int>(before.size()) % c.ItemCount;
            before.push_back(*c.Bound);
        }
        // All clicks come before any check, so a click that also moved another field's setting
        // would be caught below.
        for (COMBOBOXDATA& c : here.T.Pages[static_cast<std::size_t>(n)].Choices)
            if (c.Clickable) ClickChoiceField(*here.P, d, c.Tag);
        std::size_t i = 0;
        for (COMBOBOXDATA& c : here.T.Pages[static_cast<std::size_t>(n)].Choices) {
            // Display-only fields were recorded too, which keeps the index in step with the list;
            // their value must be unchanged.
            const int expected = c.Clickable ? (before[i] + 1) % c.ItemCount : before[i];
            EXPECT_EQ(*c.Bound, expected) << c.Caption;
            ++i;
        }
    }
}

TEST_P(FieldActions, APlateFlipsOnItsPageAndALampNever)
{
    const Device d = GetParam();
    for (int n = 0; n < PageCount(); ++n) {
        const Fresh layout = At(n);
        for (const IMAGEDATA& i : layout.T.Pages[static_cast<std::size_t>(n)].Images) {
            Fresh here = At(n);
            // A fresh plant holds false here, so one toggle must give true and a second false
            // again.
            const bool& bound = *FindPictureField(here.T, i.Tag).Widget->Bound;
            if (!i.Clickable) {
                EXPECT_EQ(TogglePlate(*here.P, d, i.Tag), FieldAction::NotEditable) << i.Caption;
                EXPECT_FALSE(bound) << i.Caption;
                continue;
            }
            EXPECT_EQ(TogglePlate(*here.P, d, i.Tag), FieldAction::Done) << i.Caption;
            EXPECT_TRUE(bound) << i.Caption;
            TogglePlate(*here.P, d, i.Tag);
            EXPECT_FALSE(bound) << i.Caption;

            Fresh away = At(OtherPage(n));
            EXPECT_EQ(TogglePlate(*away.P, d, i.Tag), FieldAction::NotOnPage) << i.Caption;
            // Looked up after the refused toggle, through the tables of the plant that received
            // it.
            EXPECT_FALSE(*FindPictureField(away.T, i.Tag).Widget->Bound) << i.Caption;
        }
    }
}

// Creates the instances, with the device name as suffix; without it the TEST_P bodies above would
// not run.
GENSETLAB_FOR_EVERY_DEVICE(FieldActions);

}  // namespace
}  // namespace gl::test
