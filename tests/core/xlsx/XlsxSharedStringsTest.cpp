// The shared strings: read piece by piece into their storage, escapes replaced in place, and a long
// string held once while it is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "core/xlsx/XlsxPackage.h"
#include "core/xlsx/XlsxStrings.h"
#include "tests/core/xlsx/XlsxFixtures.h"
#include "tests/support/TempDir.h"

namespace {

using xlsx_detail::TSharedStrings;

// Strings given in pieces, split anywhere, an escape too, come out whole and unescaped; a string
// begun and not ended is dropped by the next one.
TEST(XlsxSharedStrings, PiecesSplitAnywhereGiveTheUnescapedString) {
  struct Case {
    std::vector<std::string> Pieces;
    std::string Text;
  };
  const std::vector<Case> cases = {
      {{"plain"}, "plain"},
      {{"a_x00", "41_b"}, "aAb"},
      {{"_", "x", "005F_x0041_"}, "_x0041_"},
      {{"_xD83D_", "_xDE00_!"}, "\xF0\x9F\x98\x80!"},
      {{"lone _xDE00_ and _xD83D_x"}, "lone \xEF\xBF\xBD and \xEF\xBF\xBDx"},
      {{"not _x12G4_ one", "_x"}, "not _x12G4_ one_x"},
      {{}, ""},
  };
  TSharedStrings strings;
  strings.BeginString();
  strings.AppendRaw("never ended");
  for (const Case& c : cases) {
    strings.BeginString();
    for (const std::string& piece : c.Pieces) strings.AppendRaw(piece);
    strings.EndString();
  }
  ASSERT_EQ(strings.Count(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(strings.At(k), cases[k].Text) << k;
}

// Where the allocator is glibc's (not a sanitizer's) on Linux.
#if defined(__GLIBC__) && defined(__linux__) && !defined(KORVEL_SANITIZED)
// The growth of the process's peak resident size while the strings part of `path` is read with
// the bound `maxTextBytes`, in bytes, measured in a child process whose big blocks are mappings
// of their own (so that the peak counts exactly what the reading touched); -1 when the peak
// cannot be measured here.
long long PeakOfReading(const std::string& path, std::size_t maxTextBytes, bool& accepted) {
  if (!std::ofstream("/proc/self/clear_refs")) return -1;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    auto residentKb = [](const char* field) {
      std::ifstream status("/proc/self/status");
      std::string line;
      while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field)));
      return -1LL;
    };
    xlsx_detail::TZipArchive zip;
    std::string error;
    long long result[2] = {-1, 0};
    if (zip.Open(path, error)) {
      // A reading first, so that what the first one sets up once (the library's and the
      // allocator's own state) is resident before the measure and not counted in it.
      {
        TSharedStrings warm;
        xlsx_detail::ReadSharedStrings(zip, "xl/sharedStrings.xml", std::uint64_t{1} << 32,
                                       maxTextBytes, warm, error);
      }
      error.clear();
      const long long before = residentKb("VmRSS:");
      std::ofstream("/proc/self/clear_refs") << "5";
      {
        TSharedStrings strings;
        result[1] = xlsx_detail::ReadSharedStrings(
            zip, "xl/sharedStrings.xml", std::uint64_t{1} << 32, maxTextBytes, strings, error);
      }
      result[0] = (residentKb("VmHWM:") - before) * 1024;
    }
    const bool written = write(pipeEnds[1], result, sizeof result) == sizeof result;
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  long long result[2] = {-1, 0};
  const bool read = child > 0 && ::read(pipeEnds[0], result, sizeof result) == sizeof result;
  close(pipeEnds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  accepted = result[1] != 0;
  return read ? result[0] : -1;
}

// A long shared string is held once while it is read: the peak grows by little more than the
// string, not by a second copy of it, whether it is accepted or refused at the bound.
TEST(XlsxSharedStrings, ALongStringIsHeldOnce) {
  constexpr std::size_t kLength = std::size_t{6} << 20;
  std::string text(kLength / 2, 'a');
  text += "_x0041_";  // an escape in each run
  text += std::string(kLength / 2 - 7, 'b');
  TempDir dir;
  const std::string path = dir / "long.xlsx";
  WriteZip(
      path,
      {{"xl/sharedStrings.xml", "<sst><si><r><t>" + text.substr(0, kLength / 4) + "</t></r><r><t>" +
                                    text.substr(kLength / 4) + "</t></r></si></sst>"}},
      true);
  text.clear();
  text.shrink_to_fit();
  struct Case {
    std::size_t Bound;
    bool Accepted;
  };
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  for (const Case c : {Case{8 * kMiB, true}, Case{4 * kMiB, false}}) {
    bool accepted = !c.Accepted;
    const long long peak = PeakOfReading(path, c.Bound, accepted);
    if (peak < 0) GTEST_SKIP() << "the peak resident size cannot be measured here";
    EXPECT_EQ(accepted, c.Accepted);
    const std::size_t held = std::min(kLength, c.Bound);
    EXPECT_LT(peak, held + held / 4) << "a string of " << held << " bytes";
  }
}
#endif

}  // namespace
