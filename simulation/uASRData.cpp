/*
 * Keeps the one global settings record ASRData in a file of exactly 544 little-endian bytes, and
 * gives the record its defaults. TransferFields states each field's offset once; FieldWriter runs
 * it to encode and FieldReader to decode, so both directions share one layout that does not depend
 * on the record's layout in memory. Saving encodes the whole record and writes it in one piece.
 * Loading reads one record's bytes and decodes them into a temporary, which checks the polynomial
 * degrees before ASRData is replaced.
 */
#include "simulation/uASRData.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

TASRdata ASRData;

namespace {

using Bytes = std::array<std::uint8_t, kASRDataBytes>;

// Writes fields into the record's bytes at their offsets, little-endian.
class FieldWriter {
 public:
  explicit FieldWriter(Bytes& bytes) : bytes_(bytes) {}
  template <std::size_t N>
  void Raw(std::size_t offset, const std::array<std::uint8_t, N>& field) {
    std::memcpy(bytes_.data() + offset, field.data(), N);
  }
  void Byte(std::size_t offset, std::uint8_t value) { bytes_[offset] = value; }
  void Int32(std::size_t offset, std::int32_t value) {
    // The cast to unsigned keeps the two's-complement bits, so -1 is written FF FF FF FF.
    Unsigned(offset, static_cast<std::uint32_t>(value), 4);
  }
  void Double(std::size_t offset, double value) {
    // The bit_cast keeps the IEEE 754 bits: 1.0 is 0x3FF0000000000000, written 00 00 00 00 00 00
    // F0 3F.
    Unsigned(offset, std::bit_cast<std::uint64_t>(value), 8);
  }

 private:
  void Unsigned(std::size_t offset, std::uint64_t value, int size) {
    // Byte i gets bits 8i ... 8i + 7, lowest first: 0x01020304 over 4 bytes gives 04 03 02 01.
    for (int i = 0; i < size; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  Bytes& bytes_;
};

// Reads the same fields back.
class FieldReader {
 public:
  explicit FieldReader(const Bytes& bytes) : bytes_(bytes) {}
  template <std::size_t N>
  void Raw(std::size_t offset, std::array<std::uint8_t, N>& field) {
    std::memcpy(field.data(), bytes_.data() + offset, N);
  }
  void Byte(std::size_t offset, std::uint8_t& value) { value = bytes_[offset]; }
  void Int32(std::size_t offset, std::int32_t& value) {
    // Reverses Int32 of FieldWriter: FF FF FF FF reads back as -1.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(offset, 4)));
  }
  void Double(std::size_t offset, double& value) {
    value = std::bit_cast<double>(Unsigned(offset, 8));
  }

 private:
  std::uint64_t Unsigned(std::size_t offset, int size) const {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
      value |= static_cast<std::uint64_t>(bytes_[offset + i]) << (8 * i);
    return value;
  }
  const Bytes& bytes_;
};

// The one description of the layout, for writing and reading alike.
template <typename Io, typename Record>
void TransferFields(Io& io, Record& r) {
  // When writing, Record is deduced const, which fits FieldWriter's const parameters. FieldReader
  // needs a mutable record for its reference parameters.
  io.Raw(0, r.Name);
  io.Raw(61, r.Padding61);
  // Den and Num each take kMaxDegree + 1 doubles, 8 bytes apart, whatever degree the record
  // declares.
  for (std::size_t k = 0; k <= kMaxDegree; ++k) io.Double(64 + 8 * k, r.Plant.Den[k]);
  for (std::size_t k = 0; k <= kMaxDegree; ++k) io.Double(152 + 8 * k, r.Plant.Num[k]);
  io.Byte(240, r.Plant.DenDegree);
  io.Byte(241, r.Plant.NumDegree);
  io.Raw(242, r.Padding242);
  io.Double(248, r.Plant.Gain);
  io.Double(256, r.Plant.Delay);
  io.Double(264, r.Ki);
  io.Double(272, r.Kp);
  io.Double(280, r.Kd);
  io.Double(288, r.Reserved288);
  io.Byte(296, r.ControllerKind);
  io.Raw(297, r.Padding297);
  io.Double(304, r.Reserved304);
  io.Byte(312, r.Reserved312);
  io.Raw(313, r.Padding313);
  io.Double(320, r.Reserved320);
  io.Double(328, r.Reserved328);
  io.Double(336, r.StartTime);
  io.Double(344, r.OutputStep);
  io.Double(352, r.Setpoint);
  io.Double(360, r.Reserved360);
  for (std::size_t k = 0; k <= kMaxDegree; ++k) io.Double(368 + 8 * k, r.InitialValues[k]);
  io.Int32(456, r.Reserved456);
  io.Int32(460, r.PointCount);
  io.Int32(464, r.Reserved464);
  io.Raw(468, r.Padding468);
  io.Double(472, r.RelayLowThreshold);
  io.Double(480, r.DeadZoneLow);
  io.Double(488, r.DeadZoneHigh);
  io.Double(496, r.RelayHighThreshold);
  io.Double(504, r.RelayLowOutput);
  io.Double(512, r.RelayHighOutput);
  io.Double(520, r.Q0);
  io.Double(528, r.Q1);
  io.Double(536, r.Q2);
}

// "Расчет" in CP1251.
constexpr std::uint8_t kDefaultName[] = {0xD0, 0xE0, 0xF1, 0xF7, 0xE5, 0xF2};

Bytes EncodeASRData(const TASRdata& record) {
  // The bytes start at zero, and then each byte from 0 to 543 is written by some field, the
  // padding included.
  Bytes bytes{};
  FieldWriter writer(bytes);
  TransferFields(writer, record);
  return bytes;
}

TASRdata DecodeASRData(const Bytes& bytes) {
  TASRdata record;
  FieldReader reader(bytes);
  TransferFields(reader, record);
  // The throw comes before anything is returned, so a caller that assigns the result keeps its old
  // record.
  if (record.Plant.DenDegree > kMaxDegree || record.Plant.NumDegree > kMaxDegree)
    throw EInOutError("Файл настроек повреждён: степень полинома больше 10");
  return record;
}

}  // namespace

void SetDefaultASRData() {
  TASRdata& r = ASRData;
  // Zeroing the name first leaves NUL bytes after the six bytes of the default name, and they end
  // the text.
  r.Name = {};
  std::memcpy(r.Name.data(), kDefaultName, sizeof kDefaultName);
  r.Plant.Den = {1, 3, 5, 1};
  r.Plant.Num = {1};
  r.Plant.DenDegree = 3;
  r.Plant.NumDegree = 0;
  r.Plant.Gain = 2.8;
  r.Plant.Delay = 0.5;
  r.Ki = 0.1;
  r.Kp = 0.4;
  r.Kd = 1.5;
  r.Reserved288 = 0;
  r.ControllerKind = 1;
  r.Reserved304 = 0;
  r.Reserved312 = 0;
  r.Reserved320 = 0;
  r.Reserved328 = 0.1;
  r.StartTime = 0;
  r.OutputStep = 1;
  r.Setpoint = 1;
  r.Reserved360 = 1;
  r.InitialValues = {};
  r.Reserved456 = 21;
  r.PointCount = 20;
  r.Reserved464 = 0;
  r.RelayLowThreshold = -2;
  r.DeadZoneLow = -1.5;
  r.DeadZoneHigh = 1.5;
  r.RelayHighThreshold = 2;
  r.RelayLowOutput = -10;
  r.RelayHighOutput = 10;
  r.Q0 = 0.4;
  r.Q1 = -0.4;
  r.Q2 = 0;
}

void SaveASRData(const std::string& FileName) {
  std::string name = FileName;
  // "a.TDT" does not end with ".tdt", so it becomes "a.TDT.tdt".
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".tdt") != 0) name += ".tdt";
  const Bytes bytes = EncodeASRData(ASRData);
  // The stream's state carries each step's failure to the throw: a failed open skips the write and
  // the close, and a failed write or close leaves out false.
  std::ofstream out(std::filesystem::path(name), std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (out) out.close();
  if (!out) throw EInOutError("Не удалось записать файл " + name);
}

void LoadASRData(const std::string& FileName) {
  const std::filesystem::path path(FileName);
  std::error_code error;
  // When exists itself fails (error set), the call also returns quietly, as it does for a missing
  // file.
  if (!std::filesystem::exists(path, error)) return;
  Bytes bytes{};
  std::ifstream in(path, std::ios::binary);
  if (in) in.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  // gcount catches a file shorter than 544 bytes. Bytes past the record in a longer file are
  // ignored.
  if (!in || static_cast<std::size_t>(in.gcount()) != bytes.size())
    throw EInOutError("Не удалось прочитать запись настроек из файла " + FileName);
  // DecodeASRData throws before this assignment, which leaves ASRData unchanged.
  ASRData = DecodeASRData(bytes);
}
