#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

/** What the command-line programs share in reading their options. */
namespace CommandLineOptions
{
/** The whole text as a finite number; nothing for "12abc", "inf", "nan" or an empty text. */
inline std::optional<double> parseNumber (const juce::String& text)
{
    const auto characters = text.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (characters.c_str(), &end);

    if (characters.empty() || end != characters.c_str() + characters.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

/** The name and value of a "--name value" or "--name=value" option starting at argument i;
    i moves on to the value when it is the next argument. The value is empty when missing. */
inline std::pair<juce::String, juce::String> readOption (const juce::StringArray& arguments, int& i)
{
    const auto& argument = arguments[i];

    if (argument.contains ("="))
        return { argument.upToFirstOccurrenceOf ("=", false, false), argument.fromFirstOccurrenceOf ("=", false, false) };

    return { argument, i + 1 < arguments.size() ? arguments[++i] : juce::String() };
}

/** Answers --help, or reads the options with parse (which returns an error text, empty when
    all is well). Returns the exit code when the program is to stop here: 0 after the help, 2
    after an error, which is reported with the usage. */
template <typename Options, typename Parse>
std::optional<int> answerHelpOrRead (const char* program, const char* usage, const juce::StringArray& arguments, Options& options,
                                     Parse&& parse)
{
    if (arguments.contains ("--help") || arguments.contains ("-h"))
    {
        std::cout << usage;
        return 0;
    }

    if (const juce::String problem = parse (arguments, options); problem.isNotEmpty())
    {
        std::cerr << program << ": " << problem << "\n" << usage;
        return 2;
    }

    return std::nullopt;
}
} // namespace CommandLineOptions
