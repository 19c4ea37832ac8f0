/*
 * Fills the diagram's captions and value labels, and tells when a value label needs new text.
 * BuildDiagramLabels must run first: it ties each value label to a plant quantity by pointer, so
 * the plant has to outlive the labels and stay at its address. From then on ValueLabelChanged
 * compares the quantity with the one last shown, and TakeValueLabelText prints it and records it
 * as shown.
 */
#include "desk/labels.h"

#include <limits>

#include "core/format_value.h"
#include "desk/meters.h"
#include "core/text.h"

namespace gl {

namespace {

// Left comes before Top here, the reverse of WORDSDATA, so the fields are copied one by one.
struct CaptionRow {
    const char* Text;
    int Left, Top, Size;
};

// Meter titles (0 .. 13), parts of the scheme (14 .. 16, 24, 25), captions
// of the device ellipses (17 .. 23).
constexpr CaptionRow kCaptions[kDeskCaptionCount] = {
    {GL_TEXT("原动机电枢电压"), 23, 7, 9}, {GL_TEXT("原动机电枢电流"), 118, 7, 9}, {GL_TEXT("发电机励磁电压"), 213, 7, 9},
    {GL_TEXT("发电机励磁电流"), 308, 7, 9}, {GL_TEXT("机端电压"), 416, 7, 9},       {GL_TEXT("机端频率"), 511, 7, 9},
    {GL_TEXT("定子电流A相"), 593, 7, 9},    {GL_TEXT("定子电流B相"), 688, 7, 9},    {GL_TEXT("定子电流C相"), 783, 7, 9},
    {GL_TEXT("A母线电压"), 887, 7, 9},      {GL_TEXT("有功功率"), 986, 7, 9},       {GL_TEXT("无功功率"), 1081, 7, 9},
    {GL_TEXT("无穷大系统电压"), 1163, 7, 9}, {GL_TEXT("无穷大系统频率"), 1258, 7, 9}, {GL_TEXT("发电机"), 20, 165, 12},
    {GL_TEXT("无穷大系统"), 1250, 185, 12}, {GL_TEXT("负载"), 1250, 210, 12},       {GL_TEXT("启动"), 100, 590, 10},
    {GL_TEXT("增速"), 165, 590, 10},        {GL_TEXT("减速"), 215, 590, 10},        {GL_TEXT("启动"), 433, 590, 10},
    {GL_TEXT("增磁"), 493, 590, 10},        {GL_TEXT("减磁"), 543, 590, 10},        {GL_TEXT("启动"), 812, 590, 10},
    {"K1", 610, 135, 14},          {"K2", 610, 290, 14},
};

const char* const kLabelFont = "楷体";

}  // namespace

void BuildDiagramLabels(DeskLabels& labels, Plant& p)
{
    for (int i = 0; i < kDeskCaptionCount; ++i) {
        WORDSDATA& w = labels.Words[static_cast<std::size_t>(i)];
        w.FontName = kLabelFont;
        w.Top = kCaptions[i].Top;
        w.Left = kCaptions[i].Left;
        w.Color = 0;
        w.FontSize = kCaptions[i].Size;
        w.Text = kCaptions[i].Text;
    }
    for (int i = 0; i < kDeskValueLabelCount; ++i) {
        VALUEDATA& v = labels.Values[static_cast<std::size_t>(i)];
        // Clears whatever is not set below, so a rebuild keeps nothing of an earlier one.
        v = VALUEDATA{};
        v.Top = 107;
        // The labels stand 95 apart, from 45 for the first to 1280 for the fourteenth.
        v.Left = 45 + 95 * i;
        v.Color = kValueLabelColour;
        v.FontName = kLabelFont;
        v.FontSize = 12;
        v.Decimals = DeskMeters()[static_cast<std::size_t>(i)].Decimals;
        // The meter table asks for one or two decimals, so two starting texts are enough.
        v.Text = v.Decimals == 1 ? "0.0" : "0.00";
        v.Bound = DeskMeters()[static_cast<std::size_t>(i)].LabelQuantity(p);
        v.Shown = std::numeric_limits<double>::quiet_NaN();
    }
}

bool ValueLabelChanged(const VALUEDATA& v)
{
    return *v.Bound != v.Shown;
}

std::string TakeValueLabelText(VALUEDATA& v)
{
    // Stored before formatting, so the text and the next comparison rest on the same reading.
    v.Shown = *v.Bound;
    return FormatValue(v.Shown, static_cast<unsigned>(v.Decimals));
}

}  // namespace gl
