// msi_summary: sets the package code and the times of an installer package
// (.msi) in place, so that the same sources give the same package.
//
//   msi_summary PACKAGE {PACKAGE-CODE} SECONDS
//
// An installer package is a compound file; its summary information is a
// property set in the stream "\005SummaryInformation" of the root storage.
// The revision number (property 9) holds the package code, a braced GUID;
// the last printed, created and last saved times (11, 12, 13) are file
// times. The code is replaced by one of the same length and every one of
// those times that the package holds becomes SECONDS after 1970-01-01 UTC.
// Nothing else changes: the streams keep their sizes and places, so only
// the bytes of these values differ. A package that is not of this form is
// refused, and left as it was.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr size_t kHeaderFatEntries = 109;
constexpr size_t kDirectoryEntrySize = 128;
constexpr unsigned kStorage = 1;
constexpr unsigned kStream = 2;
constexpr unsigned kRoot = 5;
// The summary information's format identifier,
// F29F85E0-4FF9-1068-AB91-08002B27B3D9, as it is stored.
constexpr unsigned char kSummaryFormat[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                              0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
constexpr uint32_t kRevisionNumber = 9;
constexpr uint32_t kLastPrinted = 11;
constexpr uint32_t kCreated = 12;
constexpr uint32_t kLastSaved = 13;
constexpr uint16_t kAnsiString = 0x1E;
constexpr uint16_t kFileTime = 0x40;
// File times count 100 ns from 1601-01-01; this is 1970-01-01 in seconds.
constexpr uint64_t kUnixEpochInFileTime = 11644473600;
constexpr uint64_t kTicksPerSecond = 10000000;

struct Failure {
  std::string what;
};

uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Reads SIZE bytes at OFFSET of the buffer, or fails.
const unsigned char* At(const Bytes& bytes, uint64_t offset, uint64_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) {
    throw Failure{"the package ends inside one of its structures"};
  }
  return bytes.data() + offset;
}

class CompoundFile {
 public:
  explicit CompoundFile(const Bytes& bytes) : m_bytes(bytes) {
    const unsigned char* header = At(m_bytes, 0, 512);
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0) {
      throw Failure{"not a compound file"};
    }
    unsigned shift = Get16(header + 30);
    unsigned miniShift = Get16(header + 32);
    if ((shift != 9 && shift != 12) || miniShift != 6) {
      throw Failure{"sector sizes that no installer package has"};
    }
    m_nSectorSize = uint32_t{1} << shift;
    m_nMiniSectorSize = uint32_t{1} << miniShift;
    m_nMiniStreamCutoff = Get32(header + 56);
    m_nSectorCount = (m_bytes.size() - 1) / m_nSectorSize;
    ReadFat(header);
    m_directory = ChainOffsets(Get32(header + 48), m_nSectorSize, nullptr);
    m_miniFat = ReadEntries(ChainOffsets(Get32(header + 60), m_nSectorSize, nullptr));
    const unsigned char* root = Entry(0);
    if (root[66] != kRoot) throw Failure{"the first directory entry is not the root"};
    m_miniStream = ChainOffsets(Get32(root + 116), m_nSectorSize, nullptr);
  }

  // The offsets in the file of the stream's bytes, one a byte: what a
  // stream of the root storage named NAME holds, or empty when there is none.
  std::vector<uint64_t> StreamBytes(const std::u16string& name) const {
    std::vector<bool> seen(EntryCount(), false);
    uint32_t found = Find(Get32(Entry(0) + 76), name, seen, 0);
    if (found == kNoStream) return {};
    const unsigned char* entry = Entry(found);
    if (entry[66] != kStream) throw Failure{"the summary information is not a stream"};
    uint64_t size = Get32(entry + 120);
    bool mini = size < m_nMiniStreamCutoff;
    uint32_t unit = mini ? m_nMiniSectorSize : m_nSectorSize;
    std::vector<uint64_t> units =
        ChainOffsets(Get32(entry + 116), unit, mini ? &m_miniFat : nullptr);
    if (units.size() * unit < size) throw Failure{"a stream shorter than its size"};
    std::vector<uint64_t> offsets(size);
    for (uint64_t i = 0; i < size; ++i) offsets[i] = units[i / unit] + i % unit;
    return offsets;
  }

 private:
  void ReadFat(const unsigned char* header) {
    std::vector<uint32_t> fatSectors;
    for (size_t i = 0; i < kHeaderFatEntries; ++i) fatSectors.push_back(Get32(header + 76 + 4 * i));
    uint32_t difat = Get32(header + 68);
    size_t perSector = m_nSectorSize / 4 - 1;
    for (uint64_t hops = 0; difat != kEndOfChain && difat != kNoStream; ++hops) {
      if (hops > m_nSectorCount) throw Failure{"the sector allocation list loops"};
      const unsigned char* sector = At(m_bytes, SectorOffset(difat), m_nSectorSize);
      for (size_t i = 0; i < perSector; ++i) fatSectors.push_back(Get32(sector + 4 * i));
      difat = Get32(sector + 4 * perSector);
    }
    uint32_t fatCount = Get32(header + 44);
    if (fatCount > fatSectors.size())
      throw Failure{"fewer allocation sectors than the header counts"};
    std::vector<uint64_t> offsets;
    for (uint32_t i = 0; i < fatCount; ++i) offsets.push_back(SectorOffset(fatSectors[i]));
    m_fat = ReadEntries(offsets);
  }

  std::vector<uint32_t> ReadEntries(const std::vector<uint64_t>& sectors) const {
    std::vector<uint32_t> entries;
    for (uint64_t offset : sectors) {
      const unsigned char* sector = At(m_bytes, offset, m_nSectorSize);
      for (uint32_t i = 0; i < m_nSectorSize; i += 4) entries.push_back(Get32(sector + i));
    }
    return entries;
  }

  uint64_t SectorOffset(uint32_t sector) const {
    if (sector >= m_nSectorCount) throw Failure{"a sector beyond the end of the package"};
    return (uint64_t{sector} + 1) * m_nSectorSize;
  }

  // The file offsets of the units (sectors, or mini sectors when MINI_FAT
  // is given) of the chain that starts at FIRST.
  std::vector<uint64_t> ChainOffsets(uint32_t first, uint32_t unit,
                                     const std::vector<uint32_t>* miniFat) const {
    const std::vector<uint32_t>& fat = miniFat != nullptr ? *miniFat : m_fat;
    std::vector<uint64_t> offsets;
    for (uint32_t at = first; at != kEndOfChain;) {
      if (at >= fat.size() || offsets.size() > fat.size()) {
        throw Failure{"a broken chain of sectors"};
      }
      if (miniFat == nullptr) {
        offsets.push_back(SectorOffset(at));
      } else {
        uint64_t inMiniStream = uint64_t{at} * unit;
        uint64_t sector = inMiniStream / m_nSectorSize;
        if (sector >= m_miniStream.size()) throw Failure{"a mini sector beyond the mini stream"};
        offsets.push_back(m_miniStream[sector] + inMiniStream % m_nSectorSize);
      }
      at = fat[at];
    }
    return offsets;
  }

  size_t EntryCount() const { return m_directory.size() * (m_nSectorSize / kDirectoryEntrySize); }

  const unsigned char* Entry(uint32_t index) const {
    size_t perSector = m_nSectorSize / kDirectoryEntrySize;
    if (index >= EntryCount()) throw Failure{"a directory entry beyond the directory"};
    return At(m_bytes, m_directory[index / perSector] + (index % perSector) * kDirectoryEntrySize,
              kDirectoryEntrySize);
  }

  // Walks the siblings of one storage (a binary tree) for NAME.
  uint32_t Find(uint32_t index, const std::u16string& name, std::vector<bool>& seen,
                unsigned depth) const {
    if (index == kNoStream) return kNoStream;
    if (index >= seen.size() || seen[index] || depth > seen.size()) {
      throw Failure{"the directory's tree loops"};
    }
    seen[index] = true;
    const unsigned char* entry = Entry(index);
    unsigned length = Get16(entry + 64);
    if (length >= 2 && length <= 64 && length % 2 == 0 && length / 2 - 1 == name.size()) {
      bool same = true;
      for (size_t i = 0; i < name.size() && same; ++i) same = Get16(entry + 2 * i) == name[i];
      if (same && (entry[66] == kStream || entry[66] == kStorage)) return index;
    }
    uint32_t left = Find(Get32(entry + 68), name, seen, depth + 1);
    if (left != kNoStream) return left;
    return Find(Get32(entry + 72), name, seen, depth + 1);
  }

  const Bytes& m_bytes;
  uint32_t m_nSectorSize = 512;
  uint32_t m_nMiniSectorSize = 64;
  uint32_t m_nMiniStreamCutoff = 4096;
  uint64_t m_nSectorCount = 0;
  std::vector<uint32_t> m_fat;
  std::vector<uint32_t> m_miniFat;
  std::vector<uint64_t> m_directory;
  std::vector<uint64_t> m_miniStream;
};

bool IsPackageCode(const std::string& code) {
  if (code.size() != 38 || code.front() != '{' || code.back() != '}') return false;
  for (size_t i = 1; i < 37; ++i) {
    bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    char c = code[i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return false;
  }
  return true;
}

bool ParseSeconds(const char* text, uint64_t& seconds) {
  // The latest second whose file time fits in 64 bits, rounded down.
  constexpr uint64_t kLatest = UINT64_MAX / kTicksPerSecond - kUnixEpochInFileTime;
  seconds = 0;
  if (*text == '\0') return false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    uint64_t digit = static_cast<uint64_t>(*p - '0');
    if (seconds > (kLatest - digit) / 10) return false;
    seconds = seconds * 10 + digit;
  }
  return true;
}

// Sets the properties in the summary stream's bytes.
void Stamp(Bytes& stream, const std::string& code, uint64_t seconds) {
  const unsigned char* header = At(stream, 0, 48);
  if (Get16(header) != 0xFFFE || Get32(header + 24) < 1 ||
      std::memcmp(header + 28, kSummaryFormat, sizeof kSummaryFormat) != 0) {
    throw Failure{"the summary information is not a property set of its format"};
  }
  uint64_t set = Get32(header + 44);
  uint32_t count = Get32(At(stream, set + 4, 4));
  uint64_t ticks = (seconds + kUnixEpochInFileTime) * kTicksPerSecond;
  bool codeSet = false;
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char* pair = At(stream, set + 8 + 8 * uint64_t{i}, 8);
    uint32_t id = Get32(pair);
    uint64_t value = set + Get32(pair + 4);
    uint16_t type = Get16(At(stream, value, 4));
    if (id == kRevisionNumber) {
      if (type != kAnsiString || Get32(At(stream, value + 4, 4)) != code.size() + 1) {
        throw Failure{"the package code is not a GUID of its own length"};
      }
      At(stream, value + 8, code.size() + 1);
      unsigned char* text = stream.data() + value + 8;
      std::memcpy(text, code.data(), code.size());
      text[code.size()] = '\0';
      codeSet = true;
    } else if (id == kLastPrinted || id == kCreated || id == kLastSaved) {
      if (type != kFileTime) throw Failure{"a time of the summary that is not a file time"};
      At(stream, value + 4, 8);
      for (int b = 0; b < 8; ++b)
        stream[value + 4 + b] = static_cast<unsigned char>(ticks >> (8 * b));
    }
  }
  if (!codeSet) throw Failure{"the summary information holds no package code"};
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seconds = 0;
  if (argc != 4 || !IsPackageCode(argv[2]) || !ParseSeconds(argv[3], seconds)) {
    std::fprintf(stderr,
                 "usage: msi_summary PACKAGE {PACKAGE-CODE} SECONDS\n"
                 "  the code a braced GUID in capitals, the seconds since 1970 in UTC\n");
    return 2;
  }
  const char* path = argv[1];
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure{"cannot be read"};
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Failure{"cannot be read"};
    in.close();

    CompoundFile file(bytes);
    std::vector<uint64_t> offsets = file.StreamBytes(u"\u0005SummaryInformation");
    if (offsets.empty()) throw Failure{"has no summary information"};
    Bytes stream(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) stream[i] = bytes[offsets[i]];
    Stamp(stream, argv[2], seconds);
    for (size_t i = 0; i < offsets.size(); ++i) bytes[offsets[i]] = stream[i];

    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) throw Failure{"cannot be written"};
    for (size_t i = 0; i < offsets.size(); ++i) {
      out.seekp(static_cast<std::streamoff>(offsets[i]));
      out.put(static_cast<char>(stream[i]));
    }
    out.flush();
    if (!out) throw Failure{"cannot be written"};
  } catch (const Failure& failure) {
    std::fprintf(stderr, "msi_summary: %s: %s\n", path, failure.what.c_str());
    return 1;
  }
  return 0;
}
