#pragma once
// The run's own folder of a benchmark file, under the temporary folder and named by the file and
// the process (korvel-bench-<name>-<pid>), so that runs side by side never share files. Made by
// the file when it first writes there, removed at the end of the run.

#include <filesystem>
#include <string>

std::filesystem::path BenchFolder(const std::string& name);

// Removes the folder and everything in it; a folder that is not there is no failure.
void RemoveBenchFolder(const std::string& name);
