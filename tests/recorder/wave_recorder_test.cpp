/*
 * Checks the recorder that keeps the steps around the closing of breaker 1, and the wave
 * synthesised from such a record. RecordWaveTick is called once a step: it normally fills a
 * ten-step ring, but after CloseBreaker(p, 1) it fills the second half of a 20-slot record, whose
 * first half comes from the ring. In the recording tests the voltage of a step is a distinct
 * number, so an expected value names the step a slot came from. The last two tests call the
 * sampling and the synthesis directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "desk/actions.h"
#include "recorder/wave_recorder.h"

using namespace gl;

namespace {

// Gives every step a distinct generator voltage so samples can be told apart.
void TickWithVoltage(Plant& p, double ug)
{
    p.TqRun.UG = ug;
    RecordWaveTick(p);
}

}  // namespace

TEST(WaveRecorder, RecordHoldsTenBeforeAndTenFromTheClose)
{
    Plant p;
    for (int i = 1; i <= 25; ++i) TickWithVoltage(p, i);   // history: 16 .. 25
    CloseBreaker(p, 1);
    for (int i = 26; i <= 34; ++i) {
        TickWithVoltage(p, i);
        EXPECT_FALSE(p.Wave.WaveRecordComplete) << i;
    }
    // Slots 0 to 9 hold steps 16 to 25 from the history, and steps 26 to 34 went to slots 10 to
    // 18, so step 35 fills slot 19 and completes the record.
    TickWithVoltage(p, 35);   // tenth step counting the close step
    ASSERT_TRUE(p.Wave.WaveRecordComplete);
    EXPECT_FALSE(p.Wave.WaveRecording);
    EXPECT_EQ(p.Wave.WaveRecordPosition, 0);
    for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(p.Wave.WaveRecord[0][slot].Magnitude, 16 + slot) << slot;
}

TEST(WaveRecorder, HistoryFrozenWhileRecordingAndResumesAfter)
{
    Plant p;
    for (int i = 1; i <= 10; ++i) TickWithVoltage(p, i);
    EXPECT_EQ(p.Wave.WaveHistoryIndex, 10);
    CloseBreaker(p, 1);
    for (int i = 11; i <= 20; ++i) TickWithVoltage(p, i);
    EXPECT_EQ(p.Wave.WaveHistoryIndex, 10) << "no history while recording";
    // Recording ended with step 20, so step 21 goes to the history again: index 10 wraps to slot
    // 0, and slot 10 repeats what slot 0 holds.
    TickWithVoltage(p, 21);
    EXPECT_EQ(p.Wave.WaveHistoryIndex, 1);
    EXPECT_EQ(p.Wave.WaveHistory[0][0].Magnitude, 21);
    EXPECT_EQ(p.Wave.WaveHistory[0][10].Magnitude, 21);
}

TEST(WaveRecorder, SecondCloseRestartsThePostEventHalf)
{
    Plant p;
    for (int i = 1; i <= 10; ++i) TickWithVoltage(p, i);
    CloseBreaker(p, 1);
    for (int i = 11; i <= 15; ++i) TickWithVoltage(p, i);
    // The history has stood still since the first close, so the first half is again steps 1 to 10,
    // while steps 16 to 25 fill slots 10 to 19, replacing 11 to 15.
    CloseBreaker(p, 1);
    for (int i = 16; i <= 24; ++i) TickWithVoltage(p, i);
    EXPECT_FALSE(p.Wave.WaveRecordComplete);
    TickWithVoltage(p, 25);
    ASSERT_TRUE(p.Wave.WaveRecordComplete);
    EXPECT_EQ(p.Wave.WaveRecord[0][9].Magnitude, 10);
    EXPECT_EQ(p.Wave.WaveRecord[0][10].Magnitude, 16);
}

// Indices written from outside (a scenario's "set") stay inside the slots.
TEST(WaveRecorder, IndicesOutsideTheirRangeRestartInsteadOfStrayingOutOfTheSlots)
{
    const struct {
        int History;    // outside 0 .. 10
        int Position;   // outside 0 .. 19
    } cases[] = {{-1, -1}, {-40, 20}, {11, 1000}, {1000, -40}};
    for (const auto& c : cases) {
        const int index = c.History;
        Plant p;
        for (int i = 1; i <= 10; ++i) TickWithVoltage(p, i);
        p.Wave.WaveHistoryIndex = index;
        TickWithVoltage(p, 77);
        EXPECT_EQ(p.Wave.WaveHistoryIndex, 1) << index;
        EXPECT_EQ(p.Wave.WaveHistory[0][0].Magnitude, 77) << index;
        EXPECT_EQ(p.Wave.WaveHistory[0][10].Magnitude, 77) << index;

        // Read from slot 0 on, the history gives 77, 2, 3 and so on up to 10; step 78 then lands
        // in slot 10 and moves the position to 11.
        p.Wave.WaveHistoryIndex = index;
        CloseBreaker(p, 1);
        TickWithVoltage(p, 78);
        EXPECT_EQ(p.Wave.WaveRecord[0][0].Magnitude, 77) << index;   // copied from slot 0 on
        EXPECT_EQ(p.Wave.WaveRecord[0][9].Magnitude, 10) << index;
        EXPECT_EQ(p.Wave.WaveRecordPosition, 11) << index;

        p.Wave.WaveRecordPosition = c.Position;
        TickWithVoltage(p, 79);
        EXPECT_EQ(p.Wave.WaveRecord[0][0].Magnitude, 79) << index;
        EXPECT_EQ(p.Wave.WaveRecordPosition, 1) << index;
        EXPECT_TRUE(p.Wave.WaveRecording) << index;
    }
}

TEST(WaveRecorder, ChannelsTakeTheirSources)
{
    Plant p;
    p.TqRun.UG = 100; p.TqRun.US = 90; p.TqRun.FG = 50; p.TqRun.FS = 49;
    p.GenBus.Angle = 30; p.GeneratorAngle = 100;
    p.GeneratorCurrent[0].Magnitude = 2; p.GeneratorCurrent[0].Angle = 50;
    WAVESAMPLE s[kWaveChannels];
    SampleChannels(p, s);
    EXPECT_EQ(s[1].Angle, 240);
    EXPECT_EQ(s[2].Angle, 120);
    EXPECT_EQ(s[3].Angle, 290);      // wrap(30 - 100)
    EXPECT_EQ(s[4].Angle, 170);      // wrap(-190)
    // 30 - 100 - 240 is -310, which wraps to 50.
    EXPECT_EQ(s[5].Angle, 50);
    EXPECT_EQ(s[3].Frequency, 49);
    EXPECT_EQ(s[6].Magnitude, 2);
    EXPECT_EQ(s[6].Angle, 310);      // wrap(50 - 100)
    EXPECT_EQ(s[6].Frequency, 50);
}

TEST(SynthesizeWave, OnePeriodPerSlotAndSaturation)
{
    WAVESAMPLE record[kWaveChannels][kWaveSlots];
    for (auto& channel : record)
        for (auto& s : channel) s = {100.0, 0.0, 50.0};
    record[0][0].Magnitude = 200.0;   // 200 x 300 = 60000: beyond 16 bits
    record[6][0].Magnitude = 1.0;
    auto out = std::make_unique<WaveSamples>();
    SynthesizeWave(record, *out);
    // These are 20 slots of 180 samples each; at 50 Hz sample 45 is a quarter period in and sample
    // 135 three quarters.
    EXPECT_EQ(out->Count, 3600);
    EXPECT_EQ(out->Samples[1][0], 0);
    EXPECT_EQ(out->Samples[1][45], 29999);   // sin(~90 deg) x 100 x 300, truncated
    EXPECT_EQ(out->Samples[1][180 + 45], out->Samples[1][45]);
    EXPECT_EQ(out->Samples[0][45], 32767) << "saturates instead of wrapping";
    // The negative peak would be about -60000 and stops at the 16-bit minimum.
    EXPECT_EQ(out->Samples[0][135], -32768);
    EXPECT_EQ(out->Samples[6][45], 5999);
    EXPECT_EQ(out->Samples[0][3600], 0);
}
