#pragma once
// Every Qt Test class of the UI registers itself here; main() runs them all in one executable.

#include <QObject>

#include <functional>
#include <vector>

using QtTestFactory = std::function<QObject*()>;

std::vector<QtTestFactory>& QtTestFactories();

struct QtTestRegistration {
  explicit QtTestRegistration(QtTestFactory factory) {
    QtTestFactories().push_back(std::move(factory));
  }
};

#define KORVEL_QT_TEST_CAT2(a, b) a##b
#define KORVEL_QT_TEST_CAT(a, b) KORVEL_QT_TEST_CAT2(a, b)
// KORVEL_REGISTER_QT_TEST(TestClass) in the test's .cpp, after the class.
#define KORVEL_REGISTER_QT_TEST(TestClass)      \
  static QtTestRegistration KORVEL_QT_TEST_CAT( \
      qtTestRegistration_, __LINE__)([] { return static_cast<QObject*>(new TestClass); })
