#pragma once
// The one way the UI includes the chart library. Its header uses the Qt keywords `signals` and
// `foreach`, which QT_NO_KEYWORDS switches off for our own code; they are mapped to their macro
// forms for this header only.

#ifndef signals
#define KORVEL_DEFINED_SIGNALS
#define signals Q_SIGNALS
#endif
#ifndef foreach
#define KORVEL_DEFINED_FOREACH
#define foreach Q_FOREACH
#endif

#include <qcustomplot.h>

#ifdef KORVEL_DEFINED_SIGNALS
#undef signals
#undef KORVEL_DEFINED_SIGNALS
#endif
#ifdef KORVEL_DEFINED_FOREACH
#undef foreach
#undef KORVEL_DEFINED_FOREACH
#endif
