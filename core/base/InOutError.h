#pragma once
// The error of a file or folder that cannot be created, written, read or closed. Writers throw it
// and stop at the file that failed; callers report it to the user.

#include <stdexcept>

class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
