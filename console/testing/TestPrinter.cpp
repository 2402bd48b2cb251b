#include "console/testing/TestPrinter.h"

#include <fstream>
#include <sstream>

namespace console::testing {
namespace {

const char kDriver[] = "Hearthguard Test PostScript";

// Wine's own export, for the Unix path the port's shell command needs.
std::string UnixPath(const std::string& windowsPath) {
  using Convert = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return {};
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
  char* unix = convert(wide);
  if (!unix) return {};
  std::string path = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return path;
}

// Ghostscript's generic colour PostScript PPD, wherever its versioned folder is.
std::string GhostscriptPpd() {
  WIN32_FIND_DATAA found;
  const HANDLE find = FindFirstFileA("Z:\\usr\\share\\ghostscript\\*", &found);
  if (find == INVALID_HANDLE_VALUE) return {};
  std::string ppd;
  do {
    const std::string candidate =
        std::string("Z:\\usr\\share\\ghostscript\\") + found.cFileName + "\\lib\\ghostpdf.ppd";
    if (found.cFileName[0] != '.' && GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES)
      ppd = candidate;
  } while (ppd.empty() && FindNextFileA(find, &found));
  FindClose(find);
  return ppd;
}

bool AddDriver(const std::string& ppd) {
  // The driver reads its PPD from the driver folder of version 3; the copy flag does not bring it.
  char dir[MAX_PATH];
  DWORD size = 0;
  if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(dir), sizeof dir, &size))
    return false;
  const std::string versionDir = std::string(dir) + "\\3";
  CreateDirectoryA(versionDir.c_str(), nullptr);
  if (!CopyFileA(ppd.c_str(), (versionDir + "\\ghostpdf.ppd").c_str(), FALSE)) return false;
  DRIVER_INFO_3A driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<char*>(kDriver);
  driver.pDriverPath = const_cast<char*>("wineps.drv");
  driver.pConfigFile = const_cast<char*>("wineps.drv");
  driver.pDataFile = const_cast<char*>(ppd.c_str());
  return AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES) ||
         GetLastError() == ERROR_PRINTER_DRIVER_ALREADY_INSTALLED;
}

}  // namespace

TestPrinter::TestPrinter() : name_("HgTestPrinter" + std::to_string(GetCurrentProcessId())) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  textPath_ = std::string(temp) + name_ + ".txt";
  DeleteFileA(textPath_.c_str());
  const std::string ppd = GhostscriptPpd();
  const std::string unixText = UnixPath(textPath_);
  if (ppd.empty() || unixText.empty() || !AddDriver(ppd)) return;
  // The text file appears whole: it is written under another name and renamed.
  std::string port = "|ps2pdf - - | pdftotext -layout - '" + unixText + ".part' && mv '" + unixText +
                     ".part' '" + unixText + "'";
  PRINTER_INFO_2A info{};
  info.pPrinterName = name_.data();
  info.pPortName = port.data();
  info.pDriverName = const_cast<char*>(kDriver);
  info.pPrintProcessor = const_cast<char*>("WinPrint");
  info.pDatatype = const_cast<char*>("RAW");
  info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  const HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
  if (!printer) return;
  ClosePrinter(printer);
  ready_ = true;
}

TestPrinter::~TestPrinter() {
  HANDLE printer = nullptr;
  if (OpenPrinterA(name_.data(), &printer, nullptr)) {
    DeletePrinter(printer);
    ClosePrinter(printer);
  }
  DeleteFileA(textPath_.c_str());
}

HDC TestPrinter::CreateDc() const { return CreateDCA("WINSPOOL", name_.c_str(), nullptr, nullptr); }

std::string TestPrinter::WaitForText(DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(textPath_.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - start > timeoutMs) return {};
    Sleep(20);  // the conversion runs in another process; poll for its file
  }
  std::ifstream in(textPath_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace console::testing
