#pragma once
// A process-wide replaceable implementation of an interface (a seam): the program installs the
// real one at start-up, tests install their own, and a default stands in while none is installed.
// Install before any worker thread starts; reading it from several threads afterwards is safe.

#include <memory>

template <class Interface, class Default>
class TSeam {
 public:
  // Installs `implementation` (nullptr: the default) and returns the one it replaces (nullptr for
  // the default, so that putting the returned one back restores the default).
  std::shared_ptr<Interface> Install(std::shared_ptr<Interface> implementation) {
    std::shared_ptr<Interface> previous = std::move(current_);
    if (dynamic_cast<Default*>(previous.get()) != nullptr) previous = nullptr;
    current_ = implementation ? std::move(implementation) : std::make_shared<Default>();
    return previous;
  }
  Interface& Get() const { return *current_; }

 private:
  std::shared_ptr<Interface> current_ = std::make_shared<Default>();
};
