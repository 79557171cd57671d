#include "Modulation.h"

void ModulationRoutes::addRoute (const FloatParameter& amount, float& accumulator) noexcept
{
    if (const auto a = amount.get(); a != 0.0f)
        routes[numRoutes++] = { &accumulator, a };
}

void ModulationRoutes::routeTo (const ShapeDestinations& d, ModulationAccumulators& m) noexcept
{
    addRoutes (*d.oscillatorsTranspose, { d.oscillator1Transpose, d.oscillator2Transpose, d.oscillator3Transpose }, m.transpose);
    addRoutes (*d.oscillatorsShape, { d.oscillator1Shape, d.oscillator2Shape }, m.shape);
    addRoute (*d.filterCutoff, m.cutoff);
    addRoute (*d.lfoFrequency, m.lfoFrequency);
    addRoute (*d.lfoLevel, m.lfoLevel);
}

void ModulationRoutes::routeTo (const PhaseDestinations& d, ModulationAccumulators& m) noexcept
{
    addRoutes (*d.oscillatorsTranspose, { d.oscillator1Transpose, d.oscillator2Transpose, d.oscillator3Transpose }, m.transpose);
    addRoutes (*d.oscillatorsPhase, { d.oscillator1Phase, d.oscillator2Phase, d.oscillator3Phase }, m.phase);
    addRoute (*d.filterCutoff, m.cutoff);
    addRoutes (*d.envelopesLevel, { d.envelope1Level, d.envelope2Level }, m.envelopeLevel);
}
