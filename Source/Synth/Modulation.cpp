/*
 * Fills one source's per-destination amount table from its parameters: each routeTo reads a shape
 * or phase source's amounts and routing switches, and addRoutes and addRoute write each routed
 * amount into its destination's lane. Lanes that are not written keep their earlier amounts, so
 * clear() comes first.
 */
#include "Modulation.h"

namespace Destination = ModulationDestination;

void ModulationRoutes::addRoute (const FloatParameter& amount, size_t destination) noexcept
{
    // A zero amount stays uncounted, so a source whose amounts are all zero leaves isEmpty() true
    // and add() skips it.
    if (const auto a = amount.get(); a != 0.0f)
    {
        amounts.values[destination] = a;
        ++numRoutes;
    }
}

void ModulationRoutes::routeTo (const ShapeDestinations& d) noexcept
{
    addRoutes (*d.oscillatorsTranspose, { d.oscillator1Transpose, d.oscillator2Transpose, d.oscillator3Transpose }, Destination::transpose1);
    addRoutes (*d.oscillatorsShape, { d.oscillator1Shape, d.oscillator2Shape }, Destination::shape1);
    addRoute (*d.filterCutoff, Destination::cutoff);
    addRoute (*d.lfoFrequency, Destination::lfoFrequency);
    addRoute (*d.lfoLevel, Destination::lfoLevel);
}

void ModulationRoutes::routeTo (const PhaseDestinations& d) noexcept
{
    addRoutes (*d.oscillatorsTranspose, { d.oscillator1Transpose, d.oscillator2Transpose, d.oscillator3Transpose }, Destination::transpose1);
    addRoutes (*d.oscillatorsPhase, { d.oscillator1Phase, d.oscillator2Phase, d.oscillator3Phase }, Destination::phase1);
    addRoute (*d.filterCutoff, Destination::cutoff);
    addRoutes (*d.envelopesLevel, { d.envelope1Level, d.envelope2Level }, Destination::envelopeLevel1);
}
