#pragma once

#include <cstring>
#include <type_traits>

/** The result of a costly function of one input, worked out again only when the input changes.
    Inputs are compared bit for bit, so that every input (-0 and NaN included) gives exactly what
    the function itself would give. The stages keep one of these next to each formula whose
    inputs change far less often than once per sample. */
template <typename Input, typename Result>
class CachedValue
{
public:
    static_assert (std::is_trivially_copyable_v<Input>, "inputs are compared bit for bit");

    template <typename Function>
    const Result& get (const Input& input, Function&& function) noexcept
    {
        if (! valid || std::memcmp (&input, &lastInput, sizeof (Input)) != 0)
        {
            lastInput = input;
            lastResult = function (input);
            valid = true;
        }

        return lastResult;
    }

private:
    Input lastInput {};
    Result lastResult {};
    bool valid = false;
};
