#include "tests/tunepress/TunepressFolder.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/e2e/E2eDriver.h"

namespace tunepress_e2e {

const char* const kSampleSongs[3] = {"01 Plucked Melody.mp3", "02 Spoken Word.mp3", "03 Fading Chord.mp3"};

namespace {

void Copy(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) throw std::runtime_error("cannot copy " + from);
}

// Removes what an earlier run left, so that no old image or trace is mistaken for this run's.
void MakeEmptyFolder(const std::string& dir) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((dir + "\\" + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  CreateDirectoryA(dir.c_str(), nullptr);
}

}  // namespace

std::string RunFolder(const std::string& name) {
  const std::string runs = e2e::BinDir() + "\\tests\\tunepress\\runs";
  CreateDirectoryA(runs.c_str(), nullptr);
  return runs + "\\" + name;
}

TunepressFolder::TunepressFolder(const std::string& dir, const std::string& deviceSection) : dir_(dir) {
  MakeEmptyFolder(dir_);
  Copy(e2e::BuiltProgram("recorder/app/tunepress.exe"), Program());
  Copy(e2e::BuiltProgram("recorder/app/driver.lst"), Path("driver.lst"));
  for (const char* song : kSampleSongs) Copy(e2e::BuiltProgram(std::string("fixtures/tunepress/") + song), Path(song));
  if (deviceSection.empty()) return;
  Copy(e2e::BuiltProgram("testbed/aspi/WNASPI32.DLL"), Path("WNASPI32.DLL"));
  std::ofstream config(Path("wnaspi32.ini"));
  config << "[aspi]\noutput_dir = " << dir_ << "\n[adapter 0]\ntargets = 8\n" << deviceSection;
}

std::string TunepressFolder::Read(const std::string& file) const {
  std::ifstream in(Path(file), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tunepress_e2e
