# Runs the include check (-DCHECK=<script>) on a tree of planted violations (-DFIXTURE=<folder>)
# and expects it to fail with every one of them reported and nothing said of the allowed includes.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with violations:\n${output}")
endif()
# The fixture holds none of the real internal headers; that the check notes it is not tested here.
string(REGEX REPLACE "[^\n]*listed as internal but not there[^\n]*\n" "" output "${output}")

set(expected
  "core/grid/Grid.cpp: core/grid may not include core/series"
  "core/text/Text.cpp: Qt header in a plain library"
  "core/Loose.h: not in a module folder of core"
  "core/newmodule/Helper.h: module core/newmodule has no row"
  "analysis/identification/Ident.cpp: core/models/classModelCommon.h is internal to core/models"
  "ui/pages/Page.cpp: include by path from the source root: #include \"Page.h\""
  "ui/pages/Page.cpp: ui/pages may not include ui/app"
  "tests/core/xlsx/XlsxReaderTest.cpp: core/xlsx/XlsxPackage.h is internal to core/xlsx")
# Includes the rules allow, in the same files.
set(allowed
  "core/models/classModel.cpp:"
  "core/series/Series.h:"
  "bench/SimulationBench.cpp:"
  "XlsxStyles.h"
  "ui/widgets/StringGrid.h"
  "Ident.cpp: core/series")

foreach(text IN LISTS expected)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message("The check said:\n${output}")
    message(FATAL_ERROR "not reported: ${text}")
  endif()
endforeach()
foreach(text IN LISTS allowed)
  string(FIND "${output}" "${text}" at)
  if(NOT at EQUAL -1)
    message("The check said:\n${output}")
    message(FATAL_ERROR "reported although allowed: ${text}")
  endif()
endforeach()
