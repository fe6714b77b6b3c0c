#pragma once
// Every Qt Test class of the UI registers itself here under its class name; main() runs one class
// by name (as CTest does, one test per class) or all of them.

#include <QObject>

#include <functional>
#include <string>
#include <vector>

using QtTestFactory = std::function<QObject*()>;

struct QtTestClass {
  std::string Name;
  QtTestFactory Create;
};

std::vector<QtTestClass>& QtTestClasses();

struct QtTestRegistration {
  QtTestRegistration(const char* name, QtTestFactory factory) {
    QtTestClasses().push_back({name, std::move(factory)});
  }
};

#define KORVEL_QT_TEST_CAT2(a, b) a##b
#define KORVEL_QT_TEST_CAT(a, b) KORVEL_QT_TEST_CAT2(a, b)
// KORVEL_REGISTER_QT_TEST(TestClass) in the test's .cpp, after the class, on one line of its own:
// tests/CMakeLists.txt reads these lines to register each class with CTest.
#define KORVEL_REGISTER_QT_TEST(TestClass)                                     \
  static QtTestRegistration KORVEL_QT_TEST_CAT(qtTestRegistration_, __LINE__)( \
      #TestClass, [] { return static_cast<QObject*>(new TestClass); })
