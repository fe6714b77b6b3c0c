#pragma once
// The HTML reports of an identified model, as the engineer opens them in a browser.
//
// Each writer makes a report folder next to the chosen file F (a full path): D = F's folder + "/" +
// F's name without its extension ("report.htm" -> "report", a name without "." stays whole), or,
// while that name is taken by a file or folder, D + "(1)", "(2)", ... . The folder holds the HTML
// file (F's name with its extension + ".html"; F's name as it stands when it ends with ".html" in
// any letter case, so that "report.html" gives "report/report.html", never ".html.html") and
// "data" with the BMP pictures: "logo.bmp" (the
// About box's logo), "educationPlot.bmp" and, for the static regression report only,
// "testPlot.bmp". A chart picture is drawn at the size the HTML shows it, kReportPictureSize, from
// an off-screen copy of the page's chart (ReportPictures.h), whatever that chart's size on screen.
//
// The HTML is a UTF-8 fragment (no html, head or body element, no byte-order mark), one element
// per line, every line ended by LF. The texts the pages hand in (titles, structure, formulas,
// equations, metric values) are written HTML-escaped ("&", "<", ">" and both quotes become
// references; a line break becomes a blank), so that a series title taken from a spreadsheet
// header never becomes markup in the file. Numbers the writer formats itself use FormatValue.
//
// Failures: a folder that cannot be created for another reason than a taken name, or a file of
// the report that cannot be written, is reported in one error box (the message seam) and the
// report folder is removed: a report either stands complete or not at all. The HTML file is
// written last, under a scratch name renamed into place, so that even an interrupted run leaves
// no file named as a finished report. All writes go through FileOperations().
//
// GUI thread only (the chart pictures are drawn from widgets). Nothing carries over between calls.

#include <array>
#include <string>

class TChart;

// The metric texts as the result grids show them: the static reports use entries 0..8 (R²,
// adjusted R², mean of the output, mean of the model, standard deviation of the output and of the
// model, the Index metric, the standard deviation of the error, the mean absolute error).
using arrayOfString = std::array<std::string, 10>;
// The dynamics page's five metric texts: R², adjusted R², root-mean-square error, mean absolute
// error, largest absolute error.
using arrayDynStat = std::array<std::string, 5>;

// The regression page's report: its training and test values and the pictures of its training and
// test charts (the test picture is drawn on a copy of the training chart, with the first two
// series of the test chart).
void WriteStaticReport(const std::string& fileName, const std::string& modelTitle,
                       const std::string& structure, const std::string& formula,
                       const arrayOfString& trainvalues, const arrayOfString& testvalues,
                       TChart& trainChart, TChart& testChart);

// The averaged-model page's report: one value column and one picture.
void WriteRegularizedReport(const std::string& fileName, const std::string& modelTitle,
                            const std::string& structure, const std::string& formula,
                            const arrayOfString& values, TChart& chart);

// The one-channel dynamics page's report: the orders, the difference equation, the transfer
// function's numerator and denominator texts, the sampling step and the dead time (minutes), the
// five metrics and the picture of the chart's first two series (the measured and the modelled
// output).
void WriteDynamicReport(const std::string& fileName, const std::string& modelTitle, int orderX,
                        int orderY, const std::string& differenceEquation,
                        const std::string& numerator, double sampleTime, double deadTime,
                        const std::string& denominator, const arrayDynStat& values, TChart& chart);
