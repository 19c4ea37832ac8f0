/*
 * Names four state fields of the wave recorder, without a prefix, for the registry that
 * BuildRegistry fills.
 */
#include "sim/quantity_names.h"

namespace gl {

void RegisterWaveQuantities(QuantityRegistry& r, Plant& p)
{
    r.Add("WaveRecording", p.Wave.WaveRecording);
    r.Add("WaveFirstSample", p.Wave.WaveFirstSample);
    r.Add("WaveHistoryIndex", p.Wave.WaveHistoryIndex);
    r.Add("WaveRecordPosition", p.Wave.WaveRecordPosition);
}

}  // namespace gl
