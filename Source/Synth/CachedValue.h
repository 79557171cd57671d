#pragma once

#include <cstring>
#include <type_traits>

/** True when two values are the same to the bit (unlike ==, which takes -0 for 0 and no NaN for
    itself). For numbers and arrays of numbers, which have no padding. */
template <typename Value>
bool haveSameBits (const Value& a, const Value& b) noexcept
{
    static_assert (std::is_trivially_copyable_v<Value>, "compared as bytes");
    return std::memcmp (&a, &b, sizeof (Value)) == 0;
}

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
        if (! valid || ! haveSameBits (input, lastInput))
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
