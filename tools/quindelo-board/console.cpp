// SPDX-License-Identifier: MIT
#include "tool.h"

#ifdef _WIN32
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <windows.h>
#include <shellapi.h>
#endif

namespace quindelo::tool {

#ifdef _WIN32

namespace {

UINT g_consoleCodePage = 0;

void RestoreConsoleCodePage() { SetConsoleOutputCP(g_consoleCodePage); }

std::string Utf8FromWide(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.resize(size_t(n - 1));
    return s;
}

} // namespace

Args CommandLine(int argc, char** argv) {
    // Output as on Linux, byte for byte: "\n" stays "\n" and UTF-8 passes as it is. A console
    // shows it right when set to UTF-8; pipes and files get the same bytes as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    g_consoleCodePage = GetConsoleOutputCP();
    if (g_consoleCodePage != 0 && g_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(RestoreConsoleCodePage); // the console is the user's, not ours
    // The narrow argv is in the ANSI code page and loses what it cannot hold; the wide command
    // line has every name, which the tool then treats as UTF-8 like on Linux.
    int n = 0;
    std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &n), LocalFree);
    if (!wide) return Args(argv, argv + argc);
    Args args;
    for (int i = 0; i < n; ++i) args.push_back(Utf8FromWide(wide.get()[i]));
    return args;
}

#else

Args CommandLine(int argc, char** argv) { return Args(argv, argv + argc); }

#endif

} // namespace quindelo::tool
