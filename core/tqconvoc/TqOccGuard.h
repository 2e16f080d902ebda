#pragma once

// Internal to TqConvOC.

#include <Standard_Failure.hxx>

#include <exception>
#include <type_traits>
#include <utility>

// Open CASCADE throws Standard_Failure, the standard library std::exception;
// neither may leave TqConvOC. Runs fn and answers its result, or fallback when
// it throws.
template <typename Fn>
std::invoke_result_t<Fn> CallGuarded(Fn&& fn, std::invoke_result_t<Fn> fallback) {
    try {
        return std::forward<Fn>(fn)();
    } catch (const Standard_Failure&) {
    } catch (const std::exception&) {
    }
    return fallback;
}
