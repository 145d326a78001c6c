// Files for tests: a folder of a test's own, made fresh under GoogleTest's
// temporary folder and removed with everything in it when the object goes,
// so that tests that run side by side never meet; and a file's bytes
// written or read whole.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_files {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CTempFolder {
 public:
  CTempFolder() {
    std::string pattern = ::testing::TempDir() + "quorvane-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      m_path = pattern;
    } else {
      ADD_FAILURE() << "cannot make a folder from " << pattern;
    }
  }
  ~CTempFolder() {
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::string& Path() const { return m_path; }
  std::string PathOf(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

}  // namespace test_files
