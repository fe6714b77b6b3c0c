#pragma once
// Our xlsx reader: the first worksheet of a workbook as text cells, streamed (the sheet is never
// held as a document tree).
//
// Contract:
// - The first worksheet is the first <sheet> of the workbook part (found through the package
//   relationships, normally xl/workbook.xml) whose relationship is of the worksheet type (chart,
//   dialog and macro sheets are skipped), resolved through the workbook's relationships
//   (relative or absolute targets).
// - LastRow / LastColumn are the largest row and column of the cells that carry a value; the
//   <dimension> element and styled empty cells do not count; the <dimension>'s last cell is
//   reported apart (DeclaredLastRow / DeclaredLastColumn). A cell's position comes from its r
//   attribute, or is the next column (the next row for a <row> without r) when r is absent.
// - Texts: shared strings (every run of rich text, phonetic runs skipped, _xHHHH_ escapes
//   decoded), inline strings, formula string results; booleans "TRUE" / "FALSE"; errors as
//   stored ("#N/A"); formulas as their cached value ("" and no value without one; nothing is
//   recalculated). An empty <v> is no value, whatever the cell's type.
// - Numbers in a non-date format: general format with 15 significant digits and the settings'
//   decimal separator, whatever fixed-decimal, percent or thousands format the cell has.
// - Numbers in a date or time format (built-in ids 14-22, 27-36, 45-47, 50-58, or a custom code
//   with date or time letters outside quotes and brackets) and ISO dates (t="d"): the date-time
//   value (1900 or 1904 date system) as the settings' short date and long time, with the
//   milliseconds after the seconds when it has any (DateTimeTextWithMilliseconds; date alone at
//   midnight); a date-only format gives the date alone, a time-only format the time alone. The
//   1900 system's serial 60, its 29.02.1900 that never was, reads as 28.02.1900 (the serials
//   below it are one day behind the calendar). A negative serial or one beyond 31.12.9999 (once
//   rounded to the millisecond) stays a number and gives a warning. An ISO time's fraction of a
//   second is rounded to the millisecond, as a serial's is.
// - Status OpenFailed: not a zip, no workbook or no worksheet among its tabs, a broken part
//   before the sheet data, a size beyond the sheet limits (1,048,576 rows, 16,384 columns) or a
//   part that inflates beyond MaxPartBytes, a cell text, shared string or unfinished markup of
//   the worksheet (a tag, a comment) longer than MaxTextBytes. Nothing of the sheet is returned.
// - Memory: the cells kept and a few chunks of the sheet part, however the part is laid out;
//   time grows linearly with the part.
// - Encodings of the sheet part: UTF-8, US-ASCII, UTF-16 (either byte order) and ISO-8859-1 are
//   read (the others converted to UTF-8 as the part is inflated); any other is OpenFailed.
// - Status ReadFailed: the sheet data broke off (bad compressed data, bad XML, a cell that does
//   not read); FailedCell is the cell that could not be read, Cells hold every cell before it.
//   A place in Error (line from 1, column in characters from 0) counts from the part's start.
// - Status Cancelled: Progress returned false, or a cancel was asked through Token; nothing is
//   returned.

#include "core/xlsx/XlsxReadTypes.h"

TXlsxReadResult ReadFirstWorksheet(const TXlsxReadOptions& options);
