#include "Modulation.h"

void ModulationRoutes::addRoute (const FloatParameter& amount, float& accumulator) noexcept
{
    if (const auto a = amount.get(); a != 0.0f)
        routes[numRoutes++] = { &accumulator, a };
}

void ModulationRoutes::addRoute (const FloatParameter& amount, const BoolParameter& routed, float& accumulator) noexcept
{
    if (routed.get())
        addRoute (amount, accumulator);
}

void ModulationRoutes::routeTo (const ShapeDestinations& d, ModulationAccumulators& m) noexcept
{
    addRoute (*d.oscillatorsTranspose, *d.oscillator1Transpose, m.transpose[0]);
    addRoute (*d.oscillatorsTranspose, *d.oscillator2Transpose, m.transpose[1]);
    addRoute (*d.oscillatorsTranspose, *d.oscillator3Transpose, m.transpose[2]);
    addRoute (*d.oscillatorsShape, *d.oscillator1Shape, m.shape[0]);
    addRoute (*d.oscillatorsShape, *d.oscillator2Shape, m.shape[1]);
    addRoute (*d.filterCutoff, m.cutoff);
    addRoute (*d.lfoFrequency, m.lfoFrequency);
    addRoute (*d.lfoLevel, m.lfoLevel);
}

void ModulationRoutes::routeTo (const PhaseDestinations& d, ModulationAccumulators& m) noexcept
{
    addRoute (*d.oscillatorsTranspose, *d.oscillator1Transpose, m.transpose[0]);
    addRoute (*d.oscillatorsTranspose, *d.oscillator2Transpose, m.transpose[1]);
    addRoute (*d.oscillatorsTranspose, *d.oscillator3Transpose, m.transpose[2]);
    addRoute (*d.oscillatorsPhase, *d.oscillator1Phase, m.phase[0]);
    addRoute (*d.oscillatorsPhase, *d.oscillator2Phase, m.phase[1]);
    addRoute (*d.oscillatorsPhase, *d.oscillator3Phase, m.phase[2]);
    addRoute (*d.filterCutoff, m.cutoff);
    addRoute (*d.envelopesLevel, *d.envelope1Level, m.envelopeLevel[0]);
    addRoute (*d.envelopesLevel, *d.envelope2Level, m.envelopeLevel[1]);
}
