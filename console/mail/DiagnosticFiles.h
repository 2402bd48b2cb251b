#pragma once
// The support request's diagnostic files in the Windows folder: the start-up shortcuts and dumps
// of the engine's two keys and of the machine's run key. Each is best effort: a dump that
// cannot be made leaves its file as it was.
#include <windows.h>

#include <string>
#include <vector>

namespace mail {

inline const std::vector<std::string> kDiagnosticFiles = {"StartUp.txt", "RegNet98.txt", "RegRun.txt", "RegNet.txt"};
// What a successful send deletes; the start-up list and the run-key dump stay.
inline const std::vector<std::string> kDeletedAfterSending = {"filtlog.txt", "RegNet98.txt", "RegNet.txt"};

void WriteDiagnosticFiles();
void DeleteSentDiagnostics();

// "Name=value": texts as they are, DWORDs in decimal, binary data as upper-case hex pairs; the
// unnamed value is "Default". Other types give no line.
std::string RegistryDumpLine(const std::string& name, DWORD type, const std::vector<unsigned char>& data);

}  // namespace mail
