#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ParameterSpec.h"

/** Creates the parameter objects from the table, one after the other in identifier order.
    The processor takes ownership of each object when its group registers it. */
class ParameterFactory
{
public:
    /** The seven choice lists in the order of ChoiceList, without ChoiceList::none. */
    using ChoiceLists = std::array<const juce::StringArray*, 7>;

    explicit ParameterFactory (ChoiceLists lists) noexcept : choiceLists (lists) {}

    /** Creates the parameter with the next identifier; the caller's type must match its kind. */
    template <typename ParameterType>
    ParameterType* next()
    {
        auto* parameter = dynamic_cast<ParameterType*> (create (parameterSpec (++lastId)));
        jassert (parameter != nullptr);
        return parameter;
    }

    int numCreated() const noexcept { return lastId; }

private:
    juce::RangedAudioParameter* create (const ParameterSpec& spec) const;

    ChoiceLists choiceLists;
    int lastId = 0;
};
