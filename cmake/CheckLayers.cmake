# The include rules of the layers and their modules; fails when a file breaks one. Run with
# -DROOT=<source dir> (the build runs it on every build, before the libraries compile).
#
# - core, analysis and simulation include no Qt header.
# - A module is a folder under a layer (core/series, ui/pages; simulation is one module). Its files
#   include headers of their own module and of the modules its row below lists, all by path from
#   the source root ("core/series/classTimeSeries.h"). "core/*" stands for every core module. No
#   row lists a module of a higher layer, so the layers follow.
# - A module's internal headers are included from inside the module only; from tests and
#   benchmarks only where the list of allowed outside includes names the file and the header.

cmake_minimum_required(VERSION 3.25)

#   module               | may include, besides itself
set(module_rules
  "core/base             |"
  "core/concurrency      | core/base"
  "core/text             | core/base core/concurrency"
  "core/xlsx             | core/base core/concurrency core/text"
  # The formula TExpression (UnitStringExpressionFormula.cpp) binds its names to the import
  # table's parameters.
  "core/expression       | core/base core/concurrency core/text core/xlsx"
  "core/grid             | core/base core/concurrency core/text core/expression"
  "core/series           | core/base core/concurrency core/text core/expression core/grid"
  "core/models           | core/base core/concurrency core/text core/expression core/series"
  "core/project          | core/*"
  "simulation            | core/base core/concurrency core/text core/expression"
  "analysis/leastsquares | core/base core/concurrency core/text core/expression core/grid"
  "analysis/identification | analysis/leastsquares core/base core/concurrency core/text core/expression core/grid core/series core/models"
  "analysis/root         | analysis/correlation analysis/identification analysis/leastsquares core/*"
  "analysis/correlation  | core/base core/concurrency core/text core/expression core/series"
  "ui/charts             | core/*"
  "ui/widgets            | ui/charts core/*"
  "ui/dialogs            | ui/widgets ui/charts core/* analysis/* simulation"
  "ui/reports            | ui/widgets ui/charts core/*"
  "ui/pages              | ui/reports ui/dialogs ui/widgets ui/charts core/* analysis/* simulation"
  "ui/app                | ui/* core/* analysis/* simulation")

set(internal_headers
  core/concurrency/WorkerPool.h
  core/expression/ExpressionOperators.h
  core/expression/ExpressionSteps.h
  core/models/classModelCommon.h
  core/series/RealTransform.h
  core/xlsx/XlsxEncoding.h
  core/xlsx/XlsxPackage.h
  core/xlsx/XlsxPlainXml.h
  core/xlsx/XlsxSheetCutter.h
  core/xlsx/XlsxSheetParser.h
  core/xlsx/XlsxSheetStream.h
  core/xlsx/XlsxStrings.h
  core/xlsx/XlsxStyles.h
  core/xlsx/XlsxWorkbook.h
  core/xlsx/XlsxXml.h
  analysis/correlation/CorrelationSums.h
  analysis/identification/DynamicIdentArena.h
  analysis/identification/SeriesCopies.h
  simulation/uRootRefinement.h)

#   file outside the layers | internal header it may include
set(allowed_outside_includes
  # The number format kinds, code by code.
  "tests/core/xlsx/XlsxReaderTest.cpp | core/xlsx/XlsxStyles.h"
  # Where the sheet data may be cut, and the work it takes.
  "tests/core/xlsx/XlsxSheetCutterTest.cpp | core/xlsx/XlsxSheetCutter.h"
  # The conversion of a part to UTF-8 in blocks.
  "tests/core/xlsx/XlsxEncodingTest.cpp | core/xlsx/XlsxEncoding.h"
  # The plain tokenizing against expat.
  "tests/core/xlsx/XlsxPlainXmlTest.cpp | core/xlsx/XlsxSheetParser.h"
  # What a reading of the sheet part held and examined.
  "tests/core/xlsx/XlsxReaderBoundsTest.cpp | core/xlsx/XlsxSheetStream.h"
  "tests/core/xlsx/XlsxReaderBoundsTest.cpp | core/xlsx/XlsxPackage.h"
  # The shared strings read in pieces, and what a long one holds while it is read.
  "tests/core/xlsx/XlsxSharedStringsTest.cpp | core/xlsx/XlsxStrings.h"
  "tests/core/xlsx/XlsxSharedStringsTest.cpp | core/xlsx/XlsxPackage.h"
  # The robust root finder timed alone.
  "bench/SimulationBench.cpp | simulation/uRootRefinement.h")

set(layers core analysis simulation ui)
set(plain_layers core analysis simulation)

# module of a path from the source root: "core/series" for core/series/X.h, "simulation" for
# simulation/X.h; empty outside the layers; the layer itself for a file right in a layer folder.
function(module_of path out)
  string(REGEX MATCH "^([a-z]+)/" _ "${path}")
  set(layer "${CMAKE_MATCH_1}")
  if(NOT layer IN_LIST layers)
    set(${out} "" PARENT_SCOPE)
  elseif(layer STREQUAL "simulation" OR NOT path MATCHES "^[a-z]+/[^/]+/")
    set(${out} "${layer}" PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[a-z]+/[^/]+" module "${path}")
    set(${out} "${module}" PARENT_SCOPE)
  endif()
endfunction()

set(failures "")

# Each row becomes allowed_<module>: a regular expression of the modules it may include.
set(known_modules "")
foreach(rule IN LISTS module_rules)
  string(REGEX MATCH "^ *([^ |]+) *\\|(.*)$" _ "${rule}")
  set(module "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" targets)
  separate_arguments(targets UNIX_COMMAND "${targets}")
  set(pattern "^(${module}")
  foreach(target IN LISTS targets)
    string(REPLACE "*" "[^/]+" target "${target}")
    string(APPEND pattern "|${target}")
  endforeach()
  set(allowed_${module} "${pattern})$")
  list(APPEND known_modules ${module})
endforeach()

foreach(header IN LISTS internal_headers)
  if(NOT EXISTS ${ROOT}/${header})
    string(APPEND failures "${header}: listed as internal but not there (renamed or removed?)\n")
  endif()
endforeach()

set(outside_pairs "")
foreach(entry IN LISTS allowed_outside_includes)
  string(REGEX REPLACE " *\\| *" "|" entry "${entry}")
  list(APPEND outside_pairs "${entry}")
endforeach()

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/core/*.h ${ROOT}/core/*.cpp ${ROOT}/analysis/*.h ${ROOT}/analysis/*.cpp
  ${ROOT}/simulation/*.h ${ROOT}/simulation/*.cpp ${ROOT}/ui/*.h ${ROOT}/ui/*.cpp
  ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
# The tree of planted violations that the check's own test runs it on.
list(FILTER files EXCLUDE REGEX "^tests/layers/fixture/")

foreach(f IN LISTS files)
  module_of("${f}" module)
  string(REGEX MATCH "^[a-z]+" layer "${f}")
  if(module STREQUAL layer AND NOT layer STREQUAL "simulation")
    string(APPEND failures "${f}: not in a module folder of ${layer}\n")
    continue()
  elseif(module AND NOT module IN_LIST known_modules)
    string(APPEND failures "${f}: module ${module} has no row in the module rules\n")
    continue()
  endif()
  file(STRINGS ${ROOT}/${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(layer IN_LIST plain_layers AND line MATCHES "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*|qcustomplot)")
      string(APPEND failures "${f}: Qt header in a plain library: ${line}\n")
      continue()
    endif()
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    module_of("${header}" target)
    if(module)
      if(NOT target)
        string(APPEND failures "${f}: include by path from the source root: ${line}\n")
      elseif(NOT target MATCHES "${allowed_${module}}")
        string(APPEND failures "${f}: ${module} may not include ${target} (see its row in the module rules): ${line}\n")
      elseif(header IN_LIST internal_headers AND NOT target STREQUAL module)
        string(APPEND failures "${f}: ${header} is internal to ${target}: ${line}\n")
      endif()
    elseif(header IN_LIST internal_headers AND NOT "${f}|${header}" IN_LIST outside_pairs)
      string(APPEND failures "${f}: ${header} is internal to ${target} (not in the allowed outside includes): ${line}\n")
    endif()
  endforeach()
endforeach()

if(failures)
  # Printed as they are (a fatal error's text would be rewrapped), then the failure itself.
  message("${failures}")
  message(FATAL_ERROR "Include rules broken: see above and the rules in cmake/CheckLayers.cmake")
endif()
