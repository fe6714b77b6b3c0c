#pragma once
// Runs work on a thread of its own with a stack of a given size, as the program's job threads
// (4 MiB) run it, and waits for it: work that needs a deeper stack crashes the test.

#include <cstddef>
#include <functional>

constexpr std::size_t kJobStackBytes = std::size_t{4} << 20;

void RunOnStack(std::size_t stackBytes, const std::function<void()>& work);
