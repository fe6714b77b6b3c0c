/*
 * Checks that the global settings record ASRData is saved to and loaded from a fixed-size .tdt
 * file byte for byte. The SettingsRecord fixture copies the global when it is constructed and
 * restores it in TearDown, so each test may overwrite it freely. The expected file image is kept
 * as hex and turned into bytes by FromHex. ReadBytes and WriteBytes move raw bytes between files
 * and vectors without text translation.
 */
#include "simulation/uASRData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

// The default record as the file holds it, byte by byte.
constexpr const char* kDefaultRecordHex =
    "d0e0f1f7e5f20000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "000000000000f03f00000000000008400000000000001440000000000000f03f"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000f03f"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000003000000000000006666666666660640"
    "000000000000e03f9a9999999999b93f9a9999999999d93f000000000000f83f"
    "0000000000000000010000000000000000000000000000000000000000000000"
    "00000000000000009a9999999999b93f0000000000000000000000000000f03f"
    "000000000000f03f000000000000f03f00000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000001500000014000000000000000000000000000000000000c0"
    "000000000000f8bf000000000000f83f000000000000004000000000000024c0"
    "00000000000024409a9999999999d93f9a9999999999d9bf0000000000000000";

// Reads two hex digits at a time. A trailing odd digit is ignored, and a non-hex pair makes
// std::stoi throw.
std::vector<unsigned char> FromHex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Keeps the toolkit's record as it was before the test.
class SettingsRecord : public ::testing::Test {
 protected:
  void TearDown() override { ASRData = saved_; }
  // Initialised when the fixture is built, before the test body runs, so TearDown restores the
  // state that came before the test.
  TASRdata saved_ = ASRData;
  TempDir dir_;
};

TEST_F(SettingsRecord, DefaultsAsBytes) {
  // Clearing the record first makes the comparison depend only on what SetDefaultASRData writes,
  // not on state left by earlier tests.
  ASRData = TASRdata{};
  SetDefaultASRData();
  SaveASRData(dir_ / "plant");
  const std::vector<unsigned char> bytes = ReadBytes(dir_ / "plant.tdt");
  ASSERT_EQ(bytes.size(), kASRDataBytes);
  EXPECT_EQ(bytes, FromHex(kDefaultRecordHex));
}

TEST_F(SettingsRecord, FileNames) {
  SetDefaultASRData();
  const struct {
    const char* given;
    const char* written;
  } cases[] = {
      {"plant", "plant.tdt"}, {"b.tdt", "b.tdt"}, {"c.TDT", "c.TDT.tdt"}, {"tdt", "tdt.tdt"}};
  for (const auto& c : cases) {
    SaveASRData(dir_ / c.given);
    EXPECT_TRUE(std::filesystem::exists(dir_ / c.written)) << c.given;
  }
  // An existing .tdt suffix is not doubled.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "b.tdt.tdt"));
  EXPECT_THROW(SaveASRData(dir_ / "missing/folder/x"), EInOutError);
}

// Every field and every padding byte travels through the file.
TEST_F(SettingsRecord, RoundTripOfAChangedRecord) {
  std::vector<unsigned char> bytes = FromHex(kDefaultRecordHex);
  // 0xA5 marks bytes that none of the field assignments below touch. Finding them again after the
  // reload and in the rewritten file shows that padding is stored, not zeroed. Offset 247 lands in
  // Padding242 at index 5.
  for (std::size_t offset : {61, 63, 242, 247, 297, 303, 313, 319, 468, 471}) bytes[offset] = 0xA5;
  WriteBytes(dir_ / "padded.tdt", bytes);
  ASRData = TASRdata{};
  LoadASRData(dir_ / "padded.tdt");
  EXPECT_EQ(ASRData.Padding242[5], 0xA5);
  ASRData.Name[10] = 'x';
  ASRData.Plant.Den = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4.5};
  ASRData.Plant.DenDegree = 10;
  ASRData.Plant.NumDegree = 2;
  ASRData.Plant.Num[2] = -3.25;
  // Negative zero compares equal to zero, so its sign is checked separately after the reload.
  ASRData.Kd = -0.0;
  ASRData.ControllerKind = 5;
  ASRData.Reserved312 = 7;
  ASRData.Reserved456 = -21;
  ASRData.PointCount = -1;
  ASRData.Reserved464 = 2147483647;
  ASRData.InitialValues[10] = 1e-300;
  ASRData.Q2 = 1e300;
  const TASRdata changed = ASRData;
  SaveASRData(dir_ / "changed");
  ASRData = TASRdata{};
  LoadASRData(dir_ / "changed.tdt");
  EXPECT_EQ(ASRData, changed);
  EXPECT_TRUE(std::signbit(ASRData.Kd));
  const std::vector<unsigned char> saved = ReadBytes(dir_ / "changed.tdt");
  EXPECT_EQ(saved[61], 0xA5);
  EXPECT_EQ(saved[471], 0xA5);
}

// A missing file changes nothing; a short or garbled one is reported and changes nothing either.
TEST_F(SettingsRecord, FailedLoadsKeepTheRecord) {
  SetDefaultASRData();
  const TASRdata defaults = ASRData;
  // A missing file is not an error: there is no exception, and the record keeps its defaults.
  LoadASRData(dir_ / "absent.tdt");
  EXPECT_EQ(ASRData, defaults);

  std::vector<unsigned char> bytes = FromHex(kDefaultRecordHex);
  // Kp differs from the defaults, so a load that copied part of the file before failing would show
  // up in the equality checks.
  bytes[272] = 0x11;  // Kp changed
  std::vector<unsigned char> shortFile(bytes.begin(), bytes.end() - 1);
  WriteBytes(dir_ / "short.tdt", shortFile);
  EXPECT_THROW(LoadASRData(dir_ / "short.tdt"), EInOutError);
  EXPECT_EQ(ASRData, defaults);

  // Bytes 240 and 241 each take a degree. A value of 11 is rejected, while 10 round-trips in the
  // test above.
  for (std::size_t degreeByte : {240, 241}) {
    std::vector<unsigned char> garbled = bytes;
    garbled[degreeByte] = 11;
    WriteBytes(dir_ / "garbled.tdt", garbled);
    EXPECT_THROW(LoadASRData(dir_ / "garbled.tdt"), EInOutError);
    EXPECT_EQ(ASRData, defaults);
  }

  std::filesystem::create_directory(dir_ / "folder.tdt");
  EXPECT_THROW(LoadASRData(dir_ / "folder.tdt"), EInOutError);

  bytes.push_back(0xFF);  // a longer file: its first 544 bytes are the record
  WriteBytes(dir_ / "long.tdt", bytes);
  LoadASRData(dir_ / "long.tdt");
  // Kp comes from the file's altered byte, which shows the load succeeded. Ki matches because the
  // file and the defaults agree on it.
  EXPECT_NE(ASRData.Kp, defaults.Kp);
  EXPECT_EQ(ASRData.Ki, defaults.Ki);
}

}  // namespace
