// Reads what an installed package left on Windows, as the system itself
// answers it, for check_installer.sh:
//   install_probe products UPGRADE-CODE
//     one line per installed product of that upgrade code: its product code,
//     version, publisher, context (user or machine), icon and folder,
//     tab-separated
//   install_probe launch SHORTCUT.lnk
//     prints the shortcut's target, starts it from the shortcut's folder as
//     the Start menu does, waits for its window to show, closes the window
//     and exits with the program's exit code
// Every wait has a deadline, so a program that never shows or never ends
// fails instead of hanging.
#include <windows.h>
#include <msi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr auto kWindowDeadline = std::chrono::seconds(60);
constexpr DWORD kExitDeadlineMs = 30000;

std::string narrow(const std::wstring& text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring wide(const char* text) {
  int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(size > 0 ? size - 1 : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
  return out;
}

std::wstring productInfo(const wchar_t* product, const wchar_t* property) {
  wchar_t value[MAX_PATH * 2] = L"";
  DWORD size = MAX_PATH * 2;
  if (MsiGetProductInfoW(product, property, value, &size) != ERROR_SUCCESS) return L"?";
  return value;
}

int products(const char* upgradeCode) {
  std::wstring code = wide(upgradeCode);
  wchar_t product[39];
  for (DWORD i = 0; MsiEnumRelatedProductsW(code.c_str(), 0, i, product) == ERROR_SUCCESS; ++i) {
    std::wstring context = productInfo(product, L"AssignmentType") == L"1" ? L"machine" : L"user";
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", narrow(product).c_str(),
                narrow(productInfo(product, L"VersionString")).c_str(),
                narrow(productInfo(product, L"Publisher")).c_str(), narrow(context).c_str(),
                narrow(productInfo(product, L"ProductIcon")).c_str(),
                narrow(productInfo(product, L"InstallLocation")).c_str());
  }
  return 0;
}

struct Search {
  DWORD process;
  HWND window;
};

BOOL CALLBACK findShown(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !IsWindowVisible(window)) return TRUE;
  search->window = window;
  return FALSE;
}

int launch(const char* shortcutPath) {
  if (FAILED(CoInitialize(nullptr))) return 2;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
      FAILED(file->Load(wide(shortcutPath).c_str(), STGM_READ))) {
    std::fprintf(stderr, "cannot read the shortcut %s\n", shortcutPath);
    return 2;
  }
  wchar_t target[MAX_PATH] = L"";
  wchar_t folder[MAX_PATH] = L"";
  link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
  link->GetWorkingDirectory(folder, MAX_PATH);
  std::printf("%s\n", narrow(target).c_str());
  std::fflush(stdout);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + std::wstring(target) + L"\"";
  if (!CreateProcessW(target, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, *folder ? folder : nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "cannot start %s (error %lu)\n", narrow(target).c_str(), GetLastError());
    return 2;
  }
  Search search{process.dwProcessId, nullptr};
  auto deadline = std::chrono::steady_clock::now() + kWindowDeadline;
  // Windows are looked for again every 50 ms; a program that ends ends the
  // wait at once.
  while (EnumWindows(findShown, reinterpret_cast<LPARAM>(&search)), !search.window) {
    if (std::chrono::steady_clock::now() > deadline || WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
      std::fprintf(stderr, "the program showed no window\n");
      TerminateProcess(process.hProcess, 3);
      return 3;
    }
  }
  wchar_t title[256] = L"";
  GetWindowTextW(search.window, title, 256);
  std::printf("window: %s\n", narrow(title).c_str());
  PostMessageW(search.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, kExitDeadlineMs) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "the program did not end when its window was closed\n");
    TerminateProcess(process.hProcess, 3);
    return 3;
  }
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc == 3 ? argv[1] : "";
  if (command == "products") return products(argv[2]);
  if (command == "launch") return launch(argv[2]);
  std::fprintf(stderr, "usage: install_probe products UPGRADE-CODE | launch SHORTCUT.lnk\n");
  return 2;
}
