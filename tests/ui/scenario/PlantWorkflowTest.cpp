// The workflow scenario: a plant engineer's whole day with the program, step after step
// (PlantSession.h).

#include <QObject>
#include <QTest>

#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/scenario/PlantSession.h"

// Runs the whole day in one program, with each step building on the project the previous step
// left.
class PlantWorkflowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void anEngineersDay() {
    TProgram p;
    LoadThePlant(p);
    // A failed check ends only its own step, so each return here keeps the later steps from
    // running on an incomplete project.
    if (QTest::currentTestFailed()) return;
    PrepareTheRawColumns(p);
    if (QTest::currentTestFailed()) return;
    SynchroniseTheSeries(p);
    if (QTest::currentTestFailed()) return;
    MarkTheIntervals(p);
    if (QTest::currentTestFailed()) return;
    StudyTheSeries(p);
    if (QTest::currentTestFailed()) return;
    IdentifyTheStaticPlant(p);
    if (QTest::currentTestFailed()) return;
    AverageTheIntervalModels(p);
    if (QTest::currentTestFailed()) return;
    IdentifyTheDynamics(p);
    if (QTest::currentTestFailed()) return;
    IdentifyTheMatrix(p);
    if (QTest::currentTestFailed()) return;
    SaveNewAndLoad(p);
  }
};

// Registers the test class with the suite's Qt test registry so that the suite runs it.
KORVEL_REGISTER_QT_TEST(PlantWorkflowTest);

#include "PlantWorkflowTest.moc"
