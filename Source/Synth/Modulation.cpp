#include "Modulation.h"

void ModulationRoutes::addRoute (const FloatParameter& amount, float& destination) noexcept
{
    if (const auto a = amount.get(); a != 0.0f)
    {
        destination = a;
        ++numRoutes;
    }
}

void ModulationRoutes::routeTo (const ShapeDestinations& d) noexcept
{
    addRoutes (*d.oscillatorsTranspose, { d.oscillator1Transpose, d.oscillator2Transpose, d.oscillator3Transpose }, amounts.transpose);
    addRoutes (*d.oscillatorsShape, { d.oscillator1Shape, d.oscillator2Shape }, amounts.shape);
    addRoute (*d.filterCutoff, amounts.cutoff);
    addRoute (*d.lfoFrequency, amounts.lfoFrequency);
    addRoute (*d.lfoLevel, amounts.lfoLevel);
    finishRouting();
}

void ModulationRoutes::routeTo (const PhaseDestinations& d) noexcept
{
    addRoutes (*d.oscillatorsTranspose, { d.oscillator1Transpose, d.oscillator2Transpose, d.oscillator3Transpose }, amounts.transpose);
    addRoutes (*d.oscillatorsPhase, { d.oscillator1Phase, d.oscillator2Phase, d.oscillator3Phase }, amounts.phase);
    addRoute (*d.filterCutoff, amounts.cutoff);
    addRoutes (*d.envelopesLevel, { d.envelope1Level, d.envelope2Level }, amounts.envelopeLevel);
    finishRouting();
}
