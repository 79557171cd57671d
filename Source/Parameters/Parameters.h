#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <tuple>

#include "ParameterFactory.h"
#include "ParameterState.h"

/** A group of consecutive parameters of one section or modulation source. It holds
    non-owning pointers only: the processor owns the parameter objects. */
class Parameters
{
public:
    virtual ~Parameters() = default;

    virtual void addParameters (juce::AudioProcessor& processor) = 0;
    virtual void writeToXml (juce::XmlElement& state) = 0;
    virtual void readFromXml (const juce::XmlElement& state) = 0;
};

/** Implements the three operations over the pointers that a group lists in members(),
    in identifier order. A group whose state is read in another order supplies readOrder(). */
template <typename Group>
class ParameterGroup : public Parameters
{
public:
    void addParameters (juce::AudioProcessor& processor) override
    {
        forEach (self().members(), [&processor] (auto* parameter) { processor.addParameter (parameter); });
    }

    void writeToXml (juce::XmlElement& state) override
    {
        forEach (self().members(), [&state] (auto* parameter) { ParameterState::write (state, *parameter); });
    }

    void readFromXml (const juce::XmlElement& state) override
    {
        forEach (self().readOrder(), [&state] (auto* parameter) { ParameterState::read (state, *parameter); });
    }

protected:
    /** Creates the group's parameters, in member order, from the next rows of the table. */
    void createParameters (ParameterFactory& factory)
    {
        std::apply ([&factory] (auto&... pointer) { ((pointer = factory.next<std::remove_pointer_t<std::remove_reference_t<decltype (pointer)>>>()), ...); },
                    self().members());
    }

    auto readOrder() noexcept { return self().members(); }

private:
    Group& self() noexcept { return static_cast<Group&> (*this); }

    template <typename Tuple, typename Function>
    static void forEach (Tuple&& pointers, Function&& function)
    {
        std::apply ([&function] (auto*... pointer) { (function (pointer), ...); }, pointers);
    }
};
