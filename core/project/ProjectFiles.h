#pragma once
// The files of a project folder and the single-model export files: their texts, written and
// read line by line. Every line ends with a line feed; "value;" is the value's text followed by
// ";". The texts are written in the files' one format (FileFormatSettings), whatever the
// machine's settings: reals the general format with 15 significant digits and the decimal ","
// ("Nan" for an empty value), time stamps the files' time-stamp text (DateTimeTextWithMilliseconds
// under FileFormatSettings: "04.03.2026 16:00:00", milliseconds after the seconds when a stamp has
// any, the date alone at midnight), integers decimal. Reading takes what any machine wrote: reals
// with "," or "." (ParseFileReal), time stamps as TryParseFileDateTime reads them (the series
// reader's TTimeStampReader::ForFiles); a text that does not convert throws EConvertError, and
// so does a count outside what the models can hold (inputs 0 ... 100, coefficients 0 ... 102,
// orders 0 ... 10). One carriage return at a line's end and a UTF-8 byte-order mark at the start
// of a file are accepted; a model file whose name begins with U+FEFF is written after a mark of
// its own, so that the name keeps it (KeepLeadingByteOrderMark).
//
// Series file (data/series/T.ls): "true" or "false" (laboratory series), the series colour as an
// integer, then one line "time stamp;value;" per point.
// Static model file (.sm): Name; / InputCount;OutputCount; / every input name; / OutputName; /
// CoefCount; / every coefficient, slot 0 included; / FreeTerm; / "true;" or "false;"
// (HasFreeTerm) / R2; / R2Adjusted;
// Dynamic model file (.dm): Name; / InputName; / OutputName; / OrderX;OrderY; / SampleTime; /
// Gain; / DeadTime; / Numerator, Denominator, CoefX, CoefY (a line each, every element followed by
// ";") / EquationFreeTerm; ("0;" without free term) / R2; / R2Adjusted; — the export file has no
// free-term line.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/models/classDynamicModel.h"
#include "core/models/classModel.h"
#include "core/series/classTimeSeries.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"

// A name as the project's files hold it, so that it reads back as written: every control
// character (a line feed or carriage return would end the line) made a blank. A name that is one
// value of a line that holds several (a fragment name, a static model's input name) also has every
// ";" made ",". A name alone on its line keeps its ";": its reader takes the text before the
// line's last ";".
std::string LineNameText(std::string_view name);
std::string ListNameText(std::string_view name);

// A text of a file's line `number` (from 1) that does not convert, thrown again naming the line:
// "строка 7: " and what the conversion said.
EConvertError ConvertErrorAtLine(std::size_t number, const EConvertError& e);

// Appends the series file of the series to `out`; `stamps` writes under FileFormatSettings with
// millisecond precision.
void AppendSeriesFile(std::string& out, const TStatisticSeries& series, TTimeStampWriter& stamps);
// Reads a series file into `series`: its points replaced by the file's, IsLab and the series
// colour set. False, changing nothing, for a file without any line. `stamps`: a reader for files
// (TTimeStampReader::ForFiles). A text that does not convert throws EConvertError naming its line
// ("строка 7: ...").
bool ParseSeriesFile(std::string_view text, TStatisticSeries& series, TTimeStampReader& stamps);

std::string StaticModelFileText(const TStaticModel& model);
// The project's layout, or the export layout without the free-term line.
std::string DynamicModelFileText(const TDynamicModel& model, bool freeTermLine);
// Read a model file into a model as its constructor made it. A missing line or value leaves its
// field as it is; values beyond a count are ignored. False for a file without any line. A name
// alone on its line (the model's name, the output name, a dynamic model's input name) is the line
// without its last ";". A text that does not convert throws EConvertError naming its line.
bool ParseStaticModelFile(std::string_view text, TStaticModel& model);
bool ParseDynamicModelFile(std::string_view text, TDynamicModel& model);

// The export files of the model menus, in the files' format as the project's model files. A file
// that cannot be created or written is reported to the user in an error box; false then.
bool ExportStaticModel(const TStaticModel& model, const std::string& fileName);
bool ExportDynamicModel(const TDynamicModel& model, const std::string& fileName);
